/*
 * Fills a tree table with grouped rows and their totals, from a query or a matrix. For a source
 * row the fill raises signals in a fixed order: the listener sets the level keys, groups whose key
 * changed are closed and written, then the row's data is taken and the row inserted. totalModel
 * holds the keys, figures and start rows of the levels, shared by the fill and the writing
 * methods. The coarsest total can go to totalTable, a second table laid over the bottom edge,
 * whose columns and scrolling follow this one. Column widths are fitted to the texts after a fill.
 */
#include "qsumtablewidget.h"

#include "columntextwidths.h"
#include "connectionrecovery.h"
#include "database.h"
#include "figurecolumns.h"
#include "decimaltext.h"
#include "qprogresspanel.h"
#include "treeicons.h"
#include "textfitwidths.h"

#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

QSumTableWidget::QSumTableWidget(QWidget *parent)
    : QTreeTableWidget(parent),
      colourOffset(0),
      indentColumn(-1),
      hasCheckColumns(false),
      progressPanel(nullptr),
      progressDialog(nullptr),
      totalRowCount(1),
      clearTotalRows(true),
      totalFlags(OutputWriteRow | OutputCarry | OutputSkipZero),
      totalTable(nullptr),
      totalTableLevel(-1),
      wrapCells(false),
      currentPart(1),
      partCount(1),
      pageNumber(0),
      reportMode(0),
      fitReportToTable(false),
      noPageBreaks(false),
      totalRowNotPrinted(false),
      numbersAsNumbers(false),
      reportLayout(0)
{
    setDragEnabled(false);
    reapplyOnResize = false;
    // The six slots in each list must exist before initReportBlocks and the header setters run, as
    // those ignore an index outside the list.
    for (int i = 0; i < 6; ++i)
        blockNames << QString();
    for (int i = 0; i < 6; ++i)
        headerTexts << QString();
    initReportBlocks();
    clearTitles();
    clearSignatures();
    levelColours << qRgb(0x00, 0x00, 0x00) << qRgb(0x00, 0xAA, 0x00) << qRgb(0x00, 0x00, 0xFF)
                 << qRgb(0xFF, 0x00, 0xFF) << qRgb(0xFF, 0x00, 0x00) << qRgb(0x00, 0xFF, 0x00)
                 << qRgb(0x00, 0x00, 0xAA) << qRgb(0xAA, 0x00, 0xAA) << qRgb(0xAA, 0x00, 0x00)
                 << qRgb(0x80, 0x80, 0x80);
    stretchColumn = -1;
    fitMode = 0;
    // New rows are born with the height every written row gets, so that giving a
    // written row its height changes nothing in the header (a fill writes many rows).
    verticalHeader()->setMinimumSectionSize(qMin(verticalHeader()->minimumSectionSize(), defaultRowHeight));
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    createTotalTable();
    // The measuring objects come after createTotalTable, since one of them measures that table,
    // and before the connection below, whose handler uses both.
    texts = new ColumnTextWidths(this);
    totalTexts = new ColumnTextWidths(totalTable);
    // The arrow of the sorting takes room in the title it moves to.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this]() { fitColumnsToTheirTexts(); });
}

QSumTableWidget::~QSumTableWidget()
{
    delete progressDialog;
}

// --- Totals table ---------------------------------------------------------------

void QSumTableWidget::createTotalTable()
{
    totalTable = new QTreeTableWidget(this);
    totalTable->setObjectName(QStringLiteral("totalTable"));
    totalTable->setFocusPolicy(Qt::NoFocus);
    totalTable->horizontalHeader()->hide();
    totalTable->reapplyOnResize = false;
    totalTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalTable->setStyleSheet(
        QStringLiteral("QTableView {border: none; border-top: 1px groove black; border-radius: 0px;}"));
    totalTable->raise();
    updateTotalTableGeometry();
    connect(horizontalHeader(), SIGNAL(sectionResized(int,int,int)), this,
            SLOT(updateTotalTableColumnWidth(int,int,int)));
    connect(horizontalHeader(), SIGNAL(geometriesChanged()), this, SLOT(updateTotalTableGeometry()));
    // The two scroll bars drive each other. This does not run in a circle, because a scroll bar
    // given the value it already has emits no signal.
    connect(horizontalScrollBar(), SIGNAL(valueChanged(int)), totalTable->horizontalScrollBar(),
            SLOT(setValue(int)));
    connect(totalTable->horizontalScrollBar(), SIGNAL(valueChanged(int)), horizontalScrollBar(),
            SLOT(setValue(int)));
    totalTable->hide();
}

