// What the order head proposes for a new order (date, next number, default firms, the
// work plan's house, firm and date), the desired dates that follow the order date, typed
// times, the combos' contents and the windows the head opens.
#include "panelorderhead.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "busycursor.h"
#include "database.h"
#include "datedhead.h"
#include "dlgcallreasons.h"
#include "dlgcontextsearch.h"
#include "dlgexpenditures.h"
#include "dlgorderstatus.h"
#include "dlgzvservices.h"
#include "durations.h"
#include "guifunctions.h"
#include "orderinfokey.h"
#include "panelcallreasons.h"
#include "panelcontextsearch.h"
#include "panelexpenditures.h"
#include "panelperiodedit.h"
#include "panelzvservices.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "recordreferences.h"
#include "refbookdates.h"
#include "reportdispatcher.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "workorderprint.h"

#include <QApplication>
#include <QMessageBox>

void PanelOrderHead::StartComboBox()
{
    cmbHouse->populate(houseNameQuery());
    // Every plan, also one whose house is gone (its house marked): an order of such a plan
    // shows its plan, and a new order may still be given it.
    cmbPlan->populate(QStringLiteral("SELECT %2 || ', №'|| WP.Plan_number ||' / '|| %3, WP.Plan_key "
                                     "FROM %1zv_work_plans WP LEFT JOIN %1houses H ON H.house_code = WP.house_code")
                          .arg(tablePrefix, sqlDateText(QStringLiteral("WP.Plan_date")),
                               UnlistedReference::shownHouseName(QStringLiteral("WP.house_code"))));
    const QString firms = QStringLiteral("SELECT firm_name, firm_code FROM %1firms ORDER BY 1").arg(tablePrefix);
    cmbUK->populate(firms);
    cmbServiceFirm->populate(firms);
    cmbCallReason->cmbComboBox->populate(
        QStringLiteral("SELECT reason_name, reason_key FROM %1zv_call_reasons WHERE is_group = 0 ORDER BY 1")
            .arg(tablePrefix));
    cmbService->cmbComboBox->populate(
        QStringLiteral("SELECT Service_Name, Service_code FROM %1Zv_Services ORDER BY 1").arg(tablePrefix));
    cmbExpenditure->cmbComboBox->populate(
        QStringLiteral("SELECT expenditure_Name, expenditure_code FROM %1expenditures ORDER BY 1").arg(tablePrefix));

    tblSumAdd->setRowCount(1);
    tblSumAdd->setColumnCount(4);
    for (int column = 0; column < 4; ++column)
        tblSumAdd->setItem(0, column, new QTableWidgetItem(column == 0 ? tr("ИТОГО") : QString()));
    tblSumAdd->applyColumnsInfo();
}

void PanelOrderHead::SetOrderDateAndNumber()
{
    SetOrderDateAndNumber(QDate::currentDate());
}

void PanelOrderHead::SetOrderDateAndNumber(QDate SetFromDate)
{
    // Proposed only into a field the user has not typed into: a date or number typed for a
    // new order stays as typed (the number proposed is the next of the date shown).
    QList<const QWidget *> proposals = DatedHead::proposeUntyped(
        edOrderDate, edOrderNumber, SetFromDate, [this](const QDate &date) { return orderNumbers.propose(date); });
    applyOrderDateChange();
    // The desired dates the date gives are the program's too.
    if (desiredInput() == desiredByDate)
        proposals << edDateStart << edTimeStart << edDateEnd << edTimeEnd;
    takeProposalsAsShown(proposals);
}

void PanelOrderHead::DateChanged1()
{
    // Leaving the date unchanged (tabbing through a loaded order) keeps the desired dates.
    if (orderDateText() == shownOrderDate)
        return;
    // The field also finishes when another question takes the focus (Alt+R asking about
    // the input, a save's question): no second question over it; the date stays as typed
    // and is weighed when the user leaves the field again or saves.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window())
        return;
    applyOrderDateChange(true);
}

QStringList PanelOrderHead::desiredInput() const
{
    return {edDateStart->edDate->text(), edTimeStart->text(), edDateEnd->edDate->text(), edTimeEnd->text()};
}

void PanelOrderHead::putDesired(const QStringList &values)
{
    edDateStart->setText(values.value(0));
    edTimeStart->setText(values.value(1));
    edDateEnd->setText(values.value(2));
    edTimeEnd->setText(values.value(3));
}

QStringList PanelOrderHead::desiredOfDate(const QString &date) const
{
    if (orderType() == QLatin1String("2"))
        return {QString(), QString(), QString(), QString()};
    return {date, QString(), date, QString()};
}

