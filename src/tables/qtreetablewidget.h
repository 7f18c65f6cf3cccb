#pragma once
// The table widget of the business panels: a QTableWidget whose rows may form a tree
// (every row carries a level in its level-column cell; parents collapse and expand),
// whose cells sort by typed values, whose columns take titles, widths, formats,
// hidden state and check marks from public settings that the owning panel fills,
// and whose current cell can be confined to a set of editable columns. It also
// carries the check-mark operations with their context menu and a tree of records
// loaded from the database, rearranged by dragging rows.
#include "qusersortedtablewidgetitem.h"
#include "variantkeymap.h"

#include <QBrush>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;
class QMimeData;

class QTreeTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit QTreeTableWidget(QWidget *parent = nullptr);
    ~QTreeTableWidget() override;

    // Column settings, written by the owner (directly or through the setters).
    bool reapplyOnResize;        // a resize runs applyColumnsInfo again
    bool baseWidthsCaptured;     // baseWidths has been taken
    QList<int> baseWidths;       // width of every column when captured
    int baseWidthsTotal;         // sum of the captured widths of the visible columns
    QList<int> columnsAlignment; // Qt alignment flags by column
    // [column] -> [min decimals, max decimals, "1"/"0" grouping]: the figures of the column
    // show in their Russian form, their exact texts kept (figurecolumns.h).
    VariantKeyMap columnsFormat;
    bool hideZeros;              // formatCellText shows zero or empty amounts empty
    bool checkTextHidden;        // read by the sum table's fill for check columns
    QStringList columnsTitle;
    QList<int> columnsWidth;
    QList<int> hiddenColumns;
    QList<int> checkColumns;      // cells carry check marks
    QList<int> selectableColumns; // the current cell may stand only here; makes cells editable
    QList<int> sortClickColumns;  // header columns whose click sorts by another column ...
    QList<int> sortByColumns;     // ... this one, at the same index
    QList<QVariant::Type> columnsType; // value type by column, used by typedValue
    int stretchColumn;            // takes the width left over; -1 none
    int fitMode;                  // 1: fit the columns to the width; 2: also shrink them

    // Queries of the database-linked tree (buildLinkQueries).
    QString rootQuery;
    QString childQuery;
    QString parentQuery;
    QString deleteAllLinksQuery;
    QString deleteLinkQuery;
    QString insertLinkQuery;

    int levelColumn;      // carries level, expanded flag, indentation and icon; < 0 no tree
    int groupFlagColumn;  // its value tells whether a loaded row may have children; -1 all may
    int numberColumn;     // renumbered 1, 2, 3 ... after a header sort; -1 none
    int defaultRowHeight; // height of each inserted row

    // The check-mark actions, in the order of their slots.
    QAction *actSelection;
    QAction *actSelectionSelected;
    QAction *actUnselection;
    QAction *actUnselectionSelected;
    QAction *actInvertion;
    QAction *actSelectionAll;
    QAction *actUnselectionAll;

    virtual void setColumnsAlignment(QList<int> alignments);
    virtual void setCheckColumns(QList<int> columns);
    virtual void applyColumnsInfo();
    virtual void fitColumnsToWidth(bool always);

    void setColumnsFormat(QList<int> columns, int minDecimals, int maxDecimals, bool groupThousands);
    void setSelectableColumns(QList<int> columns);
    void setSortColumns(QList<int> clickColumns, QList<int> sortColumns);
    void setColumnsHeaderTitle(QStringList titles);
    void setSortingEnabled(bool enable);

    int rowLevel(int row) const;
    int parentRow(int row) const;
    void selectChildRows(int row);
    void selectBranch(int row);
    int firstVisibleColumn() const;
    void removeAllColumns();
    void setRowForeground(int row, QBrush brush);
    QString formatCellText(int column, QString text) const;
    // What the cell was given: for a figure of a declared column its exact text, not the
    // form it shows; any other cell its text. Empty for a cell that does not exist.
    QString cellValue(int row, int column) const;
    QVariant typedValue(int column, QString text) const;
    void renumberRows();
    void stretchColumnToFill(int column);
    void captureBaseWidths();
    void toggleRowExpanded(int row);
    bool canExtendSelection(QMouseEvent *event) const;
    void moveToSelectableColumn(int row, int previousColumn);

    // Check marks.
    void setRowCheckState(int state, int row, bool invert);
    void applyCheck(int state, int flags);
    QList<int> selectedRowsWithSubtrees() const;

    // The database-linked tree.
    void buildLinkQueries(QString table, QString linkTable, QString keyColumn, QString nameColumn,
                          QString condition, QString childColumn, QString parentColumn, int levelColumn);
    int populateLevel(QString parentKey, int level);
    void appendTreeRow(QStringList values, QString indent, int level);
    bool isGroupRow(int row) const;
    void hideGroupFlagColumn();
    bool dropRows(const QMimeData *data, int targetRow);
    void moveRow(int from, int to, int level, bool visible);
    bool moveRowInDb(QString key, QString parentKey);
    bool queryStubFalse();
    bool queryStubTrue();

    // The truth of a shown text: false for an empty text, "0" and "false" (any case).
    static bool textTruth(const QString &text);

signals:
    void columnsInfo();
    void mouseReleased(QPoint pos);
    void contextMenuFormed(QMenu *menu);
    void checkStateChanged();
    void rightClicked(QModelIndex index);
    void rowChanged(QTableWidgetItem *item);

public slots:
    virtual void clearContents();
    void insertRow(int row, int level);

    void operateSelection();
    void operateSelectionSelected();
    void operateUnselection();
    void operateUnselectionSelected();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();

    void operateCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void operateMouseReleased(QPoint pos);
    void headerClicked(int column);

protected:
    // Inserts a row of cells of the level like insertRow, handing each new cell to
    // fill before it is placed in the table, so that its data costs no change
    // notification of its own.
    void insertRow(int row, int level, const std::function<void(int, QTableWidgetItem *)> &fill);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // The cell shows `shown` for what it was given, `given`, which it keeps as its exact
    // text where the two differ.
    static void setShownText(QTableWidgetItem *cell, const QString &given, const QString &shown);

private slots:
    // A text written into a cell of a declared number column (by the owner, by an edit)
    // takes the column's form.
    void showFiguresOfCells(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);

private:
    // The cell's figure in the form of the column: its exact text when it keeps one that
    // its text is the form of (or when `again`), else its text as new.
    void showFigure(QTableWidgetItem *cell, int column, bool again);
    bool showingFigures = false;
    bool linkTransactionOpen = false; // a drop stores its links in one transaction
    void connectSelectableColumns(bool on);
    void showExpandedChildren(int row);
    bool isLevelColumnValid() const { return levelColumn >= 0 && levelColumn < columnCount(); }
};

Q_DECLARE_METATYPE(QTableWidgetItem *)