// isHidden is asked rather than !isVisible, so the total row counts as visible even while the
// window around it is not shown yet. The null test covers calls made before the total table
// exists.
bool QSumTableWidget::isTotalRowVisible() const
{
    return totalTable && !totalTable->isHidden();
}

void QSumTableWidget::updateTotalTableGeometry()
{
    if (!isTotalRowVisible())
        return;
    const int height = totalRowCount * defaultRowHeight;
    const int extra = horizontalScrollBar()->isVisible()
                          ? horizontalScrollBar()->height() + frameWidth()
                          : 0;
    // The total row sits above the horizontal scroll bar. In a table 400 high, with one total row
    // of 20 and a scroll bar and frame of 16 together, its top is at 364.
    const int top = this->height() - height - extra;
    totalTable->setGeometry(verticalHeader()->width() + frameWidth() - 1, top,
                            viewport()->width() + verticalHeader()->width(), height);
    // The bottom margin keeps the last rows from lying under the total table. The call sets all
    // four margins, so the room for the column header has to be given again.
    setViewportMargins(0, horizontalHeader()->height(), 0, height);
}

void QSumTableWidget::updateTotalTableColumnWidth(int index, int, int newSize)
{
    totalTable->setColumnWidth(index, newSize);
}

// Alignment, formats and selection mode are copied at this moment; a later change in the main
// table needs another call. The levels of totalModel must be set by then, since the coarsest one
// is chosen from levelCount.
void QSumTableWidget::setTotalRowVisible(bool visible)
{
    totalTable->setColumnsAlignment(columnsAlignment);
    totalTable->setSelectionMode(selectionMode());
    totalTable->columnsFormat = columnsFormat;
    totalTable->setVisible(visible);
    totalTableLevel = totalModel.levelCount - 1;
    updateTotalTableGeometry();
}

void QSumTableWidget::syncTotalTableColumns()
{
    totalTable->setColumnCount(totalModel.columnCount());
    // A hidden column keeps its place in the total table with width 0, so column numbers mean the
    // same in both tables.
    for (int c = 0; c < columnCount() && c < totalTable->columnCount(); ++c)
        totalTable->setColumnWidth(c, isColumnHidden(c) ? 0 : columnWidth(c));
    totalTable->hiddenColumns = hiddenColumns;
    if (totalTable->rowCount() > 0)
        totalTable->setRowHeight(0, defaultRowHeight);
}

// Has an effect only once a total row has been written, because the text goes to an existing cell
// of row 0.
void QSumTableWidget::setTotalCellText(int column, QString text)
{
    if (QTableWidgetItem *cell = totalTable->item(0, column))
        cell->setText(text);
}

// --- Overrides of the tree table -------------------------------------------------

void QSumTableWidget::clearContents()
{
    QTreeTableWidget::clearContents();
    totalTable->clearContents();
}

void QSumTableWidget::fitColumnsToWidth(bool always)
{
    baseWidthsCaptured = false;
    QTreeTableWidget::fitColumnsToWidth(always);
}

void QSumTableWidget::resizeEvent(QResizeEvent *event)
{
    QTreeTableWidget::resizeEvent(event);
    // The total table is placed by hand, so it has to follow after the base has given the viewport
    // its new size.
    updateTotalTableGeometry();
}

void QSumTableWidget::showEvent(QShowEvent *event)
{
    QTreeTableWidget::showEvent(event);
    // The table is measured as it is drawn: in the font and style it has once shown
    // (what was measured before in them is kept).
    fitColumnsToTheirTexts();
}

void QSumTableWidget::changeEvent(QEvent *event)
{
    QTreeTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumnsToTheirTexts();
}

void QSumTableWidget::applyColumnsInfo()
{
    QTreeTableWidget::applyColumnsInfo();
    // The widths are recorded after the base has laid the columns out and before the texts widen
    // them; giveBackWidening compares with these values, so the order matters.
    laidOutWidths.clear();
    for (int column = 0; column < columnCount(); ++column)
        laidOutWidths << columnWidth(column);
    fitColumnsToTheirTexts();
}

