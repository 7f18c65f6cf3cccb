#pragma once
// The jobs of one expense line of a work plan (table ZV_Work_Plans_Lines): a list of the
// line's jobs and a one-row form that edits one job at a time, costed from the jobs
// directory with the price index of the plan's house and the coefficients valid at the
// plan date, with the job's resources (PanelZvWorkPlanJobLines) below the form. After
// every save and every delete command it emits JobSumChanged, on which the expense
// panel re-reads the line's total.
//
// The panel has two modes: new (recordLoaded false) and loaded (a list row chosen). A
// loaded row keeps its pay and the unit costs it was priced at as stored, whatever prices
// the directory or the price index hold since, until another job is chosen.
//
// A line's sum is its labour, its machines and its materials for its volume, each counted
// once, times its number of works (PlanLineFigures). The time is the labour norm times the
// volume (a job without a norm keeps the time typed for it). The machines and the
// materials are what the job's resources of that kind cost for the volume where it has
// such resources, else the unit cost the line was priced at (the job's unit cost at the
// plan's price index when it was chosen) times the volume; a figure the user typed in
// their place stays as typed, and the line records that it was typed. So the sum grows
// with the volume as its parts do. The personnel among the resources detail the labour,
// which is counted by the hours and the pay.
//
// Every figure of a line follows the job it names. A job chosen anew brings all its
// figures (a part the directory leaves empty stays empty, and the sum counts what the job
// has), except a time, pay, machines or materials the user typed before choosing it, which
// stay as typed; a stored line keeps its job: another job picked for it becomes a new line, the
// user told so, and the stored line stays as it is. Only a job of the directory, never a
// group of it, is saved. The resources are written with their job on "Ok", in its
// transaction.
#include "guardedwrite.h"
#include "qreferencepanel.h"

class PanelHierarchy;
class PanelZvWorkPlanJobLines;
class QDivider;
class QDoubleEdit;
class QLabel;
class QPopComboBoxWithRefDialog;
class QPushButton;
class QSelLineEdit;

class PanelWorkPlanLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelWorkPlanLines(QWidget *parent, QString code, bool notifySaved, QString PlanKey, QString TypePlanLine,
                       QString PlanLineKey);

    const QString PlanKey;
    const QString TypePlanLine;  // "const", "defect" or "manage"
    const QString PlanLineKey;
    // The chosen job as loaded: the columns its save writes.
    LoadedRecord record;
    QString loadedJobKey;
    QString shownJobKey;         // the job whose figures the form shows
    QString baseNorm;            // labour norm of the chosen job
    // The machine and material costs of a unit the line is priced at ("" when the job has
    // none): the job's at the plan's price index when it was chosen, a stored line's as
    // stored. And whether the user typed the machines' or the materials' figure (else it
    // is its resources' cost or the unit cost for the volume).
    QString unitMachines;
    QString unitMaterials;
    bool machinesTyped = false;
    bool materialsTyped = false;
    bool recordLoaded = false;

    QLabel *lblJob = nullptr;
    PanelHierarchy *pnlJob = nullptr;
    QPushButton *pbContextSearchJob = nullptr;
    QSelLineEdit *edNumberOfWorks = nullptr;
    QDoubleEdit *edVolume = nullptr;
    QLabel *lblMeasure = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefNorm = nullptr;
    QDoubleEdit *edNorm = nullptr;
    QDoubleEdit *edNormBy = nullptr;
    QDoubleEdit *edTime = nullptr;
    QDoubleEdit *edPrice = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefInsurance = nullptr;
    QDoubleEdit *edInsurance = nullptr;
    QPopComboBoxWithRefDialog *cmbKoefOther = nullptr;
    QDoubleEdit *edOther = nullptr;
    QDoubleEdit *edMachines = nullptr;
    QDoubleEdit *edMaterials = nullptr;
    QDoubleEdit *edSumFull = nullptr;
    QDivider *divJobLines = nullptr;
    PanelZvWorkPlanJobLines *pnlJobLines = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeDelete() override;
    bool afterDelete() override;
    // A job is written only while its plan is there and, when it is updated,
    // while it is as it was loaded.
    // The coefficients of the job (those a stored job keeps as it holds them are not refused).
    QList<RecordReference> savedReferences() override;
    bool beforeSave() override;
    bool writeRecord() override;

signals:
    void JobSumChanged();

