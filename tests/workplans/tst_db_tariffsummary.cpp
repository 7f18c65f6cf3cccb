// The tariff summary on a real database: the lines of the three kinds and their exact
// totals in the Russian form, the plan's stored tariff announced after a tab wrote,
// figures out of date told and brought along, and the head of the plan with the house's
// newest area.
#include "dialoganswerer.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "qpoptableview.h"
#include "schemainstaller.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSqlError>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

namespace {

// One call of EditInfo as a data row gives it: the kind and its two figures as text, just as they
// are passed on. A row may name a kind twice or leave one out.
struct KindValues
{
    QString kind;
    // Text, so that a row can give a comma or a point before the fraction, or nothing at all.
    QString cost;
    QString tariff;
};

using KindList = QList<KindValues>;

// A statement that refuses every change of the plans, as a database may refuse one.
QString refusingTrigger()
{
    // PostgreSQL lets a trigger only call a function, so the function is created first; SQLite
    // takes the body within the trigger itself. Both fire for each row about to be updated, so
    // inserts into the plans and writes to their lines still pass.
    if (TestDb::isPostgres())
        return QStringLiteral("CREATE FUNCTION refuse_plan_change() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                              "'plans are read-only'; END $$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER refuse_plan_change BEFORE UPDATE ON zv_work_plans FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_plan_change();\n");
    return QStringLiteral("CREATE TRIGGER refuse_plan_change BEFORE UPDATE ON zv_work_plans BEGIN "
                          "SELECT RAISE(ABORT, 'plans are read-only'); END;\n");
}

} // namespace

// Needed for the KindList column of linesAndTotals: once the element type is declared, Qt knows
// its QList too. The macro has to stand outside the unnamed namespace, after the full type.
Q_DECLARE_METATYPE(KindValues)

class TestTariffSummary : public QObject
{
    Q_OBJECT

private:
    // The panel is made without a parent, so this pointer is its only owner.
    std::unique_ptr<PanelCalculTariffs> summary;

    // Replaces a summary still open. The tests look at the labels right after this call without
    // waiting, so the plan has to be read by the time it returns.
    void openSummary(const QString &planKey)
    {
        summary.reset(new PanelCalculTariffs(nullptr, planKey));
        summary->show();
    }

    // Cost and tariff of the constant, defect and management lines, then the two totals. The
    // expected lists of linesAndTotals follow this order.
    QStringList lines() const
    {
        return {summary->lblConstCost->text(),  summary->lblConstTariff->text(),  summary->lblDefectCost->text(),
                summary->lblDefectTariff->text(), summary->lblManageCost->text(), summary->lblManageTariff->text(),
                summary->lblCosts->text(),      summary->lblTariffs->text()};
    }

private slots:
    // Qt Test runs this before each data row as well as each test. The rows of headOfThePlan
    // insert the same keys 1 to 4 every time, so they rely on starting from the fixture's data
    // again.
    void init()
    {
        WORKPLANS_OPEN();
    }

    // Runs after a failed check too. The panel goes before the connection is closed, so that
    // nothing of it still uses the database.
    void cleanup()
    {
        summary.reset();
        TestDb::closeMain();
    }

