// Saving and deleting the jobs of an order in tab "Состав": both rows of a job written in
// one transaction with the order's sums, an existing pair updated, a pair completed, a
// refused statement leaving nothing behind, deletion with the job's materials.
#include "orderlinesharness.h"
#include "otherwriter.h"

#include "cutsession.h"

#include <QSignalSpy>

using namespace OrderLinesTest;

namespace {

// A row of another order: new keys are the largest of the whole table plus one.
const char *const otherOrderSql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (0, 7, 2, 2, 1, 10);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (1, 8, 2, 2, 1, 10);\n";

// Materials of the stored job's fact row (line 2) and of another order's fact row.
const char *const jobLinesSql =
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm_by_plan, price_plan, sum_plan) VALUES (1, 2, 1, 2, 10, 20);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm_by_plan, price_plan, sum_plan) VALUES (2, 2, 2, 1, 5, 5);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm_by_plan, price_plan, sum_plan) VALUES (3, 8, 2, 1, 5, 5);\n";

// Refuses the statement `event` ("INSERT", "UPDATE", "DELETE") on the fact rows.
QString refuseFactRowsSql(const QString &event)
{
    const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    if (TestDb::isPostgres())
        return QStringLiteral("CREATE FUNCTION refuse_fact() RETURNS trigger AS $$ BEGIN IF %2.plan = 1 THEN "
                              "RAISE EXCEPTION 'refused'; END IF; RETURN %2; END; $$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER refuse_fact BEFORE %1 ON ZV_Order_Lines FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_fact();\n")
            .arg(event, row);
    return QStringLiteral("CREATE TRIGGER refuse_fact BEFORE %1 ON ZV_Order_Lines WHEN %2.plan = 1 BEGIN "
                          "SELECT RAISE(ABORT, 'refused'); END;\n")
        .arg(event, row);
}

// The numbers of updateSum as texts without the trailing zeros of their scale.
QStringList announced(const QSignalSpy &spy, int index)
{
    QStringList sums;
    for (const QVariant &sum : spy.at(index))
        sums << formatDecimals(sum.toString(), 0, 30, false);
    return sums;
}

// Job 3 of order 1 as storedJobSql() has it, with a material of plan sum 400 and fact sum
// 600 under its fact row, in both rows' materials cost and sums and in the order's sums.
const char *const jobWithMaterialsSql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 1, 1, 3, 2, 3.0, 6, 100, 130.2, 115, 2071.2, 400, 2471.2, 1, 6);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 2, 1, 3, 3, 3.0, 9, 100, 130.2, 115, 3106.8, 600, 3706.8, 1, 9);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm_by_plan, norm_by_fact, price_plan, price_fact, sum_plan, sum_fact) VALUES (1, 2, 3, 4, 6, 100, 100, 400, 600);\n"
    "UPDATE ZV_Orders SET sum_plan = 2471.2, sum_fact = 3706.8 WHERE order_key = 1;\n";

