// Settings, sorting, column layout, navigation and the expandable tree of levels.
#include "qtreetablewidget.h"

#include "figurecolumns.h"
#include "treeicons.h"

#include <QAction>
#include <QDate>
#include <QDebug>
#include <QHeaderView>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QMouseEvent>

QTreeTableWidget::QTreeTableWidget(QWidget *parent)
    : QTableWidget(parent),
      reapplyOnResize(false),
      baseWidthsCaptured(false),
      baseWidthsTotal(0),
      hideZeros(true),
      checkTextHidden(false),
      stretchColumn(-1),
      fitMode(0),
      levelColumn(1),
      groupFlagColumn(-1),
      numberColumn(-1),
      defaultRowHeight(20)
{
    // Cells the table has to create on its own, for example when a text is written through the
    // model to an empty position, come from this prototype. The table takes ownership of it.
    setItemPrototype(new QUserSortedTableWidgetItem);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    // Rows take exactly the height they are given (defaultRowHeight), also below the
    // style's minimum for header sections.
    verticalHeader()->setMinimumSectionSize(1);
    QFont normalFont = font();
    normalFont.setWeight(50);
    setFont(normalFont);

    // The table is the parent of these actions and deletes them along with itself.
    actSelection = new QAction(tr("Отметить"), this);
    actSelectionSelected = new QAction(tr("Отметить выбранных"), this);
    actUnselection = new QAction(tr("Убрать отметки"), this);
    actUnselectionSelected = new QAction(tr("Убрать отметки у выбранных"), this);
    actInvertion = new QAction(tr("Инвертировать"), this);
    actSelectionAll = new QAction(tr("Отметить все"), this);
    actUnselectionAll = new QAction(tr("Убрать отметки у всех"), this);
    connect(actSelection, SIGNAL(triggered()), this, SLOT(operateSelection()));
    connect(actSelectionSelected, SIGNAL(triggered()), this, SLOT(operateSelectionSelected()));
    connect(actUnselection, SIGNAL(triggered()), this, SLOT(operateUnselection()));
    connect(actUnselectionSelected, SIGNAL(triggered()), this, SLOT(operateUnselectionSelected()));
    connect(actInvertion, SIGNAL(triggered()), this, SLOT(operateInvertion()));
    connect(actSelectionAll, SIGNAL(triggered()), this, SLOT(operateSelectionAll()));
    connect(actUnselectionAll, SIGNAL(triggered()), this, SLOT(operateUnselectionAll()));

    columnsFormat.rows.clear();
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With an empty list this leaves the two cursor slots disconnected and editing switched off,
    // so the table starts as a plain one.
    setSelectableColumns(QList<int>());
    hiddenColumns.clear();
    // setSortColumns makes the same connection again. The unique flag keeps it single, otherwise
    // one click would sort and renumber twice.
    connect(horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(headerClicked(int)),
            Qt::UniqueConnection);
    // Texts written later, through an item or through the model, reach the column's number format
    // by this signal. While the model's signals are blocked, as in a quiet insertRow, the slot
    // does not run.
    connect(model(), &QAbstractItemModel::dataChanged, this, &QTreeTableWidget::showFiguresOfCells);
}

QTreeTableWidget::~QTreeTableWidget() = default;

// ---------------------------------------------------------------------------------
// Settings

void QTreeTableWidget::setColumnsAlignment(QList<int> alignments)
{
    // insertRow reads this list while it creates cells, so a change here does not touch the cells
    // that already stand in the table.
    columnsAlignment = alignments;
}

void QTreeTableWidget::setCheckColumns(QList<int> columns)
{
    // Check columns are left out of the figure formatting, even when columnsFormat has an entry
    // for them.
    checkColumns = columns;
}