void PanelOrderHead::applyOrderDateChange(bool usersEdit)
{
    // Noted first: the question below takes the focus, and the date field that leaves it
    // says its editing finished once more.
    shownOrderDate = orderDateText();
    const QStringList shown = desiredInput();
    const bool given = shown != desiredByDate && !shown.join(QString()).isEmpty();
    // A request keeps what the applicant wants (the date it came in on is no part of it);
    // a date the program sets (a new period, a copy, a plan) moves nothing typed.
    const bool request = orderType() == QLatin1String("2") || !edClient->text().isEmpty();
    if (given && (request || !usersEdit || !desiredMayMove(shownOrderDate)))
        return;
    desiredByDate = desiredOfDate(shownOrderDate);
    putDesired(desiredByDate);
}

bool PanelOrderHead::desiredMayMove(const QString &date)
{
    const auto moment = [](const QString &day, const QString &time) {
        if (day.isEmpty() && time.isEmpty())
            return tr("не указано");
        return time.isEmpty() ? day : day.isEmpty() ? time : day + QLatin1Char(' ') + time;
    };
    const QStringList shown = desiredInput();
    const QString text = tr("Дата наряд-заказа изменена на %1. Желаемое время выполнения сейчас: начало %2, "
                            "окончание %3.\n\nПеренести желаемые даты начала и окончания на %1 (время будет "
                            "очищено)? «Нет» оставит их как есть.")
                             .arg(date, moment(shown.value(0), shown.value(1)), moment(shown.value(2), shown.value(3)));
    return WindowMessage::question(this, tr("Желаемое время выполнения"), text,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// A time checked as it is typed stays the user's (isModified).
void PanelOrderHead::TimeChanged1()
{
    edTimeStart->setText(checkTimeOfDay(edTimeStart->text()));
    edTimeStart->setModified(true);
}

void PanelOrderHead::TimeChanged2()
{
    edTimeEnd->setText(checkTimeOfDay(edTimeEnd->text()));
    edTimeEnd->setModified(true);
}

void PanelOrderHead::TimeChanged3()
{
    edOrderTime->setText(checkTimeOfDay(edOrderTime->text()));
    edOrderTime->setModified(true);
}

void PanelOrderHead::SetFirms()
{
    // The firm of each role, while it is there (a firm deleted is never proposed).
    const QList<QPair<int, QPopComboBox *>> roles = {{0, cmbUK}, {1, cmbServiceFirm}};
    for (const auto &role : roles) {
        const QString firm = singleContractor(role.first);
        if (!firm.isEmpty())
            role.second->select(firm);
    }
}

void PanelOrderHead::setPeriodOfDate(const QDate &date)
{
    pnlPeriod->setPeriod(QString::number(date.year()), QString::number(date.month()));
}

void PanelOrderHead::initFromPlan()
{
    prefillFromPlan();
    // A new order of the plan: the list holds the plan's orders of the form's type, by
    // the form's house and firm, also when the plan's month is the one already shown.
    if (orderKey.isEmpty())
        populate1();
    takeInputsAsShown();
}

void PanelOrderHead::prefillFromPlan()
{
    if (!orderKey.isEmpty()) {
        GetOrderInfo();
        populate();
        return;
    }
    ++loadSuppressed;
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    typeChangeFillsList = false;
    clearWidgets(this);
    loadedOrderKey.clear();
    formShowsNewRecord();
    // A plan's order is an order without request (it has no applicant, and is stored as
    // one): the form says so, and the list shows the plan's orders of that type.
    cmbOrderType->select(QStringLiteral("1"));
    typeChangeFillsList = true;
    shownOrderDate.clear();
    --loadSuppressed;

    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT house_code, firm_code, plan_date FROM zv_work_plans WHERE plan_key =%1")
                        .arg(sqlValue(planKey)))) {
        ::errorMessage(this, query);
        edOrderDate->edDate->setFocus();
        return;
    }
    const bool singlePlan = querySize(query, mainDatabase) == 1;
    if (!query.next()) {
        cmbHouse->setCurrentIndex(-1);
        cmbUK->setCurrentIndex(-1);
        cmbPlan->setCurrentIndex(-1);
        edOrderDate->setText(QString());
        edOrderDate->edDate->setFocus();
        return;
    }
    const QDate planDate = RefBookDates::storedDate(query.value(2));
    const QString houseCode = variantText(query.value(0));
    const QString firmCode = variantText(query.value(1));
    setPeriodOfDate(planDate);
    cmbHouse->select(houseCode);
    cmbPlan->select(planKey);
    edOrderDate->setText(planDate.toString(QStringLiteral("dd.MM.yyyy")));
    // The desired dates follow the plan's date now, as a new order's follow its date:
    // the date leaving its field later finds them so and they stay the program's.
    applyOrderDateChange();
    edOrderNumber->setText(orderNumbers.propose(planDate));
    // The plan's firm is proposed while it is there.
    if (singlePlan)
        cmbUK->select(RecordReferences::proposable(ReferencedBooks::firm, firmCode));
    edOrderDate->edDate->setFocus();
}

