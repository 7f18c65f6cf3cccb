#pragma once
// "Журнал заявок": the work orders and requests of a range of accounting months that
// their status log gives a current status, one row per order: number, house and flat,
// received, start and end of execution, current status, the time spent in its status
// periods and the call reason; filtered by house, flat, call reason, current status and
// job, with the sum of the durations beside "ИТОГО" in the totals row. A double click
// opens the status window of the order, whose every change reloads the journal; the
// table prints as a landscape report.
#include "ordercriteriapanel.h"

class PanelOrderLog : public OrderCriteriaPanel
{
    Q_OBJECT
public:
    explicit PanelOrderLog(QWidget *parent);

    QLabel *lblStatus = nullptr;
    QPopComboBox *cmbStatus = nullptr;
    QLabel *lblFlat = nullptr;
    QPopComboBox *cmbFlat = nullptr;

    void createWidgets() override;
    void loadSummary() override;
    // A row is known by its order; "№" of the order and its house and flat name it.
    QList<int> recordKeyColumns() const override;
    QString recordName(int row) const override;

    // Titles, widths, alignments and the two total levels of the table.
    void setUpColumns();
    // The conditions of the filters on the orders ZVO, their current status ST and their
    // lines ZOL.
    QString filterCondition() const;
    // The journal's statement for the filters.
    QString journalQuery() const;

public slots:
    void operateClearing(bool changeFocus = true) override;
    void needCheckTotalData(QSqlQuery query) override;
    void getData(QSqlQuery query) override;
    void insertCurrentRow() override;
    void startTotal(int level, QSqlQuery query) override;
    void pbPrint_clicked() override;
    void changeHouse();
    void TabDblClicked();
    // Loads again, the current row kept on its order.
    void populate2();
    // A status window stored a status line: the journal listed is loaded again.
    void followStoredStatus();

public:
    using OrderCriteriaPanel::getData;
    using OrderCriteriaPanel::needCheckTotalData;
    using OrderCriteriaPanel::startTotal;
};
