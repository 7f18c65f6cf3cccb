#pragma once
// What a list shows cut of its names (a house, a company, an element, a defect, a job): a
// name is cut when, laid out at its column's width as the view lays it out (wrapped at its
// words where the view wraps), it needs more width or more height than its cell gives it
// inside the text margins and the grid line.
#include "textfitwidths.h"

#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QTableView>

namespace CutNames {

// How the cell's name is cut ("" when it stands whole).
inline QString cutName(const QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    const QString text = shownCellText(table, index);
    if (text.trimmed().isEmpty())
        return QString();
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int grid = table->showGrid() ? 1 : 0;
    const int width = table->columnWidth(column) - 2 * margin - grid;
    const int height = table->rowHeight(row) - grid;
    const QFontMetrics metrics(table->font());
    const int flags = table->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect need = metrics.boundingRect(QRect(0, 0, qMax(1, width), 100000), flags, text);
    if (need.width() <= width && need.height() <= height)
        return QString();
    return QStringLiteral("\"%1\" needs %2 x %3 px, its cell gives %4 x %5 px")
        .arg(text)
        .arg(need.width())
        .arg(need.height())
        .arg(width)
        .arg(height);
}

// The names the table shows cut in the given columns, "where: column N: …".
inline QStringList cutNames(const QTableView *table, const QList<int> &columns, const QString &where)
{
    QStringList faults;
    for (int row = 0; table->model() && row < table->model()->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column : columns) {
            const QString cut = cutName(table, row, column);
            if (!cut.isEmpty())
                faults << QStringLiteral("%1: column %2: %3").arg(where).arg(column).arg(cut);
        }
    }
    return faults;
}

} // namespace CutNames