void QTreeTableWidget::setColumnsFormat(QList<int> columns, int minDecimals, int maxDecimals,
                                        bool groupThousands)
{
    // The column number is the key and the three settings are kept as texts: column 3 with 2, 2
    // and true is stored under 3 as "2", "2", "1".
    for (int column : columns)
        columnsFormat.insertRow(QList<QVariant>() << column,
                                QStringList() << QString::number(minDecimals) << QString::number(maxDecimals)
                                              << QString::fromLatin1(groupThousands ? "1" : "0"),
                                true);
    // The figures the columns hold already take the new form.
    for (int column : columns) {
        // A format may name a column the table does not have. Its entry is stored above, there are
        // just no cells to rewrite.
        if (column < 0 || column >= columnCount())
            continue;
        for (int row = 0; row < rowCount(); ++row) {
            // The cells still show the form of the former format, so comparing them with the new
            // form would take a shown text for a newly written value. Passing true makes
            // showFigure start from the exact text wherever one is kept.
            if (QTableWidgetItem *cell = item(row, column))
                showFigure(cell, column, true);
        }
    }
}

// The two lists are paired by position: with click columns {1, 4} and sort columns {1, 7}, a click
// on header 4 sorts by column 7.
void QTreeTableWidget::setSortColumns(QList<int> clickColumns, QList<int> sortColumns)
{
    sortClickColumns = clickColumns;
    sortByColumns = sortColumns;
    connect(horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(headerClicked(int)),
            Qt::UniqueConnection);
}

void QTreeTableWidget::setColumnsHeaderTitle(QStringList titles)
{
    // Surplus titles are ignored, and columns without a title in the list keep the header they
    // have.
    for (int column = 0; column < columnCount() && column < titles.size(); ++column) {
        QTableWidgetItem *header = horizontalHeaderItem(column);
        if (header) {
            header->setText(titles.at(column));
        } else {
            header = new QUserSortedTableWidgetItem(titles.at(column));
            setHorizontalHeaderItem(column, header);
        }
        qDebug() << "header item" << column << header;
        qDebug() << "item" << titles.at(column);
    }
}

void QTreeTableWidget::setSortingEnabled(bool enable)
{
    QTableWidget::setSortingEnabled(enable);
}

void QTreeTableWidget::applyColumnsInfo()
{
    // Emitted before anything is read, so a directly connected receiver can still set the titles,
    // widths and hidden columns used below.
    emit columnsInfo();
    setHorizontalHeaderLabels(columnsTitle);
    if (!columnsWidth.isEmpty()) {
        for (int column = 0; column < columnsWidth.size() && column < columnCount(); ++column)
            setColumnWidth(column, columnsWidth.at(column));
    }
    // Showing all columns first brings back those that have since left hiddenColumns. Hiding has
    // to be finished before the fitting below, which counts visible columns only.
    for (int column = 0; column < columnCount(); ++column)
        showColumn(column);
    for (int column : hiddenColumns)
        hideColumn(column);
    // Bit 1 of fitMode turns proportional fitting on and bit 2 lets it shrink columns as well. So
    // 1 only widens, 3 fits in both directions, and 0 or 2 leave the choice to stretchColumn.
    if (fitMode & 1)
        fitColumnsToWidth((fitMode & 2) != 0);
    else if (stretchColumn >= 0)
        stretchColumnToFill(stretchColumn);
}

// ---------------------------------------------------------------------------------
// Cell texts and values

// A decimal text as the arithmetic reads it: an optional leading "-", at least one
// digit, at most one "." or ",", blanks and no-break spaces anywhere.
static bool isNumberText(const QString &text)
{
    bool digit = false;
    bool separator = false;
    bool sign = false;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u >= '0' && u <= '9') {
            digit = true;
        } else if (u == ' ' || u == 0x00A0) {
            continue;
        } else if ((u == '.' || u == ',') && !separator) {
            // A second separator falls through to the rejection below, which keeps dates out:
            // "12.05.2020" fails at its second point. "1 234,50" passes, and "450 / 0" fails at
            // the slash.
            separator = true;
        } else if (u == '-' && !sign && !digit && !separator) {
            sign = true;
        } else {
            return false;
        }
    }
    // A lone "-" or "." and a text of blanks get this far without a digit and are not numbers.
    return digit;
}