void PanelOrderHead::GetOrderInfo()
{
    connectPeriod(false);
    const QDate date = RefBookDates::storedDate(
        selectValue(QStringLiteral("SELECT order_date FROM %2ZV_Orders WHERE order_key =%1")
                        .arg(keyLiteral(orderKey), tablePrefix)));
    if (!date.isValid()) {
        SetOrderDateAndNumber(QDate::currentDate());
        cmbHouse->select(selectText(QStringLiteral("SELECT house_code FROM %2zv_work_plans WHERE plan_key =%1")
                                        .arg(keyLiteral(planKey), tablePrefix)));
        cmbUK->select(RecordReferences::proposable(
            ReferencedBooks::firm, selectText(QStringLiteral("SELECT firm_code FROM %2zv_work_plans WHERE plan_key =%1")
                                                  .arg(keyLiteral(planKey), tablePrefix))));
    } else {
        edOrderDate->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
        setPeriodOfDate(date);
    }
    connectPeriod(true);
}

void PanelOrderHead::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    QWidget *parent = QApplication::activeWindow();
    QReferencePanel *bookPanel = nullptr;
    QWidget *window = nullptr;
    if (comboBox == cmbCallReason) {
        auto *book = new DlgCallReasons(parent, code, true);
        bookPanel = book->panel;
        window = book;
    } else if (comboBox == cmbExpenditure) {
        auto *book = new DlgExpenditures(parent, code, true);
        bookPanel = book->panel;
        window = book;
    } else if (comboBox == cmbService) {
        auto *book = new DlgZvServices(parent, code, true);
        bookPanel = book->panel;
        window = book;
    } else {
        return;
    }
    connect(bookPanel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelOrderHead::pbContextSearchAddress_clicked()
{
    const QString sortKey = QStringLiteral("%1 || %2 || %3 ")
                                .arg(sqlPadLeft(QStringLiteral("house"), 50, ' '),
                                     sqlPadLeft(QStringLiteral("case when building IS NULL then '' else building end"),
                                                50, ' '),
                                     sqlPadLeft(QStringLiteral("case when structure IS NULL then '' else structure end"),
                                                50, ' '));
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("houses"),
                                        QStringLiteral("house_name"), QStringLiteral("house_code"), sortKey);
    connect(search->panel, SIGNAL(ContextSearchClose(QString)), this, SLOT(ContextAddress(QString)));
    search->show();
}

void PanelOrderHead::ContextAddress(QString AddressKey)
{
    cmbHouse->chooseAsUser(AddressKey);
}

bool PanelOrderHead::refuseWithoutOrder(const QString &text)
{
    if (!cmbList->currentCode().isEmpty())
        return false;
    WindowMessage::critical(this, tr("Ошибка"), text);
    return true;
}

void PanelOrderHead::pbStatus_clicked()
{
    if (refuseWithoutOrder(tr("Не выбрана заявка для изменения статуса")))
        return;
    // A status saved there reads the request anew (its accepted line moves its date and
    // time): input typed here and not saved goes only after a question, and then at once.
    const bool typed = holdsUnsavedInput();
    if (!unsavedInputMayGo(tr("Изменить статус")))
        return;
    if (typed)
        operateSelection(cmbList->currentIndex());
    const QString flat = edFlat->text().isEmpty() ? QString() : tr(", кв. %1").arg(edFlat->text());
    // A house that is gone is named as the field marks it, as the journal's status window does.
    const QString info = tr("%1%2. Заявитель: %3").arg(cmbHouse->shownText(), flat, edClient->text());
    // A status saved there is heard as every status window's is (followStoredStatus).
    auto *window = new DlgOrderStatus(QApplication::activeWindow(), cmbList->currentCode(), info, false);
    window->show();
}

void PanelOrderHead::pbPrint_clicked()
{
    if (refuseWithoutOrder(tr("Не выбран наряд-заказ")))
        return;
    PrintOptions options;
    if (getPrintOptions(this, tr("Наряд-заказ"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0, &options)
        != 1)
        return;
    const QString file =
        whileBusy([&] { return printWorkOrder(cmbList->currentCode(), !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}
