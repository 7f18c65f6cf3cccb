// The order head in the order dock of the main window, opened by its menu over a real
// database: the road of an order and of a request (required fields, the receipt time
// question, duplicates, the accepted status line), the type read from the applicant,
// deletion with everything hanging on the order, the request-desk user, the dock's
// context keys, Esc on an open list, the defaults of a new order, the plan prefill and
// the list's widths.
#include "defaultbuttons.h"
#include "orderharness.h"
#include "otherwriter.h"
#include "peerwrite.h"
#include "searchcancel.h"
#include "popupkeys.h"
#include "questionanswer.h"
#include "usertyping.h"

#include "dlgcallreasons.h"
#include "dlgcontextsearch.h"
#include "dlgorderstatus.h"
#include "panelorderstatus.h"
#include "panelorderlines.h"
#include "panelhierarchy.h"
#include "panelcallreasons.h"
#include "panelcontextsearch.h"
#include "decimaltext.h"
#include "orderlistlayout.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlError>

using namespace OrderTest;

class TestOrderHead : public QObject
{
    Q_OBJECT

private:
    QDate today = QDate::currentDate();

    static int count(const QString &sql) { return value(sql).toInt(); }

    // A new order of the default type with everything required filled but `skip`.
    static void fillRequired(OrderDock &dock, const QString &type, const QString &skip)
    {
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(type);
        if (skip == QLatin1String("date"))
            head->edOrderDate->setText(QString());
        if (skip == QLatin1String("number"))
            head->edOrderNumber->setText(QString());
        if (skip != QLatin1String("house"))
            head->cmbHouse->select(QStringLiteral("2"));
        if (skip == QLatin1String("uk"))
            head->cmbUK->setCurrentIndex(-1);
        if (type == QLatin1String("2")) {
            if (skip != QLatin1String("client"))
                OrderDock::type(head->edClient, QStringLiteral("Петрова А. С."));
            if (skip != QLatin1String("time"))
                OrderDock::type(head->edOrderTime, QStringLiteral("0930"));
        }
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        userOkCode.clear();
        setCurrentPeriod();
        setAvailableDesktopWidth(1920);
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        userOkCode.clear();
        TestDb::closeMain();
    }

