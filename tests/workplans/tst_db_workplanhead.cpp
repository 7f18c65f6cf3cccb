// The work-plan head on a real database: numbers within the month, new and changed
// plans saved, duplicates refused, deletions refused while orders refer to the plan,
// the default management company, and Esc.
#include "dialoganswerer.h"
#include "otherwriter.h"
#include "peerwrite.h"
#include "searchcancel.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

class TestWorkPlanHead : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PanelWorkPlan> head;

    // An unbound head as the work-plan panel makes it, after its first clearing.
    void openHead()
    {
        head.reset(new PanelWorkPlan(nullptr, QString(), true, QString()));
        head->show();
        head->operateClearing(true);
    }

    // Fills the inputs of a new plan; the date's number is proposed by the head. The
    // house goes first: choosing it refilters the list and proposes the period's date.
    void enterPlan(const QDate &date, const QString &house)
    {
        head->cmbHouse->select(house);
        head->SetPlanDateAndNumber(date);
    }

    int planCount() { return single(QStringLiteral("SELECT count(*) FROM zv_work_plans")).toInt(); }

private slots:
    void init()
    {
        WORKPLANS_OPEN();
    }

    void cleanup()
    {
        head.reset();
        TestDb::closeMain();
    }

    void numbersRunWithinTheMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("number");
        QTest::newRow("December: after 1 and 2") << QDate(2026, 12, 20) << "3";
        QTest::newRow("November: after its own 1") << QDate(2026, 11, 2) << "2";
        QTest::newRow("a month without plans") << QDate(2027, 1, 1) << "1";
    }

    void numbersRunWithinTheMonth()
    {
        QFETCH(QDate, date);
        QFETCH(QString, number);
        openHead();
        head->SetPlanDateAndNumber(date);
        QCOMPARE(head->edDate->edDate->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(head->edNumber->text(), number);
    }

    // A new plan is stored with the tariff its lines make, none yet: 0, which the head shows
    // and never asks for. A typed placeholder and quotes stay as typed, and a comment of
    // the column's 500 characters is stored whole.
    void newPlanIsSavedAndStaysShown()
    {
        openHead();
        QVERIFY(!head->edTariffSum->isEnabled());
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.0000"));
        QSignalSpy keys(head.get(), SIGNAL(PlanKeyChanged(QString,bool)));
        enterPlan(QDate(2026, 12, 20), QStringLiteral("3"));
        const QString typed = QStringLiteral("«%2» o'clock ") + QString(487, QLatin1Char('x'));
        QCOMPARE(typed.size(), 500);
        typeOver(head->edComment, typed);
        MessageBoxAnswerer answerer;
        head->pbOk->click();

        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(column(QStringLiteral("SELECT plan_key || ';' || plan_number || ';' || house_code || ';' || firm_code "
                                       "|| ';' || cast(plan_date as text) FROM zv_work_plans WHERE plan_key = 4")),
                 QStringList{"4;3;3;1;2026-12-20"});
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 4")), typed);
        QVERIFY(single(QStringLiteral("SELECT sheet_key FROM zv_work_plans WHERE plan_key = 4")).isEmpty());
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 4")),
                               QStringLiteral("="), QStringLiteral("0")));
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.0000"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("4"));
        QCOMPARE(head->PlanKey, QStringLiteral("4"));
        QVERIFY(!keys.isEmpty());
        QCOMPARE(keys.last(), (QList<QVariant>{QStringLiteral("4"), true}));

        // A change of the shown plan is an update, announced without moving on.
        typeOver(head->edComment, QStringLiteral("Изменено"));
        head->pbOk->click();
        QCOMPARE(planCount(), 4);
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 4")), QStringLiteral("Изменено"));
        QCOMPARE(keys.last(), (QList<QVariant>{QStringLiteral("4"), false}));
    }

    // A comment longer than its column is refused with its length, on SQLite too (which
    // would keep it whole): nothing is stored, the text stays for a correction.
    void longCommentIsRefused_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::newRow("a new plan") << "";
        QTest::newRow("plan 1 changed") << "1";
    }

    void longCommentIsRefused()
    {
        QFETCH(QString, plan);
        openHead();
        if (plan.isEmpty())
            enterPlan(QDate(2026, 12, 20), QStringLiteral("3"));
        else
            head->cmbList->select(plan);
        const QString stored = single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1"));
        const QString typed = QString(548, QChar(0x0436));
        typeOver(head->edComment, typed);
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts,
                 QStringList{"Поле «Примечание» вмещает не более 500 знаков, а введено 548. Сократите текст."});
        QCOMPARE(planCount(), 3);
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1")), stored);
        QCOMPARE(head->edComment->toPlainText(), typed);
    }

    void firstPlanOfAnEmptyTableGetsKeyOne()
    {
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_work_plans;"));
        openHead();
        enterPlan(QDate(2026, 12, 20), QStringLiteral("1"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(column(QStringLiteral("SELECT plan_key FROM zv_work_plans")), QStringList{"1"});
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
    }

    void sameDateAndNumberIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the number of plan 1") << "1" << true;
        QTest::newRow("a blank makes no other number") << " 1" << true;
        QTest::newRow("another number") << "9" << false;
        QTest::newRow("another number between blanks") << " 9 " << false;
    }

    void sameDateAndNumberIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(bool, refused);
        openHead();
        enterPlan(QDate(2026, 12, 1), QStringLiteral("3"));
        head->edNumber->setText(number);
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(planCount(), refused ? 3 : 4);
        if (refused) {
            QCOMPARE(answerer.titles, QStringList{"Ошибка"});
            QCOMPARE(answerer.texts,
                     QStringList{"План работ с таким номером и такой датой уже существует. Информация не сохранена! "});
        } else {
            QCOMPARE(answerer.texts, QStringList());
            // Stored without the blanks around it.
            QCOMPARE(TestDb::rows("SELECT plan_number FROM zv_work_plans WHERE plan_key = 4"),
                     QStringList{number.trimmed()});
        }
    }

    void savingAPlanUnchangedPassesItsOwnCheck()
    {
        openHead();
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("1"));
        QCOMPARE(head->edDate->edDate->text(), QStringLiteral("01.12.2026"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(planCount(), 3);
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1")),
                 QStringLiteral("Весенний осмотр"));
    }

    // A plan saved with a date of another month stays shown: the period turns to the month
    // of its date, the list holds it chosen, and "Ok" again saves it as itself, without a
    // word.
    void savedPlanFollowsItsDateToAnotherMonth()
    {
        openHead();
        head->cmbList->select(QStringLiteral("1"));
        head->edDate->setText(QStringLiteral("20.11.2026"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(head->periodEdit->edYear->text(), QStringLiteral("2026"));
        QCOMPARE(head->periodEdit->cmbMonth->currentCode(), QStringLiteral("11"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
        QCOMPARE(head->edDate->edDate->text(), QStringLiteral("20.11.2026"));
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(planCount(), 3);
        QCOMPARE(single(QStringLiteral("SELECT cast(plan_date as text) FROM zv_work_plans WHERE plan_key = 1")),
                 QStringLiteral("2026-11-20"));
    }

    // Another period chosen while a plan is shown: the form is a new plan of that period,
    // nothing of the plan carried into it. With input of the plan not saved the user is
    // asked first, and "Нет" keeps the plan, its input and its period.
    void periodChangeStartsANewPlan_data()
    {
        QTest::addColumn<QString>("typed");  // a note typed in the plan shown
        QTest::addColumn<int>("answer");
        QTest::newRow("nothing typed") << "" << int(QMessageBox::NoButton);
        QTest::newRow("a note typed, Да") << "Осенний осмотр" << int(QMessageBox::Yes);
        QTest::newRow("a note typed, Нет") << "Осенний осмотр" << int(QMessageBox::No);
    }

    void periodChangeStartsANewPlan()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        openHead();
        head->cmbList->select(QStringLiteral("1"));
        if (!typed.isEmpty())
            typeOver(head->edComment, typed);
        DialogAnswerer answerer;
        if (answer != QMessageBox::NoButton)
            answerer.queue(QMessageBox::StandardButton(answer));
        QTest::mouseClick(head->periodEdit->pbPrev, Qt::LeftButton);
        QCOMPARE(answerer.titles, typed.isEmpty() ? QStringList() : QStringList{"Внимание!"});
        if (answer == QMessageBox::No) {
            QCOMPARE(head->periodEdit->cmbMonth->currentCode(), QStringLiteral("12"));
            QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(head->edComment->toPlainText(), typed);
            QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("1"));
            return;
        }
        QCOMPARE(head->periodEdit->cmbMonth->currentCode(), QStringLiteral("11"));
        QCOMPARE(head->cmbList->currentIndex(), -1);
        QVERIFY(head->PlanKey.isEmpty());
        QVERIFY(head->cmbHouse->currentCode().isEmpty());
        QVERIFY(head->cmbSheet->currentCode().isEmpty());
        QVERIFY(head->edComment->toPlainText().isEmpty());
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.0000"));
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
        QVERIFY2(head->edDate->edDate->text().endsWith(QStringLiteral(".11.2026")), qPrintable(head->edDate->edDate->text()));
        QCOMPARE(head->edNumber->text(), QStringLiteral("2"));
        QStringList listed;
        for (int row = 0; row < head->cmbList->count(); ++row)
            listed << head->cmbList->codeAt(row);
        QCOMPARE(listed, QStringList{"3"});
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1")),
                 QStringLiteral("Весенний осмотр"));
    }

    // The house of a plan shown is the plan's own: another one chosen is a change of the
    // plan, which stays chosen with its date and number and is saved as itself.
    void houseOfAShownPlanIsItsOwn()
    {
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        head->cmbHouse->select(QStringLiteral("3"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edDate->edDate->text(), QStringLiteral("05.12.2026"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("2"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(planCount(), 3);
        QCOMPARE(single(QStringLiteral("SELECT house_code FROM zv_work_plans WHERE plan_key = 2")), QStringLiteral("3"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
    }

    // "Скопировать" on a plan: a new plan of its date with the next free number, its house,
    // company and note, without the sheet (which has its one plan) and the lines, so its
    // tariff is 0; the copy is then shown. A copy that is not saved (a note too long) leaves
    // the plan shown as it was, with the input typed in it.
    void copyOfAPlan_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("a note too long") << false;
    }

    void copyOfAPlan()
    {
        QFETCH(bool, saved);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, tariff_sum, "
                                   "total_sum, calc_monthes) VALUES (1, 1, 2.5, 7200, 12);\n"));
        openHead();
        head->cmbList->select(QStringLiteral("1"));
        const QString note = saved ? QStringLiteral("Весенний осмотр") : QString(501, QLatin1Char('x'));
        typeOver(head->edComment, note);
        MessageBoxAnswerer answerer;
        head->operateCopying();
        if (!saved) {
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(planCount(), 3);
            QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(head->PlanKey, QStringLiteral("1"));
            QCOMPARE(head->edNumber->text(), QStringLiteral("1"));
            QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("13"));
            QCOMPARE(head->edComment->toPlainText(), note);
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(column(QStringLiteral("SELECT plan_number || ';' || house_code || ';' || firm_code || ';' || comment "
                                       "|| ';' || cast(plan_date as text) || ';' || COALESCE(cast(sheet_key as text), "
                                       "'none') FROM zv_work_plans WHERE plan_key = 4")),
                 QStringList{"3;1;1;Весенний осмотр;2026-12-01;none"});
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 4")),
                               QStringLiteral("="), QStringLiteral("0")));
        QCOMPARE(single(QStringLiteral("SELECT sheet_key FROM zv_work_plans WHERE plan_key = 1")), QStringLiteral("13"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("4"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("3"));
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.0000"));
    }

    // "Ok" on a plan shown keeps the list as the user chose it (every house of the month,
    // or the house chosen): the house of the plan saved never narrows it. A plan moved to
    // another house turns the list to that house, so that it still holds the plan.
    void listAfterOkStaysAsChosen_data()
    {
        QTest::addColumn<QString>("listedHouse");  // chosen with no plan shown; "" every house
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("movedTo");      // the plan's new house; "" none
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("every house, a note changed") << "" << "1" << "" << QStringList{"1", "2"};
        QTest::newRow("house 2, a note changed") << "2" << "2" << "" << QStringList{"2"};
        QTest::newRow("every house, the plan moved") << "" << "2" << "3" << QStringList{"1", "2"};
        QTest::newRow("house 2, the plan moved to house 3") << "2" << "2" << "3" << QStringList{"2"};
    }

    void listAfterOkStaysAsChosen()
    {
        QFETCH(QString, listedHouse);
        QFETCH(QString, plan);
        QFETCH(QString, movedTo);
        QFETCH(QStringList, listed);
        openHead();
        head->cmbHouse->select(listedHouse);
        head->cmbList->select(plan);
        QCOMPARE(head->cmbList->currentCode(), plan);
        typeOver(head->edComment, QStringLiteral("Осмотр кровли"));
        if (!movedTo.isEmpty())
            head->cmbHouse->select(movedTo);
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = %1").arg(plan)),
                 QStringLiteral("Осмотр кровли"));
        QStringList keys;
        for (int row = 0; row < head->cmbList->count(); ++row)
            keys << head->cmbList->codeAt(row);
        QCOMPARE(keys, listed);
        QCOMPARE(head->cmbList->currentCode(), plan);
        // Alt+R keeps it so.
        head->operateRefreshing();
        keys.clear();
        for (int row = 0; row < head->cmbList->count(); ++row)
            keys << head->cmbList->codeAt(row);
        QCOMPARE(keys, listed);
        QCOMPARE(head->cmbList->currentCode(), plan);
    }

    // A house search cancelled ("Отмена", Esc) changes nothing: the plan shown keeps its
    // house and holds no input not saved; a new plan keeps the house chosen.
    void cancelledHouseSearchChangesNothing_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("escape");
        QTest::newRow("plan shown, Отмена") << "2" << false;
        QTest::newRow("plan shown, Esc") << "2" << true;
        QTest::newRow("new plan, Отмена") << "" << false;
    }

    void cancelledHouseSearchChangesNothing()
    {
        QFETCH(QString, plan);
        QFETCH(bool, escape);
        openHead();
        if (plan.isEmpty())
            head->cmbHouse->select(QStringLiteral("3"));
        else
            head->cmbList->select(plan);
        const QString house = head->cmbHouse->currentCode();
        QVERIFY(!house.isEmpty());
        QVERIFY(SearchCancel::cancel(head->pbContextSearchAddress, escape));
        QCOMPARE(head->cmbHouse->currentCode(), house);
        QCOMPARE(head->cmbList->currentCode(), plan);
        QVERIFY(!head->editsUnsaved());
    }

    // The plan shown deleted by another user: Alt+R tells it, and the form is a new plan of
    // the period with what a new plan is proposed (date, number, management company).
    void planDeletedMeanwhileLeavesANewPlan()
    {
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        PEER_WRITE(QStringLiteral("DELETE FROM zv_work_plans WHERE plan_key = 2"));
        MessageBoxAnswerer answerer;
        QTest::keyClick(head->edComment, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("удалил другой пользователь")),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QVERIFY(head->PlanKey.isEmpty());
        QCOMPARE(head->cmbHouse->currentCode(), QString());
        QVERIFY2(head->edDate->edDate->text().endsWith(QStringLiteral(".12.2026")), qPrintable(head->edDate->edDate->text()));
        QCOMPARE(head->edNumber->text(), QStringLiteral("2"));
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
    }

    void planDeletedMeanwhileIsNotReportedSaved()
    {
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_work_plans WHERE plan_key = 2;"));
        QSignalSpy keys(head.get(), SIGNAL(PlanKeyChanged(QString,bool)));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(planCount(), 2);
        QVERIFY(keys.isEmpty());
    }

    // Another user (a session of its own) wrote plan 1 after it was loaded here, and then
    // the note is typed here and saved: an expense line saved by the other user moved the
    // plan's tariff, which the program keeps, so the note is saved and the tariff stays as
    // stored; the other user's note refuses the save and leaves the typed note in the form.
    void otherUsersWriteMeanwhile_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("refused");
        QTest::newRow("an expense line saved")
            << "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, tariff_sum, total_sum, calc_monthes) "
               "VALUES (1, 1, 0.6, 7200, 12)\n"
               "UPDATE zv_work_plans SET tariff_sum = 0.6 WHERE plan_key = 1"
            << false;
        QTest::newRow("the note changed") << "UPDATE zv_work_plans SET comment = 'от Б' WHERE plan_key = 1" << true;
    }

    void otherUsersWriteMeanwhile()
    {
        QFETCH(QString, written);
        QFETCH(bool, refused);
        openHead();
        head->cmbList->select(QStringLiteral("1"));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        for (const QString &statement : written.split(QLatin1Char('\n')))
            QVERIFY2(userB.exec(statement), qPrintable(statement));
        typeOver(head->edComment, QStringLiteral("от А"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        const QString stored = single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1"));
        if (refused) {
            QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: её изменил другой пользователь. Обновите список."});
            QCOMPARE(stored, QStringLiteral("от Б"));
            QCOMPARE(head->edComment->toPlainText(), QStringLiteral("от А"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(stored, QStringLiteral("от А"));
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")),
                               QStringLiteral("="), QStringLiteral("0.6")));
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.6000"));
    }

    void deletionIsRefusedWhileOrdersReferToThePlan_data()
    {
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("message");
        QTest::newRow("one order")
            << "INSERT INTO zv_orders (order_key, order_number, order_date, plan_key) VALUES (1, '7', '2019-03-01', 2);"
            << "Имеется ордер работ, связанный с удаляемым планом работ: №7 от 01.03.2019. Удалите сначала указанный "
               "документ.";
        QTest::newRow("two orders")
            << "INSERT INTO zv_orders (order_key, order_number, order_date, plan_key) VALUES (1, '7', '2019-03-01', 2);\n"
               "INSERT INTO zv_orders (order_key, order_number, order_date, plan_key) VALUES (2, '8', '2019-03-05', 2);"
            << "Имеются ордера работ, связанные с удаляемым планом работ: №7 от 01.03.2019, №8 от 05.03.2019. Удалите "
               "сначала указанные документы.";
    }

    void deletionIsRefusedWhileOrdersReferToThePlan()
    {
        QFETCH(QString, orders);
        QFETCH(QString, message);
        TESTDB_EXEC(orders);
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        MessageBoxAnswerer answerer;
        QTest::keyClick(head->edNumber, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(planCount(), 3);
    }

    // An order made from the plan by the other user at the same moment (the plan locked
    // first, as the program's save locks what it names), committed while the deletion
    // waits after its question: the plan stays, the refusal names the order.
    void deletionSeesAnOrderMadeMeanwhile()
    {
        const QString insert = QStringLiteral(
            "INSERT INTO zv_orders (order_key, order_number, order_date, plan_key) VALUES (1, '7', '2019-03-01', 2)");
        OtherWriter other(TestDb::isPostgres()
                              ? QStringLiteral("SELECT 1 FROM zv_work_plans WHERE plan_key = 2 FOR KEY SHARE;\n") + insert
                              : insert,
                          700);
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        QString error;
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(head->edNumber, Qt::Key_D, Qt::AltModifier);
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts,
                 (QStringList{"Удалить план работ 05.12.2026, №2 / ул. Ленина д. 14 вместе с его строками затрат и "
                              "работами?",
                              "Имеется ордер работ, связанный с удаляемым планом работ: №7 от 01.03.2019. Удалите "
                              "сначала указанный документ."}));
        QCOMPARE(planCount(), 3);
    }

    void deletionTakesTheExpenseLinesJobsAndResources_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("answered Yes") << true;
        QTest::newRow("answered No") << false;
    }

    void deletionTakesTheExpenseLinesJobsAndResources()
    {
        QFETCH(bool, confirmed);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key) VALUES (10, 2);\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key) VALUES (11, 1);\n"
            "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key) VALUES (20, 2);\n"
            "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key) VALUES (30, 2);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key) VALUES (100, 2, 10);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key) VALUES (101, 2, 20);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_manage_line_key) VALUES (102, 2, 30);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key) VALUES (103, 1, 11);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (1000, 100);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (1001, 101);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (1002, 103);\n"
            "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (10, 5);\n"
            "INSERT INTO ZV_Plans_Orders (plan_defect_line_key, order_key) VALUES (20, 6);\n"
            "INSERT INTO ZV_Plans_Orders (plan_manage_line_key, order_key) VALUES (30, 7);\n"
            "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (11, 8);\n"));
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        MessageBoxAnswerer answerer({confirmed ? QMessageBox::Yes : QMessageBox::No});
        head->operateDeletion();
        QCOMPARE(answerer.texts, QStringList{"Удалить план работ 05.12.2026, №2 / ул. Ленина д. 14 вместе с его строками "
                                             "затрат и работами?"});
        const auto keys = [](const QString &statement) { return column(statement).join(QLatin1Char(',')); };
        QCOMPARE(keys("SELECT plan_key FROM zv_work_plans ORDER BY 1"), QString(confirmed ? "1,3" : "1,2,3"));
        QCOMPARE(keys("SELECT plan_const_line_key FROM zv_work_plan_const_exps ORDER BY 1"),
                 QString(confirmed ? "11" : "10,11"));
        QCOMPARE(keys("SELECT plan_defect_line_key FROM zv_work_plan_defect_exps"), QString(confirmed ? "" : "20"));
        QCOMPARE(keys("SELECT plan_manage_line_key FROM zv_work_plan_manage_exps"), QString(confirmed ? "" : "30"));
        QCOMPARE(keys("SELECT line_key FROM ZV_Work_Plans_Lines ORDER BY 1"), QString(confirmed ? "103" : "100,101,102,103"));
        QCOMPARE(keys("SELECT Work_Plans_job_line_key FROM ZV_Work_Plans_Job_Lines ORDER BY 1"),
                 QString(confirmed ? "1002" : "1000,1001,1002"));
        // The links of the plan's lines to work orders go with the lines.
        QCOMPARE(keys("SELECT order_key FROM ZV_Plans_Orders ORDER BY 1"), QString(confirmed ? "8" : "5,6,7,8"));
        if (confirmed) {
            QVERIFY(head->PlanKey.isEmpty());
            QCOMPARE(head->cmbList->currentIndex(), -1);
        }
    }

    void defaultManagementCompany_data()
    {
        QTest::addColumn<QString>("customers");
        QTest::addColumn<QString>("firm");
        QTest::newRow("none") << "DELETE FROM zv_contractors;" << "";
        QTest::newRow("one") << "" << "1";
        QTest::newRow("two") << "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 0);" << "";
        // A firm deleted with its role left is never proposed; the one left of two is.
        QTest::newRow("the one gone") << "DELETE FROM firms WHERE firm_code = 1;" << "";
        QTest::newRow("one of two gone")
            << "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (9, 0);" << "1";
    }

    void defaultManagementCompany()
    {
        QFETCH(QString, customers);
        QFETCH(QString, firm);
        if (!customers.isEmpty())
            TESTDB_EXEC(customers);
        openHead();
        QCOMPARE(head->cmbFirm->currentCode(), firm);
    }

    void escPreparesANewPlanInTheAccountingPeriod()
    {
        openHead();
        head->periodEdit->setPeriod(QStringLiteral("2026"), QStringLiteral("11"));
        head->cmbList->select(QStringLiteral("3"));
        QCOMPARE(head->PlanKey, QStringLiteral("3"));
        QSignalSpy keys(head.get(), SIGNAL(PlanKeyChanged(QString,bool)));
        QTest::keyClick(head->edNumber, Qt::Key_Escape);
        QVERIFY(head->PlanKey.isEmpty());
        QCOMPARE(head->cmbList->currentIndex(), -1);
        QCOMPARE(head->edDate->edDate->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(!head->edNumber->text().isEmpty());
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->periodEdit->cmbMonth->currentCode(), QStringLiteral("12"));
        QCOMPARE(keys.last(), (QList<QVariant>{QString(), false}));
    }

    void listFollowsPeriodAndHouse_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QStringList>("plans");
        QTest::newRow("December") << "2026" << "12" << "" << QStringList{"1", "2"};
        QTest::newRow("December, house 2") << "2026" << "12" << "2" << QStringList{"2"};
        QTest::newRow("November") << "2026" << "11" << "" << QStringList{"3"};
        QTest::newRow("every month of the year, house 1") << "2026" << "" << "1" << QStringList{"3", "1"};
        QTest::newRow("every year") << "" << "" << "" << QStringList{"3", "1", "2"};
    }

    void listFollowsPeriodAndHouse()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, house);
        QFETCH(QStringList, plans);
        openHead();
        head->periodEdit->edYear->setText(year);
        head->periodEdit->cmbMonth->select(month);
        head->cmbHouse->select(house);
        head->changeCriteria();
        QStringList listed;
        for (int row = 0; row < head->cmbList->count(); ++row)
            listed << head->cmbList->codeAt(row);
        QCOMPARE(listed, plans);
    }
};

VELMORA_TEST_MAIN(TestWorkPlanHead)
#include "tst_db_workplanhead.moc"
