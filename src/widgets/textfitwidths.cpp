#include "textfitwidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace FitText {

QString date()
{
    return QStringLiteral("00.00.0000");
}

QString time()
{
    return QStringLiteral("00:00");
}

QString year()
{
    return QStringLiteral("0000");
}

} // namespace FitText

bool isFigureText(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
            continue;
        }
        switch (c.unicode()) {
        case ' ':
        case 0x00A0:
        case 0x202F:
        case '.':
        case ',':
        case ':':
        case '-':
        case '+':
        case '/':
        case '%':
        case '(':
        case ')':
            continue;
        default:
            return false;
        }
    }
    return digit;
}

int cellTextWidth(const QAbstractItemView *view, const QString &text)
{
    // The item's text keeps the style's focus-frame margin and one pixel on each side;
    // a table's grid line takes one more.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto *table = qobject_cast<const QTableView *>(view);
    const int grid = table && table->showGrid() ? 1 : 0;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin + grid;
}

int headerWordsWidth(const QHeaderView *header, const QString &title)
{
    int widest = 0;
    const QFontMetrics metrics = header->fontMetrics();
    for (const QString &word : title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    if (widest == 0)
        return 0;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int width = widest + 2 * margin + 2;
    if (header->isSortIndicatorShown())
        width += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    return width;
}

int lineEditTextWidth(const QLineEdit *edit, const QString &text)
{
    // Text margins of QLineEdit (2 on each side) and its cursor, wrapped in the frame the
    // style draws around the contents.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QFontMetrics metrics(edit->font());
    const QMargins margins = edit->textMargins();
    const QSize contents(metrics.horizontalAdvance(text) + 4 + 1 + margins.left() + margins.right(),
                         metrics.height());
    // The style's size of the contents leaves out the frame it takes off them again
    // when it lays out the text.
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width() + 2 * option.lineWidth;
}

int columnTextWidth(const QTableView *table, int column)
{
    const QAbstractItemModel *model = table->model();
    if (!model)
        return 0;
    int width = headerWordsWidth(table->horizontalHeader(),
                                 model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    // Figures of one length are about as wide in any font: only the longest texts (and
    // those one shorter, whose figures may be wider) are measured.
    const int rows = model->rowCount();
    QVector<QString> figures;
    int longest = 0;
    for (int row = 0; row < rows; ++row) {
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        if (text.size() + 1 < longest || !isFigureText(text))
            continue;
        longest = qMax(longest, text.size());
        figures.append(text);
    }
    QSet<QString> measured;
    for (const QString &text : figures) {
        if (text.size() + 1 < longest || measured.contains(text))
            continue;
        measured.insert(text);
        width = qMax(width, cellTextWidth(table, text));
    }
    return width;
}

void widenColumnsToTheirTexts(QTableView *table)
{
    const int columns = table->model() ? table->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int needed = columnTextWidth(table, column);
        if (table->columnWidth(column) < needed)
            table->setColumnWidth(column, needed);
    }
}