// A number text whose every digit is 0 ("0", "0.00", "-0.0", "0,000").
static bool isZeroNumberText(const QString &text)
{
    // Looks for a digit from 1 to 9 and nothing else, so "abc" would also count as zero. Callers
    // must check isNumberText first, as formatCellText does.
    for (const QChar ch : text) {
        if (ch.unicode() >= '1' && ch.unicode() <= '9')
            return false;
    }
    return true;
}

// Names, captions and dates are shown as they stand; only number texts are hidden
// when zero and take the number format of their column.
QString QTreeTableWidget::formatCellText(int column, QString text) const
{
    if (text.trimmed().isEmpty())
        return hideZeros ? QString() : text;
    // The test reads the text before the column format is applied, so "0.004" is not hidden here,
    // however few decimals the column shows. It also holds for columns that have no format.
    if (hideZeros && isNumberText(text) && isZeroNumberText(text))
        return QString();
    // Texts that are no figures (names, captions, dates) come back from the format as they
    // stand; a cell of two figures ("450 / 0") takes the format in both.
    FigureFormat format;
    if (columnFigureFormat(columnsFormat, column, &format))
        return shownColumnFigure(text, format);
    return text;
}

QString QTreeTableWidget::cellValue(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return QString();
    // The exact text exists only where the shown text differs from the one given, so without it
    // the display text is itself the value.
    const QVariant exact = cell->data(ExactTextRole);
    return exact.isValid() ? exact.toString() : cell->text();
}

void QTreeTableWidget::setShownText(QTableWidgetItem *cell, const QString &given, const QString &shown)
{
    cell->setData(Qt::DisplayRole, shown);
    if (shown != given)
        cell->setData(ExactTextRole, given);
    else if (cell->data(ExactTextRole).isValid())
        cell->setData(ExactTextRole, QVariant());
}

void QTreeTableWidget::showFiguresOfCells(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                          const QVector<int> &roles)
{
    // showFigure writes into the cell, which raises dataChanged again and leads back here. The
    // flag stops that recursion.
    if (columnsFormat.rows.isEmpty() || showingFigures)
        return;
    // An empty role list means that any role may have changed. Changes of colour, icon or tree
    // state alone leave the text as it was and need no work.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        // Decided once per column, so a large changed range costs nothing for columns without a
        // format.
        if (!columnFigureFormat(columnsFormat, column, nullptr) || checkColumns.contains(column))
            continue;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            if (QTableWidgetItem *cell = item(row, column))
                showFigure(cell, column, false);
        }
    }
}

void QTreeTableWidget::showFigure(QTableWidgetItem *cell, int column, bool again)
{
    FigureFormat format;
    if (!columnFigureFormat(columnsFormat, column, &format) || checkColumns.contains(column))
        return;
    const QString text = cell->data(Qt::DisplayRole).toString();
    // An empty cell stays so (also a zero the table hides).
    if (text.trimmed().isEmpty())
        return;
    const QVariant exact = cell->data(ExactTextRole);
    // The text is the form of the kept exact text still, unless something new was written.
    const bool kept = exact.isValid() && (again || shownColumnFigure(exact.toString(), format) == text);
    const QString given = kept ? exact.toString() : text;
    const QString shown = shownColumnFigure(given, format);
    // Nothing to write when the text already has its form. A stale exact text must still go on to
    // setShownText, which replaces or removes it; otherwise cellValue would keep returning the old
    // value.
    if (shown == text && (kept || !exact.isValid()))
        return;
    // Both writes in setShownText can raise dataChanged, so the flag has to span the whole call.
    showingFigures = true;
    setShownText(cell, given, shown);
    showingFigures = false;
}