void QSumTableWidget::fitColumnsToTheirTexts()
{
    // No shown column narrower than its title's lines and its dates, times and numbers,
    // its total included; what the widening put past the viewport is given back where
    // the viewport is known (a shown table).
    QList<int> needed;
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column)) {
            // The 0 keeps one entry per column, so positions in the list stay equal to column
            // numbers.
            needed << 0;
            continue;
        }
        int width = texts->width(column);
        // The wider of body and total decides: with a column of 60, a body needing 72 and a total
        // needing 85, the column is set to 85. A column already wide enough is not narrowed here.
        if (column < totalTable->columnCount())
            width = qMax(width, totalTexts->width(column));
        needed << width;
        if (columnWidth(column) < width)
            setColumnWidth(column, width);
    }
    if (isVisible())
        giveBackWidening(this, laidOutWidths, needed);
    syncTotalTableColumns();
}

// Set the columns through this method, since hasCheckColumns is derived from the list and is what
// the printing asks.
void QSumTableWidget::setCheckColumns(QList<int> columns)
{
    checkColumns = columns;
    hasCheckColumns = !columns.isEmpty();
}

void QSumTableWidget::setColumnTextLines(int column, int lines)
{
    texts->setWrappedLines(column, lines);
}

void QSumTableWidget::setColumnWidths(QList<int> widths)
{
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
}

// Showing all columns first makes the list the complete set of hidden ones, not an addition to the
// earlier set; an empty list shows everything.
void QSumTableWidget::hideColumns(QList<int> columns)
{
    for (int c = 0; c < columnCount(); ++c)
        showColumn(c);
    for (int c : columns)
        hideColumn(c);
}

void QSumTableWidget::setEnteredRow(QTableWidgetItem *enteredItem)
{
    if (!enteredItem)
        return;
    // An item that is no longer in a table has no row; it gets -1 and is ignored.
    const int row = enteredItem->tableWidget() ? enteredItem->row() : -1;
    if (row < 0)
        return;
    const QVariant background = enteredItem->data(Qt::BackgroundRole);
    const QColor colour = background.isValid() ? background.value<QBrush>().color() : QColor();
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *cell = item(row, c))
            cell->setBackground(colour);
}

// --- Progress ----------------------------------------------------------------------

void QSumTableWidget::startProgress(int maximum)
{
    // Steps still held back from an earlier run are dropped, so they do not count towards the new
    // one.
    pendingProgressSteps = 0;
    if (progressPanel) {
        progressPanel->show();
        progressPanel->startProgress(maximum);
        return;
    }
    delete progressDialog;
    progressDialog = new QProgressDialog(tr("Идет формирование сводной..."), tr("Отмена"), 0,
                                         maximum, this);
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->setValue(0);
}

// A progress bar measures its text on every change of its value, and the modal dialog
// handles the pending events, which costs more than filling a row. The steps are
// therefore handed over in bunches of a thousandth of the maximum (one step at a time
// up to a maximum of 2000), and never past the maximum in one go, so the bar reaches
// every value it showed before at a pixel that can be seen, the dialog resets at the
// maximum as before, and the last steps are shown by finishProgress.
void QSumTableWidget::stepProgress()
{
    QProgressBar *bar = progressPanel ? progressPanel->progressBar : nullptr;
    if (!bar && !progressDialog)
        return;
    ++pendingProgressSteps;
    const int value = bar ? bar->value() : progressDialog->value();
    const int maximum = bar ? bar->maximum() : progressDialog->maximum();
    // With a maximum of 50000 the steps go over in bunches of 50, but at value 49990 the tenth
    // pending step already goes, because it reaches the maximum. With 1500 the threshold is 1, so
    // nothing is held back.
    if (pendingProgressSteps < maximum / 1000 && value + pendingProgressSteps < maximum)
        return;
    flushProgress();
}

void QSumTableWidget::flushProgress()
{
    const int steps = pendingProgressSteps;
    // The counter is emptied before setValue, because the modal dialog handles events there and a
    // nested call would otherwise hand over the same steps twice.
    pendingProgressSteps = 0;
    if (steps == 0)
        return;
    if (progressPanel)
        progressPanel->progressBar->setValue(progressPanel->progressBar->value() + steps);
    else if (progressDialog)
        progressDialog->setValue(progressDialog->value() + steps);
}

// Without a panel or a dialog there is nothing to cancel, and the answer is false.
bool QSumTableWidget::progressCanceled() const
{
    if (progressPanel)
        return progressPanel->cancel;
    if (progressDialog)
        return progressDialog->wasCanceled();
    return false;
}