    // Each kind's cost in roubles and kopecks and its tariff with four places, in the
    // Russian form, standing in one column; the totals add the whole values last given.
    void linesAndTotals_data()
    {
        QTest::addColumn<KindList>("given");
        QTest::addColumn<QStringList>("shown");
        // The figure is padded to end at the 27th character whatever the caption's length: 13 of
        // caption, 6 spaces and 8 of "1 234,50". Kinds not given keep their bare captions and add
        // nothing to the totals.
        QTest::newRow("constant costs and tariff")
            << KindList{{"const", "1234,5", "2,3456"}}
            << QStringList{"- постоянные:      1\u00a0234,50 руб.", "- постоянных:        2,3456 руб.",
                           "- по дефектам:  ", "- по дефектам:  ", "- на управление:", "- на управление:",
                           "Затраты 1\u00a0234,50 руб., в том числе:", "Тариф 2,3456 руб., в том числе из затрат:"};
        // An empty text given counts as zero and is shown as such, unlike a kind never given,
        // whose caption stays bare.
        QTest::newRow("all three empty")
            << KindList{{"const", "", ""}, {"defect", "", ""}, {"manage", "", ""}}
            << QStringList{"- постоянные:          0,00 руб.", "- постоянных:        0,0000 руб.",
                           "- по дефектам:         0,00 руб.", "- по дефектам:       0,0000 руб.",
                           "- на управление:       0,00 руб.", "- на управление:     0,0000 руб.",
                           "Затраты 0,00 руб., в том числе:", "Тариф 0,0000 руб., в том числе из затрат:"};
        // Until a value is given, the constant tariff label reads "- постоянные:" like the cost
        // label; the first value turns it into "- постоянных:", as the rows above show.
        QTest::newRow("zero and empty look alike")
            << KindList{{"manage", "0", ""}}
            << QStringList{"- постоянные:    ", "- постоянные:    ", "- по дефектам:  ", "- по дефектам:  ",
                           "- на управление:       0,00 руб.", "- на управление:     0,0000 руб.",
                           "Затраты 0,00 руб., в том числе:", "Тариф 0,0000 руб., в том числе из затрат:"};
        // 12345678,91 + 0,09 = 12345679,00 and 0,0001 + 0,0002 = 0,0003, so no digit may be lost
        // on the way. The long figure runs past the common column, to the 30th character, rather
        // than being cut.
        QTest::newRow("a long value is kept whole and counted whole")
            << KindList{{"defect", "12345678.91", "0,0001"}, {"const", "0,09", "0.0002"}}
            << QStringList{"- постоянные:          0,09 руб.", "- постоянных:        0,0002 руб.",
                           "- по дефектам:   12\u00a0345\u00a0678,91 руб.", "- по дефектам:       0,0001 руб.",
                           "- на управление:", "- на управление:",
                           "Затраты 12\u00a0345\u00a0679,00 руб., в том числе:", "Тариф 0,0003 руб., в том числе из затрат:"};
        // The second "const" replaces the first: 20,50 + 1,00 = 21,50 and not 31,50; the tariff is
        // 2 + 0,5 = 2,5.
        QTest::newRow("the last values of a kind count")
            << KindList{{"const", "10", "1"}, {"const", "20,5", "2"}, {"manage", "1", "0,5"}}
            << QStringList{"- постоянные:         20,50 руб.", "- постоянных:        2,0000 руб.",
                           "- по дефектам:  ", "- по дефектам:  ",
                           "- на управление:       1,00 руб.", "- на управление:     0,5000 руб.",
                           "Затраты 21,50 руб., в том числе:", "Тариф 2,5000 руб., в том числе из затрат:"};
        // The 7 and 3 of the unknown kind stay out of the totals too: 5,00 and not 12,00.
        QTest::newRow("another word changes no line")
            << KindList{{"const", "5", "1"}, {"other", "7", "3"}}
            << QStringList{"- постоянные:          5,00 руб.", "- постоянных:        1,0000 руб.",
                           "- по дефектам:  ", "- по дефектам:  ", "- на управление:", "- на управление:",
                           "Затраты 5,00 руб., в том числе:", "Тариф 1,0000 руб., в том числе из затрат:"};
    }