    void menuOpensANewOrder()
    {
        OrderDock dock;
        QVERIFY(dock.window->ui->actOrders->isEnabled());
        QVERIFY(dock.isOpen());
        QCOMPARE(dock.dockWidget->windowTitle(), QStringLiteral("Наряд-заказы"));
        PanelOrderHead *head = dock.head;
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("1"));
        // An order without request wants its desired dates on the order date.
        QCOMPARE(head->edDateStart->edDate->text(), head->orderDateText());
        QCOMPARE(head->edDateEnd->edDate->text(), head->orderDateText());
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QStringLiteral("2"));
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(head->cmbCallReason->cmbComboBox->count(), 2); // groups are not offered
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << "1" << "date" << "Введите дату";
        QTest::newRow("number") << "1" << "number" << "Введите номер";
        QTest::newRow("house") << "1" << "house" << "Выберите дом";
        QTest::newRow("management company") << "1" << "uk" << "Выберите управляющую компанию";
        QTest::newRow("applicant of a request") << "2" << "client" << "Введите данные заявителя";
        QTest::newRow("receipt time declined") << "2" << "time" << "Введите время поступления заявки";
    }

    void requiredFields()
    {
        QFETCH(QString, type);
        QFETCH(QString, skip);
        QFETCH(QString, message);
        OrderDock dock;
        fillRequired(dock, type, skip);
        DialogAnswerer answerer({QMessageBox::No});
        dock.save();
        QCOMPARE(answerer.texts.last(), message);
        QCOMPARE(answerer.titles.last(), QStringLiteral("Не введено обязательное поле"));
        if (skip == QLatin1String("time"))
            QCOMPARE(answerer.titles.first(), QStringLiteral("Время поступления заявки"));
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders"), 0);
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 0);
    }

    void requestTakesTheCurrentTimeAndItsAcceptedLine()
    {
        OrderDock dock;
        fillRequired(dock, QStringLiteral("2"), QStringLiteral("time"));
        DialogAnswerer answerer({QMessageBox::Yes});
        dock.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Время поступления заявки")});
        QVERIFY(answerer.texts.first().startsWith(QStringLiteral("Установить текущее время (")));
        const QString time = value("SELECT order_time FROM ZV_Orders");
        QVERIFY2(QTime::fromString(time, QStringLiteral("hh:mm")).isValid(), qPrintable(time));
        QCOMPARE(rows("SELECT order_key, status_key, cast(date_start as text), time_start, date_end, time_end, "
                      "worker_key FROM ZV_Orders_log"),
                 QStringList{QStringLiteral("1|30022|%1|%2|||").arg(today.toString(Qt::ISODate), time)});
        // The saved request stays on the form, selected in the list, as a request.
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.listCell("1", OrderListStatusOrPlan), QStringLiteral("принята"));
        QVERIFY(dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(dock.dock->tabs->currentIndex(), 0);
    }

    void acceptedLineMovesWithTheRequestAndIsNeverDoubled()
    {
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        fillRequired(dock, QStringLiteral("2"), QString());
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 1);

        const QDate other = today.day() > 1 ? today.addDays(-1) : today.addDays(1);
        dock.typeDate(head->edOrderDate, other.toString(QStringLiteral("dd.MM.yyyy")));
        OrderDock::type(head->edOrderTime, QStringLiteral("25"));
        QCOMPARE(head->edOrderTime->text(), QStringLiteral("2"));
        OrderDock::type(head->edOrderTime, QStringLiteral("1745"));
        QCOMPARE(head->edOrderTime->text(), QStringLiteral("17:45"));
        dock.save();
        const QStringList moved{QStringLiteral("30022|%1|17:45").arg(other.toString(Qt::ISODate))};
        QCOMPARE(rows("SELECT status_key, cast(date_start as text), time_start FROM ZV_Orders_log"), moved);

        // Made an order without request (its applicant taken away), it leaves its status
        // line alone (the dock names the order, so that the list keeps it whatever the type).
        dock.window->GoToOrderPanel(QString(), QString(), QString(), QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        head->cmbOrderType->select(QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        OrderDock::type(head->edClient, QString());
        OrderDock::type(head->edOrderTime, QStringLiteral("0800"));
        dock.save();
        QCOMPARE(rows("SELECT status_key, cast(date_start as text), time_start FROM ZV_Orders_log"), moved);
        QCOMPARE(rows("SELECT order_key, client, order_time FROM ZV_Orders"), QStringList{QStringLiteral("1||08:00")});
        QVERIFY2(answerer.titles.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
    }

    // The request's date and time move its accepted line only while it stays before the
    // status that follows it, as the status window keeps it: past it, the save is refused
    // with a word, nothing is stored and the input stays; at that status's very minute it
    // is stored.
    void acceptedLineStaysBeforeTheNextStatus_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("byOtherUser"); // the next status stored after the request was loaded
        QTest::newRow("the next day") << "11.11.2026" << "0900" << false << false;
        QTest::newRow("a minute after the next status") << "10.11.2026" << "1001" << false << false;
        QTest::newRow("at the next status's minute") << "10.11.2026" << "1000" << true << false;
        QTest::newRow("after another user's next status") << "10.11.2026" << "1001" << false << true;
    }

    void acceptedLineStaysBeforeTheNextStatus()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, stored);
        QFETCH(bool, byOtherUser);
        const QDate received(2026, 11, 10);
        setCurrentPeriod(received);
        const QString line = QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, "
                                            "time_start, worker_key) VALUES (1, %1, %2, '%3', '%4', %5)");
        const QString nextStatus = line.arg("2", "30023", dbDate(received), "10:00", "5");
        TESTDB_EXEC(insertOrderSql(1, received, QStringLiteral("1"), 1, QStringLiteral("Петров И. И."),
                                   QStringLiteral(", order_time"), QStringLiteral(", '09:00'"))
                    + line.arg("1", "30022", dbDate(received), "09:00", "NULL") + ";\n"
                    + (byOtherUser ? QString() : nextStatus + ";\n"));
        const QString log = QStringLiteral("SELECT line_key, status_key, cast(date_start as text), time_start FROM "
                                           "ZV_Orders_log ORDER BY line_key");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        head->cmbList->select(QStringLiteral("1"));
        if (byOtherUser) {
            QString error;
            QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
            QVERIFY2(peer.isOpen(), qPrintable(error));
            QSqlQuery other(peer);
            QVERIFY2(other.exec(nextStatus), qPrintable(other.lastError().text()));
        }
        const QStringList before = rows(log);
        dock.typeDate(head->edOrderDate, date);
        OrderDock::type(head->edOrderTime, time);
        DialogAnswerer answerer;
        dock.save();
        const QString shownTime = time.left(2) + QLatin1Char(':') + time.mid(2);
        if (stored) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
            QCOMPARE(rows(log).first(), QStringLiteral("1|30022|2026-11-10|%1").arg(shownTime));
            QCOMPARE(value("SELECT order_time FROM ZV_Orders"), shownTime);
            return;
        }
        QCOMPARE(answerer.texts,
                 QStringList{"Заявка не сохранена: её статус «принята» не может начинаться позже статуса «назначен "
                             "исполнитель», начатого 10.11.2026 10:00. Укажите дату и время заявки не позже."});
        QCOMPARE(rows(log), before);
        QCOMPARE(rows("SELECT cast(order_date as text), order_time FROM ZV_Orders"),
                 QStringList{"2026-11-10|09:00"});
        QCOMPARE(head->orderDateText(), date);
        QCOMPARE(head->edOrderTime->text(), shownTime);
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
    }

    void newOrderWithoutRequestOpensItsJobs()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) "
                                   "VALUES (3, '17', '%1', 2);\n")
                        .arg(dbDate(today)));
        OrderDock dock;
        fillRequired(dock, QStringLiteral("1"), QString());
        dock.head->cmbPlan->select(QStringLiteral("3"));
        OrderDock::type(dock.head->edFlat, QStringLiteral("кв. 'угловая' %2"));
        typeOver(dock.head->edComment, QString(500, QLatin1Char('x')));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(rows("SELECT order_key, order_number, house_code, client, object_info, UK_code, "
                      "ServiseFirm_code, plan_key FROM ZV_Orders"),
                 QStringList{QStringLiteral("1|1|2||кв. 'угловая' %2|1|2|3")});
        QCOMPARE(value("SELECT comment FROM ZV_Orders").size(), 500);
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 0);
        QVERIFY(dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(dock.dock->tabs->currentIndex(), 1);
    }

    void duplicateDateAndNumberRefused()
    {
        TESTDB_EXEC(insertOrderSql(7, today, QStringLiteral("5"), 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("6"));
        fillRequired(dock, QStringLiteral("1"), QString());
        OrderDock::type(head->edOrderNumber, QStringLiteral("5"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка")});
        QCOMPARE(answerer.texts.first(),
                 QStringLiteral("Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! "));
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders"), 1);

        // The stored order itself keeps its date and number when saved again.
        head->cmbList->select(QStringLiteral("7"));
        OrderDock::type(head->edFlat, QStringLiteral("12"));
        dock.save();
        QCOMPARE(answerer.titles.size(), 1);
        QCOMPARE(rows("SELECT order_key, order_number, object_info FROM ZV_Orders"),
                 QStringList{QStringLiteral("7|5|12")});

        // A number with a quote is looked for as typed.
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        fillRequired(dock, QStringLiteral("1"), QString());
        OrderDock::type(head->edOrderNumber, QStringLiteral("5'А"));
        dock.save();
        QCOMPARE(rows("SELECT order_number FROM ZV_Orders WHERE order_key = 8"), QStringList{"5'А"});
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        fillRequired(dock, QStringLiteral("1"), QString());
        OrderDock::type(head->edOrderNumber, QStringLiteral("5'А"));
        dock.save();
        QCOMPARE(answerer.titles.size(), 2);
        QCOMPARE(value("SELECT count(*) FROM ZV_Orders"), QStringLiteral("2"));
    }

    // A record the order names that another user deleted, before Ok or at the same moment
    // (committed while the save waits): refused naming it, nothing stored, the input kept.
    void deletedRecordIsNotNamed_data()
    {
        QTest::addColumn<QString>("shown");  // the stored order edited; empty for a new one
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("sameMoment");
        QTest::addColumn<QString>("refusal");
        const QString house = QStringLiteral("DELETE FROM houses WHERE house_code = 2");
        const QString reason = QStringLiteral("DELETE FROM zv_call_reasons WHERE reason_key = 6");
        const QString houseGone = QStringLiteral("Запись не сохранена: другой пользователь удалил дом «ул. Ленина д. "
                                                 "14». Обновите список и выберите другое значение.");
        const QString reasonGone = QStringLiteral("Запись не сохранена: другой пользователь удалил причину вызова "
                                                  "«Засор канализации». Обновите список и выберите другое значение.");
        QTest::newRow("new order, house deleted before") << QString() << house << false << houseGone;
        QTest::newRow("new order, house deleted at the same moment") << QString() << house << true << houseGone;
        QTest::newRow("stored order, reason deleted at the same moment") << "7" << reason << true << reasonGone;
    }

    void deletedRecordIsNotNamed()
    {
        QFETCH(QString, shown);
        QFETCH(QString, deletion);
        QFETCH(bool, sameMoment);
        QFETCH(QString, refusal);
        TESTDB_EXEC(insertOrderSql(7, today, QStringLiteral("5"), 2));
        const QString stored = QStringLiteral("SELECT order_key, order_number, house_code, call_reason, object_info "
                                              "FROM ZV_Orders ORDER BY 1");
        const QStringList before = rows(stored);
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        if (shown.isEmpty()) {
            fillRequired(dock, QStringLiteral("1"), QString());
        } else {
            clickListRow(dock, shown);
            head->cmbCallReason->cmbComboBox->select(QStringLiteral("6"));
            QCOMPARE(head->cmbCallReason->cmbComboBox->currentCode(), QStringLiteral("6"));
        }
        OrderDock::type(head->edFlat, QStringLiteral("12"));
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { dock.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(rows(stored), before);
        QCOMPARE(head->edFlat->text(), QStringLiteral("12"));
    }

    // An order that names a work plan: a new one made from the plan (the dock opened for
    // it) or a stored one given the plan in the form; the other user deletes the plan before
    // Ok or at the same moment, committing while the save waits. Nothing is stored, the
    // refusal names the plan, the input stays.
    void orderOfADeletedPlan_data()
    {
        QTest::addColumn<bool>("fromPlan");
        QTest::addColumn<bool>("sameMoment");
        QTest::newRow("made from the plan, deleted before") << true << false;
        QTest::newRow("made from the plan, deleted at the same moment") << true << true;
        QTest::newRow("stored order given the plan, deleted at the same moment") << false << true;
    }

    void orderOfADeletedPlan()
    {
        QFETCH(bool, fromPlan);
        QFETCH(bool, sameMoment);
        if (!mainDatabase.record(QStringLiteral("zv_work_plans")).contains(QStringLiteral("firm_code")))
            TESTDB_EXEC("ALTER TABLE zv_work_plans ADD COLUMN firm_code INTEGER;\n");
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code) "
                                   "VALUES (7, 'П-3', '%1', 2, 3);\n")
                        .arg(dbDate(today)));
        TESTDB_EXEC(insertOrderSql(4, today, QStringLiteral("4"), 2));
        const QString stored = QStringLiteral("SELECT order_key, order_number, plan_key, object_info FROM ZV_Orders "
                                              "ORDER BY 1");
        const QStringList before = rows(stored);
        std::unique_ptr<OrderDock> dock(fromPlan ? new OrderDock({QStringLiteral("7"), QString(), QString(), QString()})
                                                 : new OrderDock);
        PanelOrderHead *head = dock->head;
        if (!fromPlan) {
            clickListRow(*dock, QStringLiteral("4"));
            head->cmbPlan->select(QStringLiteral("7"));
        }
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("7"));
        OrderDock::type(head->edFlat, QStringLiteral("12"));
        const QString deletion = QStringLiteral("DELETE FROM zv_work_plans WHERE plan_key = 7");
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { dock->save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил план работ "
                                                            "«%1, №П-3 / ул. Ленина д. 14». Обновите список и выберите "
                                                            "другое значение.")
                                                 .arg(today.toString(QStringLiteral("dd.MM.yyyy")))});
        QCOMPARE(rows(stored), before);
        QCOMPARE(head->edFlat->text(), QStringLiteral("12"));
    }

    // The sums go through the fields and back into the row: the save writes the row (its
    // comment changed) and every kopeck of the sums stays.
    void largeSumsKeepTheirKopecks_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("fact");
        QTest::newRow("eight digits") << "12345678.99" << "98765432.1";
        QTest::newRow("thirteen digits") << "1234567890123.45" << "9999999999999.99";
        QTest::newRow("tenths of a kopeck") << "0.0005" << "1000000.0001";
    }

    void largeSumsKeepTheirKopecks()
    {
        QFETCH(QString, plan);
        QFETCH(QString, fact);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, QString(), QStringLiteral(", sum_plan, sum_fact"),
                                   QStringLiteral(", %1, %2").arg(plan, fact)));
        OrderDock dock;
        dock.head->cmbList->select(QStringLiteral("1"));
        typeOver(dock.head->edComment, QStringLiteral("сохранено"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(value("SELECT comment FROM ZV_Orders WHERE order_key = 1"), QStringLiteral("сохранено"));
        const QString storedPlan = value("SELECT sum_plan FROM ZV_Orders WHERE order_key = 1");
        const QString storedFact = value("SELECT sum_fact FROM ZV_Orders WHERE order_key = 1");
        QVERIFY2(compareNumbers(storedPlan, QStringLiteral("="), plan), qPrintable(storedPlan));
        QVERIFY2(compareNumbers(storedFact, QStringLiteral("="), fact), qPrintable(storedFact));
    }

    void typeFollowsTheApplicant()
    {
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 1, QStringLiteral("Иванов И. И.")));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(dock.listKeys(), (QStringList{"1", "2"}));

        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QVERIFY(!head->pbStatus->isVisibleTo(head));
        QVERIFY(head->edClient->property("necessary").toString().isEmpty());
        QCOMPARE(head->lblClient->font().weight(), 50);

        head->cmbOrderType->setCurrentIndex(-1);
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QVERIFY(head->pbStatus->isVisibleTo(head));
        QCOMPARE(head->edClient->property("necessary").toString(), QStringLiteral("Введите данные заявителя"));
        QCOMPARE(head->edOrderTime->property("necessary").toString(),
                 QStringLiteral("Введите время поступления заявки"));
        QCOMPARE(head->lblList->text(), QStringLiteral("Список\nзаявок"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));

        // An order without request given an applicant is stored with it and shows as a
        // request.
        head->cmbOrderType->setCurrentIndex(-1);
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        OrderDock::type(head->edClient, QStringLiteral("Сидоров"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(value("SELECT client FROM ZV_Orders WHERE order_key = 1"), QStringLiteral("Сидоров"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("2"));
    }

    // An order without request given an applicant in the list of such orders becomes a
    // request in the same save: it is received at a time (the current one, when the user
    // takes it) and gets its accepted line with the head's date and time; the list turns
    // to the requests, where the form's order stays chosen with its status, the status
    // window offers its next statuses, and another Ok stores nothing new. Without a time
    // nothing is stored.
    void orderGivenAnApplicantBecomesARequest_data()
    {
        QTest::addColumn<bool>("timeTaken");
        QTest::newRow("current time taken") << true;
        QTest::newRow("time declined") << false;
    }

    void orderGivenAnApplicantBecomesARequest()
    {
        QFETCH(bool, timeTaken);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("9"), 1) + insertOrderSql(2, today, QStringLiteral("10"), 2));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        clickListRow(dock, QStringLiteral("1"));
        OrderDock::type(head->edClient, QStringLiteral("Петров Пётр"));
        DialogAnswerer answerer({timeTaken ? QMessageBox::Yes : QMessageBox::No});
        dock.save();
        if (!timeTaken) {
            QCOMPARE(answerer.texts.value(1), QStringLiteral("Введите время поступления заявки"));
            QCOMPARE(rows("SELECT order_key, client FROM ZV_Orders ORDER BY order_key"),
                     (QStringList{"1|", "2|"}));
            QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 0);
            QCOMPARE(head->edClient->text(), QStringLiteral("Петров Пётр"));
            return;
        }
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Время поступления заявки")});
        const QString time = value("SELECT order_time FROM ZV_Orders WHERE order_key = 1");
        QVERIFY2(QTime::fromString(time, QStringLiteral("hh:mm")).isValid(), qPrintable(time));
        QCOMPARE(rows("SELECT order_key, status_key, cast(date_start as text), time_start, worker_key FROM "
                      "ZV_Orders_log"),
                 QStringList{QStringLiteral("1|30022|%1|%2|").arg(today.toString(Qt::ISODate), time)});
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList{"1"});
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.listCell("1", OrderListStatusOrPlan), QStringLiteral("принята"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Петров Пётр"));
        QVERIFY(head->pbStatus->isVisibleTo(head));

        head->pbStatus_clicked();
        DlgOrderStatus *status = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<DlgOrderStatus *>(widget))
                status = window->isVisible() ? window : status;
        }
        QVERIFY(status);
        QCOMPARE(status->panel->cmbCurrentStatus->currentCode(), QStringLiteral("30022"));
        QCOMPARE(status->panel->cmbNewStatus->count(), 3);
        status->close();

        dock.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Время поступления заявки")});
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders"), 2);
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 1);
    }

    // A saved order whose date left the period shown stays in sight: the list turns to its
    // month with it chosen, and the next Ok stores it again instead of adding a new order.
    void orderSavedInAnotherMonthStaysShown()
    {
        const QDate may(2019, 5, 14);
        setCurrentPeriod(may);
        TESTDB_EXEC(insertOrderSql(1, may, QStringLiteral("9"), 1) + insertOrderSql(2, may, QStringLiteral("10"), 2));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        clickListRow(dock, QStringLiteral("1"));
        dock.typeDate(head->edOrderDate, QStringLiteral("03.06.2019"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QStringLiteral("6"));
        QCOMPARE(dock.listKeys(), QStringList{"1"});
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        OrderDock::type(head->edFlat, QStringLiteral("7"));
        dock.save();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(rows("SELECT order_key, cast(order_date as text), object_info FROM ZV_Orders ORDER BY order_key"),
                 (QStringList{"1|2019-06-03|7", "2|2019-05-14|"}));
    }

    // The type chosen stays until the user changes it: Esc and a saved request keep the
    // requests listed. Another type chosen over a loaded order makes the form a new order
    // of that list; with input not saved the user is asked first, and "Нет" keeps all.
    void chosenTypeStays()
    {
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, QStringLiteral("Иванов")));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        head->cmbOrderType->select(QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList{"1"});
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList{"1"});

        fillRequired(dock, QStringLiteral("2"), QString());
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("3"));
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), (QStringList{"1", "3"}));

        // Request 1 shown, the orders without request chosen: a new order of their list.
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));
        head->cmbOrderType->select(QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->edClient->text(), QString());
        QCOMPARE(head->cmbHouse->currentCode(), QString());
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(dock.listKeys(), QStringList{"2"});
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(answerer.titles, QStringList());

        // Order 2 shown with a flat typed: asked; "Нет" keeps the order, its input and list.
        head->cmbList->select(QStringLiteral("2"));
        OrderDock::type(head->edFlat, QStringLiteral("17"));
        answerer.queue(QMessageBox::No);
        head->cmbOrderType->select(QStringLiteral("2"));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Изменения наряд-заказа №2 от %1 не сохранены. Показать "
                                                            "список «Заявки» без них?")
                                                 .arg(today.toString(QStringLiteral("dd.MM.yyyy")))});
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("17"));
        QCOMPARE(dock.listKeys(), QStringList{"2"});
        answerer.queue(QMessageBox::Yes);
        head->cmbOrderType->select(QStringLiteral("2"));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->edFlat->text(), QString());
        QCOMPARE(dock.listKeys(), (QStringList{"1", "3"}));
        QCOMPARE(value("SELECT object_info FROM ZV_Orders WHERE order_key = 2"), QString());
    }

    // A click on another order of the list while the form holds input not saved asks
    // first, naming both: "Нет" (preselected) keeps the order shown with its input; "Да"
    // shows the order clicked. Without input nothing is asked.
    void unsavedInputAskedBeforeAnotherOrder()
    {
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 2));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        DialogAnswerer answerer;
        clickListRow(dock, QStringLiteral("1"));
        clickListRow(dock, QStringLiteral("2"));
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));

        OrderDock::type(head->edFlat, QStringLiteral("17"));
        OrderLinesTest::DefaultButtons defaults;
        answerer.queue(QMessageBox::No);
        clickListRow(dock, QStringLiteral("2"));
        const QString date = today.toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Изменения наряд-заказа №1 от %1 не сохранены. Перейти к "
                                                            "№2 от %1 без них?")
                                                 .arg(date)});
        QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("17"));
        QCOMPARE(head->tblReference->currentIndex().data().toString(), dock.listCell("1", OrderListDate));

        answerer.queue(QMessageBox::Yes);
        clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edFlat->text(), QString());
        QCOMPARE(value("SELECT object_info FROM ZV_Orders WHERE order_key = 1"), QString());
    }

    // The question before another order takes the mouse button's release, which the list
    // would have chosen the row by; keys move the list's row themselves. "Да" shows the
    // order chosen: the form, the list and the status window all name it; "Нет" keeps the
    // form with its input and the list on the form's order. A request loaded or new.
    void answerBeforeAnotherOrder_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("yes");
        for (const QString &shown : {QStringLiteral("1"), QString()}) {
            for (const bool byKey : {false, true}) {
                for (const bool yes : {true, false}) {
                    const QString name = QStringLiteral("%1, %2, %3")
                                             .arg(shown.isEmpty() ? "new request" : "request 1",
                                                  byKey ? "Ctrl+End" : "mouse", yes ? "Да" : "Нет");
                    QTest::newRow(qPrintable(name)) << shown << byKey << yes;
                }
            }
        }
    }

    void answerBeforeAnotherOrder()
    {
        QFETCH(QString, shown);
        QFETCH(bool, byKey);
        QFETCH(bool, yes);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, QStringLiteral("Иванов"),
                                   QStringLiteral(", object_info"), QStringLiteral(", '5'"))
                    + insertOrderSql(2, today, QStringLiteral("2"), 2, QStringLiteral("Петрова"),
                                     QStringLiteral(", object_info"), QStringLiteral(", '42'")));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), (QStringList{"1", "2"}));
        if (!shown.isEmpty())
            clickListRow(dock, shown);
        QCOMPARE(head->cmbList->currentCode(), shown);
        OrderDock::type(head->edFlat, QStringLiteral("17"));

        DialogAnswerer answerer;
        answerer.queue(yes ? QMessageBox::Yes : QMessageBox::No);
        QPopTableView *table = head->tblReference;
        if (byKey) {
            table->setFocus();
            QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        } else {
            const QModelIndex other = table->model()->index(1, OrderListNumber);
            QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(other).center());
        }
        QApplication::processEvents();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().endsWith(QStringLiteral("Перейти к №2 от %1 без %2?")
                                                    .arg(today.toString(QStringLiteral("dd.MM.yyyy")),
                                                         shown.isEmpty() ? "нее" : "них")));
        const QString formOrder = yes ? QStringLiteral("2") : shown;
        QCOMPARE(head->cmbList->currentCode(), formOrder);
        QCOMPARE(head->edFlat->text(), yes ? QStringLiteral("42") : QStringLiteral("17"));
        const QModelIndex current = table->currentIndex();
        QCOMPARE(current.isValid() ? current.sibling(current.row(), OrderListKey).data().toString() : QString(),
                 formOrder);
        QCOMPARE(table->selectionModel()->selectedRows(OrderListKey).size(), formOrder.isEmpty() ? 0 : 1);
        if (formOrder.isEmpty())
            return;
        head->pbStatus_clicked();
        DlgOrderStatus *status = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<DlgOrderStatus *>(widget))
                status = window->isVisible() ? window : status;
        }
        QVERIFY(status);
        QCOMPARE(status->panel->orderKey, formOrder);
        status->close();
    }

    // Tabbing through the date of a loaded order keeps its desired dates and times. A date
    // changed moves them only where the program gave them: dates that follow the order
    // date (the date of an order without request for both, no times) follow the new one; a
    // request keeps what its applicant wants; an order without request asks before it
    // moves dates or times of its own, naming them, "Нет" preselected and keeping them.
    // What the form then shows is what "Ok" stores.
    void changedDateAndTheDesiredTimes_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<int>("endDays");   // the desired end, days after the order date
        QTest::addColumn<QString>("answer"); // the question's answer; empty: no question
        QTest::addColumn<bool>("moved");
        QTest::newRow("a request keeps its desired times") << "Петров" << "10:00" << 2 << QString() << false;
        QTest::newRow("a request keeps dates on its own date") << "Петров" << QString() << 0 << QString() << false;
        QTest::newRow("an order asked, Нет keeps") << QString() << "10:00" << 0 << "Нет" << false;
        QTest::newRow("an order asked, Да moves") << QString() << "10:00" << 0 << "Да" << true;
        QTest::newRow("an order's own end date asked") << QString() << QString() << 2 << "Нет" << false;
        QTest::newRow("an order's dates that follow its date") << QString() << QString() << 0 << QString() << true;
    }

    void changedDateAndTheDesiredTimes()
    {
        QFETCH(QString, client);
        QFETCH(QString, startTime);
        QFETCH(int, endDays);
        QFETCH(QString, answer);
        QFETCH(bool, moved);
        const QString shown = QStringLiteral("dd.MM.yyyy");
        const QDate end = today.addDays(endDays);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, client,
                                   QStringLiteral(", order_time, execute_date_start, execute_time_start, "
                                                  "execute_date_end, execute_time_end"),
                                   QStringLiteral(", '08:15', '%1', %2, '%3', %4")
                                       .arg(dbDate(today), sqlValue(startTime), dbDate(end),
                                            sqlValue(endDays > 0 ? QStringLiteral("12:30") : QString()))));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(client.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        const QStringList stored = {today.toString(shown), startTime, end.toString(shown),
                                    endDays > 0 ? QStringLiteral("12:30") : QString()};
        const auto desired = [head]() {
            return QStringList{head->edDateStart->edDate->text(), head->edTimeStart->text(),
                               head->edDateEnd->edDate->text(), head->edTimeEnd->text()};
        };
        QCOMPARE(desired(), stored);
        head->edOrderDate->edDate->setFocus();
        QTest::keyClick(head->edOrderDate->edDate, Qt::Key_Tab);
        QCOMPARE(desired(), stored);

        const QDate other = today.day() > 1 ? today.addDays(-1) : today.addDays(1);
        if (answer.isEmpty()) {
            DialogAnswerer answerer;
            dock.typeDate(head->edOrderDate, other.toString(shown));
            QCOMPARE(answerer.texts, QStringList());
        } else {
            const auto moment = [](const QString &day, const QString &time) {
                return time.isEmpty() ? day : day + QLatin1Char(' ') + time;
            };
            const AskedQuestion asked = answerQuestion(
                [&]() { dock.typeDate(head->edOrderDate, other.toString(shown)); }, answer == QStringLiteral("Да"));
            QCOMPARE(asked.text,
                     QStringLiteral("Дата наряд-заказа изменена на %1. Желаемое время выполнения сейчас: начало %2, "
                                    "окончание %3.\n\nПеренести желаемые даты начала и окончания на %1 (время "
                                    "будет очищено)? «Нет» оставит их как есть.")
                         .arg(other.toString(shown), moment(stored.at(0), stored.at(1)),
                              moment(stored.at(2), stored.at(3))));
            QVERIFY(asked.noPreselected);
        }
        const QStringList expected =
            moved ? QStringList{other.toString(shown), QString(), other.toString(shown), QString()} : stored;
        QCOMPARE(desired(), expected);

        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        const auto iso = [&shown](const QString &day) {
            return QDate::fromString(day, shown).toString(Qt::ISODate);
        };
        QCOMPARE(value(QStringLiteral("SELECT order_date, execute_date_start, execute_time_start, execute_date_end, "
                                      "execute_time_end FROM ZV_Orders WHERE order_key = 1")),
                 QStringList({other.toString(Qt::ISODate), iso(expected.at(0)), expected.at(1), iso(expected.at(2)),
                              expected.at(3)})
                     .join(QLatin1Char('|')));
    }

    void deletionTakesEverythingOfTheOrder()
    {
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, QStringLiteral("Иванов")));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 1, QStringLiteral("Петров")));
        for (int order : {1, 2}) {
            const QString o = QString::number(order);
            TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (%1, %2, 0);\n"
                                       "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (%3, %2, 1);\n"
                                       "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key) VALUES (%2, %3);\n"
                                       "INSERT INTO ZV_Orders_log (line_key, order_key, status_key) VALUES (%2, %2, 30022);\n"
                                       "INSERT INTO zv_scanned_documents (document_key, Order_key) VALUES (%2, %2);\n"
                                       "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (%2, %2);\n")
                            .arg(QString::number(order * 10), o, QString::number(order * 10 + 1)));
        }
        TESTDB_EXEC("UPDATE ZV_Orders SET object_info = '5' WHERE order_key = 1;\n");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        head->cmbList->select(QStringLiteral("1"));
        // The question names the document, "Нет" preselected.
        OrderLinesTest::DefaultButtons defaults;
        DialogAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(head->edFlat, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Удалить заявку № 1 от %1, ул. Ленина д. 12, кв. 5?")
                                                 .arg(today.toString(QStringLiteral("dd.MM.yyyy")))});
        QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders"), QStringList{"2"});
        QCOMPARE(rows("SELECT order_key FROM ZV_Order_Lines"), (QStringList{"2", "2"}));
        QCOMPARE(rows("SELECT line_key FROM ZV_Order_Job_Lines"), QStringList{"21"});
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders_log"), QStringList{"2"});
        QCOMPARE(rows("SELECT Order_key FROM zv_scanned_documents"), QStringList{"2"});
        // A plan's expense line no longer names the order: a line given its key later opens none.
        QCOMPARE(rows("SELECT order_key FROM ZV_Plans_Orders"), QStringList{"2"});
        // Cleared to a new request: the type chosen stays, with the requests left.
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList{"2"});

        // An order deleted meanwhile by another user: refused, and its rows stay.
        head->cmbList->select(QStringLiteral("2"));
        TESTDB_EXEC("DELETE FROM ZV_Orders WHERE order_key = 2;\n");
        head->operateDeletion();
        QCOMPARE(answerer.titles.last(), QStringLiteral("Внимание!"));
        QVERIFY(answerer.texts.last().startsWith(QStringLiteral("Запись не удалена")));
        QCOMPARE(rows("SELECT order_key FROM ZV_Order_Lines"), (QStringList{"2", "2"}));
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders_log"), QStringList{"2"});
    }

    // Another user changed or deleted the shown order: the save is refused and the input
    // kept. The message names what reads the order again here (Alt+R, which asks before the
    // input goes; "Фильтр" keeps the order shown chosen while it is listed, and its row, still
    // current, loads nothing), and that loads the other user's values, so that the next save
    // is stored.
    void orderChangedMeanwhileIsReadAgain_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("changed") << "UPDATE ZV_Orders SET telefon = '+7 900 000-00-00' WHERE order_key = 1;\n"
                                 << "Запись не сохранена: её изменил другой пользователь. Обновите (Alt+R), чтобы "
                                    "увидеть, что записано."
                                 << QStringList{"1"};
        QTest::newRow("deleted") << "DELETE FROM ZV_Orders WHERE order_key = 1;\n"
                                 << "Запись не сохранена: её удалил другой пользователь. Нажмите \"Фильтр\", чтобы "
                                    "обновить список."
                                 << QStringList();
    }

    void orderChangedMeanwhileIsReadAgain()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 3));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        TESTDB_EXEC(other);
        OrderDock::type(head->edFlat, QStringLiteral("15"));

        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(head->edFlat->text(), QStringLiteral("15"));
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders WHERE object_info = '15'"), 0);

        head->pbFilter->click();
        QApplication::processEvents();
        QCOMPARE(dock.listKeys(), listed);
        if (listed.isEmpty())
            return;
        // Still the order chosen: its row loads nothing, the input stays.
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("15"));
        answerer.queue(QMessageBox::Yes);
        QTest::keyClick(head->edFlat, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(head->edPhone->text(), QStringLiteral("+7 900 000-00-00"));
        QCOMPARE(head->edFlat->text(), QString());
        OrderDock::type(head->edFlat, QStringLiteral("15"));
        const int told = answerer.texts.size();  // the refusal and the question of Alt+R
        dock.save();
        QCOMPARE(answerer.texts.size(), told);
        QCOMPARE(rows("SELECT object_info, telefon FROM ZV_Orders"), QStringList{"15|+7 900 000-00-00"});
    }

    // The order shown deleted by another user: Alt+R tells it, and the form is a new order
    // with what a new order is proposed (the period's date and next number, the firms),
    // nothing of the deleted one.
    void orderDeletedMeanwhileLeavesANewOrder()
    {
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 3));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 1, QString(), QStringLiteral(", object_info"),
                                   QStringLiteral(", '15'")));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("15"));
        PEER_WRITE(QStringLiteral("DELETE FROM ZV_Orders WHERE order_key = 2"));

        DialogAnswerer answerer;
        QTest::keyClick(head->edFlat, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("удалил другой пользователь")),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(dock.listKeys(), QStringList{"1"});
        QCOMPARE(head->edFlat->text(), QString());
        QCOMPARE(head->cmbHouse->currentCode(), QString());
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("2"));
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QStringLiteral("2"));
    }

    void requestDeskUser()
    {
        userOkCode = QStringLiteral("7");
        OrderDock dock;
        QVERIFY(dock.isOpen());
        QCOMPARE(dock.dockWidget->windowTitle(), QStringLiteral("Заявки"));
        QVERIFY(!dock.head->cmbOrderType->isVisibleTo(dock.head));
        QVERIFY(!dock.head->lblOrderType->isVisibleTo(dock.head));
        QCOMPARE(dock.head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.head->edDateStart->edDate->text(), QString());
        QTest::keyClick(dock.head->edFlat, Qt::Key_Escape);
        QCOMPARE(dock.head->orderType(), QStringLiteral("2"));
    }

    // A new request cleared by Esc (at the request desk, or with "Заявки" chosen) stays a
    // request: its desired dates start empty, as a request's do, and typed and saved it is
    // stored as a request with its applicant, desired start and accepted line.
    void requestAfterEscIsStoredAsARequest_data()
    {
        QTest::addColumn<QString>("okCode");
        QTest::addColumn<QString>("escIn");
        for (const char *escIn : {"applicant", "desired date"}) {
            QTest::addRow("request desk, Esc in %s", escIn) << "7" << escIn;
            QTest::addRow("Заявки chosen, Esc in %s", escIn) << "" << escIn;
        }
    }

    void requestAfterEscIsStoredAsARequest()
    {
        QFETCH(QString, okCode);
        QFETCH(QString, escIn);
        userOkCode = okCode;
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        if (okCode.isEmpty())
            head->cmbOrderType->select(QStringLiteral("2"));
        OrderDock::type(head->edClient, QStringLiteral("Сидоров"));
        OrderDock::type(head->edDateStart->edDate, today.addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
            QTest::keyClick(escIn == QLatin1String("applicant") ? static_cast<QWidget *>(head->edClient)
                                                                : head->edDateStart->edDate,
                            Qt::Key_Escape);
            QApplication::processEvents();
        }
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(head->edClient->text(), QString());
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edDateStart->edDate->text(), QString());
        QCOMPARE(head->edDateEnd->edDate->text(), QString());
        QCOMPARE(head->edClient->property("necessary").toString(), QStringLiteral("Введите данные заявителя"));

        const QDate desired = today.addDays(3);
        head->cmbHouse->select(QStringLiteral("2"));
        OrderDock::type(head->edClient, QStringLiteral("Петрова А. С."));
        OrderDock::type(head->edOrderTime, QStringLiteral("0930"));
        dock.typeDate(head->edDateStart, desired.toString(QStringLiteral("dd.MM.yyyy")));
        OrderDock::type(head->edTimeStart, QStringLiteral("1000"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(rows("SELECT order_key, client, order_time, cast(execute_date_start as text), execute_time_start "
                      "FROM ZV_Orders"),
                 QStringList{QStringLiteral("1|Петрова А. С.|09:30|%1|10:00").arg(desired.toString(Qt::ISODate))});
        QCOMPARE(rows("SELECT order_key, status_key, cast(date_start as text), time_start FROM ZV_Orders_log"),
                 QStringList{QStringLiteral("1|30022|%1|09:30").arg(today.toString(Qt::ISODate))});
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan), QStringLiteral("принята"));
    }

    void infoKeys_data()
    {
        QTest::addColumn<QString>("infoKey");
        QTest::addColumn<QString>("planKey");
        QTest::addColumn<QString>("orderKey");
        QTest::newRow("menu") << "" << "" << "";
        QTest::newRow("plan head") << "12;;;" << "12" << "";
        QTest::newRow("plan line with its order") << "12;const;7;345" << "12" << "345";
        QTest::newRow("bare plan key") << "12" << "12" << "";
        QTest::newRow("fifth part") << "1;2;3;4;5" << "1" << "4;5";
    }

    void infoKeys()
    {
        QFETCH(QString, infoKey);
        QFETCH(QString, planKey);
        QFETCH(QString, orderKey);
        PanelOrders panel(nullptr, infoKey);
        QCOMPARE(panel.planKey, planKey);
        QCOMPARE(panel.orderKey, orderKey);
        QCOMPARE(panel.head->planKey, planKey);
        QCOMPARE(panel.head->orderKey, orderKey);
    }

    void defaultFirmsOnlyWhenUnambiguous()
    {
        TESTDB_EXEC("INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 1);\n");
        OrderDock dock;
        QCOMPARE(dock.head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->cmbServiceFirm->currentCode(), QString());
    }

    // A plan whose firm another user deleted: its new order is not proposed the firm (the
    // field stays empty) and saves with the firm the user chooses.
    void newOrderFromAWorkPlanOfAGoneFirm()
    {
        if (!mainDatabase.record(QStringLiteral("zv_work_plans")).contains(QStringLiteral("firm_code")))
            TESTDB_EXEC("ALTER TABLE zv_work_plans ADD COLUMN firm_code INTEGER;\n");
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code) "
                                   "VALUES (7, 'П-3', '%1', 2, 9);\n")
                        .arg(dbDate(QDate(2019, 3, 14))));
        OrderDock dock({QStringLiteral("7"), QString(), QString(), QString()});
        PanelOrderHead *head = dock.head;
        QVERIFY(dock.isOpen());
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->cmbUK->currentCode(), QString());
        QVERIFY(!head->cmbUK->showsUnlistedCode());
        head->cmbUK->chooseAsUser(QStringLiteral("3"));
        DialogAnswerer answerer;
        dock.save();
        QVERIFY2(answerer.titles.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(rows("SELECT plan_key, house_code, UK_code FROM ZV_Orders WHERE plan_key = 7"),
                 QStringList{QStringLiteral("7|2|3")});
    }

    void newOrderFromAWorkPlan()
    {
        // The plan's organisation is a column of the work-plan subsystem.
        if (!mainDatabase.record(QStringLiteral("zv_work_plans")).contains(QStringLiteral("firm_code")))
            TESTDB_EXEC("ALTER TABLE zv_work_plans ADD COLUMN firm_code INTEGER;\n");
        const QDate planDate(2019, 3, 14);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code) "
                                   "VALUES (7, 'П-3', '%1', 2, 3);\n")
                        .arg(dbDate(planDate)));
        TESTDB_EXEC(insertOrderSql(4, QDate(2019, 3, 2), QStringLiteral("4"), 1));
        OrderDock dock({QStringLiteral("7"), QString(), QString(), QString()});
        PanelOrderHead *head = dock.head;
        QVERIFY(dock.isOpen());
        QCOMPARE(head->planKey, QStringLiteral("7"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("7"));
        QCOMPARE(head->cmbPlan->currentText(), QStringLiteral("14.03.2019, №П-3 / ул. Ленина д. 14"));
        QCOMPARE(head->orderDateText(), QStringLiteral("14.03.2019"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("5"));
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("3"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QString());
        // The plan's order shows the type it is saved as.
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(head->pnlPeriod->periodText(), QStringLiteral("201903"));

        // Saved as an order without request: no status line, and on to its jobs.
        DialogAnswerer answerer;
        dock.save();
        QVERIFY2(answerer.titles.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(rows("SELECT order_key, plan_key, house_code, UK_code, client FROM ZV_Orders WHERE order_key = 5"),
                 QStringList{QStringLiteral("5|7|2|3|")});
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders_log"), 0);
        QCOMPARE(dock.dock->tabs->currentIndex(), 1);
        dock.dock->tabs->setCurrentIndex(0);

        // The work plan names an order that exists: its month and the order itself.
        dock.window->GoToOrderPanel(QStringLiteral("7"), QStringLiteral("const"), QStringLiteral("3"),
                                    QStringLiteral("4"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("4"));
        QCOMPARE(head->orderDateText(), QStringLiteral("02.03.2019"));
        QVERIFY(dock.dock->tabs->isTabEnabled(1));

        // An order named by the plan that no longer exists: a new order of today with the
        // plan's house and firm.
        dock.window->GoToOrderPanel(QStringLiteral("7"), QStringLiteral("const"), QStringLiteral("3"),
                                    QStringLiteral("99"));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("3"));
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
    }

    // Esc and the dock already open asked again from the menu start a new order of the
    // period, which is listed whole (as when the dock opened); from a work plan of the
    // month already shown the list holds that plan's orders.
    void dockAskedAgain()
    {
        if (!mainDatabase.record(QStringLiteral("zv_work_plans")).contains(QStringLiteral("firm_code")))
            TESTDB_EXEC("ALTER TABLE zv_work_plans ADD COLUMN firm_code INTEGER;\n");
        for (const char *plan : {"7, 'П-3', '%1', 2, 1", "8, 'П-4', '%1', 3, 1"})
            TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, "
                                       "firm_code) VALUES (%1);\n")
                            .arg(QString::fromUtf8(plan).arg(dbDate(today))));
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 2, QString(), QStringLiteral(", plan_key"),
                                   QStringLiteral(", 7")));
        TESTDB_EXEC(insertOrderSql(3, today, QStringLiteral("3"), 3, QString(), QStringLiteral(", plan_key"),
                                   QStringLiteral(", 8")));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        const QStringList period = {"1", "2", "3"};
        QCOMPARE(dock.listKeys(), period);
        // Esc lists the period again, not the orders that look like the one cleared away.
        head->cmbList->select(QStringLiteral("1"));
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(dock.listKeys(), period);

        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        dock.window->ui->actOrders->trigger();
        QApplication::processEvents();
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("4"));
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QStringLiteral("2"));
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(dock.listKeys(), period);

        dock.window->GoToOrderPanel(QStringLiteral("7"), QString(), QString(), QString());
        QApplication::processEvents();
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("7"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList{"2"});
        dock.window->GoToOrderPanel(QStringLiteral("8"), QString(), QString(), QString());
        QApplication::processEvents();
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("3"));
        QCOMPARE(dock.listKeys(), QStringList{"3"});
    }

    void pastPeriodProposesItsLastDayAndNextNumber()
    {
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 2, 3), QStringLiteral("7"), 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->pnlPeriod->setPeriod(QStringLiteral("2019"), QStringLiteral("2"));
        QCOMPARE(head->orderDateText(), QStringLiteral("28.02.2019"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("8"));
        QCOMPARE(head->edDateStart->edDate->text(), QStringLiteral("28.02.2019"));
        QCOMPARE(dock.listKeys(), QStringList{"1"});
        head->cmbOrderType->select(QStringLiteral("2"));
        head->pnlPeriod->setPeriod(QStringLiteral("2019"), QStringLiteral("1"));
        QCOMPARE(head->orderDateText(), QStringLiteral("31.01.2019"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("1"));
        QCOMPARE(head->edDateStart->edDate->text(), QString());
    }

    // "<" beside the period with a request shown: the form is a new order of that period,
    // with nothing of the request carried into it (its applicant, telephone, flat, note,
    // time, priority, accepter, house, reason or sums), only what a new order is proposed:
    // the period's date and next number and the default firms. One "Ok" then stores no
    // second request of the same resident. Input of the request not saved is asked about
    // first; "Нет" keeps the request, its input and its period.
    void periodChangeStartsANewOrder_data()
    {
        QTest::addColumn<QString>("typed");  // a flat typed into the request shown
        QTest::addColumn<int>("answer");
        QTest::newRow("nothing typed") << "" << int(QMessageBox::NoButton);
        QTest::newRow("a flat typed, Да") << "16" << int(QMessageBox::Yes);
        QTest::newRow("a flat typed, Нет") << "16" << int(QMessageBox::No);
    }

    void periodChangeStartsANewOrder()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        const QDate previousMonth = today.addMonths(-1);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 3, QStringLiteral("Иванов И. И."),
                                   QStringLiteral(", telefon, object_info, comment, order_time, priority, "
                                                  "accepter_name, call_reason, sum_plan, sum_fact"),
                                   QStringLiteral(", '+7 900 123-45-67', '15', 'Течёт кран', '09:30', 0, "
                                                  "'Петрова', 5, 2071.2, 3106.8")));
        TESTDB_EXEC(insertOrderSql(2, QDate(previousMonth.year(), previousMonth.month(), 3), QStringLiteral("4"), 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Иванов И. И."));
        if (!typed.isEmpty())
            OrderDock::type(head->edFlat, typed);

        DialogAnswerer answerer;
        if (answer != QMessageBox::NoButton)
            answerer.queue(QMessageBox::StandardButton(answer));
        QTest::mouseClick(head->pnlPeriod->pbPrev, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.titles, typed.isEmpty() ? QStringList() : QStringList{"Изменения не сохранены"});
        if (answer == QMessageBox::No) {
            QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QString::number(today.month()));
            QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(head->edFlat->text(), typed);
            QCOMPARE(head->edClient->text(), QStringLiteral("Иванов И. И."));
            return;
        }
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QString::number(previousMonth.month()));
        QCOMPARE(head->cmbList->currentCode(), QString());
        for (QLineEdit *field : QList<QLineEdit *>{head->edClient, head->edPhone, head->edFlat, head->edOrderTime,
                                                   head->edAccepter, head->edSumPlan, head->edSumFact})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName() + QStringLiteral(": ") + field->text()));
        QCOMPARE(head->edComment->toPlainText(), QString());
        QCOMPARE(head->cmbHouse->currentCode(), QString());
        QCOMPARE(head->cmbPriority->currentCode(), QString());
        QCOMPARE(head->cmbCallReason->cmbComboBox->currentCode(), QString());
        // What a new order of that period is proposed.
        const QDate lastDay(previousMonth.year(), previousMonth.month(), previousMonth.daysInMonth());
        QCOMPARE(head->orderDateText(), lastDay.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("5"));
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QStringLiteral("2"));
        QCOMPARE(dock.listKeys(), QStringList());

        // "Ok" stores no copy of the request: the new form lacks what an order needs.
        answerer.queue(QMessageBox::No);
        dock.save();
        QCOMPARE(count("SELECT count(*) FROM ZV_Orders"), 2);
        QCOMPARE(rows("SELECT client, object_info FROM ZV_Orders WHERE order_key = 1"),
                 QStringList{"Иванов И. И.|15"});
    }

    // A new order with its number (and its date) typed: "<" beside the period proposes the
    // period's date and number only into a field the user has not typed into; what was typed
    // stays, no question, and stays the user's input (closing the window asks).
    void typedNumberOutlivesThePeriod_data()
    {
        QTest::addColumn<bool>("dateTyped");
        QTest::newRow("the number typed") << false;
        QTest::newRow("the date and the number typed") << true;
    }

    void typedNumberOutlivesThePeriod()
    {
        QFETCH(bool, dateTyped);
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        QApplication::setActiveWindow(head->window());
        const QDate previousMonth = today.addMonths(-1);
        QString date = QDate(previousMonth.year(), previousMonth.month(), previousMonth.daysInMonth())
                           .toString(QStringLiteral("dd.MM.yyyy"));
        if (dateTyped) {
            date = QDate(today.year(), today.month(), 15).toString(QStringLiteral("dd.MM.yyyy"));
            dock.typeDate(head->edOrderDate, date);
        }
        OrderDock::type(head->edOrderNumber, QStringLiteral("9-К"));
        DialogAnswerer answerer;
        QTest::mouseClick(head->pnlPeriod->pbPrev, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QString::number(previousMonth.month()));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("9-К"));
        QCOMPARE(head->orderDateText(), date);
        answerer.queue(QMessageBox::No);
        QVERIFY(!QAbstractBasePanel::windowInputMayGo(dock.dock, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(answerer.texts.size(), 1);
    }

    // The job search of "Состав" cancelled ("Отмена", Esc) changes nothing: the job picked
    // stays.
    void cancelledJobSearchKeepsTheJob_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelledJobSearchKeepsTheJob()
    {
        QFETCH(bool, escape);
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_name_full, job_name, hierarchy_key) "
                    "VALUES (1, 'Ремонт кровли', 'Кровли', NULL);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_name, hierarchy_key) "
                    "VALUES (2, 'Смена рулонного покрытия', 'Смена покрытия', 1);\n");
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 3));
        OrderDock dock;
        clickListRow(dock, QStringLiteral("1"));
        dock.dock->GoToLines();
        PanelOrderLines *lines = dock.dock->lines;
        lines->ContextJob(QStringLiteral("2"));
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("2"));
        QVERIFY(SearchCancel::cancel(lines->pbContextSearchJob, escape));
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("2"));
        QCOMPARE(lines->jobKey, QStringLiteral("2"));
    }

    void houseSearchAndReferenceBooks()
    {
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        const auto newWindow = [](const QWidgetList &before) -> QWidget * {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (!before.contains(widget) && widget->isVisible())
                    return widget;
            }
            return nullptr;
        };
        QWidgetList before = QApplication::topLevelWidgets();
        head->pbContextSearchAddress->click();
        QPointer<DlgContextSearch> search = qobject_cast<DlgContextSearch *>(newWindow(before));
        QVERIFY(search);
        emit search->panel->ContextSearchClose(QStringLiteral("3"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("3"));
        QApplication::processEvents();
        before = QApplication::topLevelWidgets();
        head->pbContextSearchAddress->click();
        search = qobject_cast<DlgContextSearch *>(newWindow(before));
        QVERIFY(search);
        // A cancelled search changes nothing: the house chosen stays.
        QTest::mouseClick(search->panel->pbCancel, Qt::LeftButton);
        QTRY_VERIFY(search.isNull());
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("3"));

        // A call reason saved in its book is offered and chosen; the other combos stay.
        head->cmbService->cmbComboBox->select(QStringLiteral("2"));
        before = QApplication::topLevelWidgets();
        head->cmbCallReason->pbSelect->click();
        QPointer<DlgCallReasons> book = qobject_cast<DlgCallReasons *>(newWindow(before));
        QVERIFY(book);
        TESTDB_EXEC("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) "
                    "VALUES (7, 'Запах газа', 0, 1);\n");
        emit book->panel->rowSaved(QStringLiteral("7"));
        QCOMPARE(head->cmbCallReason->cmbComboBox->currentCode(), QStringLiteral("7"));
        QCOMPARE(head->cmbCallReason->cmbComboBox->currentText(), QStringLiteral("Запах газа"));
        QCOMPARE(head->cmbService->cmbComboBox->currentCode(), QStringLiteral("2"));
        for (QWidget *window : {static_cast<QWidget *>(book), static_cast<QWidget *>(search)}) {
            if (window)
                window->close();
        }
    }

    // Esc that closes an open list closes only the list: the chosen order, its number and
    // a note typed into it stay; Esc on the form afterwards clears it for a new order.
    void escOnAnOpenListKeepsTheOrder_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("list of orders") << "cmbList";
        QTest::newRow("house") << "cmbHouse";
        QTest::newRow("management company") << "cmbUK";
        QTest::newRow("call reason, with its book button") << "cmbCallReason";
    }

    void escOnAnOpenListKeepsTheOrder()
    {
        QFETCH(QString, combo);
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1) + insertOrderSql(2, today, QStringLiteral("2"), 2));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("2"));
        head->edComment->setFocus(Qt::OtherFocusReason);
        typeText(head->edComment, QStringLiteral("Ключ у соседа"));
        QComboBox *list = combo == QLatin1String("cmbCallReason") ? head->cmbCallReason->cmbComboBox
                                                                   : head->findChild<QComboBox *>(combo);
        QVERIFY(list);
        const QString chosen = list->currentText();

        QVERIFY(PopupKeys::openList(list));
        PopupKeys::press(Qt::Key_Escape);
        QVERIFY(!PopupKeys::popupOpen());
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Ключ у соседа"));
        QCOMPARE(list->currentText(), chosen);

        // The note typed is input: the clearing asks first, and goes on at "Да".
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            PopupKeys::press(Qt::Key_Escape);
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("3"));
        QCOMPARE(head->cmbHouse->currentCode(), QString());
        QCOMPARE(head->edComment->toPlainText(), QString());
    }

    void listWidthsFollowTheDesktop_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("house");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("totalsCaption");
        QTest::addColumn<bool>("entranceShown");
        QTest::newRow("1024, requests") << 1024 << "2" << 202 << 202 << 722 << false;
        QTest::newRow("1024, orders") << 1024 << "1" << 202 << 202 << 722 << false;
        QTest::newRow("1920, requests") << 1920 << "2" << 558 << 446 << 1518 << true;
        QTest::newRow("1920, orders") << 1920 << "1" << 502 << 402 << 1518 << true;
    }

    void listWidthsFollowTheDesktop()
    {
        QFETCH(int, desktop);
        QFETCH(QString, type);
        QFETCH(int, house);
        QFETCH(int, reason);
        QFETCH(int, totalsCaption);
        QFETCH(bool, entranceShown);
        setAvailableDesktopWidth(desktop);
        OrderDock dock;
        dock.head->cmbOrderType->select(type);
        // The widths the layout gives the list on the desktop; shown, the list shares out
        // its own viewport the same way (what its texts widen past it comes off these two
        // later, as they have the most room).
        const OrderListLayout layout = orderListLayout(desktop, type);
        QCOMPARE(layout.widths.value(OrderListHouse), house);
        QCOMPARE(layout.widths.value(OrderListReason), reason);
        QCOMPARE(dock.head->tblReference->isColumnHidden(6), !entranceShown);
        QCOMPARE(dock.head->tblReference->isColumnHidden(OrderListPriority), !entranceShown);
        QVERIFY(dock.head->tblReference->isColumnHidden(OrderListKey));
        QCOMPARE(dock.head->tblSumAdd->columnWidth(0), totalsCaption);
        QCOMPARE(dock.head->lblUK->text(),
                 desktop < 1200 ? QStringLiteral("Управл.\nкомпания") : QStringLiteral("Управляющая\nкомпания"));
    }
};

VELMORA_TEST_MAIN(TestOrderHead)
#include "tst_db_orderhead.moc"
