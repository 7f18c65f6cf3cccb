#pragma once
// The head of a work order or request (tab "Шапка" of the order dock): the order's own
// fields above the list of the period's orders with its totals row. It proposes the
// date, the next number and the default firms of a new order (or takes them from the
// work plan the dock was opened for), saves the head with the accepted status line of a
// request, deletes an order with everything hanging on it, filters and sorts the list,
// shows each request's current status and copies an order with its jobs to a new date.
//
// Record side: panelorderhead_record.cpp; defaults, numbering and plan:
// panelorderhead_defaults.cpp; list, filters and totals: panelorderhead_list.cpp;
// copy: panelorderhead_copy.cpp; the form itself: panelorderhead.cpp.
#include "orderlistquery.h"
#include "orderstore.h"
#include "qreferencepanel.h"

#include <QDate>
#include <QStringList>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QDivider;
class QDoubleEdit;
class QKeyEvent;
class QPlainTextEdit;
class QPopComboBoxWithRefDialog;
class QPushButton;
class QSumTableWidget;
class TextSharingRow;
class VisibleRowsFitter;

class PanelOrderHead : public QReferencePanel
{
    Q_OBJECT
public:
    PanelOrderHead(QWidget *parent, QString initialCode, bool notify, QString PlanKey, QString OrderKey);

    QString orderKey;            // the order the dock names; kept listed and selected
    QString planKey;             // the work plan the dock was opened for (plan context)
    QStringList priorityNames;   // name, code, name, code ...
    bool firstClearing = true;   // the combos are filled at the first clearing

    // Inputs of the head (direct children of the panel, in the order of creation).
    QLabel *lblPeriod = nullptr;
    PanelPeriodEdit *pnlPeriod = nullptr;
    QLabel *lblOrderType = nullptr;
    QPopComboBox *cmbOrderType = nullptr;
    QDivider *divider = nullptr;
    QLabel *lblOrderDate = nullptr;
    QDateLineEditWithCalendar *edOrderDate = nullptr;
    QLabel *lblOrderTime = nullptr;
    QSelLineEdit *edOrderTime = nullptr;
    QLabel *lblOrderNumber = nullptr;
    QSelLineEdit *edOrderNumber = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblFlat = nullptr;
    QSelLineEdit *edFlat = nullptr;
    QLabel *lblEntrance = nullptr;
    QSelLineEdit *edEntrance = nullptr;
    QLabel *lblLevel = nullptr;
    QSelLineEdit *edLevel = nullptr;
    QLabel *lblEnterCode = nullptr;
    QSelLineEdit *edEnterCode = nullptr;
    QLabel *lblUK = nullptr;
    QPopComboBox *cmbUK = nullptr;
    QLabel *lblClient = nullptr;
    QSelLineEdit *edClient = nullptr;
    QLabel *lblPhone = nullptr;
    QSelLineEdit *edPhone = nullptr;
    QLabel *lblEmail = nullptr;
    QSelLineEdit *edEmail = nullptr;
    QLabel *lblPriority = nullptr;
    QPopComboBox *cmbPriority = nullptr;
    QLabel *lblServiceFirm = nullptr;
    QPopComboBox *cmbServiceFirm = nullptr;
    QLabel *lblAccepter = nullptr;
    QSelLineEdit *edAccepter = nullptr;
    QLabel *lblCallReason = nullptr;
    QPopComboBoxWithRefDialog *cmbCallReason = nullptr;
    QLabel *lblService = nullptr;
    QPopComboBoxWithRefDialog *cmbService = nullptr;
    QLabel *lblSumPlan = nullptr;
    QDoubleEdit *edSumPlan = nullptr;
    QLabel *lblSumFact = nullptr;
    QDoubleEdit *edSumFact = nullptr;
    QLabel *lblExpenditure = nullptr;
    QPopComboBoxWithRefDialog *cmbExpenditure = nullptr;
    QLabel *lblPlan = nullptr;
    QPopComboBox *cmbPlan = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QLabel *lblDesired = nullptr;
    QLabel *lblStart = nullptr;
    QLabel *lblEnd = nullptr;
    QLabel *lblDateStart = nullptr;
    QDateLineEditWithCalendar *edDateStart = nullptr;
    QLabel *lblTimeStart = nullptr;
    QSelLineEdit *edTimeStart = nullptr;
    QLabel *lblDateEnd = nullptr;
    QDateLineEditWithCalendar *edDateEnd = nullptr;
    QLabel *lblTimeEnd = nullptr;
    QSelLineEdit *edTimeEnd = nullptr;
    QPushButton *pbFilter = nullptr;
    QPushButton *pbPrint = nullptr;
    QPushButton *pbStatus = nullptr;
    QSumTableWidget *tblSumAdd = nullptr;
    VisibleRowsFitter *rowsFitter = nullptr;
    // The rows of the applicant and the accepter, of the service firm, the call reason and
    // the service type, and of the sums, the expenditure item and the plan: their names
    // share each row by their lengths.
    TextSharingRow *applicantRow = nullptr;
    TextSharingRow *serviceRow = nullptr;
    TextSharingRow *sumsRow = nullptr;

