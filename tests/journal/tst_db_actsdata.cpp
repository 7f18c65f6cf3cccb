// The reads behind the acts: which fact lines the criteria pick (periods across a year,
// whole years, house, reason, groups of reasons, item, job; plan lines never), their
// total, the order and kinds of the detail rows with their subtotals, the amounts printed
// as each line's work order prints them, and the signers.
#include "journalfixtures.h"

#include "actsdata.h"
#include "workorderprint.h"

#include <QSet>
#include <QStandardItemModel>

using namespace JournalFixture;

namespace {

// The detail of the criteria.
struct Detail
{
    explicit Detail(const QStringList &criteria, bool collapse = false)
    {
        actsDetailQuery(&model, criteria.value(0), criteria.value(1), criteria.value(2), criteria.value(3),
                        criteria.value(4), criteria.value(5), collapse);
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.item(row, c)->text();
        return texts;
    }
    // Order numbers of the line rows.
    QStringList orders() const
    {
        QStringList numbers;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.item(row, ActsKindColumn)->text() == QLatin1String("1"))
                numbers << model.item(row, 1)->text();
        return numbers;
    }
    QStandardItemModel model;
};

QString total(const QStringList &c)
{
    return sumOrdersForCriteria(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5));
}

} // namespace

class TestActsData : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(baseRows() + actsRows());
    }

    void criteria_data()
    {
        QTest::addColumn<QStringList>("criteria");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("total");
        // The order numbers are 100 + the order key; order 8's job is missing from the
        // directory: it is listed all the same, as it counts in the total.
        QTest::newRow("November 2012 to February 2013 across the year")
            << QStringList{"201211", "201302"} << QStringList{"104", "101", "102", "107", "103", "108"} << actsTotal;
        QTest::newRow("one month") << QStringList{"201212", "201212"} << QStringList{"102", "107"}
                                   << QStringLiteral("210");
        QTest::newRow("whole year without months") << QStringList{"201300", "201300"}
                                                   << QStringList{"104", "105", "103", "108"}
                                                   << QStringLiteral("1355.25");
        QTest::newRow("no period") << QStringList{"", ""}
                                   << QStringList{"104", "101", "102", "107", "105", "106", "103", "108"}
                                   << QStringLiteral("1672.75");
        QTest::newRow("house") << QStringList{"201211", "201302", "1"} << QStringList{"101", "102", "107"}
                               << QStringLiteral("310.50");
        QTest::newRow("single reason") << QStringList{"201211", "201302", "", "4"} << QStringList{"101", "107"}
                                       << QStringLiteral("110.50");
        QTest::newRow("group stands for its reasons") << QStringList{"201211", "201302", "", "1"}
                                                      << QStringList{"101", "102", "107"} << QStringLiteral("310.50");
        QTest::newRow("group without members matches nothing") << QStringList{"201211", "201302", "", "3"}
                                                               << QStringList() << QString();
        QTest::newRow("expenditure item") << QStringList{"201211", "201302", "", "", "1"}
                                          << QStringList{"104", "103", "108"} << QStringLiteral("355.25");
        QTest::newRow("job") << QStringList{"201211", "201302", "", "", "", "3"} << QStringList{"104", "102"}
                             << QStringLiteral("250");
    }

    // Which lines the criteria pick, in the detail and in the total; the plan line of
    // order 1 (999) never counts.
    void criteria()
    {
        QFETCH(QStringList, criteria);
        QFETCH(QStringList, orders);
        QFETCH(QString, total);
        DialogAnswerer answerer;
        Detail detail(criteria);
        QCOMPARE(detail.orders(), orders);
        const QString sum = ::total(criteria);
        if (total.isEmpty())
            QCOMPARE(sum, QString());
        else
            QVERIFY2(sameAmount(sum, total), qPrintable(sum));
        QCOMPARE(answerer.titles, QStringList());
    }

    // Houses by street code and house number (2 before 10); within a house its lines by
    // date, each run of one call reason followed by its subtotal (as the acts summary
    // groups them: reason 4, 5 and 4 again give three subtotals), then its total; line
    // numbers count the lines only. A line whose job is gone from the directory is listed
    // under the job's code, as the order's «Состав» names it, and summed.
    void detailRows()
    {
        Detail detail({"201211", "201302"});
        QCOMPARE(detail.column(ActsKindColumn),
                 (QStringList{"1", "2", "3", "1", "2", "1", "2", "1", "2", "3", "1", "1", "2", "3"}));
        QCOMPARE(detail.column(0), (QStringList{"1", "", "", "2", "", "3", "", "4", "", "", "5", "6", "", ""}));
        QCOMPARE(detail.column(4), (QStringList{"пр. Мира д. 5", "", "Итого по дому: пр. Мира д. 5",
                                                "ул. Ленина д. 2, кв.15", "", "ул. Ленина д. 2", "", "ул. Ленина д. 2",
                                                "", "Итого по дому: ул. Ленина д. 2", "ул. Ленина д. 10",
                                                "ул. Ленина д. 10", "", "Итого по дому: ул. Ленина д. 10"}));
        QCOMPARE(detail.column(5), (QStringList{"", "Итого по --", "", "Течь в квартире", "Итого по Течь в квартире",
                                                "Засор канализации", "Итого по Засор канализации", "Течь в квартире",
                                                "Итого по Течь в квартире", "", "Холодные радиаторы",
                                                "Холодные радиаторы", "Итого по Холодные радиаторы", ""}));
        QCOMPARE(detail.column(1).at(11), QStringLiteral("108"));
        QCOMPARE((QStringList{detail.column(6).at(11), detail.column(7).at(11), detail.column(8).at(11)}),
                 (QStringList{"", "работа с кодом 99 (нет в списке)", ""}));
        QCOMPARE((QStringList{detail.column(2).at(3), detail.column(2).at(5), detail.column(2).at(7)}),
                 (QStringList{"20.11.2012", "05.12.2012", "20.12.2012"}));
        QCOMPARE(detail.column(3).at(0), QStringLiteral("28.02.2013"));
        QCOMPARE(detail.column(2).at(1), QString());
        QCOMPARE(detail.column(6).at(3), QStringLiteral("1.1"));
        QCOMPARE(detail.column(7).at(3), QStringLiteral("Замена прокладки смесителя"));
        QCOMPARE(detail.column(8).at(3), QStringLiteral("шт"));
        const QStringList sums = detail.column(10);
        const QStringList expected = {"50", "50", "50",    "100.5",  "100.5", "200",    "200",
                                      "10", "10", "310.5", "300.25", "5",     "305.25", "305.25"};
        for (int row = 0; row < expected.size(); ++row)
            QVERIFY2(sameAmount(sums.at(row), expected.at(row)), qPrintable(QStringLiteral("row %1: %2").arg(row).arg(sums.at(row))));
        QVERIFY(sameAmount(detail.column(11).at(9), QStringLiteral("21")));
        QVERIFY(sameAmount(detail.column(12).at(9), QStringLiteral("3.75")));

        // Numbering starts again at 1 on every call.
        Detail again({"201212", "201212"});
        QCOMPARE(again.column(0).first(), QStringLiteral("1"));
    }

    // The lines of orders whose house is gone from the houses (an earlier release deleted
    // it) are listed after the other houses, the house marked «нет в списке», under a house
    // total of their own; the houses' totals add up to the act's total.
    void linesOfAGoneHouse()
    {
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 1;\n");
        const QStringList criteria = {"201211", "201302"};
        DialogAnswerer answerer;
        Detail detail(criteria);
        QCOMPARE(detail.orders(), (QStringList{"104", "103", "108", "101", "102", "107"}));
        QCOMPARE(detail.column(4).mid(7), (QStringList{"нет в списке, кв.15", "", "нет в списке", "", "нет в списке",
                                                       "", "Итого по дому: нет в списке"}));
        QString houses = QStringLiteral("0");
        for (int row = 0; row < detail.model.rowCount(); ++row) {
            if (detail.model.item(row, ActsKindColumn)->text() == QLatin1String("3"))
                houses = addNumbers(houses, detail.model.item(row, ActsSumColumn)->text());
        }
        QVERIFY2(sameAmount(detail.column(ActsSumColumn).last(), QStringLiteral("310.5")),
                 qPrintable(detail.column(ActsSumColumn).last()));
        QVERIFY2(sameAmount(houses, actsTotal), qPrintable(houses));
        QVERIFY(sameAmount(actsPrintedTotal(detail.model, total(criteria)), actsTotal));
        QCOMPARE(answerer.titles, QStringList());
    }

    // A call reason and a job's unit that are gone are marked «нет в списке», as the
    // order's window marks them: the line's reason and the head of its group, the unit of
    // the line; an order that names no reason still heads its group «--».
    void goneReasonAndUnitAreMarked()
    {
        TESTDB_EXEC("DELETE FROM zv_call_reasons WHERE reason_key = 5;\n"
                    "DELETE FROM zv_Measures WHERE Measure_key = 2;\n");
        Detail detail({"201211", "201302"});
        QCOMPARE(detail.column(5).mid(0, 7), (QStringList{"", "Итого по --", "", "Течь в квартире",
                                                          "Итого по Течь в квартире", "нет в списке",
                                                          "Итого по нет в списке"}));
        QCOMPARE(detail.column(8).at(3), QStringLiteral("нет в списке"));
        QCOMPARE(detail.column(8).at(5), QStringLiteral("м2"));
    }

    // The lines of one order come as they were entered (by their key) on both
    // databases, whatever order the rows were written in.
    void linesOfOneOrderByTheirKey()
    {
        TESTDB_EXEC(orderWithLine(20, "2013-02-10", 2, "6", "1", 3, "1", "3", "0", "1")
                    + "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                      "cost_materials, temp_by) VALUES (199, 20, 2, 1, 1, 1, 0, 1);\n"
                      "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                      "cost_materials, temp_by) VALUES (200, 20, 3, 1, 1, 2, 0, 1);\n"
                      "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                      "cost_materials, temp_by) VALUES (198, 20, 2, 1, 1, 0.5, 0, 1);\n");
        Detail detail({"201302", "201302", "2"});
        QCOMPARE(detail.column(ActsKindColumn), (QStringList{"1", "1", "1", "1", "2", "3"}));
        QCOMPARE(detail.column(6).mid(0, 4), (QStringList{"1.1", "1.1", "1.2", "1.2"}));
        QStringList sums = detail.column(10).mid(0, 4);
        for (QString &sum : sums)
            sum = roundNumber(sum, 2);
        QCOMPARE(sums, (QStringList{"0.50", "1.00", "2.00", "3.00"}));
    }

    // Each line prints the sum and the cost of materials that its work order prints for
    // it, once, whatever the order of the lines in the act: two jobs of one full name
    // whose kopecks tie (order 42), a job with two plan lines (order 43), a job without a
    // plan line (order 40); an order's lines add up to its work order's totals.
    void amountsAsTheWorkOrderPrintsThem()
    {
        TESTDB_EXEC(kopeckOrders());
        DialogAnswerer answerer;
        Detail detail({"201301", "201301"});
        QHash<int, QStringList> materialsOf;
        for (const int order : {40, 41, 42, 43, 44}) {
            int listed = 0;
            const QHash<QString, QStringList> workOrder = workOrderLines(order, &listed);
            // Each line once on the work order.
            QCOMPARE(workOrder.size() - 1, listed);
            QString materials = QStringLiteral("0");
            QString sums = QStringLiteral("0");
            int found = 0;
            for (int row = 0; row < detail.model.rowCount(); ++row) {
                if (detail.model.item(row, 1)->text() != QString::number(100 + order))
                    continue;
                const QString line = lineByVolume(detail.model.item(row, 9)->text());
                const QString printed = detail.model.item(row, 11)->text();
                const QString sum = detail.model.item(row, 10)->text();
                if (workOrder.contains(line)) {
                    ++found;
                    QCOMPARE(QStringList({printed, sum}), workOrder.value(line));
                }
                materialsOf[order] << printed;
                materials = addNumbers(materials, printed);
                sums = addNumbers(sums, sum);
            }
            QCOMPARE(found, listed);
            QVERIFY2(sameAmount(materials, workOrder.value(QString()).at(0)), qPrintable(materials));
            QVERIFY2(sameAmount(sums, workOrder.value(QString()).at(1)), qPrintable(sums));
        }
        // 1.505 and 10.005 print as 1.50 and 10.01 on the order's form and on the act;
        // the tied halves of the two jobs of one name give their kopeck in turn.
        QCOMPARE(materialsOf.value(40), (QStringList{"10.01", "1.50", "0.01"}));
        QCOMPARE(materialsOf.value(42), (QStringList{"2.66", "2.65"}));
        QCOMPARE(materialsOf.value(43), QStringList{"2.51"});
        QCOMPARE(answerer.titles, QStringList());
    }

    // A house total is the sum of the lines it prints, each as its order's work order
    // prints it: the house states what the work orders of its orders state together. Three
    // orders of materials of half a kopeck make 0,03 (not the 0,02 of their stored 0.015
    // in kopecks, which no document states), and the act's total is that of its houses.
    void houseTotalsAreTheirWorkOrders()
    {
        TESTDB_EXEC(kopeckOrders());
        DialogAnswerer answerer;
        Detail detail({"201211", "201302"});
        QSet<int> orders;
        int houses = 0;
        for (int row = 0; row < detail.model.rowCount(); ++row) {
            const QString kind = detail.model.item(row, ActsKindColumn)->text();
            if (kind == QLatin1String("1")) {
                orders.insert(detail.model.item(row, 1)->text().toInt() - 100);
                continue;
            }
            if (kind != QLatin1String("3"))
                continue;
            ++houses;
            QString materials = QStringLiteral("0");
            QString sums = QStringLiteral("0");
            for (const int order : orders) {
                int listed = 0;
                const QStringList totals = workOrderLines(order, &listed).value(QString());
                materials = addNumbers(materials, totals.at(0));
                sums = addNumbers(sums, totals.at(1));
            }
            const QString house = detail.model.item(row, 4)->text();
            QVERIFY2(sameAmount(detail.model.item(row, 11)->text(), materials), qPrintable(house + ": " + materials));
            QVERIFY2(sameAmount(detail.model.item(row, 10)->text(), sums), qPrintable(house + ": " + sums));
            orders.clear();
        }
        QCOMPARE(houses, 3);

        const QStringList mira = {"201301", "201301", "3"};
        Detail three(mira, true);
        QCOMPARE(three.column(ActsKindColumn), (QStringList{"1", "1", "1", "3"}));
        QCOMPARE(three.column(11), (QStringList{"0.01", "0.01", "0.01", "0.03"}));
        QCOMPARE(roundNumber(three.column(10).last(), 2), QStringLiteral("3.03"));
        QCOMPARE(roundNumber(actsPrintedTotal(three.model, total(mira)), 2), QStringLiteral("3.03"));
        QCOMPARE(answerer.titles, QStringList());
    }

    void collapsedReasons()
    {
        Detail detail({"201211", "201302"}, true);
        QCOMPARE(detail.column(ActsKindColumn), (QStringList{"1", "3", "1", "1", "1", "3", "1", "1", "3"}));
        QVERIFY(!detail.column(5).join(QString()).contains(QStringLiteral("Итого по")));
    }

    void signers_data()
    {
        QTest::addColumn<QString>("extraRows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("signer");
        QTest::addColumn<QString>("text");
        QTest::newRow("customer's name") << QString() << 0 << 0 << 0 << QStringLiteral("ООО «УК Дом»");
        QTest::newRow("contractor's name") << QString() << 0 << 1 << 1 << QStringLiteral("ООО «Сервис»");
        QTest::newRow("first post and name") << QString() << 1 << 0 << 1 << QStringLiteral("Директор ООО «УК Дом»");
        QTest::newRow("first signer") << QString() << 2 << 1 << 1 << QStringLiteral("Сидоров С. С.");
        QTest::newRow("third signer is the fourth column") << QString() << 2 << 0 << 3
                                                           << QStringLiteral("Петров П. П.");
        QTest::newRow("empty post: a blank and the name") << QString() << 1 << 1 << 2
                                                          << QStringLiteral(" ООО «Сервис»");
        QTest::newRow("empty signer name") << QString() << 2 << 1 << 3 << QString();
        const QString secondCustomer = QStringLiteral(
            "INSERT INTO firms (firm_code, firm_name, first_post) VALUES (3, 'ТСЖ «Садовое»', 'Председатель');\n"
            "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 0);\n");
        QTest::newRow("two customers: no customer text") << secondCustomer << 1 << 0 << 1 << QString();
        QTest::newRow("two customers: the contractor as usual")
            << secondCustomer << 1 << 1 << 1 << QStringLiteral("Генеральный директор ООО «Сервис»");
        QTest::newRow("no organisation of the type") << QString() << 0 << 7 << 1 << QString();
    }

    void signers()
    {
        QFETCH(QString, extraRows);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, signer);
        QFETCH(QString, text);
        if (!extraRows.isEmpty())
            TESTDB_EXEC(extraRows);
        QCOMPARE(contractorSigner(kind, type, signer), text);
    }
};

VELMORA_TEST_MAIN(TestActsData)
#include "tst_db_actsdata.moc"
