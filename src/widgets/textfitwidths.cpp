#include "textfitwidths.h"

#include "columntextwidths.h"
#include "comboboxdelegate.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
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

QStyleOptionViewItem viewItemOption(const QAbstractItemView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.font = view->font();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view->textElideMode();
    option.showDecorationSelected = true;
    const auto *table = qobject_cast<const QTableView *>(view);
    if (table && table->wordWrap())
        option.features = QStyleOptionViewItem::WrapText;
    option.locale = view->locale();
    option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    option.widget = view;
    return option;
}

namespace {

int gridWidth(const QAbstractItemView *view)
{
    const auto *table = qobject_cast<const QTableView *>(view);
    return table && table->showGrid() ? 1 : 0;
}

} // namespace

QString shownCellText(const QAbstractItemView *view, const QModelIndex &index)
{
    const QAbstractItemDelegate *delegate = view->itemDelegate(index);
    if (const auto *combo = qobject_cast<const ComboBoxDelegate *>(delegate))
        return combo->shownText(index);
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto *styled = qobject_cast<const QStyledItemDelegate *>(delegate))
        return value.isValid() ? styled->displayText(value, view->locale()) : QString();
    return value.toString();
}

int cellTextWidth(const QAbstractItemView *view, const QModelIndex &index)
{
    const QAbstractItemDelegate *delegate = view->itemDelegate(index);
    if (!delegate)
        return 0;
    // In one line, whatever the view's size: a list filled before it is shown is a few
    // pixels wide, and a wrapping view would measure the text broken at its blanks.
    QStyleOptionViewItem option = viewItemOption(view);
    option.rect = QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return delegate->sizeHint(option, index).width() + gridWidth(view);
}

int wrappedCellWidth(const QAbstractItemView *view, const QModelIndex &index, int lines, int *oneLine)
{
    const QAbstractItemDelegate *delegate = view->itemDelegate(index);
    if (oneLine)
        *oneLine = 0;
    if (!delegate)
        return 0;
    QStyleOptionViewItem option = viewItemOption(view);
    // The size the delegate asks for the item in a cell of the width: as wide as its
    // widest line (a word that does not fit makes it wider than the cell), as high as
    // its lines.
    const auto laidOut = [&](int width) {
        option.rect = QRect(0, 0, width, QWIDGETSIZE_MAX);
        return delegate->sizeHint(option, index);
    };
    const QSize inOneLine = laidOut(QWIDGETSIZE_MAX);
    if (oneLine)
        *oneLine = inOneLine.width() + gridWidth(view);
    if (!(option.features & QStyleOptionViewItem::WrapText) || lines < 2 || inOneLine.height() <= 0)
        return inOneLine.width() + gridWidth(view);
    // Wrapped lines only fall in number as the cell widens, and its words only fit more.
    int narrow = 1;
    int wide = qMax(1, inOneLine.width());
    while (narrow < wide) {
        const int width = (narrow + wide) / 2;
        const QSize size = laidOut(width);
        if (size.width() <= width && size.height() <= lines * inOneLine.height())
            wide = width;
        else
            narrow = width + 1;
    }
    return wide + gridWidth(view);
}

int headerLinesWidth(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    if (!model)
        return 0;
    const QString title = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
    if (title.trimmed().isEmpty())
        return 0;
    // The header draws the title of a highlighted column in bold.
    QFont font = header->font();
    const QVariant sectionFont = model->headerData(section, header->orientation(), Qt::FontRole);
    if (sectionFont.canConvert<QFont>())
        font = qvariant_cast<QFont>(sectionFont).resolve(font);
    if (header->highlightSections())
        font.setBold(true);
    // What the style keeps of a section for its label (frame, margins, the arrow of the
    // sorting where it stands), taken from a wide section: the label's lines are drawn
    // in what remains.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.orientation = header->orientation();
    option.section = section;
    option.text = title;
    option.fontMetrics = QFontMetrics(font);
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const int wide = 1000;
    option.rect = QRect(0, 0, wide, qMax(header->height(), header->sizeHint().height()));
    const int label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    return option.fontMetrics.size(0, title).width() + wide - label;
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

int columnTextWidth(QTableView *table, int column)
{
    // Read and measured once: nothing is kept for the next call.
    ColumnTextWidths widths(table);
    return widths.width(column);
}

void giveBackWidening(QTableView *table, const QList<int> &laidOut, const QList<int> &needed)
{
    const int columns = table->model() ? qMin(table->model()->columnCount(), laidOut.size()) : 0;
    int added = 0;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        if (table->isColumnHidden(column))
            continue;
        added += table->columnWidth(column) - laidOut.at(column);
        total += table->columnWidth(column);
    }
    int giveBack = qMin(added, total - table->viewport()->width());
    while (giveBack > 0) {
        int roomiest = -1;
        int room = 0;
        for (int column = 0; column < columns; ++column) {
            const int spare = table->isColumnHidden(column) ? 0 : table->columnWidth(column) - needed.value(column);
            if (spare > room) {
                room = spare;
                roomiest = column;
            }
        }
        if (roomiest < 0)
            break;
        const int taken = qMin(room, giveBack);
        table->setColumnWidth(roomiest, table->columnWidth(roomiest) - taken);
        giveBack -= taken;
    }
}
