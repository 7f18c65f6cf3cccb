// The tariff summary on a real database: the lines of the three kinds and their exact
// totals, the plan's tariff written and announced, a refused write, and the head of the
// plan with the house's newest area.
#include "dialoganswerer.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "panelcalcultariffs.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSqlError>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

namespace {

struct KindValues
{
    QString kind;
    QString cost;
    QString tariff;
};

using KindList = QList<KindValues>;

// A statement that refuses every change of the plans, as a database may refuse one.
QString refusingTrigger()
{
    if (TestDb::isPostgres())
        return QStringLiteral("CREATE FUNCTION refuse_plan_change() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                              "'plans are read-only'; END $$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER refuse_plan_change BEFORE UPDATE ON zv_work_plans FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_plan_change();\n");
    return QStringLiteral("CREATE TRIGGER refuse_plan_change BEFORE UPDATE ON zv_work_plans BEGIN "
                          "SELECT RAISE(ABORT, 'plans are read-only'); END;\n");
}

} // namespace

Q_DECLARE_METATYPE(KindValues)

class TestTariffSummary : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PanelCalculTariffs> summary;

    void openSummary(const QString &planKey)
    {
        summary.reset(new PanelCalculTariffs(nullptr, planKey));
        summary->show();
    }

    QStringList lines() const
    {
        return {summary->lblConstCost->text(),  summary->lblConstTariff->text(),  summary->lblDefectCost->text(),
                summary->lblDefectTariff->text(), summary->lblManageCost->text(), summary->lblManageTariff->text(),
                summary->lblCosts->text(),      summary->lblTariffs->text()};
    }

private slots:
    void init()
    {
        WORKPLANS_OPEN();
    }

    void cleanup()
    {
        summary.reset();
        TestDb::closeMain();
    }

    void linesAndTotals_data()
    {
        QTest::addColumn<KindList>("given");
        QTest::addColumn<QStringList>("shown");
        const QString zero = QStringLiteral("         0");
        QTest::newRow("constant costs and tariff")
            << KindList{{"const", "1234,5", "2,3456"}}
            << QStringList{"- постоянные:        1234,5 руб.", "- постоянных:        2,3456 руб.",
                           "- по дефектам:  ", "- по дефектам:  ", "- на управление:", "- на управление:",
                           "Затраты 1234,5 руб., в том числе:", "Тариф 2,3456 руб., в том числе из затрат:"};
        QTest::newRow("all three empty")
            << KindList{{"const", "", ""}, {"defect", "", ""}, {"manage", "", ""}}
            << QStringList{"- постоянные:    " + zero + " руб.", "- постоянных:    " + zero + " руб.",
                           "- по дефектам:   " + zero + " руб.", "- по дефектам:   " + zero + " руб.",
                           "- на управление: " + zero + " руб.", "- на управление: " + zero + " руб.",
                           "Затраты 0 руб., в том числе:", "Тариф 0 руб., в том числе из затрат:"};
        QTest::newRow("zero and empty look alike")
            << KindList{{"manage", "0", ""}}
            << QStringList{"- постоянные:    ", "- постоянные:    ", "- по дефектам:  ", "- по дефектам:  ",
                           "- на управление: " + zero + " руб.", "- на управление: " + zero + " руб.",
                           "Затраты 0 руб., в том числе:", "Тариф 0 руб., в том числе из затрат:"};
        QTest::newRow("a long value is kept whole and counted whole")
            << KindList{{"defect", "12345678.91", "0,0001"}, {"const", "0,09", "0.0002"}}
            << QStringList{"- постоянные:          0,09 руб.", "- постоянных:        0,0002 руб.",
                           "- по дефектам:   12345678,91 руб.", "- по дефектам:       0,0001 руб.",
                           "- на управление:", "- на управление:",
                           "Затраты 12345679,00 руб., в том числе:", "Тариф 0,0003 руб., в том числе из затрат:"};
        QTest::newRow("the last values of a kind count")
            << KindList{{"const", "10", "1"}, {"const", "20,5", "2"}, {"manage", "1", "0,5"}}
            << QStringList{"- постоянные:          20,5 руб.", "- постоянных:             2 руб.",
                           "- по дефектам:  ", "- по дефектам:  ",
                           "- на управление:          1 руб.", "- на управление:        0,5 руб.",
                           "Затраты 21,5 руб., в том числе:", "Тариф 2,5 руб., в том числе из затрат:"};
        QTest::newRow("another word changes no line")
            << KindList{{"const", "5", "1"}, {"other", "7", "3"}}
            << QStringList{"- постоянные:             5 руб.", "- постоянных:             1 руб.",
                           "- по дефектам:  ", "- по дефектам:  ", "- на управление:", "- на управление:",
                           "Затраты 5 руб., в том числе:", "Тариф 1 руб., в том числе из затрат:"};
    }