    void linesAndTotals()
    {
        QFETCH(KindList, given);
        QFETCH(QStringList, shown);
        openSummary(QStringLiteral("2"));
        // The signature is looked up at run time, and a spy with a wrong one records nothing,
        // which would let the isEmpty check below pass. Change it here and in the other tests when
        // the signal changes.
        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        for (const KindValues &values : given)
            summary->EditInfo(values.kind, values.cost, values.tariff, false);
        QCOMPARE(lines(), shown);
        QVERIFY(written.isEmpty());
        // The totals shown above differ from 1.25 in every row, so an unchanged 1.25 proves that
        // showing figures stores none of them.
        QCOMPARE(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")).toDouble(), 1.25);
    }

    // A tab that wrote tells the summary, which writes nothing itself (the writes of the
    // parts stored the plan's tariff) and announces the tariff as stored.
    void aTabsWriteAnnouncesTheStoredTariff()
    {
        openSummary(QStringLiteral("2"));
        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        MessageBoxAnswerer answerer;
        summary->EditInfo(QStringLiteral("const"), QStringLiteral("100"), QStringLiteral("1,2345"), false);
        // Only this call has its last argument true, so one signal is expected from the two calls.
        summary->EditInfo(QStringLiteral("defect"), QStringLiteral("1 000,50"), QStringLiteral("0,1001"), true);
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(written.size(), 1);
        // The labels add up to 1,2345 + 0,1001 = 1,3346 while 1.25 is stored, which tells an
        // announced stored value from an announced sum. It is compared as a number, so trailing
        // zeros do not matter.
        QVERIFY(compareNumbers(written.first().first().toString(), QStringLiteral("="), QStringLiteral("1.25")));
        QCOMPARE(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2")).toDouble(), 1.25);
        QCOMPARE(summary->lblTariffs->text(), QStringLiteral("Тариф 1,3346 руб., в том числе из затрат:"));
    }

    // Figures stored at another area than the house has now (changed by another program of
    // the suite) are told above the tabs, the tabs showing what is stored; "Пересчитать
    // тарифы" writes them at the house's area: the line's tariff 1200 / (1000 x 12), the
    // plan's the sum of its lines'. A write the database refuses is told and changes
    // nothing.
    void outOfDateFiguresAreToldAndBroughtAlong_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("brought along") << false;
        QTest::newRow("the database refuses the UPDATE") << true;
    }

    void outOfDateFiguresAreToldAndBroughtAlong()
    {
        QFETCH(bool, refused);
        // The figures start in step with the area: 1200 / (800 x 12) = 0.125, both in the line and
        // in the plan.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 2, 2026, 800.00);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка');\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
            "calc_monthes) VALUES (1, 2, 1, 0.125, 1200, 12);\n"
            "UPDATE zv_work_plans SET tariff_sum = 0.125 WHERE plan_key = 2;\n"));
        openSummary(QStringLiteral("2"));
        QVERIFY(summary->lblOutOfDate->isHidden());
        // Written past the panel, which learns of it only when initInfo reads again below. At 1000
        // the line should make 1200 / (1000 x 12) = 0.1.
        TESTDB_EXEC("UPDATE house_additions SET area = 1000 WHERE addition_code = 1;\n");
        // Set only now, as the preparing statements above update the plan themselves and would be
        // refused.
        if (refused)
            TESTDB_EXEC(refusingTrigger());
        summary->initInfo();
        QVERIFY(!summary->lblOutOfDate->isHidden());
        QVERIFY(!summary->pbBringAlong->isHidden());
        // Row 0 is enough, since the plan has one constant line. The model is asked for at each
        // call, so the same lambda serves before and after the click.
        const auto shownTariff = [this] {
            const QAbstractItemModel *list = summary->pnlConstExps->tblReference->model();
            return list->index(0, PlanExpensePanel::TariffColumn).data().toString();
        };
        // Reading anew shows the stored 0.125 and does not figure 0.1 by itself.
        QCOMPARE(shownTariff(), QStringLiteral("0,1250"));

        QSignalSpy written(summary.get(), SIGNAL(tariff_changed(QString)));
        // Has to exist before the click, as a message box would otherwise wait for an answer that
        // nobody gives.
        DialogAnswerer answerer;
        summary->pbBringAlong->click();
        const QString lineTariff =
            single(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 1"));
        const QString planTariff = single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2"));
        if (refused) {
            // Waited for, since the message need not have been answered when the click returns.
            QTRY_COMPARE(answerer.titles, QStringList{"database error"});
            // The trigger guards the plans alone, yet the line has to keep 0.125 too: the line's
            // and the plan's tariffs are stored together or not at all.
            QVERIFY(compareNumbers(lineTariff, QStringLiteral("="), QStringLiteral("0.125")));
            QVERIFY(compareNumbers(planTariff, QStringLiteral("="), QStringLiteral("0.125")));
            QVERIFY(!summary->lblOutOfDate->isHidden());
            QVERIFY(written.isEmpty());
            return;
        }
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(compareNumbers(lineTariff, QStringLiteral("="), QStringLiteral("0.1")));
        QVERIFY(compareNumbers(planTariff, QStringLiteral("="), QStringLiteral("0.1")));
        QVERIFY(summary->lblOutOfDate->isHidden());
        // No initInfo is called here after the click, so the button itself has to refresh the
        // list.
        QCOMPARE(shownTariff(), QStringLiteral("0,1000"));
        QCOMPARE(written.size(), 1);
        QVERIFY(compareNumbers(written.first().first().toString(), QStringLiteral("="), QStringLiteral("0.1")));
    }

