#pragma once
// What the lists of a window show cut, judged by what they painted: a date, time, number,
// amount, code or phone number (a text of figures, or any text of a column "Телефон") of a
// cell, or a line of a column title, is cut when the pixels the view painted for it do not
// hold the text as its delegate (or the header's style) draws it whole in a cell wider by
// an even number of pixels (so that a centred text keeps its sub-pixel place). Ink is told
// from the background row by row (a pixel of another colour than the row's pixel two
// pixels in from the left edge), so that the selection's, the alternate rows' and the
// header's shading do not count; the text drawn whole must stand in the painted cell pixel
// for pixel.
#include "textfitwidths.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

namespace PaintedTexts {

// The pixels of an image that are not its background, and the box around them.
struct Ink
{
    int width = 0;
    int height = 0;
    QVector<bool> bits;
    QRect box;

    bool at(int x, int y) const { return bits.at(y * width + x); }
};

inline Ink inkOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Ink ink;
    ink.width = image.width();
    ink.height = image.height();
    ink.bits.fill(false, ink.width * ink.height);
    int left = ink.width, top = ink.height, right = -1, bottom = -1;
    // Two pixels in from the left edge lie inside the frame of a header section and
    // before the text margin of a cell: the background of their pixel row.
    const int edge = qMin(2, ink.width - 1);
    for (int y = 0; y < ink.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const QRgb background = line[edge];
        for (int x = 0; x < ink.width; ++x) {
            if (line[x] == background)
                continue;
            ink.bits[y * ink.width + x] = true;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right >= 0)
        ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

// The ink of `drawn` that `blank` (the same drawing without its text) does not have:
// the text alone, without the frame and shading around it.
inline Ink textInk(const QImage &drawn, const QImage &blank)
{
    Ink ink = inkOf(drawn);
    const Ink around = inkOf(blank);
    int left = ink.width, top = ink.height, right = -1, bottom = -1;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            bool &bit = ink.bits[y * ink.width + x];
            if (bit && around.at(x, y))
                bit = false;
            if (!bit)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    ink.box = right >= 0 ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
    return ink;
}

// Whether the ink of `whole` stands in `shown` at its own height, pixel for pixel, at
// some horizontal place.
inline bool holds(const Ink &shown, const Ink &whole)
{
    if (whole.box.isEmpty())
        return true;
    if (shown.height != whole.height || whole.box.width() > shown.width)
        return false;
    for (int dx = 0; dx + whole.box.width() <= shown.width; ++dx) {
        bool same = true;
        for (int y = whole.box.top(); same && y <= whole.box.bottom(); ++y) {
            for (int x = 0; x < whole.box.width(); ++x) {
                if (shown.at(dx + x, y) != whole.at(whole.box.left() + x, y)) {
                    same = false;
                    break;
                }
            }
        }
        if (same)
            return true;
    }
    return false;
}

inline QImage blankImage(const QSize &size, qreal ratio, const QColor &fill)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

// The part of a widget's painting in `rect`.
inline QImage painted(const QPixmap &shot, const QRect &rect)
{
    const qreal ratio = shot.devicePixelRatio();
    return shot.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio)).toImage();
}

// The cell drawn whole by the view's delegate, `extra` pixels wider than `size`.
inline QImage wholeCell(const QTableView *view, const QModelIndex &index, const QSize &size, int extra, qreal ratio)
{
    QStyleOptionViewItem option = viewItemOption(view);
    option.rect = QRect(QPoint(0, 0), QSize(size.width() + extra, size.height()));
    if (view->selectionModel() && view->selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (view->alternatingRowColors() && index.row() % 2)
        option.features |= QStyleOptionViewItem::Alternate;
    QImage image = blankImage(option.rect.size(), ratio, view->palette().color(QPalette::Base));
    QPainter painter(&image);
    view->itemDelegate(index)->paint(&painter, option, index);
    return image;
}

// The title of a header section drawn whole by the header's style, `extra` pixels wider;
// with `blank` without its text.
inline QImage wholeTitle(const QTableView *view, int section, const QSize &size, int extra, qreal ratio,
                         bool blank = false)
{
    const QHeaderView *header = view->horizontalHeader();
    const QAbstractItemModel *model = view->model();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    option.rect = QRect(QPoint(0, 0), QSize(size.width() + extra, size.height()));
    option.orientation = Qt::Horizontal;
    option.section = section;
    if (!blank)
        option.text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant alignment = model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole);
    option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : header->defaultAlignment();
    option.iconAlignment = Qt::AlignVCenter;
    option.position = QStyleOptionHeader::Middle;
    // As the header marks the columns of the selection: in bold where the selection
    // crosses the column, sunken where it holds the whole column.
    if (header->highlightSections() && view->selectionModel()) {
        if (view->selectionModel()->columnIntersectsSelection(section, view->rootIndex()))
            option.state |= QStyle::State_On;
        if (view->selectionModel()->isColumnSelected(section, view->rootIndex()))
            option.state |= QStyle::State_Sunken;
    }
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                   : QStyleOptionHeader::SortUp;
    QFont font = header->font();
    const QVariant sectionFont = model->headerData(section, Qt::Horizontal, Qt::FontRole);
    if (sectionFont.canConvert<QFont>())
        font = qvariant_cast<QFont>(sectionFont).resolve(font);
    QImage image = blankImage(option.rect.size(), ratio, header->palette().color(QPalette::Button));
    QPainter painter(&image);
    painter.setFont(font);
    option.fontMetrics = QFontMetrics(font);
    header->style()->drawControl(QStyle::CE_Header, &option, &painter, header);
    return image;
}

