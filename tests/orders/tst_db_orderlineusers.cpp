// Two users on the lines of one order: a job's plan and fact rows, the job's materials, the
// request's status lines and document links are written only when this user changed them,
// only while they are as they were loaded, and only under an order and job that are still
// there. The other user acts through a second connection to the same database; a refused
// save writes nothing and keeps what was typed. Four users adding one job to an order at
// the same moment run as copies of this program, each with its own connection.
#include "orderlinesharness.h"
#include "parallelsessions.h"
#include "peerstatements.h"
#include "statusfixtures.h"
#include "usertyping.h"

#include "qpathlineedit.h"

#include <QPlainTextEdit>

using namespace OrderLinesTest;
using StatusFixture::StatusWindow;
using StatusFixture::logLine;

namespace {

// Job 2 of order 1 (plan row 1, fact row 2) with the material line 1 under its fact row.
const char *const storedJob2Sql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (0, 1, 1, 2, 2, 100, 1000.2, 1100.2);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (1, 2, 1, 2, 3, 150, NULL, 150);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (1, 2, 1, 1.25, 2, NULL, 5003, 1000.2, 0, 500.1, NULL, '58');\n";

const int sessionCount = 4;

const char *const changedMeanwhile = "Работа не сохранена: её строку изменил другой пользователь. Обновите список.";

// One of the users: picks job 3, which order 1 does not hold, types the plan volume (1 to
// 4 by the session) and presses Ok when the others do; reports the messages it met and
// the plan volume shown afterwards.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    LinesPanel panel;
    if (!panel.lines) {
        ParallelSessions::report(QStringLiteral("no panel"));
        return 2;
    }
    panel.chooseJob(QStringLiteral("3"));
    panel.typeNumber("edVolumePlan", QString::number(ParallelSessions::sessionIndex() + 1));
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    panel.save();
    ParallelSessions::report(QStringLiteral("messages:") + answerer.texts.join(QLatin1Char(';')));
    ParallelSessions::report(QStringLiteral("volume:") + panel.shown("edVolumePlan"));
    return 0;
}

} // namespace

