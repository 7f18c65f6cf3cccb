#pragma once
// The jobs directory (zv_jobs): sections and jobs in a tree of up to four levels,
// picked level by level in the job picker, which also holds the short name of the row
// being edited; unit costs, norms, coefficients and the resource lines of the chosen
// job. A row is found by its number or by a part of its name and can be moved under
// another section.
#include "listcriteria.h"
#include "loadedrow.h"
#include "qreferencepanel.h"
#include "rowreferences.h"

class PanelHierarchy;
class PanelZvJobLines;
class QDivider;
class QDoubleEdit;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPopComboBoxWithRefDialog;
class QPushButton;
class QSelLineEdit;

class PanelZvJobs : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvJobs(QWidget *parent, QString key, bool selectMode);

    QString currentJobKey;
    int rowLevel = 0;
    // The form shows its captions on two lines (a narrow desktop, or fonts too wide).
    bool compactForm = false;

    QLabel *lblJobName = nullptr;
    PanelHierarchy *cmbJobName = nullptr;
    QPushButton *pbContextSearchJob = nullptr;
    QPushButton *pbChangeParent = nullptr;
    QLabel *lblJobNumber = nullptr;
    QSelLineEdit *edJobNumber = nullptr;
    QLabel *lblJobNameFull = nullptr;
    QSelLineEdit *edJobNameFull = nullptr;
    QLabel *lblMeasure = nullptr;
    QPopComboBoxWithRefDialog *cmbMeasure = nullptr;
    QLabel *lblKoeff2 = nullptr;
    QPopComboBox *cmbKoeff2 = nullptr;
    QLabel *lblKoeffVyp = nullptr;
    QPopComboBox *cmbKoeffVyp = nullptr;
    QLabel *lblKoeffOverhead = nullptr;
    QPopComboBox *cmbKoeffOverhead = nullptr;
    QLabel *lblKoeffProfit = nullptr;
    QPopComboBox *cmbKoeffProfit = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QDivider *divCosts = nullptr;
    QDivider *divNorms = nullptr;
    QLabel *lblDirectExpSum = nullptr;
    QDoubleEdit *edDirectExpSum = nullptr;
    QLabel *lblWorkerExpSum = nullptr;
    QDoubleEdit *edWorkerExpSum = nullptr;
    QLabel *lblMaterialExpSum = nullptr;
    QDoubleEdit *edMaterialExpSum = nullptr;
    QLabel *lblMachines = nullptr;
    QLabel *lblMechanismExpSum = nullptr;
    QDoubleEdit *edMechanismExpSum = nullptr;
    QLabel *lblMechanicExpSum = nullptr;
    QDoubleEdit *edMechanicExpSum = nullptr;
    QLabel *lblLaborNorm = nullptr;
    QDoubleEdit *edLaborNorm = nullptr;
    QLabel *lblMechanicNorm = nullptr;
    QDoubleEdit *edMechanicNorm = nullptr;
    QLabel *lblWorkerCategory = nullptr;
    QDoubleEdit *edWorkerCategory = nullptr;
    QLabel *lblServiceNorm = nullptr;
    QDoubleEdit *edServiceNorm = nullptr;
    QDivider *divJobLines = nullptr;
    PanelZvJobLines *jobLines = nullptr;

    bool needUpdate() override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool checkInputExtra() override;
    // The job's unit, its coefficients and the section it is stored under.
    QList<RecordReference> savedReferences() override;
    // A resource line typed below the job is written in the job's transaction.
    // A row is not put under itself (nor under a row below it).
    bool beforeSave() override;
    bool postSave() override;
    // The job and the line typed below it committed, the line is no input left: then told
    // (rowSaved), so that a window that closes on it asks nothing.
    bool saveRecord() override;
    // "Скопировать": the copy of the job shown is stored with the job's resource lines and
    // the line typed below it, and then shown.
    void beforeCopy() override;
    void afterCopy() override;
    void afterCopyConnect() override;
    bool okToDelete() override;
    bool afterDelete() override;

    // The picker's level whose combo holds the deepest text (0 when none does).
    int deepestTypedLevel() const;

    // A name typed into the picker that names no row of its level is the row's own short name
    // (the row shown renamed, or a new row below the section picked): typed input of the form,
    // which the picker's choices are not.
    bool editsUnsaved() override;
    bool newRecordTyped() override;

protected:

public slots:
    void operateColumnsInfo();
    void operateSelection(int index) override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    // The row shown deleted: the form, the picker included, starts clean for a new row.
    void operateDeletion() override;
    void cmbJobNameChange(bool levelFinal, QString JobKey);
    void FindFromJobNumber();
    void populateComboBox() override;
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void pbContextSearchJob_clicked();
    void ContextJob(QString JobKey);
    void pbChangeParent_clicked();
    void ChangeParent(QString JobKey);

private:
    void buildForm();
    void placeFields();
    void applyFormTexts(bool compact);
    // The form fitted to the room its window has on this desktop: the captions and the
    // combos' widths to its width, then the list's rows, the place of "Ok" and the rows'
    // spacing to its height.
    void fitToWindow();
    void fitToWidth();
    void fitToHeight();
    void keepListRows(int rows);
    void placeOkBesideCosts();
    void closeUpRows();
    void setTabOrder();
    QString levelText(int level) const;
    QString levelCode(int level) const;
    // The number as it is stored and compared: without the spaces typed around it.
    QString typedNumber() const;
    // Name, parent and sort code of the row being written, by the picker.
    QString nameAndParent() const;
    QString hierarchyCode() const;
    // False, after telling the user, when another row below `parent` has the typed number.
    bool numberFreeInSection(const QString &parent);
    QString valueList() const;
    void openSearch(const QString &title, const char *slot);
    void updateSearchButton();
    // The parent (and code) of `row` as the window shows it, for the move to compare.
    LoadedRow shownPlace(const QString &row) const;

    RowReferences references;
    // hierarchy_key and hierarchy_code of the loaded row, read with its other values.
    LoadedRow loadedPlace;
    // The number of the row shown, as stored.
    QString loadedNumber;
    // The sections the list shows the rows of ("c0" to "c2", the picker's levels 0 to 2), as
    // the user picked them or a clearing left them: the picker shows the loaded row's own
    // chain, which never narrows the list read anew.
    ListCriteria listCriteria;
    // The save in progress writes the resource line typed below the job.
    bool lineInSave = false;
    // The job whose copy the form shows, not stored yet (its lines listed below): the copy's
    // save carries them. Empty once a row is loaded or the form cleared.
    QString copiedJob;
    // "Скопировать" is running, and the copy it stored, shown once it has run.
    bool copyRunning = false;
    QString storedCopy;
    // False, after telling the user, when a cost or a norm of the job is negative.
    bool figuresNotNegative();
    // Whether the user typed into a level of the picker a name that no row of it has.
    bool nameTypedInPicker() const;
};
