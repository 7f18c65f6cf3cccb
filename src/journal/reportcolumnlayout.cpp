#include "reportcolumnlayout.h"

#include "columntextwidths.h"
#include "desktopwidth.h"
#include "qsumtablewidget.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// What the panel's frame and margins keep of the desktop, before the table is shown.
const int desktopReserve = 10;
// The lines a wrapped text may take: as many as its words need, so that the narrowest
// cell that shows it is as wide as its longest word (and its title's lines).
const int anyLines = 1000;

} // namespace

ReportColumnLayout::ReportColumnLayout(QSumTableWidget *table)
    : QObject(table)
    , table(table)
    , texts(new ColumnTextWidths(table))
{
    table->installEventFilter(this);
}

void ReportColumnLayout::setColumns(const QList<int> &columnWidths, const QList<int> &kept, const QList<int> &words,
                                    const QList<int> &lines)
{
    widths = columnWidths;
    keptColumns = kept;
    wordColumns = words;
    lineColumns = lines;
    for (const int column : wordColumns)
        texts->setWrappedLines(column, anyLines);
    for (const int column : lineColumns)
        texts->setWrappedLines(column, 1);
}

int ReportColumnLayout::room() const
{
    const int scrollBar = table->verticalScrollBar()->sizeHint().width();
    if (!table->isVisible())
        return availableDesktopWidth() - desktopReserve - scrollBar;
    int room = table->width() - 2 * table->frameWidth() - scrollBar;
    if (table->verticalHeader()->isVisible())
        room -= table->verticalHeader()->width();
    return room;
}

QList<int> ReportColumnLayout::columnWidths() const
{
    // The columns of figures start narrow: the table widens them to what they show.
    QList<int> laidOut;
    for (int column = 0; column < widths.size(); ++column)
        laidOut << (keptColumns.contains(column) || wordColumns.contains(column) ? widths.at(column) : 1);
    return laidOut;
}

void ReportColumnLayout::fitColumns()
{
    if (widths.isEmpty())
        return;
    laidOutWidth = room();
    int others = 0;
    QList<int> words;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        if (wordColumns.contains(column)) {
            words << column;
            continue;
        }
        if (lineColumns.contains(column) && table->columnWidth(column) < texts->width(column))
            table->setColumnWidth(column, texts->width(column));
        others += table->columnWidth(column);
    }
    // The columns of wrapped texts share the rest by their widths; one whose share is
    // narrower than its words takes what they need, and the others share what remains.
    QHash<int, int> needs;
    for (const int column : words)
        needs.insert(column, texts->width(column));
    int remaining = laidOutWidth - others;
    QHash<int, int> fitted;
    for (bool narrowed = true; narrowed && !words.isEmpty();) {
        narrowed = false;
        qint64 weight = 0;
        for (const int column : words)
            weight += qMax(1, widths.value(column));
        for (const int column : words) {
            const qint64 share = qMax<qint64>(0, remaining) * qMax(1, widths.value(column)) / weight;
            if (share < needs.value(column)) {
                fitted.insert(column, needs.value(column));
                remaining -= needs.value(column);
                words.removeOne(column);
                narrowed = true;
                break;
            }
        }
    }
    qint64 weight = 0;
    for (const int column : words)
        weight += qMax(1, widths.value(column));
    int given = 0;
    for (int i = 0; i < words.size(); ++i) {
        const int column = words.at(i);
        // The last takes what the truncated shares leave.
        const int share = i + 1 < words.size() ? int(qint64(remaining) * qMax(1, widths.value(column)) / weight)
                                                : remaining - given;
        fitted.insert(column, share);
        given += share;
    }
    for (auto column = fitted.cbegin(); column != fitted.cend(); ++column)
        table->setColumnWidth(column.key(), column.value());
}

bool ReportColumnLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table && event->type() == QEvent::Resize && room() != laidOutWidth)
        fitColumns();
    return QObject::eventFilter(watched, event);
}
