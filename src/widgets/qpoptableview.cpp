/*
 * Shows rows read from an SQL text or a flat list in a model the view owns, with check marks in
 * chosen columns, and keeps columns from being narrower than their measured texts. Each populate
 * ends in setupColumns, which asks for the column settings, measures the texts and then sizes the
 * columns. Later changes of cells, font or style are gathered by textsChanged into one deferred
 * fitColumnsToTexts. The operate slots all reach the model through markRows. After deleteModel
 * there is no model, so code that uses popModel has to test it first.
 */
#include "qpoptableview.h"

#include "columntextwidths.h"
#include "qpopstandarditemmodel.h"
#include "textfitwidths.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

QPopTableView::QPopTableView(QWidget *parent)
    : QTableView(parent)
{
    // Created without a parent, so the destructor or deleteModel has to delete it.
    if (!popModel)
        popModel = new QPopStandardItemModel(nullptr);
    popModel->setOwner(this);
    setModel(popModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    setFont(normal);

    actSelection = makeAction(tr("Отметить"), &QPopTableView::operateSelection);
    actSelectionSelected = makeAction(tr("Отметить выбранных"), &QPopTableView::operateSelectionSelected);
    actUnselection = makeAction(tr("Убрать отметки"), &QPopTableView::operateUnselection);
    actUnselectionSelected = makeAction(tr("Убрать отметки у выбранных"), &QPopTableView::operateUnselectionSelected);
    actInvertion = makeAction(tr("Инвертировать"), &QPopTableView::operateInvertion);
    actSelectionAll = makeAction(tr("Отметить все"), &QPopTableView::operateSelectionAll);
    actUnselectionAll = makeAction(tr("Убрать отметки у всех"), &QPopTableView::operateUnselectionAll);

    rowHeight = 20;
    texts = new ColumnTextWidths(this);
    // Any cell may be clicked; the model ignores the toggle outside its check columns.
    connect(this, &QTableView::clicked, this, &QPopTableView::isClicked);
    // Texts written into the list after its fill (cells set one by one) widen their
    // columns too, once the writing is done.
    connect(popModel, &QAbstractItemModel::dataChanged, this, &QPopTableView::textsChanged);
    connect(popModel, &QAbstractItemModel::rowsInserted, this, &QPopTableView::textsChanged);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &QPopTableView::textsChanged);
}

QPopTableView::~QPopTableView()
{
    // The view lets go of the model before it is deleted, so nothing in the base class still
    // points at it.
    setModel(nullptr);
    delete popModel;
}

QAction *QPopTableView::makeAction(const QString &text, void (QPopTableView::*slot)())
{
    auto *action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void QPopTableView::populate(const QString &query)
{
    this->query = query;
    if (popModel) {
        if (!query.isEmpty())
            popModel->populate(query, true);
        else
            popModel->clear();
    }
    setupColumns();
}

bool QPopTableView::readFailed() const
{
    // An empty query only clears the model and leaves its failure flag from an earlier read
    // standing; the test of the query keeps that old failure from being reported.
    return popModel && !query.isEmpty() && popModel->readFailed();
}

void QPopTableView::populate(const QStringList &list, int cols, bool align)
{
    if (popModel)
        popModel->populate(list, cols, align);
    setupColumns();
}

void QPopTableView::setupColumns()
{
    // Emitted before the titles, hidden columns and widths are read, so what a directly connected
    // slot changes in them counts in this same pass.
    emit columnsInfo();
    QAbstractItemModel *shown = model();
    if (shown) {
        for (int i = 0; i < columnTitles.size(); ++i)
            shown->setHeaderData(i, Qt::Horizontal, columnTitles.at(i), Qt::DisplayRole);
    }
    for (int column : hiddenColumns)
        hideColumn(column);
    // Measured after titles and hiding are in place: a title counts towards its column's width,
    // and a hidden column counts as 0.
    measureTexts();
    laidOutWidths.clear();
    // Remembers the widths as asked for, before texts widen them. With 50 asked and a text of 64,
    // this keeps 50 while the column is set to 64, so giveBackWidening is given both figures.
    for (int i = 0; i < textWidths.size(); ++i)
        laidOutWidths << (i < columnWidths.size() ? columnWidths.at(i) : columnWidth(i));
    for (int i = 0; i < columnWidths.size(); ++i)
        setColumnWidth(i, fittedWidth(i, columnWidths.at(i)));
    // Bit 1 scales all columns and bit 2 lets that scaling shrink them. Bit 2 without bit 1 has no
    // effect, and the fill column, if not negative, is used instead.
    if (widthMode & 1)
        scaleColumns((widthMode & 2) != 0);
    else if (fillColumn >= 0)
        applyFillColumn(fillColumn);
    giveBackWideningWhenShown();
    // The titles may have changed the header's height, which the least height holds.
    if (leastRows > 0)
        updateGeometry();
}

QSize QPopTableView::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    if (leastRows <= 0)
        return hint;
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    // Takes the larger of the two row heights: 5 rows with rowHeight 20 and a default section of
    // 24 ask for 120 pixels, to which the header and both frame edges are added.
    const int rows = leastRows * qMax(rowHeight, verticalHeader()->defaultSectionSize());
    hint.setHeight(qMax(hint.height(), 2 * frameWidth() + header + rows));
    return hint;
}