public slots:
    void populate();
    void operateSaving() override;
    void operateSelection(int index) override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    bool AllFieldsEmpty();
    void JobKeyChanged();
    void VolumeChanged();
    void PriceChanged();
    void RecalcFromMaterials(QString sum);
    void SumRecalc();
    void SumFullRecalc();
    void operateDeletion() override;
    // "Скопировать": the stored job chosen, as the form shows it, saved as a new job of the
    // line with every part its figures are made of (its resources as the table shows them,
    // what was typed and the unit costs it was priced at), in one transaction; the copy is
    // then shown. A resource typed in the edit row and not saved is dropped only when the
    // user agrees.
    void operateCopying() override;
    // Alt+R, "Обновить" (QAbstractBasePanel): the line's jobs and the job chosen as stored
    // now, after a question when the user changed the stored job shown (the panels' rule:
    // an input typed into that shows something else, or a figure the save would write
    // otherwise once the user typed); a new job being typed stays.
    QString showStoredAnew() override;
    void pbContextSearchJob_clicked();
    void ContextJob(QString JobKey);
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void populateComboBox() override;
    void connectAll();
    void disconnectAll();
    QString getKoefValue(QString KoefValueName);
    void koefChanged(int KoefCode);
    void koefNormChanged();
    void koefInsuranceChanged();
    void koefOtherChanged();

private slots:
    // A job picked by the user (in the picker or by "Поиск").
    void jobPicked();
    // The user typed the machines' or the materials' cost: it stays as typed; emptied, the
    // field takes the figure of the resources or of the unit cost again.
    void machinesEdited();
    void materialsEdited();
    // A resource of the job shown deleted: its figures were stored with the deletion.
    void resourcesStored();

private:
    // The form's grid: the figures of a job in columns 0 to 11, the last one the job's sum
    // (and "Поиск" beside the job picker).
    static const int lastColumn = 11;

    void createWidgets();
    void createInputs();
    void placeInputs();
    void setupList();
    void fullClear();
    // The labour and time for the volume (the time anew when the labour changed or
    // `newJob`), the resources for a new volume, then the costs and the sum.
    void followVolume(bool newJob);
    // Whether the user typed a figure into `field` (not emptied it): a job chosen then keeps it.
    bool typedFigure(const QDoubleEdit *field) const;
    // The unit of measure of the job the volume was last given for (empty: none yet).
    QString volumeUnit;
    // The machines and the materials for the volume (from the resources of their kind, or
    // from the unit costs where they follow the volume), then the sum.
    void refreshCosts();
    // The volume and the number of works above zero, no figure below zero and each within
    // what its column holds; false after a message naming the field.
    bool figuresAcceptable();
    // After a resource of the job was deleted, inside the deletion's transaction: the job's
    // figures as its stored parts make them, stored while the job is as loaded, and the
    // expense line and the plan brought along. False with the reason in `refusal`.
    bool storeFiguresOfResources(QString *refusal);
    // Whether a resource of the job shown may be deleted now: not while the user changed
    // the stored job shown and did not save it (the user is told).
    bool resourceMayGo();
    // The unit of measure of a job of the directory ("" for none).
    static QString jobMeasure(const QString &jobKey);
    // Whether the form may take a job picked in place of the one it shows: a stored line
    // keeps its job (the user agrees to a new line), a resource typed for the job shown is
    // dropped only when the user agrees.
    bool jobMayChange();
    // The form as a new line: the stored line chosen in the list stays as stored.
    void startNewLine();
    // The save of "Ok": true when the job was stored.
    bool saveJob();
    // What the save writes of the form (SQL literals of the value columns).
    QStringList valueLiterals();
    // The chosen job: its key, plan and expense line.
    QString jobCondition() const;
    // The value of the coefficient chosen in the combo ("" when none is chosen).
    QString chosenKoefValue(QPopComboBoxWithRefDialog *combo);
    // The coefficient list of a combo: the coefficients valid at the plan date that pass
    // `nameFilter`, followed by those of `alwaysOffered` that are not among them.
    QString koefListQuery(const QString &validity, const QString &nameFilter, const QStringList &alwaysOffered);
    QString koefDefault(const QString &word, const QString &validity);
    void fillKoefCombo(QPopComboBoxWithRefDialog *combo, const QString &query, const QString &code);

    // While a row loads or the form is emptied, changes of the coefficient combos recompute
    // nothing: the stored norm, insurance and other charges stay as they were stored.
    int quietDepth = 0;
    // The figures follow the fields the user types into (connectAll) or none (disconnectAll).
    bool triggersOn = false;
    bool triggersMade = false;
    // Whether the form shows a stored job (its figures as loaded in `record`).
    bool showsStoredJob() const;
    // A figure of the stored job shown, as the record loaded it ("" for none).
    QString storedFigure(const char *column) const;
    // After the user changed an input of a stored job: where every input the user typed or
    // chose is as stored (and no resource is being changed), the job shows its stored
    // figures again, whatever the coefficients of the book or the arithmetic of the road
    // give now, so that "Ok" stores nothing new.
    void keepStoredWhereTypedBack();
    bool typedInputsAsStored();
    void showStoredFigures();
    // The coefficients of the row being loaded (norm, insurance, other), which its lists
    // must offer and keep chosen.
    QStringList loadedKoefs;
    // The deletion of a job went through (its transaction reached its end).
    bool jobDeleted = false;
    // The stored job whose copy is being saved (empty when no copy is).
    QString copiedLine;
};