void QSumTableWidget::finishProgress()
{
    // Steps fewer than a bunch may still be pending, and they have to be shown before the panel is
    // hidden or the dialog deleted.
    flushProgress();
    if (progressPanel) {
        progressPanel->hide();
        return;
    }
    delete progressDialog;
    // The null pointer tells stepProgress and progressCanceled that no dialog is open.
    progressDialog = nullptr;
}

// --- Fill cycle ----------------------------------------------------------------------

bool QSumTableWidget::beginFill(bool clearFirst)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    setUpdatesEnabled(false);
    if (clearFirst) {
        setRowCount(0);
        totalTable->setRowCount(0);
    } else if (clearTotalRows) {
        totalTable->setRowCount(0);
    }
    if (isTotalRowVisible())
        totalTableLevel = totalModel.levelCount - 1;
    return sorting;
}

void QSumTableWidget::restoreAfterFill(bool sorting)
{
    setUpdatesEnabled(true);
    // Sorting returns after all rows are in, so the table is sorted once rather than on each
    // insertion.
    setSortingEnabled(sorting);
    fitColumnsToTheirTexts();
    QApplication::restoreOverrideCursor();
}

void QSumTableWidget::populateFromQuery(const QString &sql, bool clearFirst)
{
    QSqlQuery query(mainDatabase);
    const bool sorting = beginFill(clearFirst);
    if (!sql.isEmpty() && execRead(query, sql)) {
        emit beforeStartPopulateCycle(query);
        startProgress(querySize(query, mainDatabase));
        // When rows are added to those already shown, the present columns are left as they are.
        if (clearFirst)
            setColumnCount(totalModel.columnCount());
        totalModel.resetLevels();
        bool rowRead = false;
        while (!progressCanceled() && query.next()) {
            rowRead = true;
            // The order of these steps is fixed. The listener first sets the keys of the new row,
            // then groups whose key differs are closed while their figures are still those of
            // earlier rows, and after that the new row's data may enter the sums.
            emit needCheckTotalData(query);
            closeChangedLevels(query);
            emit getData(query);
            emit insertCurrentRow();
            stepProgress();
        }
        // After the last row, or after a cancel that left the query on the last
        // handled row, every open group ends and no new one starts.
        if (rowRead)
            closeLevelsStarting(totalModel.levelCount, [](int) {});
        finishProgress();
        applyColumnsInfo();
    }
    restoreAfterFill(sorting);
    // The message comes after restoreAfterFill, so the wait cursor set by beginFill is already
    // taken back.
    errorMessage(nullptr, query);
}

// Takes the same steps as populateFromQuery, but with an iterator and without progress or
// cancelling. A null or empty matrix writes nothing, though beginFill has already removed the old
// rows if clearFirst was set. The slots receive iterators into the caller's map, so they must not
// remove entries from it.
void QSumTableWidget::populateFromMatrix(VariantKeyMap *matrix, bool clearFirst, bool lastKeyFirst)
{
    const bool sorting = beginFill(clearFirst);
    if (matrix && !matrix->rows.isEmpty()) {
        auto &rows = matrix->rows;
        emit beforeStartPopulateCycle(&rows);
        if (clearFirst)
            setColumnCount(totalModel.columnCount());
        totalModel.resetLevels();
        auto handle = [&](QMap<QList<QVariant>, QStringList>::iterator it) {
            emit needCheckTotalData(it);
            closeChangedLevels(it);
            emit getData(it);
            emit insertCurrentRow();
        };
        if (lastKeyFirst) {
            auto it = rows.end();
            while (it != rows.begin()) {
                // The step back comes before the handling because end() is not an entry.
                --it;
                handle(it);
            }
        } else {
            for (auto it = rows.begin(); it != rows.end(); ++it)
                handle(it);
        }
        // The end iterator only fills the parameter: atRow is false, so it is not handed to
        // startTotal.
        closeLevels(totalModel.levelCount, rows.end(), false);
        applyColumnsInfo();
    }
    restoreAfterFill(sorting);
}

// Searches from the coarsest level down, so the first hit is the highest changed one. Level 0, the
// row itself, is not tested, and 0 means that no group changed.
int QSumTableWidget::highestChangedLevel() const
{
    for (int h = totalModel.levelCount - 1; h >= 1; --h)
        if (totalModel.levelChanged(h))
            return h;
    return 0;
}

