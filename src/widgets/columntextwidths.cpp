#include "columntextwidths.h"

#include "textfitwidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <iterator>

namespace {

// Texts whose advances come within this many pixels of the widest sum are laid out too:
// kerning and the layout's rounding may make one of them the widest drawn.
const qreal advanceSlack = 2.0;

// Whether a change of the cell data of these roles can change the width of what the
// cell shows (no roles: any data).
bool changesWidth(const QVector<int> &roles)
{
    if (roles.isEmpty())
        return true;
    for (const int role : roles) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::FontRole:
        case Qt::CheckStateRole:
        case Qt::DecorationRole:
        case Qt::SizeHintRole:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The text's characters in the order of their codes: texts of the same characters are
// as wide, their advances adding up alike.
QString sortedCharacters(QString text)
{
    std::sort(text.begin(), text.end());
    return text;
}

} // namespace

void ColumnTextWidths::RowSpan::add(int from, int to)
{
    if (isEmpty()) {
        first = from;
        last = to;
        return;
    }
    first = qMin(first, from);
    last = qMax(last, to);
}

void ColumnTextWidths::RowSpan::inserted(int at, int count)
{
    if (isEmpty())
        return;
    if (first >= at)
        first += count;
    if (last >= at)
        last += count;
}

void ColumnTextWidths::RowSpan::removed(int at, int count)
{
    if (isEmpty())
        return;
    const int end = at + count;
    first = first < at ? first : first < end ? at : first - count;
    last = last < at ? last : last < end ? at - 1 : last - count;
}

ColumnTextWidths::FontGroup::FontGroup()
{
    std::fill(std::begin(asciiAdvances), std::end(asciiAdvances), -1);
}

bool ColumnTextWidths::CellLooks::operator==(const CellLooks &other) const
{
    return font == other.font && style == other.style && wordWrap == other.wordWrap && iconSize == other.iconSize
           && grid == other.grid;
}

bool ColumnTextWidths::TitleLooks::operator==(const TitleLooks &other) const
{
    return font == other.font && style == other.style && shown == other.shown && sortShown == other.sortShown;
}

ColumnTextWidths::ColumnTextWidths(QTableView *table)
    : QObject(table)
    , table(table)
{
    // The font or style may change on the table or on its header alone.
    table->installEventFilter(this);
    QHeaderView *header = table->horizontalHeader();
    header->installEventFilter(this);
    sortSection = header->sortIndicatorSection();
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int section) {
        // The arrow of the sorting takes room in the title it moves to and gives it back
        // in the title it leaves.
        for (const int changed : {sortSection, section}) {
            if (changed >= 0 && changed < columns.size())
                columns[changed].title = -1;
        }
        sortSection = section;
    });
    cellLooks = cellLooksNow();
    titleLooks = titleLooksNow();
    watchModel();
}

ColumnTextWidths::~ColumnTextWidths() = default;

void ColumnTextWidths::watchModel()
{
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = table->model();
    columns.clear();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnTextWidths::forgetTexts);
    connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnTextWidths::forgetTexts);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &ColumnTextWidths::forgetTexts);
    connect(model, &QAbstractItemModel::columnsMoved, this, &ColumnTextWidths::forgetTexts);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (parent.isValid())
            return;
        for (Column &c : columns) {
            c.unread.inserted(first, last - first + 1);
            c.unread.add(first, last);
        }
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (parent.isValid())
            return;
        // An emptied table keeps no text; rows gone one by one leave their texts counted.
        if (model->rowCount() == 0) {
            forgetTexts();
            return;
        }
        for (Column &c : columns)
            c.unread.removed(first, last - first + 1);
    });
    // Rows that change places take their unread texts anywhere.
    const auto rowsMoved = [this]() {
        for (Column &c : columns) {
            if (!c.unread.isEmpty())
                c.unread.add(0, model->rowCount() - 1);
        }
    };
    connect(model, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    connect(model, &QAbstractItemModel::rowsMoved, this, rowsMoved);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                if (topLeft.parent().isValid() || !changesWidth(roles))
                    return;
                for (int i = topLeft.column(); i <= bottomRight.column() && i < columns.size(); ++i)
                    columns[i].unread.add(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation != Qt::Horizontal)
                    return;
                for (int i = qMax(first, 0); i <= last && i < columns.size(); ++i)
                    columns[i].title = -1;
            });
}

ColumnTextWidths::CellLooks ColumnTextWidths::cellLooksNow() const
{
    CellLooks now;
    now.font = table->font();
    now.style = table->style();
    now.wordWrap = table->wordWrap();
    now.iconSize = table->iconSize();
    now.grid = table->showGrid();
    return now;
}

