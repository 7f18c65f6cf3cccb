#include "tablecolumnsfit.h"

#include "comboboxdelegate.h"
#include "textfitwidths.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace {

// Lines a name may take.
const int nameLines = 2;

} // namespace

TableColumnsFit::TableColumnsFit(QTableWidget *table, const QList<int> &nameColumns, int restColumn)
    : QObject(table)
    , table(table)
    , nameColumns(nameColumns)
    , restColumn(restColumn)
{
    table->setWordWrap(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->viewport()->installEventFilter(this);
    connect(table, &QTableWidget::itemChanged, this, &TableColumnsFit::fitSoon);
    // A table of the program lays its columns out again from its settings now and then:
    // they are fitted once more after that.
    if (table->metaObject()->indexOfSignal("columnsInfo()") >= 0)
        connect(table, SIGNAL(columnsInfo()), this, SLOT(fitSoon()));
}

void TableColumnsFit::setChoices(int column, const QStringList &texts)
{
    choices.insert(column, texts);
}

bool TableColumnsFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table->viewport() && event->type() == QEvent::Resize)
        fitSoon();
    return QObject::eventFilter(watched, event);
}

void TableColumnsFit::fitSoon()
{
    if (pending || fitting)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (pending)
                fit();
        },
        Qt::QueuedConnection);
}

int TableColumnsFit::margins() const
{
    // QItemDelegate and QStyledItemDelegate keep the focus frame's margin and one pixel on
    // either side of a text; the grid line takes one more.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return 2 * margin + (table->showGrid() ? 1 : 0);
}

int TableColumnsFit::textWidth(const QString &text, int lines) const
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(table->font());
    const int oneLine = metrics.horizontalAdvance(text) + 1;
    if (lines < 2 || !text.contains(QLatin1Char(' ')))
        return oneLine + margins();
    // The narrowest width that breaks the text at its blanks into no more lines.
    const int most = metrics.boundingRect(QRect(0, 0, oneLine, 100000), Qt::TextWordWrap, text).height()
                     + (lines - 1) * metrics.lineSpacing();
    int narrow = 1;
    int wide = oneLine;
    while (narrow < wide) {
        const int width = (narrow + wide) / 2;
        const QRect laidOut = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        if (laidOut.width() <= width && laidOut.height() <= most)
            wide = width;
        else
            narrow = width + 1;
    }
    return wide + margins();
}

int TableColumnsFit::textHeight(const QString &text, int width) const
{
    const QFontMetrics metrics(table->font());
    const int room = qMax(1, width - margins());
    return metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text).height()
           + 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, table) + 2;
}

bool TableColumnsFit::drawsOwnText(const QModelIndex &index, QString *text) const
{
    const auto *combo = qobject_cast<const ComboBoxDelegate *>(table->itemDelegate(index));
    if (!combo)
        return false;
    *text = combo->shownText(index);
    return true;
}

int TableColumnsFit::neededWidth(int column, int nameLineCount) const
{
    int need = headerLinesWidth(table->horizontalHeader(), column);
    for (const QString &text : choices.value(column))
        need = qMax(need, textWidth(text, 1));
    if (column == restColumn)
        return need;
    const int lines = nameColumns.contains(column) ? nameLineCount : 1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        const QModelIndex index = table->model()->index(row, column);
        QString own;
        if (drawsOwnText(index, &own))
            need = qMax(need, textWidth(own, lines));
        else if (lines > 1)
            need = qMax(need, wrappedCellWidth(table, index, lines));
        else
            need = qMax(need, cellTextWidth(table, index));
    }
    return need;
}

int TableColumnsFit::narrowedNames(QHash<int, int> *widths, int room) const
{
    if (room >= 0)
        return 0;
    // The widest names are narrowed first, all of them to one width (`cap`), the least
    // that frees the room; none below its title.
    QHash<int, int> least;
    int most = 0;
    for (int column : nameColumns) {
        if (!widths->contains(column))
            continue;
        least.insert(column, headerLinesWidth(table->horizontalHeader(), column));
        most = qMax(most, widths->value(column));
    }
    const auto freed = [&](int cap) {
        int sum = 0;
        for (auto column = least.constBegin(); column != least.constEnd(); ++column)
            sum += widths->value(column.key()) - qMax(column.value(), qMin(widths->value(column.key()), cap));
        return sum;
    };
    int narrow = 0;
    int wide = most;
    while (narrow < wide) {
        const int cap = (narrow + wide + 1) / 2;
        if (freed(cap) >= -room)
            narrow = cap;
        else
            wide = cap - 1;
    }
    const int given = freed(narrow);
    for (auto column = least.constBegin(); column != least.constEnd(); ++column)
        (*widths)[column.key()] = qMax(column.value(), qMin(widths->value(column.key()), narrow));
    return given;
}

void TableColumnsFit::fit()
{
    pending = false;
    if (fitting || !table->model())
        return;
    fitting = true;
    QHash<int, int> widths;
    int taken = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column) || column == restColumn)
            continue;
        widths.insert(column, neededWidth(column, nameLines));
        taken += widths.value(column);
    }
    const bool restShown = restColumn >= 0 && restColumn < table->columnCount() && !table->isColumnHidden(restColumn);
    const int restNeed = restShown ? neededWidth(restColumn, 1) : 0;
    // Names too long for the table in two lines (a material of three hundred characters)
    // give up width down to their titles and wrap into as many lines as they need, so
    // that the figures and the comment beside them stay on the screen.
    taken -= narrowedNames(&widths, table->viewport()->width() - taken - restNeed);
    // Where the table has room, the rest column shows its texts whole in one line, and the
    // names stand in one line with what is left before the rest column widens further.
    int restWhole = restNeed;
    for (int row = 0; restShown && row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            restWhole = qMax(restWhole, cellTextWidth(table, table->model()->index(row, restColumn)));
    }
    int room = table->viewport()->width() - taken - restWhole;
    for (int column : nameColumns) {
        if (room <= 0 || !widths.contains(column))
            continue;
        const int wider = qMin(room, neededWidth(column, 1) - widths.value(column));
        if (wider > 0) {
            widths[column] += wider;
            taken += wider;
            room -= wider;
        }
    }
    for (auto width = widths.constBegin(); width != widths.constEnd(); ++width)
        table->setColumnWidth(width.key(), width.value());
    if (restShown)
        table->setColumnWidth(restColumn, qMax(restNeed, table->viewport()->width() - taken));

    // Rows as high as their wrapped names and figures; a comment shows as much of itself
    // as that height holds.
    for (int row = 0; row < table->rowCount(); ++row) {
        int height = table->verticalHeader()->defaultSectionSize();
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->isColumnHidden(column) || column == restColumn)
                continue;
            const QModelIndex index = table->model()->index(row, column);
            QString own;
            if (drawsOwnText(index, &own)) {
                if (!own.isEmpty())
                    height = qMax(height, textHeight(own, table->columnWidth(column)));
                continue;
            }
            QStyleOptionViewItem option = viewItemOption(table);
            option.rect = QRect(0, 0, table->columnWidth(column), 100000);
            height = qMax(height, table->itemDelegate(index)->sizeHint(option, index).height()
                                      + (table->showGrid() ? 1 : 0));
        }
        if (height != table->rowHeight(row))
            table->setRowHeight(row, height);
    }
    fitting = false;
}