void QPopTableView::measureTexts()
{
    // No column narrower than its title and its dates, times and numbers.
    textsPending = false;
    // Rebuilt with one entry per model column, so a column index can be used directly; fittedWidth
    // relies on this.
    textWidths.clear();
    const int columns = model() ? model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i)
        textWidths.append(isColumnHidden(i) ? 0 : texts->width(i));
}

void QPopTableView::giveBackWideningWhenShown()
{
    // A view not yet shown is skipped here, because showEvent fits the columns again once it is
    // visible.
    if (!isVisible())
        return;
    giveBackWidening(this, laidOutWidths, textWidths);
    // Kept for viewportEvent, which compares it with the current width to tell a new scroll bar
    // from a resize of the whole list.
    widthAtFit = width();
}

void QPopTableView::fitColumnsToTexts()
{
    // Columns are only widened in this loop, so a width that already holds its texts stays as it
    // was set, by the user or by setupColumns.
    measureTexts();
    bool widened = false;
    for (int i = 0; i < textWidths.size(); ++i) {
        if (!isColumnHidden(i) && columnWidth(i) < textWidths.at(i)) {
            setColumnWidth(i, textWidths.at(i));
            widened = true;
        }
    }
    // The column that takes what is left gives up what the others took.
    if (widened && !(widthMode & 1) && fillColumn >= 0)
        applyFillColumn(fillColumn);
    giveBackWideningWhenShown();
}

void QPopTableView::textsChanged()
{
    if (textsPending)
        return;
    // The first change of a burst sets the flag and starts a zero timer; the rest return early.
    // Writing 1000 cells in a loop thus costs one measurement, made when control is back in the
    // event loop.
    textsPending = true;
    QTimer::singleShot(0, this, [this]() {
        // Any measurement made in the meantime, such as by setupColumns, has cleared the flag, and
        // the timer then has nothing left to do.
        if (textsPending)
            fitColumnsToTexts();
    });
}

void QPopTableView::applyFillColumn(int column)
{
    const int columns = model() ? model()->columnCount() : 0;
    // With a viewport of 400, the column starting at 100 and one later column of 60, the result is
    // 400 - 100 - 17 - 60 = 223. Hidden columns report a width of 0 and take nothing.
    int available = viewport()->width() - columnViewportPosition(column) - 17;
    for (int i = column + 1; i < columns; ++i)
        available -= columnWidth(i);
    // With no room left the column keeps its present width; otherwise its texts may still make it
    // wider than the room.
    if (available >= 0)
        setColumnWidth(column, fittedWidth(column, available));
}

int QPopTableView::fittedWidth(int column, int width) const
{
    return column < textWidths.size() ? qMax(width, textWidths.at(column)) : width;
}

void QPopTableView::scaleColumns(bool shrink)
{
    const int columns = model() ? model()->columnCount() : 0;
    // The natural widths are taken on the first call that finds rows and then reused. Taking them
    // anew from columns already scaled would multiply one factor by the next at every resize.
    if (!naturalWidthsTaken && model() && model()->rowCount() > 0) {
        naturalWidths.clear();
        naturalTotal = 0;
        for (int i = 0; i < columns; ++i) {
            const int width = i < columnWidths.size() ? columnWidths.at(i) : columnWidth(i);
            naturalWidths << width;
            if (!isColumnHidden(i))
                naturalTotal += width;
        }
        naturalWidthsTaken = true;
    }
    const int available = viewport()->width() - columnViewportPosition(0) - 17;
    // Nothing has been taken yet or no visible column has a width; this also guards the division
    // below.
    if (naturalTotal == 0)
        return;
    if (!shrink && available <= naturalTotal)
        return;
    // With 600 available and a natural total of 400 the factor is 1.5, and a column of 100 becomes
    // 150. With 300 available the columns shrink by 0.75, but only if shrink is set.
    const float factor = float(available) / float(naturalTotal);
    for (int i = 0; i < columns; ++i) {
        if (isColumnHidden(i))
            continue;
        int base;
        // The base is a configured or natural width; the current width serves only for a column
        // that has neither.
        if (i < columnWidths.size())
            base = columnWidths.at(i);
        else if (i < naturalWidths.size())
            base = naturalWidths.at(i);
        else
            base = columnWidth(i);
        setColumnWidth(i, fittedWidth(i, int(float(base) * factor)));
    }
}

