#include "columntextwidths.h"

#include "textfitwidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <QtMath>

#include <algorithm>

namespace {

// Texts whose advances come within this many pixels of the widest sum are laid out too:
// kerning and the layout's rounding may make one of them the widest drawn.
const qreal advanceSlack = 2.0;

// What the delegate gave is kept for at most this many texts of a column.
const int measuredTexts = 4096;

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

bool ColumnTextWidths::CellLooks::operator==(const CellLooks &other) const
{
    return font == other.font && style == other.style && wordWrap == other.wordWrap && iconSize == other.iconSize
           && grid == other.grid;
}

ColumnTextWidths::WrappedCandidate::WrappedCandidate(const WrappedTextEstimate &estimate,
                                                     QHash<QString, Kept>::const_iterator text)
    : estimate(estimate)
    , text(text)
    , order(qHash(text.key()))
{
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
    forgetColumns();
    if (!model)
        return;
    // A new fill (columns put into an emptied model) keeps what its texts measured;
    // columns that come between others, go or move do not.
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnTextWidths::forgetTexts);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (parent.isValid())
                    return;
                if (model->columnCount() > last - first + 1)
                    forgetColumns();
                else
                    forgetTexts();
            });
    connect(model, &QAbstractItemModel::columnsRemoved, this, &ColumnTextWidths::forgetColumns);
    connect(model, &QAbstractItemModel::columnsMoved, this, &ColumnTextWidths::forgetColumns);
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
    group.advances.clear();
    group.widest = -1;
    group.laidOut.clear();
    group.wrapsLaidOut.clear();
}

void ColumnTextWidths::keepMeasured(QHash<QString, int> &kept, const QString &key, int width)
{
    if (kept.size() >= measuredTexts)
        kept.clear();
    kept.insert(key, width);
}

