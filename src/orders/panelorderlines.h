#pragma once
// The jobs of one work order (tab "Состав" of the order dock). Every job is a pair of
// rows of ZV_Order_Lines with the same order and job: the plan row (plan 0) and the fact
// row (plan 1). A job that has only one of them (an earlier release, another program) is
// listed with the other side empty and counted as the order's sums count it; the missing
// row is stored once the user gives it values, and a deletion deletes the row there is.
// The panel lists the order's jobs and edits one of them: the job picker,
// the payment source, a line of values for each row, and under it the job's materials,
// machines and personnel (PanelZvOrderJobLines). The values of each row follow one
// another as the user types or picks a coefficient (labour norm, labour and time for the
// volume, insurance and other costs of the hour price, sum for the volume, sum of the
// job). Saving or deleting a job rewrites the order's plan and fact sums (updateSum).
//
// The form: panelorderlines.cpp; loading, saving, deleting and clearing:
// panelorderlines_record.cpp; the recalculation: panelorderlines_recalc.cpp.
#include "loadedrow.h"
#include "qreferencepanel.h"

#include <QHash>

class PanelHierarchy;
class PanelZvOrderJobLines;
class QDivider;
class QDoubleEdit;
class QLabel;
class QPopComboBoxWithRefDialog;
class QPushButton;

class PanelOrderLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelOrderLines(QWidget *parent, QString infoKey, bool mode, QString orderKey, QString orderDate);

    // The order, as the dock hands it: its key and its date as the head shows it.
    QString orderKey;
    QString orderDate;       // "dd.MM.yyyy"
    QString planLineKey;     // line_key of the job's plan and fact rows; empty for a new job
    QString factLineKey;
    QString planSourceKey;   // payment sources of the two loaded rows
    QString factSourceKey;
    QString jobKey;          // the job of the editor
    QString laborNorm;       // its labour norm per unit, the base of both norm fields
    int currentPlan = 0;     // the row a two-pass step works on: 0 plan, 1 fact
    bool loading = false;    // a job is being loaded: the recalculation starts no cascade

    // Columns of the list of jobs.
    enum Column {
        NameColumn,
        JobKeyColumn,
        PlanLineKeyColumn,
        FactLineKeyColumn,
        VolumePlanColumn,
        SumPlanColumn,
        VolumeFactColumn,
        SumFactColumn,
        SourceColumn
    };

    // The fields of one row of the editor (0 plan, 1 fact).
    struct RowFields
    {
        QDoubleEdit *volume;
        QDoubleEdit *norm;
        QDoubleEdit *normBy;
        QDoubleEdit *time;
        QDoubleEdit *price;
        QDoubleEdit *insurance;
        QDoubleEdit *other;
        QDoubleEdit *sumByVolume;
        QDoubleEdit *costMaterials;
        QDoubleEdit *sumFull;
        QPopComboBoxWithRefDialog *koefNorm;
        QPopComboBoxWithRefDialog *koefInsurance;
        QPopComboBoxWithRefDialog *koefOther;
    };
    RowFields rowFields(int plan) const;

    QLabel *lblJob = nullptr;
    PanelHierarchy *jobHierarchy = nullptr;
    QPushButton *pbContextSearchJob = nullptr;
    QLabel *lblSource = nullptr;
    QPopComboBoxWithRefDialog *cmbSource = nullptr;
    QLabel *lblMeasure = nullptr;
    QDoubleEdit *edVolumePlan = nullptr;
    QDoubleEdit *edVolumeFact = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefNormPlan = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefNormFact = nullptr;
    QDoubleEdit *edNormPlan = nullptr;
    QDoubleEdit *edNormFact = nullptr;
    QDoubleEdit *edNormByPlan = nullptr;
    QDoubleEdit *edNormByFact = nullptr;
    QDoubleEdit *edTimePlan = nullptr;
    QDoubleEdit *edTimeFact = nullptr;
    QDoubleEdit *edPricePlan = nullptr;
    QDoubleEdit *edPriceFact = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefInsurancePlan = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefInsuranceFact = nullptr;
    QDoubleEdit *edInsurancePlan = nullptr;
    QDoubleEdit *edInsuranceFact = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefOtherPlan = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefOtherFact = nullptr;
    QDoubleEdit *edOtherPlan = nullptr;
    QDoubleEdit *edOtherFact = nullptr;
    QDoubleEdit *edSumByVolumePlan = nullptr;
    QDoubleEdit *edSumByVolumeFact = nullptr;
    QDoubleEdit *edCostMaterialsPlan = nullptr;
    QDoubleEdit *edCostMaterialsFact = nullptr;
    QDoubleEdit *edSumFullPlan = nullptr;
    QDoubleEdit *edSumFullFact = nullptr;
    QDivider *dvdJobLines = nullptr;
    PanelZvOrderJobLines *jobLines = nullptr;

    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void fillFields(QSqlQuery query) override;
    void beforeInsert() override;
    // Alt+R, "Обновить" (panelorderlines_refresh.cpp): the order's jobs and the job shown as
    // stored now; a job being typed that the order does not hold yet stays as typed.
    bool editsUnsaved() override;
    // Values typed for a job the order does not hold yet, which another order drops.
    bool newRecordTyped() override;
    QString showStoredAnew() override;