class TestOrderLineUsers : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }

    // This user opens job 3 and types the plan volume 4 while the other one stores a
    // change of the job.
    void jobRows_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("fact price of the same job: both stored")
            << "UPDATE ZV_Order_Lines SET price = 120.01 WHERE line_key = 2" << QString()
            << QStringList{"0|1|3|4|3|12|100|130.2|115|4142.4||4142.4|1|12",
                           "1|2|3|3|3|9|120.01|130.2|115|3106.8||3106.8|1|9"};
        QTest::newRow("plan price by a kopeck: refused, the other's row kept")
            << "UPDATE ZV_Order_Lines SET price = 100.01 WHERE line_key = 1"
            << "Работа не сохранена: её строку изменил другой пользователь. Обновите список."
            << QStringList{"0|1|3|2|3|6|100.01|130.2|115|2071.2||2071.2|1|6",
                           "1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9"};
        QTest::newRow("plan row deleted: refused")
            << "DELETE FROM ZV_Order_Lines WHERE line_key = 1"
            << "Работа не сохранена: её строку удалил другой пользователь. Обновите список."
            << QStringList{"1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9"};
    }

    void jobRows()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(fixtureSql() + storedJobSql());
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        panel.typeNumber("edVolumePlan", "4");
        QVERIFY(otherUserRuns(other));

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(orderLines(), stored);
        if (!message.isEmpty()) {
            QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("4.0000"));
            QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("4142.40"));
            return;
        }
        // The saved job is loaded again: this user's next change is no other user's.
        panel.typeNumber("edVolumeFact", "5");
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(orderLines().value(1).section('|', 3, 3), QStringLiteral("5"));
    }

    // A job that the order did not hold when this user read its jobs, stored by another user
    // since, is not written over: the save is refused and the input kept.
    void jobAnotherUserAddedMeanwhile()
    {
        TESTDB_EXEC(fixtureSql());
        LinesPanel panel;
        panel.chooseJob(QStringLiteral("3"));
        panel.typeNumber("edVolumePlan", "4");
        QVERIFY(otherUserRuns(storedJobSql()));

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList{changedMeanwhile});
        QCOMPARE(orderLines(), (QStringList{"0|1|3|2|3|6|100|130.2|115|2071.2||2071.2|1|6",
                                            "1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9"}));
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("4.0000"));
    }

    // Job 3, listed for order 1 with plan volume 2, fact volume 3, fact sum 3106.80 and
    // source 1 on both rows, is chosen anew: through the picker, through its "Поиск", or
    // through the picker after this user had opened it from the list and gone to another
    // job. The choice shows the job's rows as stored then, as opening it from the list
    // does; this user types the plan volume 4 and the hour price 100 and presses Ok. A row
    // this user left as shown is not written; the plan row is written only while it is as
    // the choice read it, and a pair deleted after the choice is not stored anew.
    void jobChosenAnew_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("before");     // the other user, before the choice
        QTest::addColumn<QString>("meanwhile");  // the other user, between the choice and Ok
        QTest::addColumn<QString>("shownFactVolume");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        const QString deleted = QStringLiteral(
            "Работа не сохранена: её строку удалил другой пользователь. Обновите список.");
        const QString changeFact =
            QStringLiteral("UPDATE ZV_Order_Lines SET volume = 7, price = 120.01 WHERE line_key = 2");
        const QString planRow = QStringLiteral("0|1|3|2|3|6|100|130.2|115|2071.2||2071.2|1|6");
        const QString factRow = QStringLiteral("1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9");
        const QString savedPlanRow = QStringLiteral("0|1|3|4|3|12|100|130.2|115|4142.4||4142.4|1|12");
        const QString otherFactRow = QStringLiteral("1|2|3|7|3|9|120.01|130.2|115|3106.8||3106.8|1|9");
        for (const QString &road : {QStringLiteral("picker"), QStringLiteral("search"),
                                    QStringLiteral("list, then the picker")}) {
            const auto row = [&road](const char *change) -> QTestData & {
                return QTest::newRow(qPrintable(road + QStringLiteral(": ") + QLatin1String(change))) << road;
            };
            row("nothing changed: saved, the fact row and the sources kept")
                << QString() << QString() << "3.0000" << QString() << QStringList{savedPlanRow, factRow};
            row("fact row changed before the choice: shown and kept")
                << changeFact << QString() << "7.0000" << QString() << QStringList{savedPlanRow, otherFactRow};
            row("fact row changed meanwhile: kept") << QString() << changeFact << "3.0000" << QString()
                                                    << QStringList{savedPlanRow, otherFactRow};
            row("plan sum changed by a kopeck meanwhile: refused")
                << QString() << "UPDATE ZV_Order_Lines SET sum_full = 2071.21 WHERE line_key = 1" << "3.0000"
                << QString(changedMeanwhile)
                << QStringList{"0|1|3|2|3|6|100|130.2|115|2071.2||2071.21|1|6", factRow};
            row("pair deleted meanwhile: refused")
                << QString() << "DELETE FROM ZV_Order_Lines WHERE order_key = 1 AND job_key = 3" << "3.0000"
                << deleted << QStringList();
        }
    }

    void jobChosenAnew()
    {
        QFETCH(QString, road);
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, shownFactVolume);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(fixtureSql() + storedJobSql());
        LinesPanel panel;
        if (road == QLatin1String("list, then the picker")) {
            QVERIFY(panel.openJob("3"));
            QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Смена покрытия")}));
        }
        QVERIFY(otherUserRuns(before));
        if (road == QLatin1String("search"))
            QVERIFY(panel.searchJob(QStringLiteral("желоб"), QStringLiteral("3")));
        else
            QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Ремонт желобов")}));
        // The editor shows what is stored of the job, not an empty fact row, and the list
        // shows the job as chosen there.
        QCOMPARE(panel.currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("2.0000"));
        QCOMPARE(panel.shown("edVolumeFact"), shownFactVolume);
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("3106.80"));
        QCOMPARE(panel.lines->cmbSource->cmbComboBox->currentCode(), QStringLiteral("1"));
        panel.typeNumber("edVolumePlan", "4");
        panel.typeNumber("edPricePlan", "100");
        QVERIFY(otherUserRuns(meanwhile));

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(orderLines(), stored);
        if (message.isEmpty()) {
            // The order's fact sum stays that of the stored fact row.
            QCOMPARE(orderSums(), QStringLiteral("4142.4|3106.8"));
            return;
        }
        QCOMPARE(orderSums(), QStringLiteral("2071.2|3106.8"));
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("4.0000"));
        QCOMPARE(panel.shown("edPricePlan"), QStringLiteral("100.00"));
    }

    // Four users pick job 3 for order 1, which does not hold it, type the plan volumes 1
    // to 4 and press Ok at once: one of them stores the job, the other three are told and
    // keep what they typed.
    void fourUsersAddOneJobAtOnce()
    {
        TESTDB_EXEC(fixtureSql() + ParallelSessions::slowInsertSql(QStringLiteral("ZV_Order_Lines")));
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("job"), sessionCount);
        QStringList stored;
        for (int i = 0; i < sessions.size(); ++i) {
            const ParallelSessions::Session &session = sessions.at(i);
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            const QString volume = QString::number(i + 1);
            if (session.lines.value(0) == QLatin1String("messages:")) {
                stored << volume;
                continue;
            }
            QCOMPARE(session.lines.value(0), QStringLiteral("messages:") + changedMeanwhile);
            QCOMPARE(session.lines.value(1), QStringLiteral("volume:%1.0000").arg(volume));
        }
        QCOMPARE(stored.size(), 1);
        QCOMPARE(rows("SELECT plan, job_key, volume FROM ZV_Order_Lines WHERE order_key = 1 ORDER BY plan"),
                 (QStringList{"0|3|" + stored.first(), "1|3|"}));
    }

    // A job deleted while the other user changed its fact row: refused, nothing deleted.
    void jobDeletedAfterAnotherUsersChange()
    {
        TESTDB_EXEC(fixtureSql() + storedJobSql());
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QVERIFY(otherUserRuns("UPDATE ZV_Order_Lines SET price = 120.01 WHERE line_key = 2"));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, (QStringList{"Удалить работу «Ремонт желобов» из наряд-заказа?",
                                              "Работа не удалена: её строку изменил другой пользователь. "
                                              "Обновите список."}));
        QCOMPARE(orderLines(), (QStringList{"0|1|3|2|3|6|100|130.2|115|2071.2||2071.2|1|6",
                                            "1|2|3|3|3|9|120.01|130.2|115|3106.8||3106.8|1|9"}));
    }

    // A material line of job 2: this user changes the stored line's plan price or types a
    // line without sums (the job's rows stay as they are) while the other user changes the
    // line or deletes the job.
    void jobLines_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("storedLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("line changed by a kopeck: refused")
            << "UPDATE ZV_Order_Job_Lines SET price_plan = 500.11 WHERE order_job_line_key = 1" << true
            << "Работа не сохранена: строку «Рубероид» (Материал) изменил другой пользователь. "
               "Обновите список."
            << QStringList{"1|2|1|500.11"};
        QTest::newRow("line deleted: refused")
            << "DELETE FROM ZV_Order_Job_Lines WHERE order_job_line_key = 1" << true
            << "Работа не сохранена: строку «Рубероид» (Материал) удалил другой пользователь. "
               "Обновите список."
            << QStringList();
        // As the other user's program deletes it: the job's rows and the order's sums are
        // stored without it.
        QTest::newRow("line deleted with the job's figures: refused")
            << "DELETE FROM ZV_Order_Job_Lines WHERE order_job_line_key = 1;\n"
               "UPDATE ZV_Order_Lines SET cost_materials = NULL, sum_full = 100 WHERE line_key = 1;\n"
               "UPDATE ZV_Orders SET sum_plan = 100 WHERE order_key = 1"
            << true
            << "Работа не сохранена: строку «Рубероид» (Материал) удалил другой пользователь. "
               "Обновите список."
            << QStringList();
        QTest::newRow("job deleted: the new line refused, no orphan")
            << "DELETE FROM ZV_Order_Job_Lines WHERE line_key = 2;\nDELETE FROM ZV_Order_Lines WHERE job_key = 2"
            << false << "Строка не сохранена: работу наряд-заказа удалил другой пользователь. Обновите список."
            << QStringList();
    }

    void jobLines()
    {
        QFETCH(QString, other);
        QFETCH(bool, storedLine);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(fixtureSql() + storedJob2Sql);
        LinesPanel panel;
        QVERIFY(panel.openJob("2"));
        QString typedField;
        if (storedLine) {
            QVERIFY(panel.openJobLine("1"));
            typedField = QStringLiteral("edElementPricePlan");
            panel.typeNumber(typedField, "600");
            // The job's rows take the new materials cost, under no other user's change.
        } else {
            QVERIFY(panel.pick("cmbElementType", "Механизм"));
            QVERIFY(panel.pick("cmbElementKey", "Кран"));
            typedField = QStringLiteral("edNorm");
            panel.typeNumber(typedField, "0.7");
        }
        const QString typed = panel.shown(typedField);
        QVERIFY(otherUserRuns(other));
        const QStringList jobRows = orderLines();

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(rows("SELECT order_job_line_key, line_key, element_key, price_plan FROM ZV_Order_Job_Lines "
                      "ORDER BY 1"),
                 stored);
        // The job's rows are written with their line or not at all: their materials cost
        // stays that of the lines stored.
        QCOMPARE(orderLines(), jobRows);
        QCOMPARE(panel.shown(typedField), typed);
    }

    // A material line opened and left as shown is not written by Ok: the other user's change
    // of it stays, and this user's change of the job is saved.
    void openedLineLeftAsShown()
    {
        TESTDB_EXEC(fixtureSql() + storedJob2Sql);
        LinesPanel panel;
        QVERIFY(panel.openJob("2"));
        QVERIFY(panel.openJobLine("1"));
        QVERIFY(otherUserRuns("UPDATE ZV_Order_Job_Lines SET substantiation = '58-1' WHERE order_job_line_key = 1"));
        panel.typeNumber("edVolumePlan", "4");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(rows("SELECT order_job_line_key, substantiation FROM ZV_Order_Job_Lines"), QStringList{"1|58-1"});
        QCOMPARE(value("SELECT volume, cost_materials FROM ZV_Order_Lines WHERE plan = 0"),
                 QStringLiteral("4|1000.2"));
    }

    // A material line deleted (Alt+D in the list of materials) while the other user changed
    // or deleted it: refused naming the line as the list shows it, what happened told as it
    // happened; a line changed stays.
    void jobLineDeletedAfterAnotherUsersChange_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("changed") << "UPDATE ZV_Order_Job_Lines SET substantiation = '58-1' WHERE order_job_line_key = 1"
                                 << "Строка не удалена: строку «Рубероид» (Материал) изменил другой "
                                    "пользователь. Обновите список."
                                 << QStringList{"1|58-1"};
        QTest::newRow("deleted") << "DELETE FROM ZV_Order_Job_Lines WHERE order_job_line_key = 1"
                                 << "Строка не удалена: строку «Рубероид» (Материал) уже удалил другой "
                                    "пользователь. Обновите список."
                                 << QStringList();
    }

    void jobLineDeletedAfterAnotherUsersChange()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(fixtureSql() + storedJob2Sql);
        LinesPanel panel;
        QVERIFY(panel.openJob("2"));
        QVERIFY(panel.openJobLine("1"));
        QVERIFY(otherUserRuns(other));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 (QStringList{"Удалить строку «Рубероид» (Материал) из описания работы?", message}));
        QCOMPARE(rows("SELECT order_job_line_key, substantiation FROM ZV_Order_Job_Lines"), stored);
    }

    // The status window: this user corrects the loaded status line (its note) or adds a
    // new status while the other user changes the line or deletes the request.
    void statusLines_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("newStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("line changed: refused")
            << "UPDATE ZV_Orders_log SET time_start = '10:01' WHERE line_key = 2" << false
            << "Статус «назначен исполнитель», начатый 01.03.2019 10:00, не сохранен: другой пользователь тем временем "
               "изменил его (начало: 01.03.2019 10:01). Обновите (Alt+R)."
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:01||||1|"};
        QTest::newRow("line changed, the request's other line: stored")
            << "UPDATE ZV_Orders_log SET comment = 'Ключ у соседей' WHERE line_key = 1" << false << QString()
            << QStringList{"30022|2019-03-01|09:00|||||Ключ у соседей", "30023|2019-03-01|10:00||||1|Позвонить"};
        QTest::newRow("request deleted: the new status refused, no orphan")
            << "DELETE FROM ZV_Orders_log WHERE order_key = 1;\nDELETE FROM ZV_Orders WHERE order_key = 1" << true
            << "Статус не сохранен: заявку № 1 от 01.03.2019 удалил другой пользователь."
            << QStringList();
    }

    void statusLines()
    {
        QFETCH(QString, other);
        QFETCH(bool, newStatus);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30023"));
        typeOver(panel->edStatusComment, QStringLiteral("Позвонить"));
        if (newStatus) {
            QVERIFY(window.pick("cmbNewStatus", "в работе"));
            window.type("edNewDate", "02.03.2019");
            window.type("edNewTime", "0800");
        }
        QVERIFY(otherUserRuns(other));

        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(StatusFixture::storedLines(), stored);
        if (!message.isEmpty()) {
            QCOMPARE(panel->edStatusComment->toPlainText(), QStringLiteral("Позвонить"));
            return;
        }
        // The saved line is loaded again, and guarded again: a change of the other user
        // after it refuses the next save.
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30023"));
        typeOver(panel->edStatusComment, QStringLiteral("Позвонить дважды"));
        QVERIFY(otherUserRuns("UPDATE ZV_Orders_log SET time_start = '10:02' WHERE line_key = 2"));
        window.save();
        QCOMPARE(answerer.texts,
                 QStringList{"Статус «назначен исполнитель», начатый 01.03.2019 10:00, не сохранен: другой "
                             "пользователь тем временем изменил его (начало: 01.03.2019 10:02). Обновите (Alt+R)."});
    }

    // A document link loaded by its type and described anew while the other user changed
    // or deleted it.
    void documentLinks_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("link changed: refused")
            << "UPDATE zv_scanned_documents SET File_Name = '/scan/photo2.jpg' WHERE document_key = 2"
            << "Запись не сохранена: её изменил другой пользователь. Обновите список."
            << QStringList{"2|Фото|/scan/photo2.jpg|"};
        QTest::newRow("link deleted: refused")
            << "DELETE FROM zv_scanned_documents WHERE document_key = 2"
            << "Запись не сохранена: её удалил другой пользователь. Обновите список." << QStringList();
    }

    void documentLinks()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + "INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) "
                      "VALUES (2, 1, 'Фото', '/scan/photo.jpg', NULL);\n");
        StatusWindow window;
        PanelDocuments *documents = window.status()->pnlDocuments;
        QVERIFY(window.pick("cmbDocumentType", "Фото"));
        QCOMPARE(documents->cmbList->currentCode(), QStringLiteral("2"));
        typeOver(documents->edDescription, QStringLiteral("Стояк в ванной"));
        QVERIFY(otherUserRuns(other));

        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBookTest::RefBook::rows("SELECT document_key, Document_Type, File_Name, comment FROM "
                                            "zv_scanned_documents ORDER BY 1"),
                 stored);
        QCOMPARE(documents->edDescription->toPlainText(), QStringLiteral("Стояк в ванной"));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestOrderLineUsers, runSession, useProgramLocale())
#include "tst_db_orderlineusers.moc"
