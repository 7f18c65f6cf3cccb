/*
 * Fills a list from an SQL query, a flat list of strings or a pair of queries that describe a
 * tree, and reports or sets which items are marked. Each way of filling puts the key into
 * Qt::UserRole, where the checked* and setChecked* methods look for it; for a tree that key is the
 * whole path from the root. In checkable mode "marked" means the check box, otherwise the
 * selection, and markedItems is where the two meet. The context menu offers mark actions or
 * deletion depending on the mode, and contentChanged follows a deletion, a clearing from the menu
 * or a drop.
 */
#include "qpoplistwidget.h"

#include "connectionrecovery.h"
#include "database.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Joins the keys of a tree path, as in "3~17". populateTree splits paths by it again, so keys used
// in a tree must not contain it.
const QString pathSeparator = QStringLiteral("~");

Qt::CheckState checkState(bool checked)
{
    return checked ? Qt::Checked : Qt::Unchecked;
}

// An item that was given no check state yields 0 here, which equals Qt::Unchecked.
bool isChecked(const QListWidgetItem *item)
{
    return item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}
}

QPopListWidget::QPopListWidget(int mode, QWidget *parent)
    : QListWidget(parent), mode(mode)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPopListWidget"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    setFont(normal);

    actSelection = new QAction(tr("Отметить"), this);
    actUnselection = new QAction(tr("Убрать отметки"), this);
    actInvertion = new QAction(tr("Инвертировать"), this);
    actSelectionAll = new QAction(tr("Отметить все"), this);
    actUnselectionAll = new QAction(tr("Убрать отметки у всех"), this);
    actDeletion = new QAction(tr("Удалить"), this);
    actClear = new QAction(tr("Очистить"), this);

    connect(actSelection, SIGNAL(triggered()), this, SLOT(operateSelection()));
    connect(actUnselection, SIGNAL(triggered()), this, SLOT(operateUnselection()));
    connect(actInvertion, SIGNAL(triggered()), this, SLOT(operateInvertion()));
    connect(actSelectionAll, SIGNAL(triggered()), this, SLOT(operateSelectionAll()));
    connect(actUnselectionAll, SIGNAL(triggered()), this, SLOT(operateUnselectionAll()));
    connect(actDeletion, SIGNAL(triggered()), this, SLOT(operateDeletion()));
    // Slots run in the order they were connected, so the list is already empty when contentChanged
    // reaches its receivers.
    connect(actClear, SIGNAL(triggered()), this, SLOT(clear()));
    connect(actClear, SIGNAL(triggered()), this, SIGNAL(contentChanged()));

    if (isCheckable())
        connect(this, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(itemClickedReaction(QListWidgetItem*)));
}

QListWidgetItem *QPopListWidget::appendItem(const QString &text)
{
    // Created without a parent; addItem hands ownership to the list.
    auto *item = new QListWidgetItem(text);
    addItem(item);
    return item;
}

// The third column of a query is the mark. With fewer columns the item is still given a state,
// unchecked, because Qt draws a check box only for items that have one.
void QPopListWidget::setCheckedFromRow(QListWidgetItem *item, const QVariant &mark, int columns)
{
    if (!isCheckable())
        return;
    item->setCheckState(checkState(columns >= 3 && mark.toBool()));
}

// Expects the columns text, key and mark, of which the last two are optional. An empty query just
// empties the list.
void QPopListWidget::populate(QString query)
{
    QSqlQuery sql(mainDatabase);
    QListWidget::clear();
    sqlText = query;
    if (sqlText.isEmpty())
        return;
    if (execRead(sql, sqlText)) {
        const int columns = sql.record().count();
        while (sql.next()) {
            QListWidgetItem *item = appendItem(sql.value(0).toString());
            // With a single column the key is an invalid QVariant, which checkedKeys returns as an
            // empty string.
            item->setData(Qt::UserRole, columns > 1 ? sql.value(1) : QVariant());
            setCheckedFromRow(item, columns > 2 ? sql.value(2) : QVariant(), columns);
        }
    }
    errorMessage(window(), sql);
}

// The list is flat, with `cols` strings per item: the text, then the key; further ones are skipped
// over. `order` matters only for one column: its entries come first, checked, and the rest follow
// unchecked. For the list A, B, C and the order C, X, A the result is C and A checked, then B
// unchecked; X is not in the list and is passed over.
void QPopListWidget::populateFromList(QStringList list, int cols, QStringList order)
{
    QListWidget::clear();
    if (list.isEmpty() || cols < 1)
        return;

    if (cols == 1) {
        for (const QString &wanted : qAsConst(order)) {
            const int found = list.indexOf(wanted);
            if (found < 0)
                continue;
            QListWidgetItem *item = appendItem(list.at(found));
            if (isCheckable())
                item->setCheckState(Qt::Checked);
            // Removed so that the loop below does not add the same text a second time.
            list.removeAt(found);
        }
    }

    // Whole division drops an incomplete group at the end: 7 strings with 3 columns make 2 items.
    const int groups = list.size() / cols;
    for (int g = 0; g < groups; ++g) {
        QListWidgetItem *item = appendItem(list.at(g * cols));
        if (cols != 1)
            item->setData(Qt::UserRole, list.at(g * cols + 1));
        if (isCheckable())
            item->setCheckState(Qt::Unchecked);
    }
}