signals:
    void updateSum(QString SumFact, QString SumPlan);

public slots:
    // Loading, saving, deleting, clearing.
    void populate();
    void operateSelection(int index) override;
    void GetLine(bool Plan, QSqlQuery qry);
    void JobKeyChanged();
    void pbContextSearchJob_clicked();
    void ContextJob(QString JobKey);
    void populateComboBox() override;
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void operateSaving() override;
    QString InsertLine(bool Plan);
    QString UpdateLine(bool Plan, QString LineKey);
    void operateDeletion() override;
    void updateOrderSum();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void clearPlanFields(int plan);
    void operateColumnsInfo();

    // Recalculation.
    void VolumePlanChanged();
    void VolumeFactChanged();
    void PricePlanChanged();
    void PriceFactChanged();
    void SumRecalcPlan();
    void SumRecalcFact();
    void SumFullRecalcPlan();
    void SumFullRecalcFact();
    void koefChanged(int KoefCode);
    void koefNormPlanChanged();
    void koefNormFactChanged();
    void koefInsurancePlanChanged();
    void koefInsuranceFactChanged();
    void koefOtherPlanChanged();
    void koefOtherFactChanged();
    QString getKoefValue(QString KoefValueName);
    void RecalcFromMaterials(QString sumPlan, QString sumFact);
    void connectAll();
    void disconnectAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The form.
    void createWidgets();
    QLabel *caption(const QString &text, bool bold = false);
    QDoubleEdit *decimalField(const QString &name, int digits, int decimals);
    // The field takes the value's own decimals, two at least (hours, roubles: 28,00 beside
    // 26,88), and shows it.
    static void putWithDecimalsAtLeastTwo(QDoubleEdit *field, const QString &value);
    QPopComboBoxWithRefDialog *refCombo(const QString &name);
    QPopComboBoxWithRefDialog *koefCombo(const QString &name);
    // Puts the captions, the units and the values of the plan and the fact into the grid
    // from row firstValueRow on: one band of rows, or on a narrow desktop two; their number.
    int arrangeValues(const RowFields rows[2], bool narrow);
    // A band: two rows of captions, one of units, the plan's and the fact's values.
    static const int firstValueRow = 3;
    static const int bandRows = 5;

    // Loading and saving.
    // The columns of a row after its key, order and job, in the order of rowValues().
    static const QStringList &valueColumns();
    // Loads the job of list row `index` (none for -1): both its rows are read first, and a
    // read that fails (told once) leaves the form, its keys and the list on the job shown;
    // the job's materials that cannot be read leave the form empty. False then.
    bool loadJob(int index);
    // Reads the stored row of a kind of the job (its values as GetLine takes them).
    bool readRow(QSqlQuery &query, int plan, const QString &lineKey, const QString &job) const;
    // Shows a row read (nullptr: not stored, its fields emptied) as the rows of the job shown.
    void showRow(int plan, const QString &lineKey, QSqlQuery *row);
    // The picker shows the job; one the directory lacks as the drop-downs show a code they
    // do not hold («нет в списке»), its key kept.
    void showJobInPicker(const QString &job);
    // A job as questions name it: its full name, or its code marked as not in the list. A
    // read that fails is told over the window and gives "" with `read` false: the job is not
    // taken for gone, and the caller asks nothing after it.
    QString jobName(const QString &key, bool *read = nullptr);
    // Whether the rows shown are of a job gone from the directory and take the job chosen
    // in the picker (the row mended in place) rather than stay as they are.
    bool mendsUnlistedJob() const;
    // The list's row of a job, -1 when the order's list has no such job.
    int listedRowOf(const QString &job) const;
    // The list shows the job of the editor as chosen (no row for a job not stored).
    void showEditedJobInList();
    // Whether the editor may go to the job `job` (fact row `factKey`, empty for a job not
    // stored): yes when the job lines hold no unsaved line typed for another job, or the
    // user agrees to lose it.
    bool typedLineMayGo(const QString &job, const QString &factKey);
    // Whether an input of the editor the user typed into or picked in (typedinput.h) shows
    // something else than when the job was shown, the editor cleared or the job chosen.
    bool editorChanged();
    // Whether the user picked another job for rows whose job is gone from the directory.
    bool jobPickedForGoneRows() const;
    // Whether the editor shows a job the order holds (one of its rows at least).
    bool holdsStoredJob() const;
    // Whether the job shown is one of the order's that lacks its row of the kind (0 plan,
    // 1 fact): listed with that side empty.
    bool lacksRow(int plan) const;
    // Whether the user gave that row values (its source, the job's, and what the materials
    // give aside): only then does a save store it.
    bool missingRowTyped(int plan) const;
    // The inputs of a row of the job (0 plan, 1 fact): its figures and coefficients; with
    // `whole` also its cost of materials and its sum, which follow the materials, and the
    // payment source, which both rows take.
    QList<const QWidget *> rowInputs(int plan, bool whole) const;
    // Whether the user changed the row: one of its inputs was typed into or picked and shows
    // something else than when the job was shown (the panels' marks, typedinput.h), so that
    // a value typed back changes nothing. A save writes a loaded row only then.
    bool rowChanged(int plan) const;
    // What the editor shows now is no input: a job loaded, or the editor cleared.
    void editorAsShown();
    // A job chosen in the picker for a job not stored: what the program proposed for it (the
    // job itself, its norms, coefficients and figures) is no input; what the user typed
    // before (a volume, a time) stays typed.
    void jobProposalsAsShown();
    // The stored norm, insurance and other costs of the loaded row `plan` shown as stored
    // (one the row does not store empty), each coefficient combo on the coefficient that
    // gives its figure (the norm's on none when none does, the shares' on the one proposed):
    // showing a stored row recomputes nothing.
    void showStoredFigures(int plan);
    // The combo on its entry whose coefficient gives `figure` from `base` (the current one
    // first), else on none or as it is; the figures follow no signal of it.
    void chooseKoefGiving(QPopComboBoxWithRefDialog *koef, const QString &base, const QString &figure,
                          bool noneWhenNoneGives);
    // Whether the editor may go to the job `job` (none for "") leaving such changes: yes
    // without them, else the user's answer, "Нет" preselected.
    bool changedJobMayGo(const QString &job);
    // A material line deleted: the job's rows as stored anew with it, and the order's sums.
    void jobMaterialsStored();
    void handOverToJobLines(const QString &lineKey);
    // The values a row's INSERT and UPDATE write after its key, order and job.
    QStringList rowValues(bool plan) const;
    // The payment source a row is written with (0 plan, 1 fact).
    QString rowSource(int plan) const;
    // Whether each row's volume and hour price, where given, is above zero, and every figure
    // both rows are written with, typed or computed, fits its column (a line of materials
    // stored with them having none below zero); else the first one beyond is refused in
    // words and its field takes the focus.
    bool figuresFit();
    // Writes both rows of the job, with `withLine` the line typed in the job lines (the
    // rows then take the totals of the job's lines as stored), and the order's sums in one
    // transaction.
    bool saveJobRows(bool withLine);
    bool deleteJobRows();
    // Ends the transaction of a job's writes: with the writes done the order's sums are
    // written and all committed (the sums kept in writtenSumPlan and writtenSumFact, for
    // updateSum once the panel is done), else (or when the sums fail) all is rolled back
    // and the failure told.
    bool closeJobWrites(bool done, QString failure);
    // Empties the editor (not the list); with `focus` the job picker gets the focus.
    void clearEditorFields(bool focus);
    // The statements of the six coefficient lists for the job of the picker and the order
    // date, each beside its combo, and the job's own coefficient in `jobKoef`.
    QList<QPair<QPopComboBoxWithRefDialog *, QString>> koefLists(QString *jobKoef) const;
    // The coefficient lists read anew for the order date, each combo keeping the
    // coefficient it shows (one no longer offered stays, marked), nothing recalculated.
    void readKoefListsKeepingChoice();

    // The recalculation of one row.
    void volumeChanged(int plan);
    void priceChanged(int plan);
    void sumRecalc(int plan);
    void sumFullRecalc(int plan);
    // A share of the hour price of a row under the coefficient of a combo (or cleared
    // without one), given the value's own decimals.
    void showPriceShare(QDoubleEdit *field, QDoubleEdit *price, QPopComboBoxWithRefDialog *koef);
    void showNorm(QDoubleEdit *field, QPopComboBoxWithRefDialog *koef);

    // The job's plan and fact rows as they were loaded (0 plan, 1 fact): their keys and
    // their stored values of the columns a save writes. A loaded row is written only when
    // the user changed it (rowChanged), and only while it still holds the stored values.
    struct LoadedJobRow
    {
        QString lineKey;
        LoadedRow stored;
    };
    LoadedJobRow loadedJobRows[2];
    // Writes one row of the job inside the save's transaction; false with the failure
    // told in `failure` (empty when a reported key query failed).
    bool writeJobRow(int plan, const QString &editorKey, QString *failure);
    // Updates a row of the job with the fields shown only while it still holds `stored`;
    // else false with the refusal that tells whether another user changed or deleted it.
    bool updateUnchangedRow(int plan, const QString &lineKey, const LoadedRow &stored, QString *failure);
    // Inside the save's transaction: whether the order holds no row of the kind of the job
    // chosen for rows whose job is gone; else false with the refusal.
    bool jobFreeInOrder(int plan, QString *failure);
    // Inside a transaction: locks the order (on PostgreSQL) before any of its lines, as
    // every writer of the order's lines and the order's deletion do, so that lines are
    // never saved under an order being deleted and no two of them wait for each other.
    // False when another user deleted the order, or when the lock failed (its failure in
    // words in `failure`).
    bool lockOrder(QString *failure);
    // The order's rows as this user's window last listed or read them, by their keys: read
    // with the list of jobs and taken again when a job is loaded. A save updates the pair
    // of a job the order held then only while its rows still hold those values, refuses
    // to write over a pair of the job that another user stored after it, and refuses to
    // store anew a pair that another user deleted.
    struct HeldRow
    {
        QString jobKey;
        int plan = 0;
        LoadedRow stored;
    };
    void readHeldRows();
    bool holdsRowOf(const QString &job, int plan) const;
    QHash<QString, HeldRow> heldRows;

    QString listedOrderKey;  // the order of the last list
    QString lineKeysJob;     // the job whose rows planLineKey and factLineKey are
    QString rowsJob;         // the job those rows name as stored (lineKeysJob but while mended)
    bool rowsJobUnlisted = false; // that job is not in the directory
    QString writtenSumPlan;  // the order's sums as the last job's writes left them
    QString writtenSumFact;
    // The program proposes the figures of a job chosen: a time the user typed stays.
    bool proposingForJob = false;
    // The figures follow the fields the user types into (connectAll) or none (disconnectAll).
    bool triggersOn = false;
    bool triggersMade = false;
};