ColumnTextWidths::TitleLooks ColumnTextWidths::titleLooksNow() const
{
    const QHeaderView *header = table->horizontalHeader();
    TitleLooks now;
    now.font = header->font();
    now.style = header->style();
    now.shown = !header->isHidden();
    now.sortShown = header->isSortIndicatorShown();
    return now;
}

bool ColumnTextWidths::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (watched == table)
            forgetMeasures();
        else
            forgetTitles();
        break;
    case QEvent::LocaleChange:
        forgetTexts();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ColumnTextWidths::clearMeasures(FontGroup &group)
{
    std::fill(std::begin(group.asciiAdvances), std::end(group.asciiAdvances), -1);
    group.otherAdvances.clear();
    group.widest = -1;
    group.laidOut.clear();
}

void ColumnTextWidths::forgetMeasures()
{
    forgetTitles();
    for (Column &c : columns) {
        c.remeasure = true;
        c.rewrap = true;
        for (FontGroup &group : c.groups)
            clearMeasures(group);
    }
}

void ColumnTextWidths::forgetTitles()
{
    for (Column &c : columns)
        c.title = -1;
}

void ColumnTextWidths::forgetTexts()
{
    columns.clear();
}

ColumnTextWidths::Column &ColumnTextWidths::column(int index)
{
    if (index >= columns.size()) {
        const int known = columns.size();
        columns.resize(index + 1);
        for (int i = known; i <= index; ++i)
            columns[i].unread.add(0, model->rowCount() - 1);
    }
    return columns[index];
}

int ColumnTextWidths::width(int index)
{
    if (model != table->model())
        watchModel();
    if (!model || index < 0 || index >= model->columnCount())
        return 0;
    const CellLooks cellsNow = cellLooksNow();
    if (!(cellsNow == cellLooks)) {
        cellLooks = cellsNow;
        forgetMeasures();
    }
    const TitleLooks titlesNow = titleLooksNow();
    if (!(titlesNow == titleLooks)) {
        titleLooks = titlesNow;
        forgetTitles();
    }
    Column &c = column(index);
    if (c.title < 0)
        c.title = titleLooks.shown ? headerLinesWidth(table->horizontalHeader(), index) : 0;
    const int reading = readTexts(index, c);
    if ((c.remeasure && !layOutWidest(index, c, reading)) || (c.rewrap && !layOutWrapped(index, c, reading))) {
        // A row kept for a text shows another one now: the column is read anew.
        const int title = c.title;
        c = Column();
        c.title = title;
        c.unread.add(0, model->rowCount() - 1);
        const int all = readTexts(index, c);
        if (c.remeasure)
            layOutWidest(index, c, all);
        if (c.rewrap)
            layOutWrapped(index, c, all);
    }
    return qMax(qMax(c.title, c.figures), c.wrappedWidth);
}

void ColumnTextWidths::setWrappedLines(int column, int lines)
{
    if (wrappedLines.value(column) == lines)
        return;
    if (lines > 0)
        wrappedLines.insert(column, lines);
    else
        wrappedLines.remove(column);
    // The column's texts are read again for what they need now.
    if (column < columns.size()) {
        const int title = columns.at(column).title;
        columns[column] = Column();
        columns[column].title = title;
        if (model)
            columns[column].unread.add(0, model->rowCount() - 1);
    }
}

void ColumnTextWidths::keepWrapped(int index, Column &c, const QModelIndex &cell, const QString &text, int reading)
{
    const QString key = text + QChar(0) + cell.data(Qt::FontRole).toString();
    const auto kept = c.wrapped.find(key);
    if (kept != c.wrapped.end()) {
        kept.value() = {cell.row(), reading};
        return;
    }
    c.wrapped.insert(key, {cell.row(), reading});
    if (!c.rewrap)
        c.wrappedWidth = qMax(c.wrappedWidth, wrappedCellWidth(table, cell, wrappedLines.value(index)));
}

bool ColumnTextWidths::layOutWrapped(int index, Column &c, int justRead)
{
    c.rewrap = false;
    c.wrappedWidth = 0;
    const int lines = wrappedLines.value(index);
    for (auto text = c.wrapped.cbegin(); text != c.wrapped.cend(); ++text) {
        const Kept &kept = text.value();
        const QModelIndex cell = model->index(kept.row, index);
        if (kept.reading != justRead
            && (!cell.isValid()
                || shownCellText(table, cell) + QChar(0) + cell.data(Qt::FontRole).toString() != text.key()))
            return false;
        c.wrappedWidth = qMax(c.wrappedWidth, wrappedCellWidth(table, cell, lines));
    }
    return true;
}