// Builds both tree queries from a table of items and a table of parent-child links. Roots are the
// items that appear nowhere as a child; children are those linked to the parent whose key replaces
// %1. By the rules of SQL, NOT IN matches nothing once the subquery returns a NULL, so the roots
// depend on childColumn holding none.
void QPopListWidget::buildLinkQueries(QString table, QString linkTable, QString keyColumn, QString nameColumn,
                                      QString condition, QString childColumn, QString parentColumn)
{
    // The condition is put in front of the key test: "Active = 1" leads to "WHERE Active = 1 AND"
    // followed by the test, and an empty one adds nothing.
    if (!condition.isEmpty())
        condition += QStringLiteral(" AND ");
    rootQuery = QStringLiteral("SELECT ") + nameColumn + QStringLiteral(", ") + keyColumn
        + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ")
        + keyColumn + QStringLiteral(" NOT IN (SELECT ") + childColumn + QStringLiteral(" FROM ") + linkTable
        + QStringLiteral(") ORDER BY ") + nameColumn;
    childQuery = QStringLiteral("SELECT ") + nameColumn + QStringLiteral(", ") + keyColumn
        + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ")
        + keyColumn + QStringLiteral(" IN (SELECT ") + childColumn + QStringLiteral(" FROM ") + linkTable
        + QStringLiteral(" WHERE ") + parentColumn + QStringLiteral(" = %1) ORDER BY ") + nameColumn;
}

// Takes ready-made queries in place of buildLinkQueries. Both should return the name, the key and
// optionally the mark; %1 in the child query stands for the parent key. An empty child query gives
// a list of roots alone.
void QPopListWidget::setTreeQueries(QString root, QString child)
{
    rootQuery = root;
    childQuery = child;
}

// Calls itself for the children of each item. An empty parentPath starts anew: it clears the list
// and runs the root query. Every level has its own QSqlQuery, so the rows of the outer level can
// still be read after the inner call returns. A negative maxDepth sets no limit; with 0 and a
// start at depth 0, only the roots are shown.
void QPopListWidget::populateTree(QString parentPath, int depth)
{
    QSqlQuery sql(mainDatabase);
    if (maxDepth >= 0 && depth > maxDepth)
        return;

    const QStringList ancestors = parentPath.split(pathSeparator, Qt::KeepEmptyParts);
    QString queryText;
    if (parentPath.isEmpty()) {
        QListWidget::clear();
        queryText = rootQuery;
    } else if (!childQuery.isEmpty()) {
        // Only the parent placeholder is filled, the last "%1" of the text:
        // the owner's condition before it may hold "%1" of its own.
        queryText = childQuery;
        // The last key of the path is the direct parent: for "3~17" the children of 17 are read.
        const int placeholder = queryText.lastIndexOf(QStringLiteral("%1"));
        if (placeholder >= 0)
            queryText.replace(placeholder, 2, ancestors.last());
    }

    if (!queryText.isEmpty() && execRead(sql, queryText)) {
        const int columns = sql.record().count();
        while (sql.next()) {
            const QString name = sql.value(0).toString();
            // The level shows as four leading spaces per depth. They become part of the item's
            // text, so checkedTexts returns them and setCheckedTexts has to be given them.
            QListWidgetItem *item = appendItem(QString(depth * 4, QLatin1Char(' ')) + name);
            const QString key = columns > 1 ? sql.value(1).toString() : QString();
            // Below root 3 the child 17 is stored as "3~17"; the same record under another parent
            // gets a different path, which lets the two items be marked separately.
            const QString path = parentPath.isEmpty() ? key : parentPath + pathSeparator + key;
            item->setData(Qt::UserRole, path);
            setCheckedFromRow(item, columns > 2 ? sql.value(2) : QVariant(), columns);
            // A key already among the ancestors closes a cycle of links:
            // the item is shown, but the descent stops there.
            if (!parentPath.isEmpty() && ancestors.contains(key))
                continue;
            // Descends before the next sibling is read, which places the children directly below
            // their parent in the flat list.
            populateTree(path, depth + 1);
        }
    }
    errorMessage(this, sql);
}

// The result is in row order in both modes, whatever the order in which the user marked the items.
QList<QListWidgetItem *> QPopListWidget::markedItems() const
{
    QList<QListWidgetItem *> result;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *current = item(row);
        if (isCheckable() ? isChecked(current) : current->isSelected())
            result << current;
    }
    return result;
}