    void linesAndTotals()
    {
        QFETCH(KindList, given);
        QFETCH(QStringList, shown);
        openSummary(QStringLiteral("2"));
        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        for (const KindValues &values : given)
            summary->EditInfo(values.kind, values.cost, values.tariff, false);
        QCOMPARE(lines(), shown);
        QVERIFY(written.isEmpty());
        QCOMPARE(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")).toDouble(), 1.25);
    }

    void totalTariffIsWrittenExactlyAndAnnounced()
    {
        openSummary(QStringLiteral("2"));
        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        MessageBoxAnswerer answerer;
        summary->EditInfo(QStringLiteral("const"), QStringLiteral("100"), QStringLiteral("1,2345"), false);
        summary->EditInfo(QStringLiteral("defect"), QStringLiteral("1 000,50"), QStringLiteral("0,1001"), true);
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().first().toString(), QStringLiteral("1.3346"));
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")),
                               QStringLiteral("="), QStringLiteral("1.3346")));
        QCOMPARE(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")).toDouble(), 2.5);
        QCOMPARE(summary->lblTariffs->text(), QStringLiteral("Тариф 1,3346 руб., в том числе из затрат:"));

        // All empty: the tariff becomes 0.
        for (const QString &kind : {QStringLiteral("const"), QStringLiteral("defect"), QStringLiteral("manage")})
            summary->EditInfo(kind, QString(), QString(), true);
        QCOMPARE(written.last().first().toString(), QStringLiteral("0"));
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")),
                               QStringLiteral("="), QStringLiteral("0")));
    }

    void refusedWriteIsReportedAndNotAnnounced_data()
    {
        QTest::addColumn<QString>("planKey");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("told");  // what the message says, in part
        QTest::newRow("the database refuses the UPDATE") << "2" << "trigger" << "plans are read-only";
        QTest::newRow("the plan is gone") << "77" << "gone" << "План работ не найден";
        QTest::newRow("another user holds the database")
            << "2" << "busy" << "База данных занята работой другого пользователя: действие не выполнено. "
                                "Повторите попытку позже.";
    }

    void refusedWriteIsReportedAndNotAnnounced()
    {
        QFETCH(QString, planKey);
        QFETCH(QString, refusal);
        QFETCH(QString, told);
        if (refusal == QLatin1String("busy") && TestDb::isPostgres())
            QSKIP("PostgreSQL waits for another user's locks without a time limit");
        if (refusal == QLatin1String("trigger"))
            TESTDB_EXEC(refusingTrigger());
        openSummary(planKey);
        // Another user's write holds the database past the short wait set for the test.
        std::unique_ptr<QSqlQuery> holding;
        if (refusal == QLatin1String("busy")) {
            QString error;
            const QSqlDatabase other = TestDb::openPeer(QStringLiteral("other user"), &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            holding.reset(new QSqlQuery(other));
            QVERIFY2(holding->exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(holding->lastError().text()));
            TESTDB_EXEC("PRAGMA busy_timeout = 300");
        }
        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        MessageBoxAnswerer answerer;
        summary->EditInfo(QStringLiteral("const"), QStringLiteral("100"), QStringLiteral("3,5"), true);
        if (holding)
            QVERIFY(holding->exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QVERIFY2(answerer.texts.first().contains(told), qPrintable(answerer.texts.first()));
        QVERIFY(written.isEmpty());
        QCOMPARE(summary->lblTariffs->text(), QStringLiteral("Тариф 3,5 руб., в том числе из затрат:"));
        QCOMPARE(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")).toDouble(), 1.25);
    }

    void headOfThePlan_data()
    {
        QTest::addColumn<QString>("planKey");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("area");
        QTest::newRow("from a sheet, the house's newest year")
            << "1"
            << QStringList{"План работ №1 от 01.12.2026", "Дом: ул. Ленина д. 12, общая площадь 3262,15 кв.м",
                           "Управляющая компания: ООО «УК Жилищный стандарт»", "Ведомость осмотра №7 от 10.12.2026"}
            << "3262,15";
        QTest::newRow("without a sheet, a house without area")
            << "2"
            << QStringList{"План работ №2 от 05.12.2026", "Дом: ул. Ленина д. 14, общая площадь  кв.м",
                           "Управляющая компания: ООО «УК Жилищный стандарт»", "Ведомость осмотра "}
            << "";
        QTest::newRow("no plan")
            << "77" << QStringList{"План работ:", "Дом: ", "Управляющая компания: ", "Ведомость осмотра: "} << "";
        QTest::newRow("no plan chosen")
            << "" << QStringList{"План работ:", "Дом: ", "Управляющая компания: ", "Ведомость осмотра: "} << "";
    }

    void headOfThePlan()
    {
        QFETCH(QString, planKey);
        QFETCH(QStringList, captions);
        QFETCH(QString, area);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2025, 3250.40);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (2, 1, 2026, 3262.15);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (3, 1, NULL, 9999.99);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (4, 3, 2026, 100.00);\n"));
        openSummary(QStringLiteral("2"));
        summary->PlanKey = planKey;
        summary->initInfo();
        QCOMPARE((QStringList{summary->lblPlan->text(), summary->lblHouse->text(), summary->lblFirm->text(),
                              summary->lblSheet->text()}),
                 captions);
        QCOMPARE(summary->area(), area);
    }
};

VELMORA_TEST_MAIN(TestTariffSummary)
#include "tst_db_tariffsummary.moc"