int ColumnTextWidths::readTexts(int index, Column &c)
{
    if (c.unread.isEmpty())
        return 0;
    const int reading = ++readings;
    const int first = c.unread.first;
    const int last = qMin(c.unread.last, model->rowCount() - 1);
    c.unread = RowSpan();
    // Characters of texts new to the column, by the key of their font group.
    QVector<QPair<QString, QString>> fresh;
    const bool wrapped = wrappedLines.contains(index);
    for (int row = first; row <= last; ++row) {
        const QModelIndex cell = model->index(row, index);
        const QString text = shownCellText(table, cell);
        if (wrapped && !text.isEmpty())
            keepWrapped(index, c, cell, text, reading);
        if (text.size() + 1 < c.longest || !isFigureText(text))
            continue;
        if (text.size() > c.longest) {
            dropShorterThan(c, text.size() - 1);
            c.longest = text.size();
        }
        const QVariant cellFont = cell.data(Qt::FontRole);
        const QString fontKey = cellFont.toString();
        FontGroup &group = c.groups[fontKey];
        group.cellFont = cellFont;
        const QString characters = sortedCharacters(text);
        const auto kept = group.rows.find(characters);
        if (kept != group.rows.end()) {
            kept.value() = {row, reading};
            continue;
        }
        group.rows.insert(characters, {row, reading});
        fresh.append({fontKey, characters});
    }
    if (c.remeasure)
        return reading;
    // The widest of the new texts of each font, if they come near the widest kept, are
    // laid out; the others cannot widen the column.
    QVector<qreal> sums(fresh.size());
    for (int i = 0; i < fresh.size(); ++i) {
        FontGroup &group = c.groups[fresh.at(i).first];
        sums[i] = advance(group, fresh.at(i).second);
        group.widest = qMax(group.widest, sums.at(i));
    }
    for (int i = 0; i < fresh.size(); ++i) {
        FontGroup &group = c.groups[fresh.at(i).first];
        const qint64 sum = qRound64(sums.at(i) * 64);
        if (sums.at(i) < group.widest - advanceSlack || group.laidOut.contains(sum))
            continue;
        group.laidOut.insert(sum);
        c.figures = qMax(c.figures, cellTextWidth(table, model->index(group.rows.value(fresh.at(i).second).row, index)));
    }
    return reading;
}

bool ColumnTextWidths::layOutWidest(int index, Column &c, int justRead)
{
    c.remeasure = false;
    c.figures = 0;
    for (auto g = c.groups.begin(); g != c.groups.end(); ++g) {
        FontGroup &group = g.value();
        group.laidOut.clear();
        group.widest = -1;
        QVector<QPair<qreal, QHash<QString, Kept>::const_iterator>> sums;
        sums.reserve(group.rows.size());
        for (auto text = group.rows.cbegin(); text != group.rows.cend(); ++text) {
            const qreal sum = advance(group, text.key());
            group.widest = qMax(group.widest, sum);
            sums.append({sum, text});
        }
        for (const auto &entry : qAsConst(sums)) {
            const qint64 sum = qRound64(entry.first * 64);
            if (entry.first < group.widest - advanceSlack || group.laidOut.contains(sum))
                continue;
            const Kept &kept = entry.second.value();
            const QModelIndex cell = model->index(kept.row, index);
            if (kept.reading != justRead
                && (!cell.isValid() || sortedCharacters(shownCellText(table, cell)) != entry.second.key()
                    || cell.data(Qt::FontRole).toString() != g.key()))
                return false;
            group.laidOut.insert(sum);
            c.figures = qMax(c.figures, cellTextWidth(table, cell));
        }
    }
    return true;
}

qreal ColumnTextWidths::advance(FontGroup &group, const QString &text)
{
    qreal sum = 0;
    for (const QChar ch : text) {
        const ushort code = ch.unicode();
        qreal *known = code < 128 ? &group.asciiAdvances[code] : nullptr;
        if (known && *known >= 0) {
            sum += *known;
            continue;
        }
        if (!known) {
            const auto other = group.otherAdvances.constFind(code);
            if (other != group.otherAdvances.constEnd()) {
                sum += other.value();
                continue;
            }
        }
        // The font the delegate draws the cell in: the cell's own over the table's.
        const QFont font = group.cellFont.isValid() ? qvariant_cast<QFont>(group.cellFont).resolve(table->font())
                                                    : table->font();
        const qreal width = QFontMetricsF(font).horizontalAdvance(ch);
        if (known)
            *known = width;
        else
            group.otherAdvances.insert(code, width);
        sum += width;
    }
    return sum;
}

void ColumnTextWidths::dropShorterThan(Column &c, int length)
{
    for (FontGroup &group : c.groups) {
        for (auto text = group.rows.begin(); text != group.rows.end();) {
            if (text.key().size() < length) {
                text = group.rows.erase(text);
                c.remeasure = true;
            } else {
                ++text;
            }
        }
    }
}
