#pragma once
// The materials, machines and personnel of one job of a work order (table
// ZV_Order_Job_Lines), embedded under the job's plan and fact rows in the tab "Состав".
// For the chosen element it proposes the job's norm and unit, the consumption the norm
// gives for the job's plan and fact volumes and the element's price at the order date;
// whenever the line being edited changes its sums, it tells its owner the material
// totals the job would have (SumMaterialsChanged). A line is saved only through its owner,
// with the job's rows and in their transaction, under the job's fact row (LineKey); the
// line being typed belongs to the job it was typed for and is never stored under another.
// Deleting a stored line rewrites the job's materials cost and the order's sums with it.
#include "loadedorderrecord.h"
#include "orderstore.h"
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
    // A line is named by its element and its job, not by its kind.
    QString shownRecordFateText(bool deleted) const override;
    // Inside the save's transaction: the order and the job's fact row are still there and
    // the loaded line still as it was loaded.
    bool beforeSave() override;
    // Whether no quantity, price or sum of the editor row is below zero (any may stay
    // empty); else the first is refused in words, keeps its text and takes the focus.
    bool figuresNotNegative();
    bool checkInputExtra() override;
    QList<RecordReference> savedReferences() override;
    // The line, the job's materials cost and the order's sums in one transaction.
    bool removeRecord() override;

    // Whether the editor row holds what Ok would store: a new line with something to store
    // (AllFieldsInLineIsEmpty() false) or a stored line changed since it was opened.
    bool hasUnsavedLine();
    // A stored line open in the editor row with changes not saved (reading the lines anew
    // would drop them; a new line being typed stays). In panelorderlines_refresh.cpp.
    bool editsUnsaved() override;
    bool newRecordTyped() override;
    // Whether the line of the editor row was typed for the job `jobKey` whose fact row is
    // `lineKey`: the job the list was last filled for, its fact row the same or not stored
    // then.
    bool lineTypedFor(const QString &jobKey, const QString &lineKey) const;
    // The job the list was last filled for.
    QString listedJob() const { return listedJobKey; }
    // Inside the owner's transaction, after the job's rows: writes the line of the editor
    // row under LineKey; false with the refusal in `failure` (empty when it was shown).
    bool writeLine(QString *failure);
    // After the owner's save was refused within its transaction because another user changed
    // a row of the job: when that user deleted or changed the stored line open in the editor
    // row (which stores the job's rows anew), `failure` names the line and what became of it
    // instead.
    void explainJobRefusal(QString *failure);
    // The element of the line open in the editor row and its kind, as questions and
    // messages name it ("«Рубероид» (Материал)").
    QString lineName() const;

    // What the last committed deletion of a line left stored: the job's rows and the
    // order's sums.
    QVector<OrderStore::WrittenJobRow> writtenJobRows;
    QString writtenSumPlan;
    QString writtenSumFact;

signals:
    void SumMaterialsChanged(QString SumPlan, QString SumFact);
    // A line was deleted: the job's rows and the order's sums were stored anew with it
    // (writtenJobRows, writtenSumPlan, writtenSumFact), and the totals handed over.
    void materialsCostStored();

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
    // The opened line becomes a new line of the editor row, stored with the job by Ok.
    void operateCopying() override;

private:
    void createWidgets();
    // The refusal of the job's save, or of the line's deletion (`deletion`), for the line
    // another user deleted or changed since it was opened, or whose look-up failed (the
    // failure in words); empty while it is as loaded.
    QString lineGoneText(StoredRowState state, bool deletion) const;
    QLabel *valueLabel(const QString &name);
    void clearHints();
    // The list's total of a sum column ("" when it has no sum that is not zero).
    QString listTotal(int column) const;
    // The total with the line being edited in place of its stored version.
    QString totalWithEditedLine(const QString &total, QDoubleEdit *sum, int column) const;
    void showTotal(QLabel *label, const QString &total, const QString &withLine) const;

    // The values of the editor row that a save writes, after the line key.
    QStringList lineValues() const;

    // The job and fact row of the last list: the line being typed belongs to them, and a
    // list of another job drops it.
    QString listedJobKey;
    QString listedLineKey;
    // The line being edited as it was loaded, and as the editor row showed it then.
    LoadedOrderRecord loadedLine;
    QStringList shownLine;
};
