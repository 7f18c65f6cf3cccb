#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

class QAction;
class QContextMenuEvent;
class QDropEvent;

// List of options whose items carry a shown text and a key and, in the
// checkable mode, a check mark. Fills from texts, from a query, or as an
// indented tree over a link table; reads and sets the marks as keys, texts
// or one integer of bit flags.
class QPopListWidget : public QListWidget
{
    Q_OBJECT
public:
    enum Mode {
        Checkable = 1,
        Deletable = 2
    };

    explicit QPopListWidget(int mode = 0, QWidget *parent = nullptr);

    void populate(QString query);
    void populateFromList(QStringList list, int cols, QStringList order);
    void buildLinkQueries(QString table, QString linkTable, QString keyColumn, QString nameColumn,
                          QString condition, QString childColumn, QString parentColumn);
    void populateTree(QString parentPath, int depth);

    int checkedFlags();
    void setCheckedFlags(int flags);
    QStringList checkedKeys(bool all);
    QStringList checkedTexts(bool all);
    void setCheckedKeys(QStringList keys);
    void setCheckedTexts(QStringList texts);

    int listMode() const { return mode; }
    QString sqlQuery() const { return sqlText; }

    // Tree fill: the deepest level built (negative: no limit) and the two
    // queries, which buildLinkQueries otherwise makes. The child query holds
    // "%1" where the parent's key goes.
    int maximumDepth() const { return maxDepth; }
    void setMaximumDepth(int depth) { maxDepth = depth; }
    QString rootTreeQuery() const { return rootQuery; }
    QString childTreeQuery() const { return childQuery; }
    void setTreeQueries(QString root, QString child);

    // The entries of the context menu for the widget's mode, in menu order.
    QList<QAction *> menuActions() const;

    QAction *actSelection;
    QAction *actUnselection;
    QAction *actInvertion;
    QAction *actSelectionAll;
    QAction *actUnselectionAll;
    QAction *actDeletion;
    QAction *actClear;

public slots:
    void operateSelection();
    void operateUnselection();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();
    void operateDeletion();
    void clearSelection();
    void itemClickedReaction(QListWidgetItem *item);

signals:
    void contentChanged();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isCheckable() const { return mode & Checkable; }
    QListWidgetItem *appendItem(const QString &text);
    void setCheckedFromRow(QListWidgetItem *item, const QVariant &mark, int columns);
    void setAllChecked(bool checked);
    QList<QListWidgetItem *> markedItems() const;

    int mode;
    QString sqlText;
    QString rootQuery;
    QString childQuery;
    int maxDepth = -1;
};