void QSumTableWidget::closeChangedLevels(QSqlQuery query)
{
    // A changed coarse key closes the finer groups as well, even where their own keys are equal.
    // If level 2 of four levels changed, n is 3 and levels 1 and 2 are closed; if none changed, n
    // is 1 and nothing happens.
    closeLevels(highestChangedLevel() + 1, query);
}

void QSumTableWidget::closeChangedLevels(QMap<QList<QVariant>, QStringList>::iterator position)
{
    closeLevels(highestChangedLevel() + 1, position, true);
}

void QSumTableWidget::closeLevels(int n, QSqlQuery query)
{
    closeLevelsStarting(n, [&](int level) {
        // Without a current record there is no row from which a new group could start, so the
        // signal is left out.
        if (query.isValid())
            emit startTotal(level, query);
    });
}

void QSumTableWidget::closeLevels(int n, QMap<QList<QVariant>, QStringList>::iterator position,
                                  bool atRow)
{
    closeLevelsStarting(n, [&](int level) {
        if (atRow)
            emit startTotal(level, position);
    });
}

// Levels 1 to n - 1, finer first: the open group ends (finishTotal, then its total
// is output), the group of the current row starts, and its key is accepted.
void QSumTableWidget::closeLevelsStarting(int n, const std::function<void(int)> &startGroup)
{
    if (n <= 1)
        return;
    for (int i = 1; i < n; ++i) {
        // An empty previous key means no group is open at this level, as at the first row after a
        // reset, so there is no total to write.
        if (!totalModel.previousLevelKey(i).isEmpty()) {
            emit finishTotal(i, totalModel.previousLevelKey(i));
            outputTotal(i, totalFlags);
        }
        startGroup(i);
        totalModel.acceptLevelKey(i);
    }
    // The start rows are set in a second loop because the totals written above insert rows. After
    // it, the next group of each closed level begins at the present end of the table.
    for (int i = 1; i < n && i < totalModel.levelCount; ++i)
        totalModel.setLevelStartRow(i, rowCount());
}

// A level without a nonzero figure is neither written nor carried when OutputSkipZero is set, but
// it is cleared all the same, so the next group starts empty. Carrying has to precede clearLevel,
// which drops the figures.
void QSumTableWidget::outputTotal(int level, int flags)
{
    if (columnCount() != totalModel.columnCount())
        setColumnCount(totalModel.columnCount());
    if (!(flags & OutputSkipZero) || totalModel.levelHasNonZero(level)) {
        // Emitted before the row is written, while the figures of the level are still in
        // totalModel.
        emit dataPassedCheck(level);
        if (flags & OutputWriteRow) {
            if (level == totalTableLevel)
                writeTotalRow();
            else
                writeLevelRow(level);
        }
        if (flags & OutputCarry)
            totalModel.carryLevel(level);
    }
    totalModel.clearLevel(level);
}

QBrush QSumTableWidget::levelBrush(int level) const
{
    // Levels beyond the list, or below it through colourOffset, take its colours in turn.
    const int count = levelColours.size();
    if (count == 0)
        return QBrush(QColor(Qt::black));
    // The second addition is needed because a C++ remainder keeps the sign of the dividend: with
    // ten colours, level 0 and offset 1 give -1, which becomes 9, and level 12 with offset 0 gives
    // 2.
    const int index = ((level - colourOffset) % count + count) % count;
    return QBrush(QColor(levelColours.at(index)));
}

