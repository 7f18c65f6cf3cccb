#pragma once
// "Акты выполненных работ": the fact lines of the work orders and requests of a range of
// accounting months, one row per line, filtered by house, call reason, expenditure item
// and job. The lines of one house come by date; the table groups runs of one call
// reason under a reason subtotal, the houses under "Итого по дому", and carries "ИТОГО"
// in the totals row; "Cвернуть причины вызова" drops the reason subtotals. From the same
// criteria it prints the act of completed work or opens the acts-and-estimates workbook
// in the spreadsheet program.
#include "actsdata.h"
#include "ordercriteriapanel.h"

class QCheckBox;

class PanelActsSummarity : public OrderCriteriaPanel
{
    Q_OBJECT
public:
    explicit PanelActsSummarity(QWidget *parent);

    QLabel *lblExpenditure = nullptr;
    QPopComboBox *cmbExpenditure = nullptr;
    QCheckBox *chbColour = nullptr;
    QCheckBox *chbCollapseReasons = nullptr;
    QPushButton *pbGoToExcel = nullptr;

    void createWidgets() override;
    void loadSummary() override;
    QList<QPushButton *> outputButtons() const override;
    // A line row is known by its order line; "№" of its order and its job name it.
    QList<int> recordKeyColumns() const override;
    QString recordName(int row) const override;

    // Columns, alignments and the total levels (three with collapsed reasons, else four).
    void actsColumnsInfo();
    // The conditions of the criteria on the orders ZVO and their fact lines OL.
    QString buildActsCriteria() const;
    // The summary's statement for the criteria.
    QString summaryQuery() const;

public slots:
    void operateClearing(bool changeFocus = true) override;
    void getData(QSqlQuery qry) override;
    void insertCurrentRow() override;
    void pbPrint_clicked() override;
    void pbGoToExcel_clicked();
    void startTotal(int totalIndex, QSqlQuery qry) override;
    void needCheckTotalData(QSqlQuery qry) override;

public:
    using OrderCriteriaPanel::getData;
    using OrderCriteriaPanel::needCheckTotalData;
    using OrderCriteriaPanel::startTotal;

private:
    // The act (estimates false) or the workbook, from the criteria as they stand.
    QString printActs(bool estimates, bool pageBreaks);

    // While a load runs: the printed sums and costs of materials of its lines by key.
    QHash<QString, ActsLineAmounts> printedAmounts;
};