const QString planRowOfJob2 = QStringLiteral("0|9|2|2|3|6|100|130.2|115|2071.2||2071.2|2|6");
const QString factRowOfJob2 = QStringLiteral("1|10|2|3|3|9|100|130.2|115|3106.8||3106.8|2|9");

} // namespace

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestOrderLineSave : public QObject
{
    Q_OBJECT

    // Job 2 typed into both rows: volumes 2 and 3, hour price 100, source 2.
    void typeJob2(LinesPanel &panel)
    {
        QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Смена покрытия")}));
        panel.typeNumber("edVolumePlan", "2");
        panel.typeNumber("edPricePlan", "100");
        panel.typeNumber("edVolumeFact", "3");
        panel.typeNumber("edPriceFact", "100");
        QVERIFY(panel.pickCode("cmbSource", "2"));
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
    }

    // A new job: its plan and fact rows under the next keys, the order's sums, the job
    // listed and loaded again.
    void newPair()
    {
        TESTDB_EXEC(otherOrderSql);
        LinesPanel panel;
        QSignalSpy sums(panel.lines, SIGNAL(updateSum(QString,QString)));
        typeJob2(panel);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(), (QStringList{planRowOfJob2, factRowOfJob2}));
        QCOMPARE(orderSums(), QStringLiteral("2071.2|3106.8"));
        QCOMPARE(sums.count(), 1);
        QCOMPARE(announced(sums, 0), (QStringList{"3106.8", "2071.2"}));
        QCOMPARE(panel.list(), QStringList{"Смена рулонного покрытия|2|9|10|2|2 071,20|3|3 106,80|Капитальный ремонт"});
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
        QCOMPARE(panel.lines->planLineKey, QStringLiteral("9"));
        QCOMPARE(panel.lines->factLineKey, QStringLiteral("10"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("3106.80"));
        QCOMPARE(panel.lines->jobLines->LineKey, QStringLiteral("10"));
    }

    // A job the order holds is updated under its keys, whether it was opened from the
    // list or chosen anew in the picker; no second pair is made.
    void existingPairUpdated_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened from the list") << true;
        QTest::newRow("chosen anew") << false;
    }

    void existingPairUpdated()
    {
        QFETCH(bool, opened);
        TESTDB_EXEC(storedJobSql());
        LinesPanel panel;
        if (opened) {
            QVERIFY(panel.openJob("3"));
        } else {
            panel.chooseJob("3");
            panel.typeNumber("edVolumeFact", "3");
            panel.typeNumber("edPriceFact", "100");
            panel.typeNumber("edPricePlan", "100");
            QVERIFY(panel.pickCode("cmbSource", "1"));
        }
        panel.typeNumber("edVolumePlan", "4");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(), (QStringList{"0|1|3|4|3|12|100|130.2|115|4142.4||4142.4|1|12",
                                            "1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9"}));
        QCOMPARE(orderSums(), QStringLiteral("4142.4|3106.8"));
        QCOMPARE(panel.listColumn(PanelOrderLines::VolumePlanColumn), QStringList{"4"});
    }

    // Job 3, with materials of 400 (plan) and 600 (fact), is opened from the list; then job
    // 4, which the order does not hold and which has no materials, is chosen in the picker
    // or through "Поиск", and Ok is pressed. Job 4 keeps the volumes and the hour price that
    // stand in the fields, but no materials cost of job 3: its sums are those of its
    // volumes alone. Job 3's rows and material stay as stored.
    void newJobAfterAnother_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("list row, then the picker") << "picker";
        QTest::newRow("list row, then \"Поиск\"") << "search";
    }

    void newJobAfterAnother()
    {
        QFETCH(QString, road);
        TESTDB_EXEC(jobWithMaterialsSql);
        const QStringList job3Rows = orderLines();
        const QString materialsSql = QStringLiteral("SELECT order_job_line_key, line_key, element_key, sum_plan, "
                                                    "sum_fact FROM ZV_Order_Job_Lines ORDER BY 1");
        const QStringList materials = rows(materialsSql);
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.shown("edCostMaterialsFact"), QStringLiteral("600.00"));
        if (road == QLatin1String("search"))
            QVERIFY(panel.searchJob(QStringLiteral("Окраск"), QStringLiteral("4")));
        else
            QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Окраска")}));

        // The editor shows job 4 without materials.
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("4"));
        QCOMPARE(panel.jobLineRows(), QStringList());
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QString());
        QCOMPARE(panel.shown("edCostMaterialsFact"), QString());
        QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("1898.60"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("2847.90"));

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(), job3Rows + (QStringList{"0|3|4|2|2.75|5.5|100|130.2|115|1898.6||1898.6|1|5.5",
                                                       "1|4|4|3|2.75|8.25|100|130.2|115|2847.9||2847.9|1|8.25"}));
        QCOMPARE(rows(materialsSql), materials);
        QCOMPARE(orderSums(), QStringLiteral("4369.8|6554.7"));
        // Job 4 loaded again after the save shows what was stored.
        QCOMPARE(panel.currentKey(), QStringLiteral("4"));
        QCOMPARE(panel.shown("edCostMaterialsFact"), QString());
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("2847.90"));
    }

    // A job with only one of its rows is listed, the other side empty; chosen in the
    // picker it loads as listed, and values typed for both rows write the missing row and
    // update the other.
    void oneRowJobCompleted_data()
    {
        QTest::addColumn<int>("storedKind");
        QTest::newRow("plan row only") << 0;
        QTest::newRow("fact row only") << 1;
    }

    void oneRowJobCompleted()
    {
        QFETCH(int, storedKind);
        // The stored row keeps its norm (one it did not store would stay empty: the volume
        // typed gives no time then).
        TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, "
                                   "sum_full) VALUES (%1, 5, 1, 2, 1, 3, 50);\n")
                        .arg(storedKind));
        LinesPanel panel;
        QCOMPARE(panel.listColumn(PanelOrderLines::JobKeyColumn), QStringList{"2"});
        QCOMPARE(panel.listColumn(storedKind == 0 ? PanelOrderLines::FactLineKeyColumn
                                                  : PanelOrderLines::PlanLineKeyColumn),
                 QStringList{QString()});
        typeJob2(panel);
        panel.save();
        QStringList expected = {planRowOfJob2, factRowOfJob2};
        // The stored row keeps its key; the missing one takes the next.
        expected[storedKind] = expected.at(storedKind).section('|', 0, 0) + "|5|" + expected.at(storedKind).section('|', 2);
        expected[1 - storedKind] = expected.at(1 - storedKind).section('|', 0, 0) + "|6|"
                                   + expected.at(1 - storedKind).section('|', 2);
        if (storedKind == 1)
            std::swap(expected[0], expected[1]);
        QCOMPARE(orderLines(), expected);
        QCOMPARE(panel.listColumn(PanelOrderLines::JobKeyColumn), QStringList{"2"});
    }

    // The job deleted by another user at the same moment, committed while the save waits:
    // the save finds it gone and stores nothing (PostgreSQL: the job is locked by the
    // save's look-up, which waits for the deletion).
    void jobDeletedAtTheSameMomentIsNotStored()
    {
        const QStringList before = orderLines();
        LinesPanel panel;
        typeJob2(panel);
        QString error;
        OtherWriter other(QStringLiteral("DELETE FROM zv_jobs WHERE job_key = 2"), 700);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer;
        panel.save();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts,
                 QStringList{"Работа не сохранена: работы нет в справочнике: её удалил другой пользователь."});
        QCOMPARE(orderLines(), before);
    }

    // The payment source the job's rows name, or the material of a line typed with the job,
    // deleted by another user before Ok or at the same moment (committed while the save
    // waits): nothing is stored, the refusal names what is gone, the input stays.
    void namedRecordDeletedIsNotStored_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("sameMoment");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("named");
        const QString source = QStringLiteral("DELETE FROM zv_payment_sources WHERE source_key = 2");
        QTest::newRow("payment source, before Ok") << source << false << false
                                                   << "источник средств оплаты «Капитальный ремонт»";
        QTest::newRow("payment source, at the same moment") << source << true << false
                                                            << "источник средств оплаты «Капитальный ремонт»";
        QTest::newRow("material of the line, at the same moment")
            << "DELETE FROM zv_job_ticket_elements WHERE element_key = 1" << true << true << "ресурс «Рубероид»";
    }

    void namedRecordDeletedIsNotStored()
    {
        QFETCH(QString, deletion);
        QFETCH(bool, sameMoment);
        QFETCH(bool, withLine);
        QFETCH(QString, named);
        const QString jobLines = QStringLiteral("SELECT * FROM ZV_Order_Job_Lines");
        const QStringList before = orderLines() + TestDb::rows(jobLines);
        LinesPanel panel;
        typeJob2(panel);
        if (withLine) {
            QVERIFY(panel.pick("cmbElementType", "Материал"));
            QVERIFY(panel.pickCode("cmbElementKey", "1"));
            panel.typeNumber("edConsumptionPlan", "2.5");
        }
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { panel.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил %1. "
                                                            "Обновите список и выберите другое значение.")
                                                 .arg(named)});
        QCOMPARE(orderLines() + TestDb::rows(jobLines), before);
        QCOMPARE(panel.shown("edVolumeFact"), QStringLiteral("3.0000"));
        if (withLine)
            QCOMPARE(panel.code("cmbElementKey"), QStringLiteral("1"));
    }

    // A statement refused by the database (or an order deleted meanwhile) rolls back both
    // rows and the sums; the editor keeps what was typed.
    void refusedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        // An error the program does not know is told in words, never in the server's.
        const QString unknown = QStringLiteral("Произошла ошибка при обращении к базе данных: действие не выполнено.");
        QTest::newRow("fact row refused") << refuseFactRowsSql("INSERT") << false << unknown;
        QTest::newRow("fact row update refused") << refuseFactRowsSql("UPDATE") << true << unknown;
        QTest::newRow("order deleted meanwhile") << "DELETE FROM ZV_Orders WHERE order_key = 1;\n" << false
                                                 << "Работа не сохранена: наряд-заказ удалил другой пользователь.";
        // The server restarted inside the save: told once, naming the server, the
        // connection opened again.
        QTest::newRow("server restarted inside the save")
            << CutSession::triggerSql(QStringLiteral("ZV_Order_Lines"), QStringLiteral("AFTER INSERT")) << false
            << QStringLiteral("Связь с сервером базы данных «%1:%2» была прервана и восстановлена. Действие не "
                              "выполнено: повторите его.")
                   .arg(qEnvironmentVariable("VELMORA_PG_HOST"), qEnvironmentVariable("VELMORA_PG_PORT"));
    }

    void refusedSaveWritesNothing()
    {
        QFETCH(QString, setup);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        const bool cut = setup.contains(QLatin1String("cut_session"));
        if (cut && !TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        if (stored)
            TESTDB_EXEC(storedJobSql());
        const QStringList before = orderLines();
        LinesPanel panel;
        if (stored) {
            QVERIFY(panel.openJob("3"));
            panel.typeNumber("edVolumePlan", "4");
            // Both rows changed: an untouched row is not written.
            panel.typeNumber("edVolumeFact", "5");
        } else {
            typeJob2(panel);
        }
        TESTDB_EXEC(setup);
        const QString sumsBefore = orderSums();
        QSignalSpy sums(panel.lines, SIGNAL(updateSum(QString,QString)));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList{cut ? "Внимание!" : "Ошибка"});
        QVERIFY2(answerer.texts.value(0).contains(message), qPrintable(answerer.texts.value(0)));
        QCOMPARE(orderLines(), before);
        QCOMPARE(orderSums(), sumsBefore);
        QCOMPARE(sums.count(), 0);
        QCOMPARE(panel.shown("edVolumePlan"), stored ? QStringLiteral("4.0000") : QStringLiteral("2.0000"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), stored ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(panel.lines->planLineKey, stored ? QStringLiteral("1") : QString());
        QCOMPARE(panel.lines->factLineKey, stored ? QStringLiteral("2") : QString());
        // Once the cause is gone, the same editor saves (after a restart on the connection
        // opened again).
        if (setup.contains("refuse_fact")) {
            TESTDB_EXEC("DROP TRIGGER refuse_fact" + QString(TestDb::isPostgres() ? " ON ZV_Order_Lines" : "") + ";\n");
            panel.save();
            QCOMPARE(orderLines().size(), 2);
        } else if (cut) {
            panel.save();
            QCOMPARE(answerer.titles.size(), 1);
            QCOMPARE(orderLines().size(), 2);
        }
    }

    // A stored job opened again shows its insurance and other costs as stored; another price
    // typed computes them to the 4 places of their columns; a time typed again gives the sum
    // for the volume of those figures, and Ok stores the figures the window shows, on both
    // databases.
    void reopenedJobShowsWhatItStores()
    {
        TESTDB_EXEC(storedJobSql() + "UPDATE ZV_Order_Lines SET price = 12.34 WHERE plan = 0;\n"
                                     "UPDATE ZV_Koeff SET koef_value = 1.123456 WHERE koef_key = 5;\n");
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.shown("edInsuranceFact"), QStringLiteral("130.20"));
        QCOMPARE(panel.shown("edOtherFact"), QStringLiteral("115.00"));
        panel.typeNumber("edPriceFact", "12.34");
        QCOMPARE(panel.shown("edInsuranceFact"), QStringLiteral("16.0667"));
        QCOMPARE(panel.shown("edOtherFact"), QStringLiteral("13.8634"));
        // (12,34 + 16,0667 + 13,8634) × 30; with the products' 6 places it would be
        // 1 268,1038.
        panel.typeNumber("edTimeFact", "30");
        QCOMPARE(panel.shown("edSumByVolumeFact"), QStringLiteral("1268.103"));
        // The plan row changed too, so that both are written: its volume gives its labour,
        // time and sums anew, its stored insurance and other costs (which the volume does
        // not give) stay: (12,34 + 130,2 + 115) × 12.
        panel.typeNumber("edVolumePlan", "4");
        QCOMPARE(panel.shown("edSumByVolumePlan"), QStringLiteral("3090.48"));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(rows("SELECT plan, insurance, other, sum_by_volume, temp_by FROM ZV_Order_Lines WHERE order_key = 1 "
                      "ORDER BY plan"),
                 (QStringList{"0|130.2|115|3090.48|12",
                              "1|16.0667|13.8634|1268.103|30"}));
        // Opened again, the window shows what is stored.
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.shown("edSumByVolumeFact"), QStringLiteral("1268.103"));
        QCOMPARE(panel.shown("edInsuranceFact"), QStringLiteral("16.0667"));
    }

    void saveWithoutJob()
    {
        LinesPanel panel;
        panel.typeNumber("edVolumePlan", "2");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{"Не выбрана работа!"});
        QCOMPARE(orderLines(), QStringList());
        QCOMPARE(panel.window->focusWidget(), panel.lines->jobHierarchy->cmbName[0]);
    }

    // Money of the rows is exact to the kopeck: 123.455 and 2.675 become 123.46 and 2.68.
    void sumsToTheKopeck()
    {
        LinesPanel panel;
        panel.chooseJob("3");
        panel.typeNumber("edSumByVolumePlan", "123.455");
        panel.typeNumber("edCostMaterialsFact", "2.675");
        QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("123.46"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("2.68"));
        panel.save();
        QCOMPARE(orderSums(), QStringLiteral("123.46|2.68"));
        QCOMPARE(rows("SELECT sum_by_volume, sum_full FROM ZV_Order_Lines ORDER BY plan"),
                 (QStringList{"123.455|123.46", "|2.68"}));
    }

    // Alt+D asks; Yes deletes both rows and the materials of the fact row, and the order's
    // sums follow (none once its last job is gone); No deletes nothing but still writes
    // the sums.
    void deletion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("otherJob");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("sums");
        QTest::newRow("last job") << QMessageBox::Yes << false << QStringList() << "|";
        QTest::newRow("another job stays")
            << QMessageBox::Yes << true << QStringList{"0|5|2|1||||||||50||", "1|6|2|1||||||||70||"} << "50|70";
        QTest::newRow("no") << QMessageBox::No << false
                            << QStringList{"0|1|3|2|3|6|100|130.2|115|2071.2||2071.2|1|6",
                                           "1|2|3|3|3|9|100|130.2|115|3106.8||3106.8|1|9"}
                            << "2071.2|3106.8";
    }

    void deletion()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, otherJob);
        QFETCH(QStringList, remaining);
        QFETCH(QString, sums);
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC(otherOrderSql);
        TESTDB_EXEC(jobLinesSql);
        if (otherJob)
            TESTDB_EXEC("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (0, 5, 1, 2, 1, 50);\n"
                        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (1, 6, 1, 2, 1, 70);\n");
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.jobLineRows().size(), 2);
        QSignalSpy announcedSums(panel.lines, SIGNAL(updateSum(QString,QString)));
        DialogAnswerer answerer({answer});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Удаление работы из наряд-заказа"});
        QCOMPARE(answerer.texts, QStringList{"Удалить работу «Ремонт желобов» из наряд-заказа?"});
        QCOMPARE(orderLines(), remaining);
        QCOMPARE(orderSums(), sums);
        // «Нет» writes nothing, so it announces no sums.
        const bool deleted = answer == QMessageBox::Yes;
        QCOMPARE(announcedSums.count(), deleted ? 1 : 0);
        const QStringList keptLines = deleted ? QStringList{"3"} : QStringList{"1", "2", "3"};
        QCOMPARE(rows("SELECT order_job_line_key FROM ZV_Order_Job_Lines ORDER BY 1"), keptLines);
        QCOMPARE(orderLines("2").size(), 2);
        if (deleted) {
            QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
            QCOMPARE(panel.shown("edVolumePlan"), QString());
            QCOMPARE(panel.lines->planLineKey, QString());
            QCOMPARE(panel.listColumn(PanelOrderLines::JobKeyColumn), otherJob ? QStringList{"2"} : QStringList());
            QCOMPARE(panel.jobLineRows(), QStringList());
            QVERIFY(!panel.lines->jobLines->isEnabled());
        }
    }

    // A refused deletion removes nothing (the materials neither) and keeps the editor.
    void refusedDeletion()
    {
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC(jobLinesSql);
        TESTDB_EXEC(refuseFactRowsSql("DELETE"));
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, (QStringList{"Удаление работы из наряд-заказа", "Ошибка"}));
        QCOMPARE(orderLines().size(), 2);
        QCOMPARE(rows("SELECT COUNT(*) FROM ZV_Order_Job_Lines"), QStringList{"3"});
        QCOMPARE(orderSums(), QStringLiteral("2071.2|3106.8"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("2.0000"));
    }

    // Another job chosen in the list, or through the picker, while the job shown holds
    // values the user changed and did not save (a figure, a coefficient, the payment source):
    // asked first, naming both ("Нет" keeps the job and its values); nothing is asked when
    // nothing changed.
    void changedJobAskedBeforeAnotherJob_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");   // a number, or the code picked
        QTest::addColumn<QString>("shown");   // as the field then shows it
        QTest::newRow("figure") << "edVolumePlan" << "4" << "4.0000";
        QTest::newRow("coefficient") << "cmbKoefNormFact" << "8" << "1,05 (с даты)";
        QTest::newRow("payment source") << "cmbSource" << "2" << "Капитальный ремонт";
    }

    void changedJobAskedBeforeAnotherJob()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (0, 5, 1, 2, 1, 50);\n"
                    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_full) VALUES (1, 6, 1, 2, 1, 70);\n");
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        QVERIFY(panel.openJob("2"));
        QVERIFY(panel.openJob("3"));
        QCOMPARE(answerer.titles, QStringList());

        if (field.startsWith(QLatin1String("cmb")))
            QVERIFY(panel.pickCode(field, typed));
        else
            panel.typeNumber(field, typed);
        QCOMPARE(panel.shown(field), shown);
        DefaultButtons defaults;
        answerer.queue(QMessageBox::No);
        QVERIFY(!panel.openJob("2"));
        const QString question = QStringLiteral("Изменения работы «Ремонт желобов» не сохранены. Перейти к работе "
                                                "«Смена рулонного покрытия» без них?");
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.shown(field), shown);
        answerer.queue(QMessageBox::No);
        panel.chooseJob("2");
        QCOMPARE(answerer.texts, (QStringList{question, question}));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.shown(field), shown);

        answerer.queue(QMessageBox::Yes);
        QVERIFY(panel.openJob("2"));
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("1.0000"));
        QCOMPARE(orderLines().first(), QStringLiteral("0|1|3|2|3|6|100|130.2|115|2071.2||2071.2|1|6"));
        // Job 2 shown as stored asks nothing before job 3.
        QVERIFY(panel.openJob("3"));
        QCOMPARE(answerer.texts.size(), 3);
    }

    // With no job of the list chosen, Yes deletes nothing and clears the editor.
    void deletionWithoutListedJob()
    {
        TESTDB_EXEC(storedJobSql());
        LinesPanel panel;
        panel.chooseJob("2");
        panel.typeNumber("edVolumePlan", "2");
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Удаление работы из наряд-заказа"});
        QCOMPARE(orderLines().size(), 2);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
        QCOMPARE(panel.shown("edVolumePlan"), QString());
    }

    // Another order handed over empties the editor: its job belonged to the first.
    void otherOrderClearsEditor()
    {
        TESTDB_EXEC(storedJobSql());
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        panel.lines->orderKey = QStringLiteral("2");
        panel.lines->orderDate = QStringLiteral("02.12.2026");
        panel.lines->populate();
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
        QCOMPARE(panel.lines->planLineKey, QString());
        QCOMPARE(panel.shown("edVolumePlan"), QString());
        QCOMPARE(panel.list(), QStringList());
        QCOMPARE(panel.jobLineRows(), QStringList());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineSave)
#include "tst_db_orderlinesave.moc"
