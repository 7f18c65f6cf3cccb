// Operations on whole rows: check marks with their context menu, and the tree of
// records loaded from a link table of (child, parent) pairs and rearranged by dragging.
#include "qtreetablewidget.h"

#include "connectionrecovery.h"
#include "database.h"
#include "figurecolumns.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"
#include "treeicons.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// ---------------------------------------------------------------------------------
// Check marks

void QTreeTableWidget::setRowCheckState(int state, int row, bool invert)
{
    // Columns that the table does not have are skipped. A missing cell is created first, since
    // only an item can hold a mark.
    for (int column : checkColumns) {
        if (column < 0 || column >= columnCount())
            continue;
        QTableWidgetItem *cell = item(row, column);
        if (!cell) {
            cell = new QUserSortedTableWidgetItem;
            setItem(row, column, cell);
        }
        // Inverting ignores `state`. A partially checked cell becomes checked, as does any other
        // that is not fully checked.
        if (invert)
            cell->setCheckState(cell->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        else
            cell->setCheckState(static_cast<Qt::CheckState>(state));
    }
}

// The flags are bits: 1 inverts instead of setting `state`, 2 limits the work to the selected rows
// with their collapsed subtrees, 4 emits checkStateChanged once after the last row. So 6 sets the
// selected rows and reports it, and 5 inverts all rows and reports it.
void QTreeTableWidget::applyCheck(int state, int flags)
{
    QList<int> rows;
    if (flags & 2) {
        rows = selectedRowsWithSubtrees();
    } else {
        for (int row = 0; row < rowCount(); ++row)
            rows << row;
    }
    for (int row : rows)
        setRowCheckState(state, row, (flags & 1) != 0);
    if (flags & 4)
        emit checkStateChanged();
}

// A collapsed row stands for its whole branch, whose hidden rows the user cannot select; an
// expanded row stands for itself alone. With levels 0, 1, 2, 0 and only row 0 selected, the result
// is 0, 1, 2 when it is collapsed and just 0 when it is expanded.
QList<int> QTreeTableWidget::selectedRowsWithSubtrees() const
{
    QList<int> rows;
    const QList<QTableWidgetItem *> items = selectedItems();
    for (const QTableWidgetItem *selected : items) {
        const int row = selected->row();
        if (rows.contains(row))
            continue;
        rows << row;
        if (!isLevelColumnValid())
            continue;
        const QTableWidgetItem *cell = item(row, levelColumn);
        if (!cell || cell->data(TreeExpandedRole).toBool())
            continue;
        const int level = rowLevel(row);
        // A branch is the unbroken run of deeper rows below its top, so the first row of the same
        // or a lower level ends it.
        for (int child = row + 1; child < rowCount() && rowLevel(child) > level; ++child) {
            if (!rows.contains(child))
                rows << child;
        }
    }
    // Selected items come in no promised row order, while dropRows takes the first entry as the
    // top of the moved block.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void QTreeTableWidget::operateSelection()
{
    applyCheck(Qt::Checked, 6);
}

void QTreeTableWidget::operateSelectionSelected()
{
    // The first pass clears every row silently, so receivers of the signal hear one change, when
    // only the selected rows are left checked.
    applyCheck(Qt::Unchecked, 0);
    applyCheck(Qt::Checked, 6);
}

void QTreeTableWidget::operateUnselection()
{
    applyCheck(Qt::Unchecked, 6);
}

void QTreeTableWidget::operateUnselectionSelected()
{
    // The reverse of operateSelectionSelected: every row is checked silently, then the selected
    // ones are cleared, leaving the others checked.
    applyCheck(Qt::Checked, 0);
    applyCheck(Qt::Unchecked, 6);
}

void QTreeTableWidget::operateInvertion()
{
    applyCheck(Qt::Checked, 5);
}

void QTreeTableWidget::operateSelectionAll()
{
    applyCheck(Qt::Checked, 4);
}

void QTreeTableWidget::operateUnselectionAll()
{
    applyCheck(Qt::Unchecked, 4);
}

void QTreeTableWidget::contextMenuEvent(QContextMenuEvent *event)
{
    if (checkColumns.isEmpty()) {
        QTableWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(actSelection);
    menu.addAction(actUnselection);
    menu.addAction(actSelectionSelected);
    menu.addAction(actUnselectionSelected);
    menu.addAction(actInvertion);
    menu.addAction(actSelectionAll);
    menu.addAction(actUnselectionAll);
    // Receivers may add to the menu before it opens. It lives on the stack, so the pointer must
    // not be kept after this call.
    emit contextMenuFormed(&menu);
    menu.exec(event->globalPos());
}

// ---------------------------------------------------------------------------------
// The database-linked tree

void QTreeTableWidget::buildLinkQueries(QString table, QString linkTable, QString keyColumn,
                                        QString nameColumn, QString condition, QString childColumn,
                                        QString parentColumn, int levelColumn)
{
    // The condition carries its own trailing AND, so each query that uses it must have a further
    // term after it: the key test, or 1=1 in deleteAllLinksQuery.
    const QString c = condition.isEmpty() ? QString() : condition + QLatin1String(" AND ");
    // Top rows are the records that appear nowhere as a child. The child column must hold no NULL,
    // because NOT IN over a list with a NULL is true for no row and the tree would be empty.
    rootQuery = QLatin1String("SELECT ") + keyColumn + QLatin1String(", ") + nameColumn
                + QLatin1String(" FROM ") + table + QLatin1String(" WHERE ") + c + QLatin1String(" ")
                + keyColumn + QLatin1String(" NOT IN (SELECT ") + childColumn + QLatin1String(" FROM ")
                + linkTable + QLatin1String(") ORDER BY 2");
    childQuery = QLatin1String("SELECT ") + keyColumn + QLatin1String(", ") + nameColumn
                 + QLatin1String(" FROM ") + table + QLatin1String(" WHERE ") + c + QLatin1String(" ")
                 + keyColumn + QLatin1String(" IN (SELECT ") + childColumn + QLatin1String(" FROM ")
                 + linkTable + QLatin1String(" WHERE ") + parentColumn
                 + QLatin1String(" = %1) ORDER BY 2");
    parentQuery = QLatin1String("SELECT ") + parentColumn + QLatin1String(" FROM ") + linkTable
                  + QLatin1String(" WHERE ") + childColumn + QLatin1String(" = %1");
    deleteAllLinksQuery = QLatin1String("DELETE FROM ") + linkTable + QLatin1String(" WHERE ")
                          + childColumn + QLatin1String(" IN (SELECT ") + keyColumn
                          + QLatin1String(" FROM ") + table + QLatin1String(" WHERE ") + c
                          + QLatin1String(" 1=1)");
    deleteLinkQuery = QLatin1String("DELETE FROM ") + linkTable + QLatin1String(" WHERE ") + childColumn
                      + QLatin1String(" = %1");
    // The child comes first and the parent second, the order in which moveRowInDb passes the keys.
    insertLinkQuery = QLatin1String("INSERT INTO ") + linkTable + QLatin1String(" (") + childColumn
                      + QLatin1String(", ") + parentColumn + QLatin1String(") VALUES (%1, %2)");
    this->levelColumn = levelColumn;
}

// Loads one level and, through appendTreeRow, everything below it: each row is appended and then
// calls back here for its children before the next sibling is read. The rows thus stand in tree
// order, each parent directly above its branch. Level 0 ignores `parentKey`. Only the rows of this
// level are counted, and a count above zero gives the parent its expanded icon.
int QTreeTableWidget::populateLevel(QString parentKey, int level)
{
    // Each call needs its own query, since the one of the level above is still being stepped
    // through.
    QSqlQuery query(mainDatabase);
    QString text;
    if (level == 0)
        clearContents();
    if (level == 0)
        text = rootQuery;
    else if (!childQuery.isEmpty())
        text = childQuery.arg(parentKey);

    int count = 0;
    if (!text.isEmpty() && execRead(query, text)) {
        const QString indent(level * 5, QLatin1Char(' '));
        count = querySize(query, mainDatabase);
        const int columns = query.record().count();
        // The top query alone fixes the number of columns; appendTreeRow drops surplus values of
        // deeper levels. Column 0 is hidden but must hold the key, which the child query and
        // dropRows need.
        if (level == 0) {
            setColumnCount(columns);
            hideColumn(0);
        }
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < columns; ++column)
                values << columnText(query, column);
            appendTreeRow(values, indent, level);
        }
    }
    errorMessage(this, query);
    applyColumnsInfo();
    if (level == 0)
        hideGroupFlagColumn();
    return count;
}

void QTreeTableWidget::appendTreeRow(QStringList values, QString indent, int level)
{
    const int row = rowCount();
    QTableWidget::insertRow(row);
    for (int column = 0; column < values.size() && column < columnCount(); ++column) {
        const QString &value = values.at(column);
        QUserSortedTableWidgetItem *cell = new QUserSortedTableWidgetItem;
        const QString shown = formatCellText(column, value);
        // In a number column the exact value is kept beside its shown form; other columns and
        // empty texts have nothing more to keep.
        if (shown.isEmpty() || !columnFigureFormat(columnsFormat, column, nullptr))
            cell->setText(shown);
        else
            setShownText(cell, value, shown);
        if (column < columnsAlignment.size())
            cell->setTextAlignment(columnsAlignment.at(column));
        // The level column shows the unformatted value behind its indentation, in place of the
        // text set above.
        if (column == levelColumn)
            cell->setText(indent + value);
        // Only a value that reads as the integer 1 checks the cell; "true" converts to 0 and
        // leaves it unchecked.
        if (checkColumns.contains(column)) {
            cell->setText(QString());
            cell->setCheckState(value.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        }
        if (selectableColumns.contains(column))
            cell->setFlags(cell->flags() | Qt::ItemIsEditable);
        else
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, cell);
    }
    if (isLevelColumnValid()) {
        QTableWidgetItem *levelCell = item(row, levelColumn);
        if (!levelCell) {
            levelCell = new QUserSortedTableWidgetItem;
            setItem(row, levelColumn, levelCell);
        }
        TreeIconKind icon = TreeIconKind::Blank;
        // The row's cells must be in the table by now, because isGroupRow reads the flag from
        // there. The children are appended below, so `row` and `levelCell` stay valid through the
        // recursion.
        if (isGroupRow(row) && populateLevel(values.value(0), level + 1) > 0)
            icon = TreeIconKind::Expanded;
        levelCell->setIcon(treeIcon(icon));
        levelCell->setData(TreeLevelRole, level);
        levelCell->setData(TreeExpandedRole, true);
    }
    setRowHeight(row, defaultRowHeight);
}

bool QTreeTableWidget::isGroupRow(int row) const
{
    // A row outside the table counts as a group too, which lets dropRows accept a drop below the
    // last row.
    if (groupFlagColumn < 0 || groupFlagColumn >= columnCount() || row < 0 || row >= rowCount())
        return true;
    const QTableWidgetItem *cell = item(row, groupFlagColumn);
    return textTruth(cell ? cell->text() : QString());
}

void QTreeTableWidget::hideGroupFlagColumn()
{
    if (groupFlagColumn >= 0 && groupFlagColumn < columnCount())
        hideColumn(groupFlagColumn);
}

void QTreeTableWidget::dropEvent(QDropEvent *event)
{
    if (event->dropAction() != Qt::MoveAction) {
        QTableWidget::dropEvent(event);
        return;
    }
    const QTableWidgetItem *under = itemAt(event->pos());
    const int target = under ? under->row() : rowCount();
    // The refill shows the tree as stored, whether the drop was committed or rolled back. A
    // refused drop is reported as ignored, so that the source of the drag does not take it for a
    // finished move and remove its rows.
    if (dropRows(event->mimeData(), target))
        populateLevel(QString(), 0);
    else
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

bool QTreeTableWidget::dropRows(const QMimeData *data, int targetRow)
{
    const QList<int> rows = selectedRowsWithSubtrees();
    // Only the format of the dragged data is tested; the rows to move come from this table's
    // selection.
    if (!data || !data->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))
        || !isGroupRow(targetRow))
        return false;
    // Nothing to move, or a drop into the moved rows themselves (which would make a
    // record its own ancestor).
    if (rows.isEmpty() || rows.contains(targetRow))
        return false;

    // The new links of all moved top rows are stored together: a drop is stored whole
    // or not at all.
    const bool storing = !deleteLinkQuery.isEmpty() && !parentQuery.isEmpty();
    if (storing) {
        if (!MainTransaction::begin(this))
            return false;
        linkTransactionOpen = true;
    }

    const bool upward = targetRow <= rows.first();
    const int targetLevel = rowLevel(targetRow);
    QString parentKey;
    bool visible = true;
    int insertAt = targetRow;
    // Level -1 means there is no target row: the parent key stays empty and the block becomes top
    // rows at the end.
    if (targetLevel != -1) {
        QTableWidgetItem *targetCell = item(targetRow, levelColumn);
        // Under a collapsed target the moved rows must be hidden like its other children.
        visible = targetCell->data(TreeExpandedRole).toBool();
        targetCell->setIcon(treeIcon(visible ? TreeIconKind::Expanded : TreeIconKind::Collapsed));
        const QTableWidgetItem *keyCell = item(targetRow, 0);
        parentKey = keyCell ? keyCell->text() : QString();
        insertAt = targetRow + 1;
    }
    const int firstLevel = rowLevel(rows.first());
    bool stored = true;
    for (int i = 0; i < rows.size(); ++i) {
        // Upward, each earlier move has inserted one row above the block and removed
        // one from it, so the next row of the block stands at rows[i] until moveRow
        // inserts its new row, which pushes it down by one. Downward, the earlier
        // sources were removed above it, so it has moved up to rows[0].
        const int current = upward ? rows.at(i) : rows.first();
        const int source = upward ? current + 1 : current;
        // Key and level are read before moveRow, which takes the cells out of this row.
        const QTableWidgetItem *keyCell = item(current, 0);
        const QString key = keyCell ? keyCell->text() : QString();
        const int level = rowLevel(current);
        // The block keeps its inner shape under the new parent: levels 1 and 2 dropped on a row of
        // level 2 become 1+2+1-1 = 3 and 4. With no target row, the top of the block gets level 0.
        moveRow(source, insertAt, level + targetLevel + 1 - firstLevel, visible);
        // Deeper rows keep their parent, so only those at the block's top level get a new link.
        // After a failure no further links are written.
        if (level == firstLevel && stored)
            stored = moveRowInDb(key, parentKey);
        // Downward the index stays: with rows 1 and 2 dropped on row 5, the first goes in at 6 and
        // slides to 5 when its source is removed, so the second at 6 follows it.
        if (upward)
            ++insertAt;
    }
    if (storing) {
        // A refused COMMIT is rolled back and reported; the caller's refill from the
        // database then puts the rows back where they are stored.
        linkTransactionOpen = false;
        if (stored)
            MainTransaction::commit(this);
        else
            MainTransaction::rollback(this);
    }
    // True even after a rollback, since the rows have already moved on screen and the caller must
    // refill.
    return true;
}