void ColumnTextWidths::forgetMeasures()
{
    forgetTitles();
    measured.clear();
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

void ColumnTextWidths::forgetColumns()
{
    forgetTexts();
    measured.clear();
}

ColumnTextWidths::Measured &ColumnTextWidths::measuredOf(int index)
{
    if (index >= measured.size())
        measured.resize(index + 1);
    return measured[index];
}

int ColumnTextWidths::linesNow(int index) const
{
    return table->wordWrap() ? wrappedLines.value(index) : 1;
}

TextAdvances &ColumnTextWidths::advances(FontGroup &group)
{
    // The font the delegate draws the cells in: the cells' own over the table's.
    if (!group.advances.hasFont())
        group.advances.setFont(group.cellFont.isValid() ? qvariant_cast<QFont>(group.cellFont).resolve(table->font())
                                                        : table->font());
    return group.advances;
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
    // The column's texts are read and measured again for what they need now.
    if (column < measured.size())
        measured[column] = Measured();
    if (column < columns.size()) {
        const int title = columns.at(column).title;
        columns[column] = Column();
        columns[column].title = title;
        if (model)
            columns[column].unread.add(0, model->rowCount() - 1);
    }
}

bool ColumnTextWidths::layOutWrapped(int index, Column &c, int justRead)
{
    c.rewrap = false;
    c.wrappedWidth = 0;
    const int lines = linesNow(index);
    for (auto g = c.groups.begin(); g != c.groups.end(); ++g) {
        FontGroup &group = g.value();
        group.wrapsLaidOut.clear();
        if (group.wrapped.isEmpty())
            continue;
        TextAdvances &inFont = advances(group);
        QVector<WrappedCandidate> candidates;
        candidates.reserve(group.wrapped.size());
        for (auto text = group.wrapped.cbegin(); text != group.wrapped.cend(); ++text)
            candidates.append({estimateWrappedText(text.key(), lines, inFont), text});
        if (!layOutWidestWrapped(index, c, g.key(), group, candidates, justRead))
            return false;
    }
    return true;
}

bool ColumnTextWidths::layOutWidestWrapped(int index, Column &c, const QString &fontKey, FontGroup &group,
                                           QVector<WrappedCandidate> &candidates, int justRead)
{
    // The texts whose width the advances do not tell first, then the widest.
    std::sort(candidates.begin(), candidates.end(), [](const WrappedCandidate &a, const WrappedCandidate &b) {
        if (a.estimate.known != b.estimate.known)
            return !a.estimate.known;
        if (a.estimate.width != b.estimate.width)
            return a.estimate.width > b.estimate.width;
        return a.order < b.order;
    });
    const int lines = linesNow(index);
    Measured &kept = measuredOf(index);
    int margin = kept.margins.value(fontKey, -1);
    for (const WrappedCandidate &candidate : qAsConst(candidates)) {
        const WrappedTextEstimate &estimate = candidate.estimate;
        // The layout needs no line wider than the advances tell but for kerning and
        // rounding: neither this text nor a narrower one needs more than the column has.
        if (estimate.known && margin >= 0 && qCeil(estimate.width + advanceSlack) + margin <= c.wrappedWidth)
            break;
        // A text whose lines come to the same advances as those of a text laid out is as
        // wide but for kerning: at most as wide as its advances.
        const qint64 sum = qRound64(estimate.width * 64);
        if (estimate.known && margin >= 0 && group.wrapsLaidOut.contains(sum)) {
            c.wrappedWidth = qMax(c.wrappedWidth, qCeil(estimate.width) + margin);
            continue;
        }
        const QString &text = candidate.text.key();
        const QString key = fontKey + QChar(0) + text;
        int width = kept.wrapped.value(key, -1);
        if (width < 0) {
            const Kept &shown = candidate.text.value();
            const QModelIndex cell = model->index(shown.row, index);
            if (shown.reading != justRead
                && (!cell.isValid() || shownCellText(table, cell) != text
                    || cell.data(Qt::FontRole).toString() != fontKey))
                return false;
            int oneLine = 0;
            width = wrappedCellWidth(table, cell, lines, &oneLine);
            keepMeasured(kept.wrapped, key, width);
            // What the cell adds to its text (margins, grid line): the text in one line
            // is as wide as its characters' advances in the layout. A delegate that draws
            // the text in less than that is not taken at its word: every text of its
            // column is laid out then.
            if (margin < 0 && estimate.known && !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '))) {
                const int added = oneLine - qCeil(QFontMetricsF(advances(group).font()).horizontalAdvance(text));
                if (added >= 0) {
                    margin = added;
                    kept.margins.insert(fontKey, margin);
                }
            }
        }
        if (estimate.known)
            group.wrapsLaidOut.insert(sum);
        c.wrappedWidth = qMax(c.wrappedWidth, width);
    }
    return true;
}

int ColumnTextWidths::figureWidth(int index, const QString &fontKey, const QString &text, const QModelIndex &cell)
{
    QHash<QString, int> &kept = measuredOf(index).figures;
    const QString key = fontKey + QChar(0) + text;
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return found.value();
    const int width = cellTextWidth(table, cell);
    keepMeasured(kept, key, width);
    return width;
}

int ColumnTextWidths::readTexts(int index, Column &c)
{
    if (c.unread.isEmpty())
        return 0;
    const int reading = ++readings;
    const int first = c.unread.first;
    const int last = qMin(c.unread.last, model->rowCount() - 1);
    c.unread = RowSpan();
    // Figure texts new to the column: the key of their font group, their characters, the
    // text and its row.
    struct FreshFigure
    {
        QString fontKey;
        QString characters;
        QString text;
        int row;
    };
    QVector<FreshFigure> fresh;
    // Wrapped texts new to the column, by the key of their font group.
    QHash<QString, QStringList> freshWrapped;
    const bool wrapped = wrappedLines.contains(index);
    for (int row = first; row <= last; ++row) {
        const QModelIndex cell = model->index(row, index);
        const QString text = shownCellText(table, cell);
        if (wrapped && !text.isEmpty()) {
            const QVariant cellFont = cell.data(Qt::FontRole);
            const QString fontKey = cellFont.toString();
            FontGroup &group = c.groups[fontKey];
            group.cellFont = cellFont;
            const auto kept = group.wrapped.find(text);
            if (kept != group.wrapped.end()) {
                kept.value() = {row, reading};
            } else {
                group.wrapped.insert(text, {row, reading});
                freshWrapped[fontKey].append(text);
            }
        }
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
            kept->row = row;
            kept->reading = reading;
            kept->text = text;
            continue;
        }
        KeptFigure figure;
        figure.row = row;
        figure.reading = reading;
        figure.text = text;
        group.rows.insert(characters, figure);
        fresh.append({fontKey, characters, text, row});
    }
    // The new wrapped texts that may need more than the column has are laid out.
    if (!c.rewrap) {
        const int lines = linesNow(index);
        for (auto texts = freshWrapped.cbegin(); texts != freshWrapped.cend(); ++texts) {
            FontGroup &group = c.groups[texts.key()];
            TextAdvances &inFont = advances(group);
            QVector<WrappedCandidate> candidates;
            candidates.reserve(texts.value().size());
            for (const QString &text : texts.value())
                candidates.append({estimateWrappedText(text, lines, inFont), group.wrapped.constFind(text)});
            // Every text was read just now: none is looked at again.
            layOutWidestWrapped(index, c, texts.key(), group, candidates, reading);
        }
    }
    if (c.remeasure)
        return reading;
    // The widest of the new texts of each font, if they come near the widest kept, are
    // laid out; the others cannot widen the column.
    QVector<qreal> sums(fresh.size());
    for (int i = 0; i < fresh.size(); ++i) {
        FontGroup &group = c.groups[fresh.at(i).fontKey];
        sums[i] = advance(group, fresh.at(i).characters);
        group.widest = qMax(group.widest, sums.at(i));
    }
    for (int i = 0; i < fresh.size(); ++i) {
        const FreshFigure &text = fresh.at(i);
        FontGroup &group = c.groups[text.fontKey];
        const qint64 sum = qRound64(sums.at(i) * 64);
        if (sums.at(i) < group.widest - advanceSlack || group.laidOut.contains(sum))
            continue;
        group.laidOut.insert(sum);
        c.figures = qMax(c.figures, figureWidth(index, text.fontKey, text.text, model->index(text.row, index)));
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
        QVector<QPair<qreal, QHash<QString, KeptFigure>::const_iterator>> sums;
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
            const KeptFigure &kept = entry.second.value();
            const QModelIndex cell = model->index(kept.row, index);
            // A row of an earlier reading is read again: it may show another text now.
            const QString text = kept.reading == justRead ? kept.text : cell.isValid() ? shownCellText(table, cell) : QString();
            if (kept.reading != justRead
                && (!cell.isValid() || sortedCharacters(text) != entry.second.key()
                    || cell.data(Qt::FontRole).toString() != g.key()))
                return false;
            group.laidOut.insert(sum);
            c.figures = qMax(c.figures, figureWidth(index, g.key(), text, cell));
        }
    }
    return true;
}

qreal ColumnTextWidths::advance(FontGroup &group, const QString &text)
{
    return advances(group).of(text);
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