void QSumTableWidget::writeLevelRow(int level)
{
    if (level < 0 || level >= totalModel.levelCount)
        return;
    // A table sorted by the header would move the new row while its cells are being
    // set; the row is written with sorting off, and the table sorts itself again after.
    const bool sorting = isSortingEnabled();
    if (sorting)
        setSortingEnabled(false);
    // Levels count from the finest upwards, tree depth from the root downwards. With four levels a
    // detail row, level 0, gets depth 3 and an indent of six spaces, and level 3 gets depth 0.
    const int treeLevel = totalModel.levelCount - level - 1;
    const QString indent(treeLevel * 2, QLatin1Char(' '));
    // A detail row goes to the end, while a group row is inserted where its group began and so
    // stands above its details. If details lie in rows 0 to 2, their total takes row 0 and they
    // move to 1 to 3.
    const int start = level == 0 ? rowCount() : totalModel.levelStartRow(level);
    const QVariant brush = QVariant::fromValue(levelBrush(level));
    const int columns = totalModel.columnCount();
    QAbstractItemModel *tableModel = model();
    for (int s = 0; s < totalModel.rowsPerLevel; ++s) {
        const int row = start + s;
        // The cells are written before they are placed in the table: the row is new,
        // so the view repaints it anyway, and a fill writes a few hundred thousand
        // cells, each of which would otherwise notify a change per role.
        insertRow(row, treeLevel, [&](int c, QTableWidgetItem *cell) {
            if (c >= columns)
                return;
            const QString text = totalModel.cellText(level, c, s);
            QString shown = formatCellText(c, text);
            if (c == indentColumn)
                shown.prepend(indent);
            QVariant sortValue = typedValue(c, totalModel.cellUserText(level, c, s));
            // The two lists are read in pairs: with 2 in sortClickColumns and 5 at the same place
            // in sortByColumns, a cell of column 2 carries the text of column 5 as its sort value.
            // A click column without a partner keeps its own value.
            const int clickIndex = sortClickColumns.indexOf(c);
            if (clickIndex >= 0 && clickIndex < sortByColumns.size())
                sortValue = totalModel.cellText(level, sortByColumns.at(clickIndex), s);
            if (checkColumns.contains(c)) {
                if (checkTextHidden)
                    shown.clear();
                // Text that is not a number converts to 0 and leaves the box unchecked.
                cell->setData(Qt::CheckStateRole, text.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
            }
            // Cells with a figure format go through setShownText, which receives the unformatted
            // text as well as the shown one.
            if (shown.isEmpty() || checkColumns.contains(c) || !columnFigureFormat(columnsFormat, c, nullptr))
                cell->setData(Qt::DisplayRole, shown);
            else
                setShownText(cell, text, shown);
            cell->setData(SortValueRole, sortValue);
            const Qt::ItemFlags flags = selectableColumns.contains(c) ? cell->flags() | Qt::ItemIsEditable
                                                                      : cell->flags() & ~Qt::ItemIsEditable;
            if (flags != cell->flags())
                cell->setFlags(flags);
            cell->setData(Qt::ForegroundRole, brush);
        });
        // The blocker lives inside the loop, so it covers the icon alone. It must not span
        // insertRow, whose signals tell the view and its headers about the new row.
        const QSignalBlocker blocker(tableModel);
        if (levelColumn >= 0 && levelColumn < columnCount()) {
            if (QTableWidgetItem *cell = item(row, levelColumn)) {
                // one shared picture of each kind for all rows
                static const QIcon minusBox = treeIcon(TreeIconKind::Expanded);
                static const QIcon blank = treeIcon(TreeIconKind::Blank);
                // A group row gets the expanded box only when some row lies below it; detail rows
                // get the blank picture.
                const bool parent = level > 0 && row + 1 < rowCount();
                cell->setIcon(parent ? minusBox : blank);
            }
        }
    }
    // The next group of this level starts after all rows present now, including the ones just
    // inserted.
    totalModel.setLevelStartRow(level, rowCount());
    if (sorting)
        setSortingEnabled(true);
}

void QSumTableWidget::writeTotalRow()
{
    // An unset or outdated level falls back to the coarsest one, and with no levels at all there
    // is nothing to write.
    if (totalTableLevel < 0 || totalTableLevel >= totalModel.levelCount)
        totalTableLevel = totalModel.levelCount - 1;
    if (totalTableLevel < 0)
        return;
    // With clearTotalRows the new total replaces the old one; without it, base places the rows
    // below those already there.
    if (clearTotalRows)
        totalTable->setRowCount(0);
    if (totalTable->columnCount() != totalModel.columnCount())
        totalTable->setColumnCount(totalModel.columnCount());
    const int base = totalTable->rowCount();
    const QBrush brush = levelBrush(totalTableLevel);
    for (int s = 0; s < totalModel.rowsPerLevel; ++s) {
        // The coarsest level gets depth 0 here, by the same count as in writeLevelRow.
        totalTable->insertRow(base + s, totalModel.levelCount - 1 - totalTableLevel);
        for (int c = 0; c < totalModel.columnCount(); ++c) {
            QTableWidgetItem *cell = totalTable->item(base + s, c);
            if (!cell)
                continue;
            const QString text = totalModel.cellText(totalTableLevel, c, s);
            const QString shown = formatCellText(c, text);
            if (shown.isEmpty() || !columnFigureFormat(columnsFormat, c, nullptr))
                cell->setText(shown);
            else
                setShownText(cell, text, shown);
            cell->setForeground(brush);
        }
    }
}
