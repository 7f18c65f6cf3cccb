// Jobs of an order that have only their plan row or only their fact row (an earlier
// release, another program): «Состав» lists them, the missing side empty, and the order's
// sums are what the list shows; Ok stores the missing row only once the user gives it
// values, and Alt+D deletes the row there is (with the materials of a fact row); values
// given to the missing row are asked about before another job is shown.
#include "orderlinesharness.h"

#include <QtTest>

using namespace OrderLinesTest;

namespace {

// Beside the stored pair of job 3: job 2 with its plan row only (line 5) and job 4 with its
// fact row only (line 6, a material under it), counted in the order's sums.
QString oneSidedJobsSql()
{
    return storedJobSql()
           + QStringLiteral(
               "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, price, sum_by_volume, sum_full, "
               "source_key) VALUES (0, 5, 1, 2, 1.5, 100, 100.05, 100.05, 1);\n"
               "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, price, sum_by_volume, "
               "cost_materials, sum_full, source_key) VALUES (1, 6, 1, 4, 2, 100, 190.2, 10.2, 200.4, 2);\n"
               "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm_by_plan, norm_by_fact, "
               "price_plan, price_fact, sum_plan, sum_fact) VALUES (1, 6, 3, 1, 1, 10.2, 10.2, 10.2, 10.2);\n"
               "UPDATE ZV_Orders SET sum_plan = 2171.25, sum_fact = 3307.2 WHERE order_key = 1;\n");
}

// The order's rows as "plan|line|job|volume|price", by their keys.
QStringList storedRows()
{
    return rows(QStringLiteral("SELECT plan, line_key, job_key, volume, price FROM ZV_Order_Lines WHERE order_key = 1 "
                               "ORDER BY line_key"));
}

// The sums of the list's plan and fact columns, as "plan|fact".
QString listedSums(LinesPanel &panel)
{
    QString sums[2] = {QStringLiteral("0"), QStringLiteral("0")};
    const int columns[2] = {PanelOrderLines::SumPlanColumn, PanelOrderLines::SumFactColumn};
    for (int side = 0; side < 2; ++side) {
        for (QString text : panel.listColumn(columns[side])) {
            text.remove(QChar(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
            if (!text.isEmpty())
                sums[side] = addNumbers(sums[side], text);
        }
    }
    return formatDecimals(sums[0], 0, 30, false) + QLatin1Char('|') + formatDecimals(sums[1], 0, 30, false);
}

} // namespace

class TestOrderLineOneSide : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql() + oneSidedJobsSql());
    }

    void cleanup() { TestDb::closeMain(); }

    // Each job once, its missing side empty; the list's columns add up to the order's sums.
    void listedWithTheMissingSideEmpty()
    {
        LinesPanel panel;
        QCOMPARE(panel.listColumn(PanelOrderLines::JobKeyColumn), (QStringList{"4", "3", "2"}));
        QCOMPARE(panel.listColumn(PanelOrderLines::PlanLineKeyColumn), (QStringList{"", "1", "5"}));
        QCOMPARE(panel.listColumn(PanelOrderLines::FactLineKeyColumn), (QStringList{"6", "2", ""}));
        QCOMPARE(panel.listColumn(PanelOrderLines::SumPlanColumn).first(), QString());
        QCOMPARE(panel.listColumn(PanelOrderLines::VolumeFactColumn).last(), QString());
        QCOMPARE(panel.listColumn(PanelOrderLines::SourceColumn),
                 (QStringList{"Капитальный ремонт", "Содержание жилья", "Содержание жилья"}));
        QCOMPARE(listedSums(panel), orderSums());
        QCOMPARE(orderSums(), QStringLiteral("2171.25|3307.2"));
    }

    // A one-sided job opened: Ok with nothing typed stores nothing; its row changed is
    // updated alone; values typed for the missing row store it; Alt+D deletes the row there
    // is (and the materials of a fact row). The order's sums stay those of the list.
    void mendedOrDeleted_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("stored");  // the one-sided job's rows afterwards
        QTest::addColumn<QString>("materials");   // count of the order's material lines
        // The norm of a row stored anew: the job's labour norm under its own coefficient
        // (job 2: 2.5 x 1.2, job 4: 2.5 x 1.1), for the volume typed.
        QTest::addColumn<QString>("newRowNorms");
        QTest::newRow("plan only, Ok") << "2" << "ok" << QStringList{"0|5|2|1.5|100"} << "1" << "";
        QTest::newRow("plan only, its volume") << "2" << "own" << QStringList{"0|5|2|3|100"} << "1" << "";
        QTest::newRow("plan only, fact typed") << "2" << "other" << QStringList{"0|5|2|1.5|100", "1|7|2|2|120"}
                                               << "1" << "3|6";
        QTest::newRow("plan only, deleted") << "2" << "delete" << QStringList() << "1" << "";
        QTest::newRow("fact only, Ok") << "4" << "ok" << QStringList{"1|6|4|2|100"} << "1" << "";
        QTest::newRow("fact only, its volume") << "4" << "own" << QStringList{"1|6|4|3|100"} << "1" << "";
        QTest::newRow("fact only, plan typed") << "4" << "other" << QStringList{"1|6|4|2|100", "0|7|4|2|120"}
                                               << "1" << "2.75|5.5";
        QTest::newRow("fact only, deleted") << "4" << "delete" << QStringList() << "0" << "";
    }

    void mendedOrDeleted()
    {
        QFETCH(QString, job);
        QFETCH(QString, way);
        QFETCH(QStringList, stored);
        QFETCH(QString, materials);
        QFETCH(QString, newRowNorms);
        LinesPanel panel;
        QVERIFY(panel.openJob(job));
        const bool planOnly = job == QLatin1String("2");
        QCOMPARE(panel.shown(planOnly ? "edVolumeFact" : "edVolumePlan"), QString());
        DialogAnswerer answerer({QMessageBox::Yes});
        const QString own = planOnly ? QStringLiteral("Plan") : QStringLiteral("Fact");
        const QString other = planOnly ? QStringLiteral("Fact") : QStringLiteral("Plan");
        if (way == QLatin1String("own")) {
            panel.typeNumber("edVolume" + own, "3");
        } else if (way == QLatin1String("other")) {
            panel.typeNumber("edVolume" + other, "2");
            panel.typeNumber("edPrice" + other, "120");
        }
        if (way == QLatin1String("delete")) {
            panel.lines->jobHierarchy->cmbName[0]->setFocus();
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Удалить работу «")),
                     qPrintable(answerer.texts.first()));
        } else {
            panel.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        // The stored pair of job 3 and the other one-sided job stay as they are.
        QStringList expected = QStringList{"0|1|3|2|100", "1|2|3|3|100",
                                           planOnly ? QStringLiteral("1|6|4|2|100") : QStringLiteral("0|5|2|1.5|100")}
                               + stored;
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.section('|', 1, 1).toInt() < b.section('|', 1, 1).toInt();
        });
        QCOMPARE(storedRows(), expected);
        QCOMPARE(value("SELECT count(*) FROM ZV_Order_Job_Lines"), materials);
        if (!newRowNorms.isEmpty())
            QCOMPARE(value("SELECT norm, norm_by FROM ZV_Order_Lines WHERE line_key = 7"), newRowNorms);
        QCOMPARE(listedSums(panel), orderSums());
        QCOMPARE(panel.listColumn(PanelOrderLines::JobKeyColumn).contains(job), way != QLatin1String("delete"));
    }

    // Values typed for the missing row are input: another job asks first, «Нет» keeps them
    // and the job; nothing is asked when nothing was typed.
    void typedMissingRowAskedBeforeAnotherJob()
    {
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("2"));
        QVERIFY(panel.openJob("3"));
        QVERIFY(panel.openJob("2"));
        QCOMPARE(answerer.texts, QStringList());
        panel.typeNumber("edVolumeFact", "2");
        answerer.queue(QMessageBox::No);
        QVERIFY(!panel.openJob("3"));
        QCOMPARE(answerer.texts, QStringList{"Изменения работы «Смена рулонного покрытия» не сохранены. Перейти к "
                                             "работе «Ремонт желобов» без них?"});
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("2"));
        QCOMPARE(panel.shown("edVolumeFact"), QStringLiteral("2.0000"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineOneSide)
#include "tst_db_orderlineoneside.moc"