bool QTreeTableWidget::textTruth(const QString &text)
{
    // Only the empty text, exactly "0" and "false" in any letter case are false. "0.0" or a single
    // blank counts as true.
    return !(text.isEmpty() || text == QLatin1String("0")
             || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

QVariant QTreeTableWidget::typedValue(int column, QString text) const
{
    // A column without an entry in columnsType keeps its value as text.
    if (column < 0 || column >= columnsType.size())
        return QVariant(text);
    switch (columnsType.at(column)) {
    case QVariant::Bool:
        return QVariant(textTruth(text));
    case QVariant::Date:
        // A text that does not match the pattern gives an invalid QDate inside the variant, not an
        // error.
        return QVariant(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")));
    case QVariant::Double:
        return QVariant(text.toDouble());
    case QVariant::Int: {
        bool ok = false;
        int value = text.toInt(&ok);
        // Whole numbers written with decimals are refused by toInt and go through double, which
        // cuts the fraction: "12.7" becomes 12. An unreadable text ends as 0.
        if (!ok)
            value = static_cast<int>(text.toDouble());
        return QVariant(value);
    }
    default:
        return QVariant(text);
    }
}

void QTreeTableWidget::renumberRows()
{
    // The default numberColumn of -1 switches numbering off.
    if (numberColumn < 0 || numberColumn >= columnCount())
        return;
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem *cell = item(row, numberColumn);
        if (!cell) {
            cell = new QUserSortedTableWidgetItem;
            setItem(row, numberColumn, cell);
        }
        // The number is the row's present position, not a property of the record, so it has to be
        // written again after the rows change order.
        cell->setText(QString::number(row + 1));
    }
}

// ---------------------------------------------------------------------------------
// Column fitting

void QTreeTableWidget::captureBaseWidths()
{
    // Widths are captured once, and not before the table has rows. Later fits then scale from the
    // same base instead of from widths that were already scaled.
    if (baseWidthsCaptured || rowCount() == 0)
        return;
    baseWidths.clear();
    baseWidthsTotal = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int width = column < columnsWidth.size() ? columnsWidth.at(column) : columnWidth(column);
        // Hidden columns are listed too, so that the index stays the column number, but only
        // visible ones count in the total.
        baseWidths << width;
        if (!isColumnHidden(column))
            baseWidthsTotal += width;
    }
    baseWidthsCaptured = true;
}

void QTreeTableWidget::fitColumnsToWidth(bool always)
{
    captureBaseWidths();
    const int available = viewport()->width() - 17 - columnViewportPosition(0);
    // The total is still 0 while the table has no rows to capture from, and the ratio below
    // divides by it.
    if (baseWidthsTotal == 0)
        return;
    if (!always && available <= baseWidthsTotal)
        return;
    // With 900 pixels available and a base total of 600 the ratio is 1.5, so a column of 100
    // becomes 150. Each width is cut to whole pixels, so the sum may end slightly below the
    // available width.
    const float ratio = float(available) / float(baseWidthsTotal);
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int base = column < columnsWidth.size() ? columnsWidth.at(column) : baseWidths.value(column);
        setColumnWidth(column, int(float(base) * ratio));
    }
}

void QTreeTableWidget::stretchColumnToFill(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    int later = 0;
    for (int other = column + 1; other < columnCount(); ++other)
        later += isColumnHidden(other) ? 0 : columnWidth(other);
    // The column gets what remains beside its neighbours: with a viewport of 817, a left edge at
    // 300 and 200 pixels of visible columns to the right, it becomes 300 wide. A negative result
    // means there is no room, and the width stays as it is.
    const int width = viewport()->width() - 17 - columnViewportPosition(column) - later;
    if (width >= 0)
        setColumnWidth(column, width);
}

void QTreeTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Runs after the base class has handled the new size, and emits columnsInfo again on each such
    // resize.
    if (reapplyOnResize)
        applyColumnsInfo();
}

// ---------------------------------------------------------------------------------
// Header clicks

void QTreeTableWidget::headerClicked(int column)
{
    if (!isSortingEnabled())
        return;
    const int index = sortClickColumns.indexOf(column);
    // A click on a column outside the list does no extra sort here, but the rows are still
    // renumbered, since the table's own sorting may have moved them.
    if (index >= 0 && index < sortByColumns.size())
        model()->sort(sortByColumns.at(index), horizontalHeader()->sortIndicatorOrder());
    renumberRows();
}

