#pragma once
// Resources of one job of a work plan (table ZV_Work_Plans_Job_Lines): the materials,
// machines and personnel of the job with their norm per unit of the job's volume, their
// consumption for the volume, unit, price and planned cost. The norms and prices found
// for the chosen element in the jobs directory and the element prices are shown as
// recommendations beside the edit row. The panel sums the planned costs of each kind and
// reports what the job's materials and machines will cost once the edited row is saved;
// the personnel of a job detail its labour, which the job form counts by its hours and
// pay, so their costs are no material. The host (the job form) sets the four keys, saves
// the edit row with its job and tells it of volume changes.
#include "guardedwrite.h"
#include "planlinefigures.h"
#include "qreferencepanel.h"

#include <QHash>

#include <functional>

class QDoubleEdit;
class QLabel;
class QPopComboBox;

class PanelZvWorkPlanJobLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvWorkPlanJobLines(QWidget *parent, QString code, bool flag);

    QString LineKey;  // the plan's job whose resources are shown (line_key)
    QString JobKey;   // the job of the jobs directory behind it
    QString Volume;   // the job's volume, "." as decimal point
    QString PlanKey;
    // The chosen resource as loaded: the columns its save writes.
    LoadedRecord record;
    // Set by the host. A resource is deleted only while the job shown holds no input that
    // is not saved (it tells the user so), and the deletion stores, in its transaction,
    // what the job's figures come to without it (false with the reason in `refusal`).
    std::function<bool()> jobMayTakeDeletion;
    std::function<bool(QString *refusal)> storeJobFigures;

    QPopComboBox *cmbElementType = nullptr;
    QPopComboBox *cmbElementKey = nullptr;
    QDoubleEdit *edNorm = nullptr;
    QDoubleEdit *edNormBy = nullptr;
    QPopComboBox *cmbMeasureKey = nullptr;
    QDoubleEdit *edPrice = nullptr;
    QDoubleEdit *edSumPlan = nullptr;
    QLabel *lblSumFull = nullptr;
    QLabel *lblRecommended = nullptr;
    QLabel *lblRecommendedNormBy = nullptr;
    QLabel *lblRecommendedPrice = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // A resource is written only while the plan's job is there and, when it is updated,
    // while it is as it was loaded.
    bool beforeSave() override;
    // The figures of the edit row, then the fields it needs.
    bool checkInputExtra() override;
    // The consumption, the price and the cost of the edit row: each empty (stored as none)
    // or from zero on. A figure below zero is refused naming its field and range; the field
    // keeps its text and takes the focus. The host asks it before the job's own figures,
    // which a cost below zero would make negative.
    bool figuresNotNegative();
    // The element of the resource (a stored resource that keeps its element is not refused
    // for one an earlier release left without a record).
    QList<RecordReference> savedReferences() override;
    // A resource another user deleted or changed since it was loaded refuses the save
    // naming it, and telling which of the two it was.
    bool writeRecord() override;
    bool afterDelete() override;
    // A resource is named by its element and its job ("Ресурс «Краска масляная» работы «…»"),
    // not by its kind.
    QString shownRecordFateText(bool deleted) const override;

    // After the save of the job shown was refused within its transaction because another
    // user changed the job's row: when that user deleted or changed the resource chosen in
    // the edit row (which stores the job's figures anew), `refusal` names the resource and
    // what became of it instead.
    void explainJobRefusal(QString *refusal);

    // Empties the edit row for a new resource, reporting nothing: the host's job changed,
    // and a row typed for the job shown before belongs to no other.
    void clearEditRow();
    // Within the host's transaction, once its job `lineKey` is written: the resources
    // recomputed for a new volume, then the edit row. False when a write failed (the
    // database's error shown) or another user changed or deleted a resource meanwhile
    // (`refusalText` then tells it); the host rolls back.
    bool writeWithJob(const QString &lineKey, QString *refusalText);
    // Within the host's transaction, once a copy `toLine` of the job shown (`fromLine`) is
    // written: the resources the table shows, with the figures it shows (those of a new
    // volume where it was changed), written to the copy with new keys, each only while it
    // is stored as the table read it. False when a write failed (the database's error
    // shown) or another user changed or deleted a resource meanwhile (`refusalText` then
    // tells it); the host rolls back.
    bool copyShownTo(const QString &fromLine, const QString &toLine, QString *refusalText);
    // The resources shown as stored, whatever volume was typed before (another line, or
    // the line loaded anew).
    void forgetVolumeChange();

    // What the resources of an element type (1050 materials, 1051 machines) cost for the
    // volume once the edited row is saved; "" when the job has none of that type. A
    // resource whose element is gone from the directory counts as the kind it was stored as
    // (goneKind), until the user deletes it.
    QString kindCost(const QString &type) const { return kindCosts.of(type); }
    // The kind the job's resources whose element is gone were stored as ("" for none:
    // they count as no cost), read with the resources (PlanLineFigures::goneKind).
    QString goneResourcesKind() const { return goneKind; }

    // The job's volume is back at the one stored: the resources show their stored figures
    // again (the edit row too, where the user typed none of them) and their costs are told.
    void showStoredVolumeFigures();

    // The element of the chosen resource and its kind, as questions and messages name it
    // ("«Краска масляная» (Материал)").
    QString resourceName() const;