// Whether an editor (or another widget) open in the view lies over the rectangle.
inline bool coveredByEditor(const QTableView *table, const QRect &rect)
{
    for (const QWidget *child : table->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->geometry().intersects(rect))
            return true;
    }
    return false;
}

inline QString listName(const QTableView *table)
{
    const QString owner = QString::fromLatin1(table->parent()->metaObject()->className());
    return table->objectName().isEmpty() ? owner : QStringLiteral("%1.%2").arg(owner, table->objectName());
}

// Twice this is added to a cell to draw its text whole.
constexpr int WiderBy = 400;

// Every figure text and title line that the shown table painted cut.
inline QStringList cutTextsOf(QTableView *table, int *rowsSeen)
{
    QStringList cut;
    const QAbstractItemModel *model = table->model();
    if (!model)
        return cut;
    if (rowsSeen)
        *rowsSeen += model->rowCount();
    const QString list = listName(table);
    const int hPosition = table->horizontalScrollBar()->value();
    const int vPosition = table->verticalScrollBar()->value();
    QPixmap cells;
    QPixmap titles;
    auto shoot = [&]() {
        cells = table->viewport()->grab();
        titles = table->horizontalHeader()->viewport()->grab();
    };
    shoot();
    // A cell is judged in view: the table is scrolled to it when it is not.
    auto bringIntoView = [&](const QModelIndex &index) {
        if (table->viewport()->rect().contains(table->visualRect(index)))
            return true;
        table->scrollTo(index);
        QApplication::processEvents();
        shoot();
        return table->viewport()->rect().contains(table->visualRect(index));
    };
    const qreal ratio = cells.devicePixelRatio();
    const bool titlesShown = !table->horizontalHeader()->isHidden();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table->isColumnHidden(column) || table->columnWidth(column) == 0)
            continue;  // a row of totals hides the columns its list hides this way
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // A phone number is judged whole with its words too ("8 (495) 123-45-67 доб. 5").
        const bool phones = title == QStringLiteral("Телефон");
        QHeaderView *header = table->horizontalHeader();
        // A title is judged over the rows of its list, in view (scrolled there with a cell
        // of its column).
        if (titlesShown && !title.trimmed().isEmpty() && model->rowCount() > 0
            && bringIntoView(model->index(qMax(table->rowAt(0), 0), column))) {
            const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                header->viewport()->height());
            const Ink shown = inkOf(painted(titles, section));
            const Ink whole = textInk(wholeTitle(table, column, section.size(), 2 * WiderBy, ratio),
                                      wholeTitle(table, column, section.size(), 2 * WiderBy, ratio, true));
            if (!holds(shown, whole))
                cut << QStringLiteral("%1: title %2: %3 (%4 px)")
                           .arg(list)
                           .arg(column)
                           .arg(QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                           .arg(table->columnWidth(column));
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            if (table->isRowHidden(row))
                continue;
            const QModelIndex index = model->index(row, column);
            const QString text = shownCellText(table, index);
            if (!(isFigureText(text) || phones) || text.isEmpty() || !bringIntoView(index))
                continue;
            const QRect rect = table->visualRect(index);
            if (coveredByEditor(table, rect))
                continue;  // the user sees the editor open over the cell, not the cell
            const Ink shown = inkOf(painted(cells, rect));
            const Ink whole = inkOf(wholeCell(table, index, rect.size(), 2 * WiderBy, ratio));
            if (!holds(shown, whole)) {
                cut << QStringLiteral("%1: column %2: %3 (%4 px)").arg(list).arg(column).arg(text).arg(table->columnWidth(column));
                break;
            }
        }
    }
    table->horizontalScrollBar()->setValue(hPosition);
    table->verticalScrollBar()->setValue(vPosition);
    return cut;
}

} // namespace PaintedTexts

// Every cut text of the shown lists below the widget, as "list: column N: text (width px)"
// or "list: title N: title (width px)"; `rowsSeen` counts the rows looked at.
inline QStringList cutFigureTexts(QWidget *top, int *rowsSeen = nullptr)
{
    QStringList cut;
    for (QTableView *table : top->findChildren<QTableView *>()) {
        if (table->isVisible() && table->width() > 0)
            cut << PaintedTexts::cutTextsOf(table, rowsSeen);
    }
    return cut;
}
