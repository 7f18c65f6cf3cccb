#pragma once
// The head of an inspection sheet (zv_inspection_sheets): date, number within the month,
// house, comment and the state of the house. The list shows the sheets of the chosen
// month (and house); every change of the sheet on the form is announced by
// SheetKeyChanged, so that the sheet's lines and an open work plan follow it.
#include "documentnumberguard.h"
#include "listcriteria.h"
#include "qreferencepanel.h"

#include <QDate>

#include <functional>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QDivider;
class QPlainTextEdit;
class QPushButton;

class PanelZvInspectionSheets : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvInspectionSheets(QWidget *parent, QString code, bool notify);

    QLabel *lblPeriod = nullptr;
    PanelPeriodEdit *periodEdit = nullptr;
    QDivider *divider = nullptr;
    QLabel *lblDate = nullptr;
    QDateLineEditWithCalendar *edDate = nullptr;
    QLabel *lblNumber = nullptr;
    QSelLineEdit *edNumber = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QLabel *lblHouseState = nullptr;
    QPlainTextEdit *edHouseState = nullptr;
    QPushButton *pbGoWorkPlan = nullptr;
    QPushButton *pbPrint = nullptr;

    bool firstClearing = true;
    QString SheetKey; // the sheet on the form; empty for a new one
    QString PlanKey;  // the work plan made from it; empty when there is none

    // Set by the container: the name of the sheet whose lines hold changes not yet saved
    // (another sheet chosen in the list reads the lines again), empty when there are none.
    std::function<QString()> unsavedLinesSheet;

    // Set by the main window: the windows that follow the sheet shown (a work plan). Before
    // the form shows another sheet (`SheetKey`, empty for none): `inputLost` names what of
    // their typed input would go, window by window ("в окне «Планы работ» — изменения плана
    // работ №1 от 01.12.2026"; empty: nothing); `mayGo` asks about it in their own words
    // when nothing of this window goes with it ("Нет" keeps the sheet shown); `agree` tells
    // them that the user agreed to drop it in this window's one question.
    struct SheetFollowers
    {
        std::function<QString(const QString &SheetKey)> inputLost;
        std::function<bool(const QString &SheetKey)> mayGo;
        std::function<void(const QString &SheetKey)> agree;
    };
    SheetFollowers followers;

    // Before the window closes (the windows that follow its sheet then follow none): true
    // when nothing typed would go, here or there, or when the user, asked once about all of
    // it ("Нет" preselected), agrees to drop it. `ownQuestion` asks when only this window holds input.
    bool mayCloseWindow(const QString &ownQuestion);

    // Whether the form holds input that no save has written (the panels' one unsaved state).
    // The house of a new sheet chooses the list and counts as no input; so does the house just
    // chosen for the list when `houseCounts` is false.
    bool holdsTypedInput(bool houseCounts = true);
    // What of this window goes with its typed input, in words for a question naming several
    // windows ("изменения ведомости осмотра «…» и строк ведомости осмотра «…» на вкладке
    // «Состав»", "новая ведомость осмотра"); "изменения" where the input is none of these.
    QString unsavedSheetWords();
    // The same as the first sentence of a question ("Изменения ведомости осмотра «…» не
    // сохранены"), for a sheet shown; empty for a new one, asked about in the window's words.
    QString unsavedSheetText();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeSave() override;
    QList<RecordReference> savedReferences() override;
    // Refused while a work plan is made from the sheet or costs one of its lines, looked
    // up again inside the deletion's transaction.
    bool deleteRecord() override;
    void clearForNew() override;
    // Alt+R, "Обновить": a sheet another user deleted takes its lines along.
    QString showStoredAnew() override;

protected:

signals:
    void SheetKeyChanged(QString SheetKey, bool FocusNeedChange, QString PlanKey);
    // Another house or period made the form a new sheet: the sheet shown before is left.
    void SheetLeft();
    void GoToWorkPlan(QString SheetKey);

public slots:
    void TabDblClicked();
    void pbGoWorkPlan_clicked();
    // The button's words for the sheet's plan (PlanKey).
    void showPlanButton();
    void NeedInfoFromReferences();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSelection(int index) override;
    void operateDeletion() override;
    void operateSaving() override;
    void changeCriteria();
    void operateColumnInfo();
    void StartComboBox();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void SetSheetDateAndNumber(QDate SetFromDate = QDate::currentDate());
    void pbPrint_clicked();

private:
    // The number proposed to a new sheet and its check inside the save.
    DocumentNumberGuard sheetNumbers{QStringLiteral("zv_inspection_sheets"), QStringLiteral("sheet_key"),
                                     QStringLiteral("sheet_date"), QStringLiteral("sheet_number")};
    QString shownKey;       // the sheet the form shows; empty for a new one
    QString shownSheetName; // the list's text of the sheet shown
    // The house and the period the list was last made for, to go back to when the user
    // keeps the form as it is.
    QString criteriaHouse;
    QString criteriaYear;
    QString criteriaMonth;
    // The list's filter (house, year, month), taken from the fields only when the user sets
    // it: once a sheet is loaded the fields hold that sheet's house and date.
    ListCriteria listCriteria;

    void createWidgets();
    // The date on the form; invalid when the field is empty.
    QDate formDate() const;
    void connectCriteria(bool on);
    // The sheet the form shows now is the one the program put into it (loaded, saved, none).
    void noteShownSheet();
    void rememberCriteria();
    // The list's house and period as they were before the user's choice.
    void restoreCriteria();
    // True when nothing unsaved would be lost, or the user agrees to drop it; the question
    // names what would be lost (the form, the lines of "Состав" when `linesCount`), "Нет"
    // preselected.
    // With `next` (the sheet to be shown, empty for none), what the windows following the
    // sheet would drop is asked about in the same one question.
    bool mayDropUnsavedInput(bool houseCounts, bool linesCount, const QString *next = nullptr);
    // Esc: true when the form may be cleared, asked once over this window and the windows
    // that follow the sheet shown.
    bool mayClearWithFollowers();
    // What of this window goes, in words for a question naming several windows: the form
    // (`form`: it holds input) and the lines of "Состав" of the sheet `linesSheet`.
    QString unsavedWords(bool form, const QString &linesSheet) const;
    // The lines of "Состав" holding changes not saved: their sheet's name, else empty.
    QString unsavedLines() const;
    // What the followers would drop by following `next` (empty: nothing), and their own
    // question about it.
    QString followersInputLost(const QString &next) const;
    bool followersMayGo(const QString &next) const;
    // One question over this window's input (`own`) and the followers' (`theirs`), ending in
    // `action`; "Да" tells the followers that they may follow `next` without asking.
    bool mayDropWithFollowers(const QString &own, const QString &theirs, const QString &next, const QString &action);
    // Before the stored sheet is printed: true when nothing unsaved (in the form or in the
    // lines) would be left out of the print, or the user agrees to print without it.
    bool mayPrintStored();
    // The comment and the state of the house fit their columns; else a message names the
    // field and its room, and the field gets the focus.
    bool checkTextLengths();
    // The list's choice set back to the sheet the form shows, nothing loaded.
    void keepListOnShownSheet();
    // While a deletion runs whose question named what the followers drop with the sheet:
    // the clearing after it tells them that the user agreed.
    bool followersDropWithDeletion = false;
};
