#pragma once
// Base of the report panels: a filter grid on top, the button row with "Ok" and
// "Печать" (and a progress panel shown while a report loads), and a sum table that
// fills the rest. Where the filters are wider than the panel's place (a narrow desktop),
// their row scrolls sideways; the buttons and the table stay in view. The table asks
// the panel, through its fill signals, for the level keys, the row data and the captions
// of the total rows; this base connects every such signal to a slot that the derived
// report panel implements.
//
// A derived panel builds its filter inputs into filterLayout, sets up the table's
// columns and levels, installs the panel as event filter on its descendants
// (installFilterRecursive) and implements loadSummary, the fill slots and
// pbPrint_clicked.
#include "qbasepanel.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QGridLayout;
class QMenu;
class QProgressPanel;
class QPushButton;
class QSumTableWidget;
class RowScrollArea;

class QSummarityPanel : public QBasePanel
{
    Q_OBJECT
public:
    enum PanelFlag { ProgressOnPanel = 1 };

    QSummarityPanel(QWidget *parent, int flags);
    ~QSummarityPanel() override;

    // The row of the filter grid; the filter inputs are children of its contents().
    RowScrollArea *filterArea = nullptr;
    QGridLayout *filterLayout = nullptr;
    QPushButton *pbPrint = nullptr;
    QProgressPanel *progressPanel = nullptr;
    QSumTableWidget *table = nullptr;
    int flags = 0;
    QAction *actDelete = nullptr;
    QAction *actRefresh = nullptr;

    virtual void createActions();
    virtual void createWidgets();
    virtual void clearFields();
    virtual bool fineFields();
    // Builds the report's query or matrix from the filters and has the table fill itself.
    virtual void loadSummary() = 0;
    // Walks the rows of the query, one rowLoaded each, with the table's progress.
    virtual void loadFromQuery(QString sql);
    virtual void rowLoaded(QSqlQuery query);
    // The columns of the table that hold the key of a row's record (hidden ones), by which
    // a report loaded anew keeps its current row; none here, a row is then known by its
    // words (CurrentRecordCell).
    virtual QList<int> recordKeyColumns() const;
    // The record of a table row as the user knows it, named when it is no longer listed.
    virtual QString recordName(int row) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    virtual void operateLoading();
    virtual void operateClearing(bool changeFocus = true);
    virtual void operateDeletion();
    // The report shown loaded anew with the filters as they stand (Alt+R, "Обновить"),
    // its current row kept on its record; a record no longer listed is said.
    void operateRefreshing() override;
    virtual void beforeStartPopulateCycle(QSqlQuery query);
    virtual void beforeStartPopulateCycle(QMap<QList<QVariant>, QStringList> *matrix);
    virtual void operateSelection(QModelIndex index);
    virtual void needCheckTotalData(QSqlQuery query) = 0;
    virtual void getData(QSqlQuery query) = 0;
    virtual void insertCurrentRow() = 0;
    virtual void finishTotal(int level, QString key) = 0;
    virtual void startTotal(int level, QSqlQuery query) = 0;
    virtual void needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator position) = 0;
    virtual void getData(QMap<QList<QVariant>, QStringList>::iterator position) = 0;
    virtual void startTotal(int level, QMap<QList<QVariant>, QStringList>::iterator position) = 0;
    virtual void pbPrint_clicked() = 0;
    virtual void operateHelp();
    virtual bool okToDelete();
    // Adds "Удалить" and "Обновить" to the menu.
    void formContextMenu(QMenu *menu) override;

protected:
    void showEvent(QShowEvent *event) override;
};