// `from` is the row's index after the new row has gone in at `to`, so for a move upward the caller
// passes one more than the present index.
void QTreeTableWidget::moveRow(int from, int to, int level, bool visible)
{
    insertRow(to, level);
    // takeItem hands over the cell without deleting it, so all its data and its check mark travel
    // along.
    for (int column = 0; column < columnCount(); ++column)
        setItem(to, column, takeItem(from, column));
    // Being hidden belongs to the row and not to its cells, so it is carried over before the old
    // row is removed.
    setRowHidden(to, isRowHidden(from) || !visible);
    if (isLevelColumnValid()) {
        if (QTableWidgetItem *cell = item(to, levelColumn)) {
            // Trimming removes the old indentation first: from level 1 to 3 the text goes from 5
            // leading spaces to 15.
            cell->setText(QString(level * 5, QLatin1Char(' ')) + cell->text().trimmed());
            cell->setData(TreeLevelRole, level);
        }
    }
    removeRow(from);
}

bool QTreeTableWidget::moveRowInDb(QString key, QString parentKey)
{
    // Without link queries there is nothing to store the move in.
    if (deleteLinkQuery.isEmpty() || parentQuery.isEmpty())
        return false;
    // Inside a drop the drop's transaction holds the statements.
    const bool ownTransaction = !linkTransactionOpen;
    QSqlQueryWithLog query(mainDatabase);
    if (ownTransaction && !MainTransaction::begin(this))
        return false;
    const QString current = selectText(parentQuery.arg(key));
    bool result = true;
    // An unchanged parent writes nothing. Otherwise the old link goes before the new one is added,
    // so the record never hangs under two parents; an empty parent key makes it a top row, which
    // has no link.
    if (parentKey != current) {
        result = query.exec(deleteLinkQuery.arg(key));
        if (result && !parentKey.isEmpty())
            result = query.exec(insertLinkQuery.arg(key, parentKey));
    }
    errorMessage(this, query);
    if (ownTransaction) {
        if (result)
            result = MainTransaction::commit(this);
        else
            MainTransaction::rollback(this);
    }
    return result;
}

bool QTreeTableWidget::queryStubFalse()
{
    QSqlQuery query(mainDatabase);
    return false;
}

bool QTreeTableWidget::queryStubTrue()
{
    QSqlQuery query(mainDatabase);
    return true;
}
