#pragma once
// What the lists of a window cut: a date, time, number or amount (a text of figures)
// wider than its column, or a word of a column title wider than the column, measured in
// the list's own font as the item views draw them.
#include "textfitwidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTableView>

// Every cut text of the lists below the widget, as "list: column N: text (width px)";
// `rowsSeen` counts the rows looked at.
inline QStringList cutFigureTexts(QWidget *top, int *rowsSeen = nullptr)
{
    QStringList cut;
    for (QTableView *table : top->findChildren<QTableView *>()) {
        const QAbstractItemModel *model = table->model();
        if (!model || model->rowCount() == 0)
            continue;
        if (rowsSeen)
            *rowsSeen += model->rowCount();
        const QString list = table->objectName().isEmpty() ? QString::fromLatin1(table->parent()->metaObject()->className())
                                                           : QStringLiteral("%1.%2").arg(QString::fromLatin1(table->parent()->metaObject()->className()), table->objectName());
        // An item's text loses the focus frame's margin and one pixel on each side, and
        // the grid line.
        const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
            + (table->showGrid() ? 1 : 0);
        const QFontMetrics cells = table->fontMetrics();
        const QFontMetrics titles = table->horizontalHeader()->fontMetrics();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            const int width = table->columnWidth(column);
            if (width == 0)
                continue;  // a row of totals hides the columns its list hides this way
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            const QStringList words = table->horizontalHeader()->isHidden()
                ? QStringList()
                : title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString &word : words) {
                if (titles.horizontalAdvance(word) > width)
                    cut << QStringLiteral("%1: title %2: %3 (%4 px)").arg(list).arg(column).arg(word).arg(width);
            }
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, column).data().toString();
                if (isFigureText(text) && cells.horizontalAdvance(text) + margin > width) {
                    cut << QStringLiteral("%1: column %2: %3 (%4 px)").arg(list).arg(column).arg(text).arg(width);
                    break;
                }
            }
        }
    }
    return cut;
}
