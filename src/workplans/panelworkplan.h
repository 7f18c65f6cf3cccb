#pragma once
// The head of a work plan (tab "Шапка" of the work-plan panel): the plans of a month,
// and of a house when one is chosen, listed and edited one at a time; a new plan gets
// the next number of its month and the default management company; a second plan of
// the same date and number is refused, and so is the deletion of a plan that work
// orders refer to. Bound to an inspection sheet, the head shows the plan made from the
// sheet, or prepares one from it, with the fields taken from the sheet locked.
#include "documentnumberguard.h"
#include "listcriteria.h"
#include "qreferencepanel.h"

#include <QDate>
#include <QString>
#include <QStringList>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QDivider;
class QDoubleEdit;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;

class PanelWorkPlan : public QReferencePanel
{
    Q_OBJECT
public:
    PanelWorkPlan(QWidget *parent, QString initialCode, bool notifySaved, QString SheetKey);
    ~PanelWorkPlan() override;

    QString PlanKey;
    QString SheetKey;
    bool firstClearing = true;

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
    QLabel *lblFirm = nullptr;
    QPopComboBox *cmbFirm = nullptr;
    QLabel *lblTariffSum = nullptr;
    QDoubleEdit *edTariffSum = nullptr;
    QLabel *lblSheet = nullptr;
    QPopComboBox *cmbSheet = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QPushButton *pbGoOrder = nullptr;
    QPushButton *pbPrint = nullptr;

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
    bool deleteRecord() override;
    // The plan's tariff is its lines' (PlanTariffs): the head's save brings it along (the
    // plan's house, and so its area, may be another now).
    bool postSave() override;
    // The list and the plan's tariff as stored now, the plan shown kept with what the user
    // typed in it; a plan that is gone from the list is shown no longer. False when a read
    // failed (the form then stays as it is).
    bool showStoredFigures();
    // The list and the plan shown read anew (what was typed in it is dropped); a new plan
    // being typed stays.
    void readStoredAnew();
    // Alt+R, "Обновить" (the refreshing of every panel, QAbstractBasePanel): after the
    // question when the plan shown holds what was typed, readStoredAnew.
    QString showStoredAnew() override;
    // The plan the form shows, in the words of a question: "плана работ №2 от 05.12.2026", or
    // empty for a new plan.
    QString shownPlanName() const;
    // Whether the tabs that follow the head in its window ("Состав") hold input typed and not
    // saved.
    bool compositionTyped();
    // The focus to the first field the user may edit.
    void focusFirstField();

    // The refusal of a sheet for a plan, or empty when the plan may take it: the sheet
    // (number and date "dd.MM.yyyy"), the house of the sheet when it is another one than
    // the plan's, and the other plans made from the sheet (number and date).
    static QString sheetRefusalText(const QString &sheetNumber, const QString &sheetDate, const QString &otherHouse,
                                    const QList<QPair<QString, QString>> &otherPlans);

    // The refusal of a deletion while work orders refer to the plan: the orders as
    // pairs of number and date ("dd.MM.yyyy"), in the order given.
    static QString ordersRefusalText(const QList<QPair<QString, QString>> &orders);

signals:
    void PlanKeyChanged(QString PlanKey, bool FocusNeedChange);
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
    // A save was refused: what another user stored meanwhile may differ from what the
    // windows of the plan show.
    void saveRefused();

public slots:
    void pbGoOrder_clicked();
    void initFromInspectionSheet();
    void TabDblClicked();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    void SetEnabledFromSheet(int DisabledAll);
    void operateSelection(int index) override;
    void populate();
    void operateDeletion() override;
    // "Скопировать": the plan shown saved as a new plan of its date with the next free
    // number, without the inspection sheet (a sheet has one plan) and with none of the
    // lines ("Состав" starts empty, its tariff 0); the copy is then shown. A copy that is
    // not saved leaves the plan shown as it was.
    void operateCopying() override;
    void changeCriteria();
    void StartComboBox();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void SetPlanDateAndNumber(QDate SetFromDate);
    void SetPlanDateAndNumber();
    void pbPrint_clicked();
    void SetUK();

protected:
    // Another plan chosen in the list: the question names the plan shown.
    QString anotherRecordQuestion() const override;

private slots:
    // The sheets offered follow the house chosen.
    void houseChosen();
    // So does the list while no plan is shown (the house of a plan shown is the plan's,
    // saved with it).
    void houseFilterChosen();
    // Another period chosen: its plans are listed. A plan shown is of the period left: the
    // form starts a new plan of the period chosen, after a question when the plan holds
    // input not saved ("Нет" keeps the plan and its period).
    void periodChosen();

private:
    // The number proposed to a new plan and its check inside the save.
    DocumentNumberGuard planNumbers{QStringLiteral("zv_work_plans"), QStringLiteral("plan_key"),
                                    QStringLiteral("plan_date"), QStringLiteral("plan_number")};
    void createWidgets();
    void setupListTable();
    QLabel *newLabel(const QString &name, const QString &text, bool bold);
    void connectCriteria();
    void disconnectCriteria();
    void connectHouseCriteria();
    void disconnectHouseCriteria();
    void prepareFromSheet();
    // The orders made from the plan `code`, as pairs of number and date ("dd.MM.yyyy");
    // false when the look-up failed (the error shown).
    bool readOrders(const QString &code, QList<QPair<QString, QString>> *orders);
    // The head holds a new plan: no key, the tariff of no lines.
    void announceNewPlan();
    // The list turns to the month of the plan's date when the period shown leaves it out.
    void followDate(const QDate &date);
    // The period the list shows (year text, month code), which a declined change of it
    // brings back.
    // The house and the period the list shows the plans of, as the user (or the binding to a
    // sheet) chose them: the fields hold the plan shown's own once one is loaded.
    ListCriteria listCriteria;
    QString listedYear;
    QString listedMonth;
    void notePeriod();

    // The sheet combo offers the sheets a plan may be made from: those of the plan's house
    // that no other plan uses. The sheet stored with the loaded plan and the one shown stay
    // in the list whatever they are, so that the form never loses what it shows; the save
    // refuses a sheet that does not fit (checkSheet).
    QString sheetListQuery(const QStringList &kept) const;
    // Reads the offered sheets again, `extra` kept in them besides the stored and the shown
    // sheet; the sheet shown stays chosen.
    void refillSheets(const QString &extra = QString());
    // Reads the offered sheets again and chooses `code` (none when empty).
    void showSheet(const QString &code);
    // Inside the save's transaction: the chosen sheet is there (locked until the save
    // ends), of the plan's house, and no other plan is made from it; else false with
    // `refusal` set. The sheet the loaded plan holds, left as it is, is kept also when it is
    // gone (keepsStoredSheet).
    bool checkSheet();
    bool keepsStoredSheet() const;

    // The sheet the loaded plan is stored with; empty for a new plan.
    QString storedSheet;

    // The date and number proposed for `date` where the user has not typed them (another
    // house or period chosen for a new plan): a number typed stays, and a date typed is the
    // one the number is proposed for.
    void proposeUntypedDateAndNumber(const QDate &date);
};