void QPopTableView::clear()
{
    if (popModel)
        popModel->clear();
}

void QPopTableView::isClicked(const QModelIndex &index)
{
    if (popModel && index.isValid())
        popModel->toggleChecked(index.row(), index.column());
}

void QPopTableView::markRow(Qt::CheckState state, int row, bool invert)
{
    // Only the first check column is marked. The list must not be empty, which markRows checks
    // before calling.
    const int column = popModel->checkColumns.first();
    const QModelIndex cell = popModel->index(row, column);
    if (!cell.isValid())
        return;
    Qt::CheckState newState = state;
    // Inverting ignores the state passed in and works from the cell's own mark.
    if (invert)
        newState = popModel->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    popModel->setData(cell, newState, Qt::CheckStateRole);
}

void QPopTableView::markRows(Qt::CheckState state, int flags)
{
    if (!popModel || popModel->checkColumns.isEmpty())
        return;
    if (flags & MarkSelectedOnly) {
        // Lists only rows selected in all their columns, which the SelectRows behaviour provides.
        const QModelIndexList rows = selectedRows(0);
        for (const QModelIndex &index : rows)
            markRow(state, index.row(), flags & MarkInvert);
    } else {
        for (int row = 0; row < popModel->rowCount(); ++row)
            markRow(state, row, flags & MarkInvert);
    }
    // Sent once after all rows are done, not per row, and also when no mark actually changed.
    if (flags & MarkNotify)
        emit checkStateChanged();
}

void QPopTableView::operateSelection()
{
    markRows(Qt::Checked, MarkSelectedOnly | MarkNotify);
}

void QPopTableView::operateSelectionSelected()
{
    // Clears every mark without notifying, so listeners get a single signal for the final state.
    // If rows 1 and 4 were marked and 2 and 3 are selected, only 2 and 3 end up marked.
    markRows(Qt::Unchecked, 0);
    markRows(Qt::Checked, MarkSelectedOnly | MarkNotify);
}

void QPopTableView::operateUnselection()
{
    markRows(Qt::Unchecked, MarkSelectedOnly | MarkNotify);
}

void QPopTableView::operateUnselectionSelected()
{
    markRows(Qt::Checked, 0);
    markRows(Qt::Unchecked, MarkSelectedOnly | MarkNotify);
}

void QPopTableView::operateInvertion()
{
    // Works on all rows, not just the selected ones.
    markRows(Qt::Checked, MarkInvert | MarkNotify);
}

void QPopTableView::operateSelectionAll()
{
    markRows(Qt::Checked, MarkNotify);
}

void QPopTableView::operateUnselectionAll()
{
    markRows(Qt::Unchecked, MarkNotify);
}

// Set this before populate: the model gives cells their check marks while it fills, and cells
// already made are not rebuilt here.
void QPopTableView::setCheckColumns(const QList<int> &columns)
{
    if (popModel)
        popModel->checkColumns = columns;
}

void QPopTableView::setColumnAlignments(const QList<int> &alignments)
{
    if (popModel)
        popModel->setColumnAlignments(alignments);
}

void QPopTableView::setColumnsDecimals(const QList<int> &columns, int minDecimals, int maxDecimals, bool grouping)
{
    if (popModel)
        popModel->setColumnsDecimals(columns, minDecimals, maxDecimals, grouping);
}

void QPopTableView::clearColumnsDecimals()
{
    // With no rule left, the model shows the stored exact text of the figures.
    if (popModel)
        popModel->columnFormats.rows.clear();
}

void QPopTableView::setHideCheckText(bool hide)
{
    // Read while cells are made, so rows already filled keep the text they have.
    if (popModel)
        popModel->hideCheckText = hide;
}

void QPopTableView::setRowsHeight(int height)
{
    if (!model())
        return;
    // Reaches only the rows present now; rows added later get the header's default height. The
    // rowHeight used by minimumSizeHint is not changed.
    for (int row = 0; row < model()->rowCount(); ++row)
        setRowHeight(row, height);
}

QModelIndexList QPopTableView::selectedRows(int column) const
{
    return selectionModel() ? selectionModel()->selectedRows(column) : QModelIndexList();
}

QModelIndexList QPopTableView::checkedIndexes(int column) const
{
    QModelIndexList result;
    if (!popModel)
        return result;
    for (int row = 0; row < popModel->rowCount(); ++row) {
        // A column that is not a check column counts as unchecked throughout, so the result is
        // then empty.
        if (popModel->isChecked(row, column))
            result << popModel->index(row, column);
    }
    return result;
}