    // The type code of the head: "1", "2" or "" (none chosen).
    QString orderType() const;
    // The head's fields as the statements write them.
    OrderHeadRecord record() const;
    // The list's criteria from the filter fields and the context.
    OrderListCriteria listCriteria() const;
    // The criteria the list is filled with: those of the fields when the user last chose
    // them ("Фильтр", the period, the type, a clearing). Reading the list anew (Alt+R, a
    // status changed, the sums of a job saved, an order saved or copied) keeps them, so
    // that it never narrows to the fields of the order shown.
    const OrderListCriteria &listFilter() const { return filter; }
    // The order date as shown ("dd.MM.yyyy").
    QString orderDateText() const;

    // Whether the head holds input no save has written: an edit of the order shown or a new
    // order typed, as the panels' base tells them (editsUnsaved, newRecordTyped). The type
    // and the period choose the list; they are no input.
    bool holdsUnsavedInput();
    // Whether input no save has written would go with the order the form shows: the head's
    // own, a new order typed, or the jobs of "Состав" (the dock's other tab follows the head).
    bool inputAtStake();
    // What goes with the dock's input not saved, naming the order the form shows, in words
    // that follow a window's name: "изменения наряд-заказа №7 от 03.12.2026" (the jobs of
    // "Состав" holding input too: "… и его строк на вкладке «Состав»", they alone:
    // "изменения строк наряд-заказа №7 …"), "новая заявка".
    QString unsavedOrderWords();
    // The same as the first sentence of a question for an order shown: "Изменения … не
    // сохранены" (empty for a new order: the question speaks of the window's changes).
    QString unsavedOrderText();
    // A plan and order the dock was asked to follow while the head held unsaved input: the
    // form stays as it is, says what waits (in the caption of its divider), and takes them
    // up at its next clearing (Esc).
    void awaitContext(const QString &PlanKey, const QString &OrderKey);
    void forgetAwaitedContext();

    // Record protocol.
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeSave() override;
    QList<RecordReference> savedReferences() override;
    bool writeRecord() override;
    bool postSave() override;
    bool deleteRecord() override;
    bool checkInputExtra() override;
    void fillFields(QSqlQuery query) override;
    void clearForNew() override;
    // Alt+R, "Обновить" (panelorderhead_refresh.cpp): the order shown is read anew first,
    // since its fields choose the list, then the list and its totals.
    QString showStoredAnew() override;
    // After the jobs of the order shown were saved or deleted on "Состав" (its sums
    // rewritten): the order is read anew, so that its stored sums show and the head's next
    // save finds it as read; what the user typed into the head and has not saved stays as
    // typed (panelorderhead_refresh.cpp).
    void followStoredOrder();

public slots:
    // A status window (opened here, by the order journal or anywhere else) stored a status
    // line of the request `OrderKey`: the list shows the statuses as stored now, with its
    // own criteria and the order shown chosen; that order, when it is the request, is read
    // anew (its accepted line moves its date and time) under the input typed into it.
    void followStoredStatus(QString OrderKey);

signals:
    void OrderKeyChanged(QString OrderKey, bool FocusNeedChange);

public slots:
    // Record side.
    void operateSelection(int index) override;
    void operateKeyedSelection(const QModelIndex &index) override;
    void operateSaving() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    // The order the form loaded, after a question that names it.
    void operateDeletion() override;
    void SetFields();

    // Defaults, numbering and plan.
    void StartComboBox();
    void SetOrderDateAndNumber(QDate SetFromDate);
    void SetOrderDateAndNumber();
    void DateChanged1();
    void TimeChanged1();
    void TimeChanged2();
    void TimeChanged3();
    void SetFirms();
    void initFromPlan();
    void GetOrderInfo();
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void pbStatus_clicked();
    void pbPrint_clicked();

    // List, filters and totals.
    // "Фильтр": the list by the criteria of the fields. The order the form shows stays chosen
    // while the list holds it; when it does not, it gives way only after the question about
    // input not saved: "Нет" puts the list back as it was, on that order, with the input;
    // otherwise the form becomes a new order of the list shown.
    void applyFilter();
    void populate1();
    void populate2();
    void populate();
    void changeCriteria();
    void operateColumnsInfo();
    void ChangeOrder(int colNum);
    void setPriorityName(int row, QSqlQuery qry);
    // A listed row's sums as shown and the sort keys of its sums and its number.
    void setAmountTexts(int row, QSqlQuery qry);
    void GetTableSumAdd();
    void TabDblClicked();

