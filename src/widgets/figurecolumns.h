#pragma once
// The number columns of the lists: a column of a pop item model (and so of a pop table
// view) declared with setColumnsDecimals, or of a tree or sum table declared with
// setColumnsFormat, shows each of its figures in the Russian form of shownFigure: decimal
// comma, rounded half away from zero to the most decimals, the zeros that end the fraction
// dropped down to the least, thousands grouped where asked ("126801.2" with 2, 2, grouped
// shows "126 801,20"). The form is for the eye only. What the cell was given (a stored
// number as the database wrote it, a computed decimal text) stays in the cell exact, for
// the code that loads a record from the list, compares it, sums it or puts it into SQL:
// read it with exactCellText.
//
// In a pop item model the display role gives the shown form, the edit role (and the item's
// own text()) the exact text. In a tree table the shown form is the cell's text (what
// text() and the printed table give); the exact text is under ExactTextRole and in the
// edit role of its cells. A text that is no number (a caption, "ИТОГО") is shown as it
// stands.
#include <QModelIndex>
#include <QString>

struct VariantKeyMap;

// The exact decimal text of a cell of a declared figure column (any other cell: its edit
// text).
constexpr int ExactTextRole = Qt::UserRole + 720;

struct FigureFormat
{
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

// The format declared for the column in a map of formats ([column] -> [least decimals,
// most decimals, "1" or "0" for the grouping]); false when the column has none.
bool columnFigureFormat(const VariantKeyMap &formats, int column, FigureFormat *format);

// The figure as a column of the format shows it; a cell of two figures, "450 / 0", shows
// both so ("450,00 / 0,00").
QString shownColumnFigure(const QString &text, const FigureFormat &format);

// The exact text of the cell: what it was given, not the form it shows.
QString exactCellText(const QModelIndex &index);