void QPopTableView::addCheckActions(QWidget *target)
{
    // Without check columns no action is added, so setCheckColumns has to come before this call.
    if (!target || !popModel || popModel->checkColumns.isEmpty())
        return;
    target->addAction(actSelection);
    target->addAction(actUnselection);
    target->addAction(actSelectionSelected);
    target->addAction(actUnselectionSelected);
    target->addAction(actInvertion);
    target->addAction(actSelectionAll);
    target->addAction(actUnselectionAll);
}

void QPopTableView::setRowForeground(int row, const QBrush &brush)
{
    if (!popModel)
        return;
    for (int column = 0; column < popModel->columnCount(); ++column)
        popModel->setData(popModel->index(row, column), brush, Qt::ForegroundRole);
}

void QPopTableView::setCellText(int row, int column, const QString &text)
{
    if (!popModel)
        return;
    // Passing through cellValue keeps a typed cell like a filled one: under SQLite "2024-03-05" is
    // stored as "05.03.2024", while a figure of a declared column stays exact.
    popModel->setData(popModel->index(row, column), popModel->cellValue(column, text), Qt::EditRole);
}

void QPopTableView::setColumnAlignment(int column, int alignment)
{
    if (popModel)
        popModel->setColumnData(column, alignment, Qt::TextAlignmentRole);
}

void QPopTableView::setColumnData(int column, const QVariant &value, int role)
{
    if (popModel)
        popModel->setColumnData(column, value, role);
}

void QPopTableView::setColumnChecksFromText(int column, bool clearText)
{
    if (popModel)
        popModel->setColumnChecksFromText(column, clearText);
}

void QPopTableView::setColumnChecksFromText(const QList<int> &columns, bool clearText)
{
    for (int column : columns)
        setColumnChecksFromText(column, clearText);
}

void QPopTableView::setColumnChecked(int column, bool checked)
{
    if (popModel)
        popModel->setColumnChecked(column, checked);
}

void QPopTableView::setChecked(int row, int column, bool checked)
{
    if (popModel)
        popModel->setChecked(row, column, checked);
}

void QPopTableView::deleteModel()
{
    // Detached first, and only if the view still shows this model; another model set on the view
    // stays.
    if (model() == popModel)
        setModel(nullptr);
    delete popModel;
    popModel = nullptr;
}

void QPopTableView::setColumnTextLines(int column, int lines)
{
    texts->setWrappedLines(column, lines);
}

namespace {

// A key that moves the current row without stretching a selection (Shift, or Ctrl with the
// arrows, keeps or widens the rows selected for a group action): an arrow, a page, Ctrl+Home
// or Ctrl+End, the first letters of a row typed.
bool choosesRowByKey(const QKeyEvent *event)
{
    // Keys of the numeric keypad carry this flag, and it must not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    // A letter typed (a capital one with Shift) finds the row it begins.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Arrows and page keys arrive here, having no printable text: Down alone chooses a row,
    // Shift+Down or Ctrl+Down does not.
    return modifiers == Qt::NoModifier;
}

} // namespace

void QPopTableView::keyPressEvent(QKeyEvent *event)
{
    // The presses of a key held down come on while the row the first one chose is shown, or
    // the question before it waits: they would move the list again under the question.
    if (choosingByKey) {
        // Accepted, so that the dropped press does not travel on to the parent widget.
        event->accept();
        return;
    }
    // Only rows are compared, so moving between the cells of one row is not a choice.
    const int before = currentIndex().row();
    QTableView::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    if (choosesRowByKey(event) && now.isValid() && now.row() != before) {
        // A slot may run its own event loop or destroy the view; the pointer then turns null and
        // the flag of a dead object is not written.
        const QPointer<QPopTableView> alive(this);
        choosingByKey = true;
        emit rowChosenByKey(now);
        if (alive)
            choosingByKey = false;
    }
}

void QPopTableView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so current row and selection are up to date when the signal
    // arrives. Below the last row the index sent is invalid.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(indexAt(event->pos()));
}

void QPopTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // The list is measured as it is drawn: in the font and style it has once shown
    // (what was measured before in them is kept).
    fitColumnsToTexts();
}

void QPopTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // setFont in the constructor can lead here before the text measurer exists; that works because
    // textsChanged only schedules the measuring.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        textsChanged();
}

bool QPopTableView::viewportEvent(QEvent *event)
{
    // The base class handles the event first, including resizeEvent, so the check below sees
    // finished sizes. If the list stays 400 wide while a scroll bar narrows the viewport, the
    // widening is given back; a list resized from 400 to 500 is left alone.
    const bool handled = QTableView::viewportEvent(event);
    // A scroll bar that comes after the fit (the rows reach below the list) takes room
    // from the columns too; a list resized as a whole keeps its columns as before.
    if (event->type() == QEvent::Resize && width() == widthAtFit)
        giveBackWideningWhenShown();
    return handled;
}

void QPopTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Runs the whole setup again, columnsInfo included, starting from the configured widths where
    // there are any.
    if (reapplyOnResize)
        setupColumns();
}