signals:
    // The materials' cost once the edited row is saved ("." as decimal point; "" when the
    // job has no materials), after which kindCost() gives both kinds.
    void SumMaterialsChanged(QString Sum);
    // A resource was deleted and the job's figures stored with the deletion.
    void resourcesStored();

public slots:
    void operateColumnsInfo();
    void populateComboBox() override;
    void populate();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateDeletion() override;
    // Alt+R (QAbstractBasePanel): a resource typed in the edit row and not saved is input to
    // ask about, a new one too (the job read anew empties the edit row).
    bool editsUnsaved() override;
    // "Скопировать": the resource chosen becomes a new resource of the job in the edit row,
    // saved with the job ("Ok"), whose figures count it from now on.
    void operateCopying() override;
    bool AllFieldsInLineIsEmpty();
    void cmbElementKey_changed();
    void sum_recalc();
    void sum_recalc_from_volume_change();
    QString get_sum_full(bool changeSum);
    QString get_sum_full();

protected:
    // A resource another user deleted or changed is not deleted: the refusal names it.
    QString deletionRefusalText(bool deleted) const override;

private:
    void createWidgets();
    // The element type a row of the table counts as: its element's, or for one whose
    // element is gone, the kind it was stored as.
    QString rowKind(int row) const;
    // After the user typed into a figure of the edit row: a stored resource whose inputs the
    // user typed are all as stored shows its figures as stored (or as a new volume gives
    // them), whatever the arithmetic of the figures typed back gives.
    void keepStoredWhereTypedBack();
    QString columnText(int row, int column) const;
    // The resource of the table's row `row` named as resourceName() names the chosen one.
    QString rowName(int row) const;
    // The row of the resource `key` in the table (-1 when it has none).
    int rowOf(const QString &key) const;
    // Reads the stored figures of the table's resources, which a recalculation starts from
    // and its write expects to find.
    void readShownResources();
    // Recomputes, in the table, the resources that have a norm for `Volume`.
    void applyVolumeRecalculation();
    QString resourceCondition() const;
    // The condition that the plan's job of the resources is there, locked until the end of
    // the transaction; the refusal when it is gone.
    bool keepJob(QString *refusal);

    // The stored resources of the line the table shows (norm, price, norm_by, sum_plan by
    // their key).
    QHash<QString, LoadedRow> shownResources;
    // The line whose resources are recomputed for a new volume (empty: none) and the
    // figures the table shows for them.
    struct Recalculated
    {
        QString normBy, sum;
    };
    QString recalculatedLine;
    QHash<QString, Recalculated> recalculated;
    // kindCost() by element type, as get_sum_full figured it last.
    PlanLineFigures::ResourceCosts kindCosts;
    QString goneKind;
};
