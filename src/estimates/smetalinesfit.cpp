#include "smetalinesfit.h"

#include "listpositiondelegate.h"
#include "qsumtablewidget.h"
#include "textfitwidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

namespace {

// The lines a name may take before its column widens beyond the viewport.
const int nameLines = 3;

} // namespace

SmetaLinesFit::SmetaLinesFit(QSumTableWidget *table, ListPositionDelegate *jobNames, int nameColumn,
                             const QList<int> &oneLineColumns)
    : QObject(table)
    , table(table)
    , jobNames(jobNames)
    , nameColumn(nameColumn)
{
    table->setWordWrap(true);
    // The name takes what the other columns leave of the viewport: the columns are laid
    // out again (the figures' widths kept) whenever the table changes size.
    table->stretchColumn = nameColumn;
    table->reapplyOnResize = true;
    for (int column : oneLineColumns)
        table->setColumnTextLines(column, 1);
    // A name is never narrower than three of its lines need (no word of it cut).
    table->setColumnTextLines(nameColumn, nameLines);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int) { nameColumnResized(column); });
}

void SmetaLinesFit::nameColumnResized(int column)
{
    if (column == nameColumn)
        fitRowHeights(0, table->rowCount() - 1);
}

void SmetaLinesFit::refit(int first, int last)
{
    const int width = table->columnWidth(nameColumn);
    table->applyColumnsInfo();
    // A name column of another width has fitted every row already.
    if (table->columnWidth(nameColumn) == width)
        fitRowHeights(first, last);
}

void SmetaLinesFit::fitRowHeights(int first, int last)
{
    if (first < 0 || !table->model())
        return;
    last = qMin(last, table->rowCount() - 1);
    const int grid = table->showGrid() ? 1 : 0;
    const int width = table->columnWidth(nameColumn);
    QStyleOptionViewItem option = viewItemOption(table);
    option.rect = QRect(0, 0, qMax(1, width - grid), table->defaultRowHeight);
    const QFontMetrics metrics(option.font);
    // A row keeps above and below its lines what a row of one line keeps around it.
    const int padding = qMax(0, table->defaultRowHeight - metrics.height());
    const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + grid;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = table->model()->index(row, nameColumn);
        const QString name = jobNames->shownName(index);
        int height = table->defaultRowHeight;
        // Only a name longer than the column's line is laid out in its lines.
        if (!name.isEmpty() && metrics.horizontalAdvance(name) + margins > width)
            height = qMax(height, jobNames->sizeHint(option, index).height() + padding + grid);
        if (table->rowHeight(row) != height)
            table->setRowHeight(row, height);
    }
}