    // Copy.
    void operateCopying() override;
    void operateCopyingFromCalendar(QDate NewDate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createInputs();
    void arrangeInputs();
    void connectInputs();
    QLabel *caption(const QString &name, const QString &narrowText, const QString &wideText, bool bold = false);
    void setBold(QLabel *label, bool bold);
    // The priority and the order type as wide as their widest names need.
    void keepNamesWhole();
    // Whether the form may leave its input not saved for `whereTo` (an action, "Показать
    // список «Заявки»"): yes with nothing unsaved, else the user's answer to a question
    // that names the order and the action, "Нет" preselected.
    bool unsavedInputMayGo(const QString &whereTo);
    // The same for a click on the list's row `row` (another order than the one shown).
    bool listClickMayGo(int row);
    // The user chose the list's row `row` (a click or a key): the form shows its order,
    // after the question when the form holds input not saved; "Нет" keeps the form and
    // puts the list back on the form's order.
    void chooseListRow(int row);
    void connectPeriod(bool on);
    // The list's columns laid out again for its viewport once its width has changed (the
    // list shown, the dock resized, a scroll bar come or gone).
    void fitListToViewSoon();
    // The list filled with its own criteria, its totals row and its columns.
    void fillList();
    // The list read anew with its own criteria, the order `key` listed whatever they say
    // (chosen again by the caller).
    void refillList(const QString &key);
    // The order `code` chosen again in the list read anew, without loading it (none when
    // the list no longer holds it); the form stays as it is.
    void chooseListedWithoutLoading(const QString &code);
    // The list of the type now chosen, with its own other criteria; the order of the
    // dock's context chosen in it, else none (populate does the same after "Фильтр").
    void listChosenType();
    void chooseContextOrder();
    // After a save or a copy: the list turns to the type and the period of the saved order
    // `key`, keeps its other criteria, lists it and chooses it (which loads it as stored).
    void listSavedOrder(const QString &key);
    // After the order date changed (`usersEdit`: the user left the date field with another
    // date): the desired dates and times the program gave follow it (a request none, an
    // order without request that date for both, no times). Those the user or the applicant
    // gave stay as they are: a request keeps them, an order without request moves them to
    // the date only when the user says so to a question that names them.
    void applyOrderDateChange(bool usersEdit = false);
    // The desired start date, start time, end date and end time as the inputs show them.
    QStringList desiredInput() const;
    void putDesired(const QStringList &values);
    // The desired dates and times the order date gives an order of the type shown.
    QStringList desiredOfDate(const QString &date) const;
    bool desiredMayMove(const QString &date);
    void setPeriodOfDate(const QDate &date);
    bool refuseWithoutOrder(const QString &text);
    // The new order of the plan context, or the order the dock names (initFromPlan).
    void prefillFromPlan();
    // The inputs of the order's record (not the period, the type and the list, which
    // choose what is listed), and what each of them gives a save.
    QList<QWidget *> recordInputs() const;
    QStringList recordInputValues() const;
    // The divider's words on the awaited plan or order, and that the input was left as
    // it was (until it is saved).
    void tellAwaitedContext(bool inputSaved);
    // The form becomes a new order of the list shown (its period and type): after the user
    // chose a list that does not hold the order the form showed. The list is filled anew by
    // the cleared fields unless `listAsItIs` (a list the user has just chosen by its filter).
    void startNewOrderOfList(bool listAsItIs = false);
    // The plan's text as the plan combo lists it (its key when it is not listed).
    QString planText(const QString &key) const;

    // The order the form was loaded with as its list names it: number, date, and whether it
    // is a request (the words of the questions and of the deletion).
    QString loadedNumber;
    QString loadedDate;
    bool loadedRequest = false;
    // That order in the words of a question: "наряд-заказа №7 от 03.12.2026", "заявки №…".
    QString loadedOrderName() const;
    // Whether the jobs of "Состав" (the other tab of the dock) hold input no save wrote.
    bool linesHoldInput();
    // recordInputValues() as the order was read: what another user changed meanwhile in a
    // field the user typed into is told when the order is read anew under the input.
    QStringList loadedValues;
    OrderListCriteria filter;    // see listFilter()
    bool contextAwaited = false;
    QString awaitedPlanKey;
    QString awaitedOrderKey;

    QString shownOrderDate;      // the order date DateChanged1 last saw
    QStringList desiredByDate;   // the desired dates and times as the order date last gave them
    int listFittedWidth = 0;     // the viewport width the list's columns were laid out for
    bool listFitPending = false;
    QString copiedOrderKey;      // while a copy is saved: the order whose jobs it takes
    // The number proposed to a new order and its check inside the save.
    DocumentNumberGuard orderNumbers = OrderStore::numberGuard();
    bool typeChangeFillsList = true;
    QString typeOfList;          // the type the list was last filled for
    QString loadedOrderKey;      // the order the form was last loaded with
    // While above 0, a change of the list's current row loads no order: the form keeps
    // what it shows.
    int loadSuppressed = 0;
};