// Treats the keys as bit values and joins them: marked items with keys 1 and 4 give 5. A key that
// is not a number adds 0.
int QPopListWidget::checkedFlags()
{
    int flags = 0;
    for (const QListWidgetItem *current : markedItems())
        flags |= current->data(Qt::UserRole).toInt();
    return flags;
}

// One common bit is enough to check an item: with flags 5 the keys 1 and 4 are checked and 2 is
// not, but a combined key 6 is checked too, as 5 & 6 is 4.
void QPopListWidget::setCheckedFlags(int flags)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *current = item(row);
        current->setCheckState(checkState(flags & current->data(Qt::UserRole).toInt()));
    }
}

QStringList QPopListWidget::checkedKeys(bool all)
{
    QStringList keys;
    if (all) {
        for (int row = 0; row < count(); ++row)
            keys << item(row)->data(Qt::UserRole).toString();
    } else {
        for (const QListWidgetItem *current : markedItems())
            keys << current->data(Qt::UserRole).toString();
    }
    return keys;
}

QStringList QPopListWidget::checkedTexts(bool all)
{
    QStringList texts;
    if (all) {
        for (int row = 0; row < count(); ++row)
            texts << item(row)->text();
    } else {
        for (const QListWidgetItem *current : markedItems())
            texts << current->text();
    }
    return texts;
}

// Replaces the previous marks: items whose key is not in the list become unchecked. In a tree the
// full path is compared, so "17" does not match "3~17".
void QPopListWidget::setCheckedKeys(QStringList keys)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *current = item(row);
        current->setCheckState(checkState(keys.contains(current->data(Qt::UserRole).toString())));
    }
}

void QPopListWidget::setCheckedTexts(QStringList texts)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *current = item(row);
        current->setCheckState(checkState(texts.contains(current->text())));
    }
}

void QPopListWidget::setAllChecked(bool checked)
{
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(checkState(checked));
}

// The selection and the check marks are separate here: the highlighted rows say which boxes to
// set, and the other rows keep theirs.
void QPopListWidget::operateSelection()
{
    for (QListWidgetItem *current : selectedItems())
        current->setCheckState(Qt::Checked);
}

void QPopListWidget::operateUnselection()
{
    for (QListWidgetItem *current : selectedItems())
        current->setCheckState(Qt::Unchecked);
}

void QPopListWidget::operateInvertion()
{
    for (QListWidgetItem *current : selectedItems())
        current->setCheckState(checkState(!isChecked(current)));
}

void QPopListWidget::operateSelectionAll()
{
    setAllChecked(true);
}

void QPopListWidget::operateUnselectionAll()
{
    setAllChecked(false);
}

void QPopListWidget::operateDeletion()
{
    // Deleting a QListWidgetItem also takes it out of its list, and selectedItems() returns a list
    // of its own, so the loop is not disturbed by the removals.
    qDeleteAll(selectedItems());
    emit contentChanged();
}

// Drops the check marks together with the highlight, since in checkable mode the marks are what
// markedItems reports.
void QPopListWidget::clearSelection()
{
    if (isCheckable())
        setAllChecked(false);
    QAbstractItemView::clearSelection();
}

// Lets a click on the text toggle the box as well. With the row starting at x = 100 and 20 pixels
// high, a click at 110 is ignored and one at 150 toggles.
void QPopListWidget::itemClickedReaction(QListWidgetItem *item)
{
    if (!isCheckable() || !item)
        return;
    const int cursorX = QCursor::pos().x();
    const QRect rect = visualItemRect(item);
    const QPoint topLeft = viewport()->mapToGlobal(rect.topLeft());
    // QRect::bottomRight() is the last pixel inside the rectangle; adding 1 gives the edge just
    // past it.
    const QPoint pastBottomRight = viewport()->mapToGlobal(rect.bottomRight() + QPoint(1, 1));
    // The strip at the left, as wide as the row is high, is taken as the check box. Qt toggles the
    // box itself on a click there, and a second toggle would undo it.
    if (cursorX < topLeft.x() + rect.height() || cursorX > pastBottomRight.x())
        return;
    item->setCheckState(checkState(!isChecked(item)));
}

// Checkable mode takes precedence: a list that is also Deletable still offers only the mark
// actions.
QList<QAction *> QPopListWidget::menuActions() const
{
    if (isCheckable())
        return {actSelection, actUnselection, actInvertion, actSelectionAll, actUnselectionAll};
    if (mode & Deletable)
        return {actDeletion, actClear};
    return {};
}

void QPopListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const QList<QAction *> actions = menuActions();
    if (actions.isEmpty())
        return;
    QMenu menu(this);
    // The actions belong to the list widget, so they outlive this temporary menu.
    menu.addActions(actions);
    menu.exec(event->globalPos());
}

void QPopListWidget::dropEvent(QDropEvent *event)
{
    // The base class carries out the drop first, so receivers of contentChanged find the items in
    // their new places.
    QListWidget::dropEvent(event);
    emit contentChanged();
}
