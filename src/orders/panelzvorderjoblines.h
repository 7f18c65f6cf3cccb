#pragma once
// The materials, machines and personnel of one job of a work order (table
// ZV_Order_Job_Lines), embedded under the job's plan and fact rows in the tab "Состав".
// For the chosen element it proposes the job's norm and unit, the consumption the norm
// gives for the job's plan and fact volumes and the element's price at the order date;
// whenever the line being edited changes its sums, it tells its owner the material
// totals the job would have (SumMaterialsChanged). It is saved only through its owner,
// under the job's fact row (LineKey).
#include "loadedorderrecord.h"
#include "qreferencepanel.h"

class QDoubleEdit;
class QLabel;
class QPopComboBox;

class PanelZvOrderJobLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvOrderJobLines(QWidget *parent, QString code, bool notify);

    // The order line the panel lists, written by the owner before it asks for a list.
    QString LineKey;     // line_key of the job's fact row
    QString JobKey;
    QString OrderKey;
    QString VolumePlan;  // decimal texts with "."
    QString VolumeFact;

    // Columns of the list.
    enum Column {
        TypeColumn,
        KeyColumn,
        ElementKeyColumn,
        ElementColumn,
        NormColumn,
        MeasureColumn,
        NormByPlanColumn,
        NormByFactColumn,
        PricePlanColumn,
        PriceFactColumn,
        SumPlanColumn,
        SumFactColumn,
        SubstantiationColumn,
        ColumnCount
    };

    // The editor row.
    QPopComboBox *cmbElementType = nullptr;
    QPopComboBox *cmbElementKey = nullptr;
    QDoubleEdit *edNorm = nullptr;
    QPopComboBox *cmbMeasure = nullptr;
    QDoubleEdit *edConsumptionPlan = nullptr;
    QDoubleEdit *edConsumptionFact = nullptr;
    QDoubleEdit *edElementPricePlan = nullptr;
    QDoubleEdit *edElementPriceFact = nullptr;
    QDoubleEdit *edSumPlan = nullptr;
    QDoubleEdit *edSumFact = nullptr;
    QPopComboBox *cmbSubstantiation = nullptr;

    // Totals and recommended values.
    QLabel *lblTotal = nullptr;
    QLabel *lblSumPlanTotal = nullptr;
    QLabel *lblSumFactTotal = nullptr;
    QLabel *lblRecommended = nullptr;
    QLabel *lblConsumptionPlanHint = nullptr;
    QLabel *lblConsumptionFactHint = nullptr;
    QLabel *lblPricePlanHint = nullptr;
    QLabel *lblPriceFactHint = nullptr;

    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    void fillFields(QSqlQuery query) override;
    void clearForNew() override;
    // Inside the save's and the deletion's transaction: the job's fact row is still there
    // and the loaded line still as it was loaded.
    bool beforeSave() override;
    bool beforeDelete() override;

signals:
    void SumMaterialsChanged(QString SumPlan, QString SumFact);

public slots:
    void populateComboBox() override;
    void populate();
    void get_sum_full(bool changeSum = false);
    void sum_recalc();
    void cmbElementKey_changed();
    bool AllFieldsInLineIsEmpty();
    void operateColumnsInfo();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateDeletion() override;

private:
    void createWidgets();
    QLabel *valueLabel(const QString &name);
    void clearHints();
    // The list's total of a sum column ("" when it has no sum that is not zero).
    QString listTotal(int column) const;
    // The total with the line being edited in place of its stored version.
    QString totalWithEditedLine(const QString &total, QDoubleEdit *sum, int column) const;
    void showTotal(QLabel *label, const QString &total, const QString &withLine) const;

    // LineKey of the last list: a list of another order line drops the line being typed.
    QString listedLineKey;
    // The line being edited as it was loaded.
    LoadedOrderRecord loadedLine;
};
