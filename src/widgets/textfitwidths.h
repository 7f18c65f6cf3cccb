#pragma once
// Widths that show a text whole in a widget's own font and style: a list column or a
// field is never narrower than the text it is made for (a date, a date with time, a job
// number, an amount, its title's longest word), whatever font the system gives. Layouts
// keep their own widths where those are wider.
#include <QString>

class QAbstractItemView;
class QHeaderView;
class QLineEdit;
class QTableView;

namespace FitText {
// "00.00.0000".
QString date();
// "00:00".
QString time();
// "0000".
QString year();
}

// A text of figures: digits with the signs that dates, times, numbers and amounts are
// written with, and no letter ("13.12.2026 08:15", "58-01-001-01", "-1 234,56").
bool isFigureText(const QString &text);

// The width of a cell of the view that shows the text whole (the style's text margins
// and the grid line included).
int cellTextWidth(const QAbstractItemView *view, const QString &text);
// The width of a header section that shows the longest word of the title whole (titles
// break between words and at line ends).
int headerWordsWidth(const QHeaderView *header, const QString &title);
// The width of a line edit that shows the text whole (frame, text margins, cursor).
int lineEditTextWidth(const QLineEdit *edit, const QString &text);

// The narrowest width of the table's column that shows its title's longest word and each
// of its figure texts whole.
int columnTextWidth(const QTableView *table, int column);
// Each shown column of the table widened to its columnTextWidth where it is narrower.
void widenColumnsToTheirTexts(QTableView *table);
