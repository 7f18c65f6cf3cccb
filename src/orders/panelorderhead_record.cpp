// The record side of the order head: its SQL texts, loading, saving with the checks and
// the accepted status line of a request, deletion, clearing and the order type switch.
#include "panelorderhead.h"

#include "appglobals.h"
#include "calendardays.h"
#include "database.h"
#include "guifunctions.h"
#include "loadedrow.h"
#include "ordercopy.h"
#include "orderlistquery.h"
#include "panelperiodedit.h"
#include "qpopnamelistcombobox.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "refbookdates.h"
#include "textlimits.h"
#include "unsavedwords.h"
#include "windowmessage.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

namespace {

const char *const shownDateFormat = "dd.MM.yyyy";

QDate shownDate(const QDateLineEditWithCalendar *edit)
{
    return QDate::fromString(edit->edDate->text(), QLatin1String(shownDateFormat));
}

// A stored time ("hh:mm", or a time value) as the time inputs show it.
QString shownTime(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.userType() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm"));
    return value.toString().left(5);
}

} // namespace

QString PanelOrderHead::orderType() const
{
    return cmbOrderType->currentCode();
}

QString PanelOrderHead::orderDateText() const
{
    return edOrderDate->edDate->text();
}

OrderHeadRecord PanelOrderHead::record() const
{
    OrderHeadRecord r;
    r.orderDate = shownDate(edOrderDate);
    r.orderNumber = edOrderNumber->text();
    r.ukCode = cmbUK->currentCode();
    r.serviceFirmCode = cmbServiceFirm->currentCode();
    r.houseCode = cmbHouse->currentCode();
    r.flat = edFlat->text();
    r.entrance = edEntrance->text();
    r.level = edLevel->text();
    r.enterCode = edEnterCode->text();
    r.client = edClient->text();
    r.phone = edPhone->text();
    r.callReason = cmbCallReason->cmbComboBox->currentCode();
    r.priority = cmbPriority->currentCode();
    r.executeDateStart = shownDate(edDateStart);
    r.executeDateEnd = shownDate(edDateEnd);
    r.executeTimeStart = edTimeStart->text();
    r.executeTimeEnd = edTimeEnd->text();
    r.accepter = edAccepter->text();
    r.comment = TextLimits::typedText(edComment);
    r.planKey = cmbPlan->currentCode();
    r.sumFact = edSumFact->dbText();
    r.sumPlan = edSumPlan->dbText();
    r.serviceCode = cmbService->cmbComboBox->currentCode();
    r.expenditureCode = cmbExpenditure->cmbComboBox->currentCode();
    r.orderTime = edOrderTime->text();
    r.email = edEmail->text();
    return r;
}

// ---- SQL texts ----------------------------------------------------------------------