// ---------------------------------------------------------------------------------
// Selectable columns

void QTreeTableWidget::connectSelectableColumns(bool on)
{
    // The unique flag makes repeated calls with true harmless. The slots that move the current
    // cell switch the connections off around their work.
    if (on) {
        connect(this, SIGNAL(currentCellChanged(int,int,int,int)), this,
                SLOT(operateCellChanged(int,int,int,int)), Qt::UniqueConnection);
        connect(this, SIGNAL(mouseReleased(QPoint)), this, SLOT(operateMouseReleased(QPoint)),
                Qt::UniqueConnection);
    } else {
        disconnect(this, SIGNAL(currentCellChanged(int,int,int,int)), this,
                   SLOT(operateCellChanged(int,int,int,int)));
        disconnect(this, SIGNAL(mouseReleased(QPoint)), this, SLOT(operateMouseReleased(QPoint)));
    }
}

void QTreeTableWidget::setSelectableColumns(QList<int> columns)
{
    selectableColumns = columns;
    connectSelectableColumns(!columns.isEmpty());
    // Editing goes together with selectable columns: with an empty list no trigger opens an
    // editor.
    setEditTriggers(columns.isEmpty() ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AllEditTriggers);
}

void QTreeTableWidget::operateCellChanged(int currentRow, int currentColumn, int previousRow,
                                          int previousColumn)
{
    // setCurrentCell below would emit currentCellChanged and call this slot again, so the
    // connections stay off until the move is finished.
    connectSelectableColumns(false);
    if (currentRow < rowCount()) {
        // A negative position means there is no new current cell, so the cursor returns to the
        // former one without changing the selection.
        if (currentRow < 0 || currentColumn < 0)
            setCurrentCell(previousRow, previousColumn, QItemSelectionModel::NoUpdate);
        else if (selectableColumns.contains(currentColumn))
            setCurrentCell(currentRow, currentColumn);
        else
            moveToSelectableColumn(currentRow, previousColumn);
    } else {
        moveToSelectableColumn(currentRow, previousColumn);
    }
    connectSelectableColumns(!selectableColumns.isEmpty());
}

void QTreeTableWidget::operateMouseReleased(QPoint pos)
{
    QTableWidgetItem *cell = itemAt(pos);
    if (!cell)
        return;
    connectSelectableColumns(false);
    const int row = cell->row();
    const int column = cell->column();
    // NoUpdate moves the cursor and leaves the selection made by the mouse untouched.
    if (selectableColumns.contains(column))
        setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
    else
        moveToSelectableColumn(row, column);
    connectSelectableColumns(!selectableColumns.isEmpty());
}

void QTreeTableWidget::moveToSelectableColumn(int row, int previousColumn)
{
    if (selectableColumns.isEmpty() || row < 0 || row >= rowCount())
        return;
    const int index = selectableColumns.indexOf(previousColumn);
    // Steps through the list and wraps around: with {2, 5}, column 2 leads to 5, column 5 back to
    // 2, and a column outside the list to 2.
    const int next = (index < 0 || index == selectableColumns.size() - 1) ? 0 : index + 1;
    const int target = selectableColumns.at(next);
    // The target equals the column just left when the list holds a single column. The cursor then
    // goes one row down, except on the last row.
    if (target == previousColumn && row < rowCount() - 1)
        ++row;
    setCurrentCell(row, target, QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------------------------
// Keys and mouse

int QTreeTableWidget::firstVisibleColumn() const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            return column;
    }
    return 0;
}

void QTreeTableWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up) {
        // On the first row the key is still consumed, so the base class does not handle it. The
        // signal comes after the move and therefore carries the new current item.
        if (currentRow() > 0) {
            setCurrentCell(currentRow() - 1, firstVisibleColumn());
            emit rowChanged(currentItem());
        }
        return;
    }
    if (event->key() == Qt::Key_Down) {
        // Without a current row, currentRow() is -1 and the key leads to row 0 if the table has
        // rows.
        if (currentRow() < rowCount() - 1) {
            setCurrentCell(currentRow() + 1, firstVisibleColumn());
            emit rowChanged(currentItem());
        }
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool QTreeTableWidget::canExtendSelection(QMouseEvent *event) const
{
    // Without Ctrl or Shift the click starts a new selection, so there is nothing it has to match.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return true;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return true;
    int first = selected.first().row();
    for (const QModelIndex &index : selected)
        first = qMin(first, index.row());
    QTableWidgetItem *under = itemAt(event->pos());
    const int row = under ? under->row() : -1;
    // An extension must stay among siblings: the clicked row needs the same level and the same
    // parent as the topmost selected row. Past the rows, level and parent are both -1, which
    // matches no row that has a level. In a table without a valid level column everything compares
    // as -1 and is allowed.
    return rowLevel(first) == rowLevel(row) && parentRow(first) == parentRow(row);
}

void QTreeTableWidget::mousePressEvent(QMouseEvent *event)
{
    // Asked before the base class runs, because its handling changes the selection that the test
    // looks at.
    const bool allowed = canExtendSelection(event);
    QTableWidget::mousePressEvent(event);
    if (allowed && event->button() == Qt::LeftButton) {
        if (QTableWidgetItem *cell = itemAt(event->pos()))
            selectChildRows(cell->row());
    }
}

void QTreeTableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightClicked(indexAt(event->pos()));
    const bool allowed = canExtendSelection(event);
    QTableWidget::mouseReleaseEvent(event);
    if (!allowed)
        return;
    // Connected to operateMouseReleased while there are selectable columns, which may move the
    // current cell. The child rows are added to the selection after that.
    emit mouseReleased(event->localPos().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (QTableWidgetItem *cell = itemAt(event->pos()))
            selectChildRows(cell->row());
    }
}

void QTreeTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A table without a level column has no tree, so the double click keeps its ordinary meaning.
    if (levelColumn < 0) {
        QTableWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!canExtendSelection(event))
        return;
    if (event->button() == Qt::LeftButton) {
        if (QTableWidgetItem *cell = itemAt(event->pos()))
            toggleRowExpanded(cell->row());
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------------
// Rows and the tree

void QTreeTableWidget::clearContents()
{
    // The base function removes the cells but keeps the rows, so the row count is reset as well.
    // It is not virtual: a call through a QTableWidget pointer leaves the rows in place.
    QTableWidget::clearContents();
    setRowCount(0);
}

void QTreeTableWidget::insertRow(int row, int level)
{
    insertRow(row, level, nullptr);
}

void QTreeTableWidget::insertRow(int row, int level,
                                 const std::function<void(int, QTableWidgetItem *)> &fill)
{
    QTableWidget::insertRow(row);
    // The insertion already has the view lay out and repaint the new row, so the cells
    // written before placing need not announce themselves one by one (a fill places a
    // few million) unless someone listens for changed cells of this table.
    static const QMetaMethod cellChangedSignal = QMetaMethod::fromSignal(&QTableWidget::cellChanged);
    static const QMetaMethod itemChangedSignal = QMetaMethod::fromSignal(&QTableWidget::itemChanged);
    // With sorting on, placing a cell can move its row, and the view must hear of that, so the
    // signals are then left on.
    const bool quiet = fill && !isSortingEnabled() && !isSignalConnected(cellChangedSignal)
                       && !isSignalConnected(itemChangedSignal);
    {
        // A blocker on a null pointer does nothing. While it is active, showFiguresOfCells is not
        // called either, so the texts that `fill` writes stay exactly as it leaves them.
        const QSignalBlocker blocker(quiet ? model() : nullptr);
        for (int column = 0; column < columnCount(); ++column) {
            QUserSortedTableWidgetItem *cell = new QUserSortedTableWidgetItem;
            if (!columnsAlignment.isEmpty() && column < columnsAlignment.size())
                cell->setTextAlignment(columnsAlignment.at(column));
            if (column == levelColumn) {
                // The level and the expanded state live only in the level column's cell. Rows
                // start as expanded, so the first toggle of a row with children collapses it.
                cell->setData(TreeLevelRole, level);
                cell->setData(TreeExpandedRole, true);
            }
            if (fill)
                fill(column, cell);
            // Placed last, after `fill`, which can therefore override the alignment and tree data
            // but cannot ask the cell for its row. From here on the table owns the cell.
            setItem(row, column, cell);
        }
    }
    setRowHeight(row, defaultRowHeight);
}

int QTreeTableWidget::rowLevel(int row) const
{
    // -1 lies below the levels of real tree rows, so loops that go on while a level is greater end
    // here without a check of their own.
    if (row < 0 || row >= rowCount() || !isLevelColumnValid())
        return -1;
    const QTableWidgetItem *cell = item(row, levelColumn);
    return cell ? cell->data(TreeLevelRole).toInt() : -1;
}

int QTreeTableWidget::parentRow(int row) const
{
    const int level = rowLevel(row);
    if (level < 1)
        return -1;
    // The parent is the nearest row above that is exactly one level higher in the tree: with
    // levels 0, 1, 2, 2 the parent of row 3 is row 1. Level 0 rows have none.
    for (int above = row - 1; above >= 0; --above) {
        if (rowLevel(above) == level - 1)
            return above;
    }
    return -1;
}

void QTreeTableWidget::selectChildRows(int row)
{
    const QAbstractItemView::SelectionMode previous = selectionMode();
    setSelectionMode(QAbstractItemView::MultiSelection);
    const int level = rowLevel(row);
    // A branch is the unbroken run of deeper rows below its head. With levels 1, 2, 3, 2, 1 the
    // first row brings in the next three. Rows hidden by a collapse are included.
    for (int child = row + 1; child < rowCount() && rowLevel(child) > level; ++child)
        selectionModel()->select(model()->index(child, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    setSelectionMode(previous);
}

void QTreeTableWidget::selectBranch(int row)
{
    if (row >= 0)
        selectChildRows(row);
}

void QTreeTableWidget::removeAllColumns()
{
    // Goes from the last column down, so a removal does not shift the indexes still to come.
    for (int column = columnCount() - 1; column >= 0; --column)
        removeColumn(column);
}

void QTreeTableWidget::setRowForeground(int row, QBrush brush)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setForeground(brush);
    }
}

void QTreeTableWidget::toggleRowExpanded(int row)
{
    if (row < 0 || row >= rowCount() || !isLevelColumnValid())
        return;
    QTableWidgetItem *cell = item(row, levelColumn);
    const int level = rowLevel(row);
    // Only a row directly followed by one exactly a level deeper can be toggled; a row without
    // children keeps its state and icon.
    if (!cell || row + 1 >= rowCount() || rowLevel(row + 1) != level + 1)
        return;
    const bool expanded = !cell->data(TreeExpandedRole).toBool();
    cell->setData(TreeExpandedRole, expanded);
    cell->setIcon(treeIcon(expanded ? TreeIconKind::Expanded : TreeIconKind::Collapsed));
    if (expanded) {
        showExpandedChildren(row);
    } else {
        // The whole branch is hidden, but the rows inside it keep their own expanded state, from
        // which showExpandedChildren restores the former picture.
        for (int child = row + 1; child < rowCount() && rowLevel(child) > level; ++child)
            hideRow(child);
    }
}

void QTreeTableWidget::showExpandedChildren(int row)
{
    const int level = rowLevel(row);
    for (int child = row + 1; child < rowCount() && rowLevel(child) > level; ++child) {
        // Deeper rows are left to the recursive call for their own parent. With levels 0, 1, 2, 1
        // and row 1 collapsed, expanding row 0 shows rows 1 and 3, while row 2 stays hidden.
        if (rowLevel(child) != level + 1)
            continue;
        showRow(child);
        const QTableWidgetItem *cell = item(child, levelColumn);
        if (cell && cell->data(TreeExpandedRole).toBool())
            showExpandedChildren(child);
    }
}