    // A plan's tariff is the one its lines make, 0 without lines. A database of the
    // release that asked for it in the plan's head (a level below 9) holds typed ones: the
    // summary of such a plan tells it is out of date, and the upgrade stores 0 for every plan without lines
    // (plans with lines keep theirs), once however often it runs.
    void planWithoutLinesHasTariffZero()
    {
        // Gives plan 1 a line and leaves plans 2 and 3 without any. The level is set back to 8 so
        // that the upgrade has its step to 9 to do.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, tariff_sum, total_sum, calc_monthes) "
            "VALUES (1, 1, 2.5, 3000, 12);\n"
            "UPDATE zv_schema_level SET schema_level = 8;\n"));
        openSummary(QStringLiteral("2"));
        // Plan 2 stores 1.25 while its lines, being none, make 0.
        QVERIFY(!summary->lblOutOfDate->isHidden());
        // Four places are forced in each database's own way, because the two would otherwise write
        // the same number differently; the ORDER BY fixes the order of the compared list.
        const QString tariffs = QStringLiteral("SELECT plan_key || ':' || %1 FROM zv_work_plans ORDER BY plan_key")
                                    .arg(TestDb::isPostgres() ? QStringLiteral("round(tariff_sum, 4)")
                                                              : QStringLiteral("printf('%.4f', tariff_sum)"));
        // The second pass has to succeed as well and leave the same three values.
        for (int run = 0; run < 2; ++run) {
            QString error;
            QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
            QCOMPARE(column(tariffs), (QStringList{"1:2.5000", "2:0.0000", "3:0.0000"}));
        }
        // The open summary does not know of the upgrade until it reads again; then the stored 0
        // equals the sum of no lines and the warning goes.
        summary->initInfo();
        QVERIFY(summary->lblOutOfDate->isHidden());
    }

    void headOfThePlan_data()
    {
        QTest::addColumn<QString>("planKey");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("area");
        // House 1 has 3250.40 for 2025, 3262.15 for 2026 and 9999.99 without a year. The missing
        // year must not win, though PostgreSQL puts NULL first in a descending order and SQLite
        // puts it last.
        QTest::newRow("from a sheet, the house's newest year")
            << "1"
            << QStringList{"План работ №1 от 01.12.2026", "Дом: ул. Ленина д. 12, общая площадь 3\u00a0262,15 кв.м",
                           "Управляющая компания: ООО «УК Жилищный стандарт»", "Ведомость осмотра №7 от 10.12.2026"}
            << "3262,15";
        // House 2 gets no area row. The caption then has nothing between its two spaces, and
        // area() is empty rather than zero.
        QTest::newRow("without a sheet, a house without area")
            << "2"
            << QStringList{"План работ №2 от 05.12.2026", "Дом: ул. Ленина д. 14, общая площадь  кв.м",
                           "Управляющая компания: ООО «УК Жилищный стандарт»", "Ведомость осмотра "}
            << "";
        // A key that no plan has brings back the bare captions with their colons, the same as an
        // empty key in the next row.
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
        // The row of house 3 belongs to none of the expected captions: its area would show up if
        // the house were not matched.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2025, 3250.40);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (2, 1, 2026, 3262.15);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (3, 1, NULL, 9999.99);\n"
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (4, 3, 2026, 100.00);\n"));
        // Opened on plan 2 first and then moved to the row's plan, so that the rows without a plan
        // also prove that plan 2's captions are cleared.
        openSummary(QStringLiteral("2"));
        summary->PlanKey = planKey;
        summary->initInfo();
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{summary->lblPlan->text(), summary->lblHouse->text(), summary->lblFirm->text(),
                              summary->lblSheet->text()}),
                 captions);
        QCOMPARE(summary->area(), area);
    }
};

VELMORA_TEST_MAIN(TestTariffSummary)
#include "tst_db_tariffsummary.moc"