QString PanelOrderHead::selectQuery()
{
    return QStringLiteral("SELECT order_key, order_date, order_number, UK_code, ServiseFirm_code, house_code, "
                          "object_info, entrance, level_num, enter_code, client, telefon, call_reason, priority, "
                          "execute_date_start, execute_date_end, execute_time_start, execute_time_end, "
                          "accepter_name, comment, plan_key, sum_fact, sum_plan, service_code, expenditure_code, "
                          "order_time, email FROM %2ZV_Orders WHERE order_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelOrderHead::updateQuery()
{
    return OrderStore::updateStatement(cmbList->currentCode(), record());
}

QString PanelOrderHead::insertQuery()
{
    // No key (its query failed and was reported): no statement, so that nothing is
    // written under a key the database would choose itself.
    if (recordCode.isEmpty())
        return QString();
    // A new order keeps the plan chosen in the form; without one, the plan the dock
    // was opened for.
    OrderHeadRecord r = record();
    if (r.planKey.isEmpty())
        r.planKey = planKey;
    return OrderStore::insertStatement(recordCode, r);
}

QString PanelOrderHead::deleteQuery()
{
    return OrderStore::deleteStatement(cmbList->currentCode());
}

QString PanelOrderHead::listQuery()
{
    return orderListQuery(filter);
}

void PanelOrderHead::beforeInsert()
{
    recordCode = OrderStore::newOrderKey();
}

bool PanelOrderHead::beforeSave()
{
    // Inside the transaction: the number is checked (and a proposed one taken anew)
    // under the lock of the order numbers, before the new key is read.
    return orderNumbers.claimInput(this, shownDate(edOrderDate), edOrderNumber, cmbList->currentCode());
}

bool PanelOrderHead::writeRecord()
{
    if (QReferencePanel::writeRecord())
        return true;
    // Choosing the order's row again loads nothing while it is the current one (also after
    // "Фильтр", which keeps it chosen): the order is read anew by Alt+R, which asks before the
    // input goes.
    if (refusal == changedMeanwhileText())
        refusal = tr("Запись не сохранена: её изменил другой пользователь. Обновите (Alt+R), чтобы увидеть, "
                     "что записано.");
    else if (refusal == deletedMeanwhileText())
        refusal = tr("Запись не сохранена: её удалил другой пользователь. Нажмите \"Фильтр\", чтобы обновить "
                     "список.");
    return false;
}

bool PanelOrderHead::postSave()
{
    // A request (an order given an applicant too) has its accepted line with the head's
    // date and time.
    if (!edClient->text().isEmpty()
        && !OrderStore::writeAcceptedStatus(this, recordCode, shownDate(edOrderDate), edOrderTime->text(), &refusal))
        return false;
    // A copy takes the jobs of the copied order along with the new head.
    return copiedOrderKey.isEmpty() || OrderCopy::copyLines(this, copiedOrderKey, recordCode, &refusal);
}

bool PanelOrderHead::deleteRecord()
{
    return OrderStore::deleteOrder(this, cmbList->currentCode(), &refusal);
}

// ---- loading ----------------------------------------------------------------------------

void PanelOrderHead::operateSelection(int index)
{
    if (loadSuppressed > 0)
        return;
    QString code = cmbList->currentCode();
    // The user's choice in the list's combo (or a click no question took yet): input not
    // saved, here or in "Состав", goes only after a question; "Нет" keeps the list on the
    // order the form shows.
    if (usersListChoice() && code != loadedOrderKey
        && !unsavedInputMayGo(index < 0 ? tr("Очистить форму")
                                        : tr("Перейти к №%1 от %2")
                                              .arg(currentListText(OrderListNumber), currentListText(OrderListDate)))) {
        chooseListedWithoutLoading(loadedOrderKey);
        return;
    }
    // Loading may refill the list (another type); the order stays the one chosen and is
    // not loaded a second time.
    ++loadSuppressed;
    if (index < 0) {
        tblReference->clearSelection();
        clearForNew();
    } else {
        loadRecord();
        // Not read: the form and the list stay on the order the form shows (none for a new
        // one), so that "Ok" and Alt+D act on it.
        if (lastReadFailed())
            code = loadedOrderKey;
    }
    cmbList->select(code);
    if (cmbList->currentIndex() >= 0)
        tblReference->selectRow(cmbList->currentIndex());
    --loadSuppressed;
    emit rowSelected(cmbList->currentCode());
    edOrderDate->edDate->setFocus();
}

void PanelOrderHead::fillFields(QSqlQuery query)
{
    cmbOrderType->select(query.value(10).isNull() ? QStringLiteral("1") : QStringLiteral("2"));
    edOrderDate->setText(RefBookDates::shownText(query.value(1)));
    shownOrderDate = orderDateText();
    edOrderNumber->setText(query.value(2).toString());
    orderNumbers.forget();
    cmbUK->select(variantText(query.value(3)));
    cmbServiceFirm->select(variantText(query.value(4)));
    cmbHouse->select(variantText(query.value(5)));
    edFlat->setText(query.value(6).toString());
    edEntrance->setText(variantText(query.value(7)));
    edLevel->setText(variantText(query.value(8)));
    edEnterCode->setText(variantText(query.value(9)));
    edClient->setText(variantText(query.value(10)));
    edPhone->setText(variantText(query.value(11)));
    cmbCallReason->cmbComboBox->select(variantText(query.value(12)));
    cmbPriority->select(variantText(query.value(13)));
    edDateStart->setText(RefBookDates::shownText(query.value(14)));
    edDateEnd->setText(RefBookDates::shownText(query.value(15)));
    edTimeStart->setText(shownTime(query.value(16)));
    edTimeEnd->setText(shownTime(query.value(17)));
    // What the order's own date gives it: desired dates of its own are the user's or the
    // applicant's, and a new date moves none of them without a word.
    desiredByDate = desiredOfDate(orderDateText());
    edAccepter->setText(variantText(query.value(18)));
    edComment->setPlainText(query.value(19).toString());
    cmbPlan->select(variantText(query.value(20)));
    edSumFact->setText(variantText(query.value(21)));
    edSumPlan->setText(variantText(query.value(22)));
    cmbService->cmbComboBox->select(variantText(query.value(23)));
    cmbExpenditure->cmbComboBox->select(variantText(query.value(24)));
    edOrderTime->setText(shownTime(query.value(25)));
    edEmail->setText(variantText(query.value(26)));
    takeInputsAsShown();
    loadedOrderKey = variantText(query.value(0));
    loadedNumber = edOrderNumber->text();
    loadedDate = orderDateText();
    loadedRequest = !edClient->text().isEmpty();
    loadedValues = recordInputValues();
    emit OrderKeyChanged(variantText(query.value(0)), false);
}

void PanelOrderHead::clearForNew()
{
    // The period and the type are the list's filters as well: they stay.
    clearWidgets(this, lblOrderDate, nullptr);
    shownOrderDate.clear();
    loadedOrderKey.clear();
    formShowsNewRecord();
    afterClear();
    takeInputsAsShown();
}

// ---- unsaved input and the context the dock waits to show -------------------------------------

bool PanelOrderHead::holdsUnsavedInput()
{
    return editsUnsaved() || newRecordTyped();
}

QString PanelOrderHead::planText(const QString &key) const
{
    QString text = key;
    for (int row = 0; row < cmbPlan->count(); ++row) {
        if (cmbPlan->codeAt(row) == key)
            text = cmbPlan->itemText(row);
    }
    // The caption stands in one line over the form: a long house name shows its beginning.
    const int longest = 60;
    return text.size() > longest ? text.left(longest - 1) + QChar(0x2026) : text;
}

void PanelOrderHead::awaitContext(const QString &PlanKey, const QString &OrderKey)
{
    contextAwaited = true;
    awaitedPlanKey = PlanKey;
    awaitedOrderKey = OrderKey;
    tellAwaitedContext(false);
}

void PanelOrderHead::tellAwaitedContext(bool inputSaved)
{
    // The menu's new order of the period is what Esc gives anyway: nothing to tell. Once
    // the input is saved the words say only what waits: they stay true whatever is typed
    // next (a plan chosen over new input says so again).
    const QString kept = inputSaved ? QString() : tr("; введённое оставлено");
    QString text;
    if (!awaitedOrderKey.isEmpty())
        text = tr("Наряд-заказ плана работ «%1» откроется по Esc").arg(planText(awaitedPlanKey)) + kept;
    else if (!awaitedPlanKey.isEmpty())
        text = tr("План работ «%1» откроется по Esc").arg(planText(awaitedPlanKey)) + kept;
    QString tip;
    if (!text.isEmpty()) {
        tip = inputSaved ? tr("Нажмите Esc, чтобы перейти к выбранному в другой вкладке.")
                         : tr("Форма не сохранена, поэтому выбор в другой вкладке её не заменил. "
                              "Сохраните введённое или нажмите Esc, чтобы перейти к выбранному.");
    }
    divider->setText(text);
    divider->setToolTip(tip);
}

void PanelOrderHead::forgetAwaitedContext()
{
    contextAwaited = false;
    awaitedPlanKey.clear();
    awaitedOrderKey.clear();
    divider->setText(QString());
    divider->setToolTip(QString());
}

bool PanelOrderHead::unsavedInputMayGo(const QString &whereTo)
{
    if (!inputAtStake())
        return true;
    // The order the form shows (the list may have moved to the one chosen already), and its
    // jobs on "Состав" where they hold input, as every road of the window names them.
    QString question;
    if (loadedOrderKey.isEmpty()) {
        question = typeOfList == QLatin1String("2") ? tr("Новая заявка не сохранена. %1 без нее?")
                                                    : tr("Новый наряд-заказ не сохранен. %1 без него?");
    } else {
        QString unsaved = unsavedOrderText();
        // Input the words do not weigh (the list moved on with a value typed back): the order.
        if (unsaved.isEmpty())
            unsaved = UnsavedWords::sentence(UnsavedWords::ofDocument(loadedOrderName(), QString(), true, false));
        question = tr("%1. %2 без них?").arg(unsaved, QStringLiteral("%1"));
    }
    return WindowMessage::question(this, tr("Изменения не сохранены"), question.arg(whereTo),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool PanelOrderHead::listClickMayGo(int row)
{
    if (row < 0 || row == cmbList->currentIndex() || !tblReference->model())
        return true;
    const QAbstractItemModel *model = tblReference->model();
    // The order the form shows, chosen again to read it anew (as a refused save asks).
    if (model->index(row, OrderListKey).data().toString() == loadedOrderKey)
        return true;
    return unsavedInputMayGo(tr("Перейти к №%1 от %2")
                                 .arg(model->index(row, OrderListNumber).data().toString(),
                                      model->index(row, OrderListDate).data().toString()));
}

void PanelOrderHead::chooseListRow(int row)
{
    if (listClickMayGo(row))
        cmbList->select(row);
    // The list shows the form's order (the one chosen, or the one the form keeps) as its
    // only row chosen, whatever keys are held (Ctrl with a row chosen would unchoose it).
    QItemSelectionModel *selection = tblReference->selectionModel();
    const int shown = cmbList->currentIndex();
    if (shown < 0) {
        selection->clear();
        return;
    }
    const QModelIndex at = tblReference->currentIndex();
    selection->setCurrentIndex(tblReference->model()->index(shown, at.isValid() ? at.column() : OrderListDate),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PanelOrderHead::operateKeyedSelection(const QModelIndex &index)
{
    // The head asks its own question, as for a click, before the form follows the list.
    if (index.isValid() && index.row() != cmbList->currentIndex())
        chooseListRow(index.row());
    tblReference->setFocus();
}

// ---- saving -------------------------------------------------------------------------------

bool PanelOrderHead::checkInputExtra()
{
    static const QRegularExpression timeOfDay(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    for (QDateLineEditWithCalendar *date : {edOrderDate, edDateStart, edDateEnd}) {
        const QString text = date->edDate->text();
        if (!text.isEmpty() && !shownDate(date).isValid()) {
            WindowMessage::critical(this, tr("Ошибка"), tr("Дата \"%1\" введена неверно.").arg(text));
            date->edDate->setFocus();
            return false;
        }
    }
    for (QSelLineEdit *time : {edOrderTime, edTimeStart, edTimeEnd}) {
        const QString text = time->text();
        if (!text.isEmpty() && !timeOfDay.match(text).hasMatch()) {
            WindowMessage::critical(this, tr("Ошибка"), tr("Время \"%1\" введено неверно (чч:мм).").arg(text));
            time->setFocus();
            return false;
        }
    }
    // An applicant makes the order a request, which is received at a time (the required
    // marks of the type "Заявки" say so for a request chosen as one).
    if (!edClient->text().isEmpty() && edOrderTime->text().isEmpty()) {
        edOrderTime->setFocus();
        showMissingInputMessage(tr("Введите время поступления заявки"));
        return false;
    }
    return true;
}

void PanelOrderHead::operateSaving()
{
    // An order given an applicant is saved as a request: it is received at a time.
    const bool request = orderType() == QLatin1String("2") || !edClient->text().isEmpty();
    if (request && edOrderTime->text().isEmpty()) {
        const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm"));
        if (WindowMessage::question(this, tr("Время поступления заявки"),
                                    tr("Установить текущее время (%1) в качестве времени поступления заявки?").arg(now),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            == QMessageBox::Yes)
            edOrderTime->setText(now);
    }
    if (!fineFields())
        return;
    const QString ownKey = cmbList->currentCode();
    const bool openLines = orderType() == QLatin1String("1") && !request && ownKey.isEmpty();
    // The duplicate date and number is refused inside the save's transaction.
    const bool saved = saveRecord();
    orderNumbers.tellOutcome(this, saved, OrderStore::duplicateText(), edOrderDate->edDate);
    if (!saved)
        return;
    const QString savedKey = recordCode;
    listSavedOrder(savedKey);
    takeInputsAsShown();
    // A plan chosen meanwhile still waits for Esc; the input it waited for is stored now.
    if (contextAwaited)
        tellAwaitedContext(true);
    emit OrderKeyChanged(savedKey, openLines);
}

// ---- deleting -----------------------------------------------------------------------------------

void PanelOrderHead::operateDeletion()
{
    const bool request = loadedRequest;
    if (refuseWithoutOrder(tr("Не выбран наряд-заказ, удалять нечего.")))
        return;
    // The document as it is stored and listed: its kind, number, date and address.
    const QString flat = currentListText(OrderListFlat);
    QString address = currentListText(OrderListHouse);
    if (!flat.isEmpty())
        address += tr(", кв. %1").arg(flat);
    deleteQuestion = (request ? tr("Удалить заявку № %1 от %2, %3?") : tr("Удалить наряд-заказ № %1 от %2, %3?"))
                         .arg(currentListText(OrderListNumber), currentListText(OrderListDate), address);
    QReferencePanel::operateDeletion();
}

// ---- clearing and the type ------------------------------------------------------------------

void PanelOrderHead::operateClearing()
{
    operateClearing(true);
}

void PanelOrderHead::operateClearing(bool changeFocus)
{
    connectPeriod(false);
    // The inputs are all the program's once the clearing has replaced them (not so for
    // the dock's clearing of a form in front, which keeps what was typed).
    bool replacesInput = changeFocus || firstClearing;
    const bool firstOfAll = firstClearing;
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    if (contextAwaited) {
        // The plan or order chosen while the form held unsaved input.
        planKey = awaitedPlanKey;
        orderKey = awaitedOrderKey;
        forgetAwaitedContext();
    }
    if (!planKey.isEmpty()) {
        initFromPlan();
        replacesInput = true;
        edOrderDate->edDate->setFocus();
    } else {
        pnlPeriod->setPeriod(currentYear, currentMonth);
        populate();
        // Without clearing the inputs, an order the dock names that the list has just
        // loaded stays as it is stored: no new date, number or type over it.
        const bool keepLoaded = !changeFocus && !cmbList->currentCode().isEmpty();
        const QString listedType = orderType();
        // The type the user chose stays: it chooses the list. A first clearing (none
        // chosen yet) takes the default; the request desk has only requests.
        const QString chosenType = isRequestDeskUser() ? QStringLiteral("2") : firstOfAll ? QString() : orderType();
        // The list is filled once more below, and only when the type ends up changed.
        typeChangeFillsList = false;
        if (changeFocus) {
            ++loadSuppressed;
            clearWidgets(this);
            loadedOrderKey.clear();
            shownOrderDate.clear();
            tblReference->clearSelection();
            cmbList->setCurrentIndex(-1);
            formShowsNewRecord();
            --loadSuppressed;
            recordCode.clear();
            emit OrderKeyChanged(QString(), false);
        }
        if (!keepLoaded)
            cmbOrderType->select(chosenType.isEmpty() ? adjustmentValue(QStringLiteral("500")) : chosenType);
        typeChangeFillsList = true;
        // A cleared form lists the period and type whole: the list filters by the head's
        // fields, which held the order just cleared away when it was filled above.
        if (changeFocus)
            populate1();
        else if (orderType() != listedType)
            populate();
        if (!keepLoaded) {
            SetOrderDateAndNumber(QDate::currentDate());
            SetFirms();
        }
    }
    if (replacesInput)
        takeInputsAsShown();
    operateColumnsInfo();
    emit OrderKeyChanged(cmbList->currentCode(), false);
    edOrderDate->edDate->setFocus();
    edOrderDate->edDate->setCursorPosition(0);
    connectPeriod(true);
}

void PanelOrderHead::SetFields()
{
    const bool request = orderType() == QLatin1String("2");
    pbStatus->setVisible(request);
    lblList->setText(request ? tr("Список\nзаявок") : tr("Список\nнаряд-\nзаказов"));
    setBold(lblClient, request);
    setBold(lblOrderTime, request);
    edClient->setProperty("necessary", request ? tr("Введите данные заявителя") : QString());
    edOrderTime->setProperty("necessary", request ? tr("Введите время поступления заявки") : QString());
    if (!typeChangeFillsList) {
        typeOfList = orderType();
        return;
    }
    // The user's choice of another list, while the form holds an order with input not
    // saved: nothing typed goes without a word.
    const QString code = shownFormCode();
    const bool usersChoice = loadSuppressed == 0;
    if (usersChoice && !code.isEmpty() && orderType() != typeOfList
        && !unsavedInputMayGo(tr("Показать список «%1»").arg(cmbOrderType->currentText()))) {
        // The list and the form stay as they were.
        typeChangeFillsList = false;
        cmbOrderType->select(typeOfList);
        typeChangeFillsList = true;
        return;
    }
    typeOfList = orderType();
    // The list of the new type; the order on the form stays chosen while it is listed.
    if (code.isEmpty()) {
        listChosenType();
        return;
    }
    ++loadSuppressed;
    listChosenType();
    chooseListedWithoutLoading(code);
    --loadSuppressed;
    // An order the new list does not hold leaves the form: it becomes a new order of that
    // list (a load that changes the type lists its order itself).
    if (usersChoice && cmbList->currentCode().isEmpty())
        startNewOrderOfList();
}

void PanelOrderHead::startNewOrderOfList(bool listAsItIs)
{
    ++loadSuppressed;
    typeChangeFillsList = false;
    // The period and the type stay; the order's fields, which filter the list, go.
    clearWidgets(this, lblOrderDate, nullptr);
    loadedOrderKey.clear();
    shownOrderDate.clear();
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    recordCode.clear();
    formShowsNewRecord();
    typeChangeFillsList = true;
    --loadSuppressed;
    if (!listAsItIs)
        populate1();
    SetOrderDateAndNumber(defaultDocumentDate(pnlPeriod->edYear->text(), pnlPeriod->cmbMonth->currentCode()));
    SetFirms();
    takeInputsAsShown();
    emit OrderKeyChanged(QString(), false);
}

QList<RecordReference> PanelOrderHead::savedReferences()
{
    using namespace StoredLinks;
    // The plan as the insert or the update writes it: a new order without one chosen takes
    // the plan the dock was opened for.
    QString planCode = cmbPlan->currentCode();
    if (planCode.isEmpty() && !needUpdate())
        planCode = planKey;
    QString planShown;
    for (int row = 0; row < cmbPlan->count(); ++row) {
        if (cmbPlan->codeAt(row) == planCode)
            planShown = cmbPlan->itemText(row);
    }
    return {{orderHouse, cmbHouse->currentCode(), cmbHouse->currentText()},
            {orderManagingFirm, cmbUK->currentCode(), cmbUK->currentText()},
            {orderServiceFirm, cmbServiceFirm->currentCode(), cmbServiceFirm->currentText()},
            {orderCallReason, cmbCallReason->cmbComboBox->currentCode(),
             cmbCallReason->cmbComboBox->currentText()},
            {orderService, cmbService->cmbComboBox->currentCode(),
             cmbService->cmbComboBox->currentText()},
            {orderExpenditure, cmbExpenditure->cmbComboBox->currentCode(),
             cmbExpenditure->cmbComboBox->currentText()},
            {orderPlan, planCode, planShown}};
}
