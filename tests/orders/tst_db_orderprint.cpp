// The work-order print form: the filled template "WO.xml" written into "Reports" and read
// back by LibreOffice and openpyxl, the optional head blocks, the pages of a long order,
// the file name made of the order's date and number, and the failures it reports.
#include "printfixtures.h"
#include "printformtesting.h"

#include "decimaltext.h"
#include "printreport.h"
#include "workorderprint.h"

#include <QMessageBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QWindow>

using RefBookTest::RefBook;

namespace {

using ReportTest::pageBreakRows;
using ReportTest::savedRows;

// The first texts of the saved rows.
QStringList firstCells(const QString &file)
{
    QStringList cells;
    for (const QStringList &row : savedRows(file))
        cells << row.value(0);
    return cells;
}

const QString JobsHeading = QStringLiteral("№ п/п");

} // namespace

class TestOrderPrint : public QObject
{
    Q_OBJECT

    PrintFormFolder program;

    QString reports() const { return program.reports(); }

    // The real template, or one made from it with top and bottom margins that leave a
    // short page, or a fixture, as "Templates/WO.xml".
    void installTemplate(const QString &variant = QString())
    {
        QString text;
        if (variant == QLatin1String("without optional")) {
            text = QString::fromUtf8(ReportTest::readBytes(ReportTest::fixture(QStringLiteral("WO_without_optional.xml"))));
        } else {
            text = QString::fromUtf8(ReportTest::readBytes(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WO.xml")));
            if (variant == QLatin1String("short page")) {
                QVERIFY(text.contains(QStringLiteral("x:Bottom=\"0.6\"")));
                text.replace(QStringLiteral("x:Bottom=\"0.6\""), QStringLiteral("x:Bottom=\"2.5\""));
                text.replace(QStringLiteral("x:Top=\"0.5\""), QStringLiteral("x:Top=\"2.5\""));
            }
        }
        QVERIFY(!text.isEmpty());
        QVERIFY(program.writeTemplate(QString(), QStringLiteral("WO.xml"), text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(program.attach());
    }

    void cleanupTestCase() { program.detach(); }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(PrintFixture::rows());
        program.reset();
    }

    // The head with the work's start and end from its two periods in work, every fact row
    // in the order of the jobs' names (also the job without a plan row, as «Состав» lists
    // it) with their totals, the job lines grouped by job; numbers stay numbers through
    // LibreOffice.
    void printedOrderReadBack()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        installTemplate();
        DialogAnswerer answerer;
        const QString file = printWorkOrder(QStringLiteral("5"), true);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(file, reports() + QStringLiteral("/Order_2019-03-12_7.xml"));

        QString error;
        const QJsonObject cells = program.cellsReadBack(file, &error);
        QVERIFY2(!cells.isEmpty(), qPrintable(error));
        auto value = [&](const QString &cell) { return cells.value(cell).toObject().value("value").toVariant(); };
        auto type = [&](const QString &cell) { return cells.value(cell).toObject().value("type").toString(); };
        auto number = [&](const QString &cell) {
            return type(cell) == QLatin1String("n") ? value(cell).toDouble() : -1.0;
        };

        QCOMPARE(value("A1").toString(), QStringLiteral("Наряд-заказ № 7 от 12.03.2019"));
        QCOMPARE(value("C3").toString(), QStringLiteral("ул. Ленина д. 12, кв. 5"));
        QCOMPARE(value("C4").toString(), QStringLiteral("УК Жилсервис"));
        QCOMPARE(value("C5").toString(), QStringLiteral("Замена смесителя и прочистка стояка"));
        QCOMPARE(value("C6").toString(), QStringLiteral("12.03.2019 09:40"));
        QCOMPARE(value("C7").toString(), QStringLiteral("14.03.2019 17:20"));
        // No plan, call reason or expenditure item: the jobs follow at once.
        QCOMPARE(value("A8").toString(), QStringLiteral("Работы"));
        QCOMPARE(value("A9").toString(), JobsHeading);

        const QStringList names = {"Замена прокладок", "Прочистка канализации", "Смена смесителя"};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(value(QStringLiteral("A%1").arg(10 + i)).toString(), QString::number(i + 1));
            QCOMPARE(value(QStringLiteral("B%1").arg(10 + i)).toString(), names.at(i));
        }
        const QStringList columns = {"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
        const QList<double> jobs[] = {{1, 1, 1, 1, 100, 30, 10, 100, 50, 190},
                                      {2, 1.5, 0.75, 1.5, 850.5, 255.15, 85.05, 1701, 1200, 3241.2}};
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(number(columns.at(i) + "10"), jobs[0].at(i));
            QCOMPARE(number(columns.at(i) + "12"), jobs[1].at(i));
        }
        // The totals are the sums of the lines.
        QCOMPARE(value("A13").toString(), QStringLiteral("Итого:"));
        const QList<double> totals = {585.15, 195.05, 2801, 1250, 4831.2};
        for (int i = 0; i < totals.size(); ++i)
            QCOMPARE(number(columns.at(i + 5) + "13"), totals.at(i));

        QCOMPARE(value("A14").toString(), QStringLiteral("Материалы, механизмы, персонал"));
        const QStringList materials = {"Материал: смеситель", "Персонал: иванов п. с.",
                                       "Механизм: машина илососная"};
        for (int i = 0; i < materials.size(); ++i) {
            QCOMPARE(value(QStringLiteral("A%1").arg(16 + i)).toString(), QString::number(i + 1));
            QCOMPARE(value(QStringLiteral("B%1").arg(16 + i)).toString(), materials.at(i));
        }
        QCOMPARE(value("C16").toString(), QStringLiteral("шт"));
        QCOMPARE(number("E16"), 1.0);
        QCOMPARE(number("F16"), 2.0);
        QCOMPARE(number("G16"), 2.0);
        QCOMPARE(number("H16"), 600.0);
        QCOMPARE(number("J16"), 1200.0);
        // An element type without a name leaves the name empty.
        QCOMPARE(value("A19").toString(), QStringLiteral("4"));
        QVERIFY(value("B19").isNull());
        QCOMPARE(number("J19"), 150.0);
        QCOMPARE(number("J20"), 4450.0);
        QVERIFY(value("A22").toString().startsWith(QStringLiteral("Наряд выдал")));
    }

    // Amounts stored with four decimals print in kopecks, and the totals are the sums of
    // the printed lines: two halves of a kopeck make a kopeck more than their exact sum.
    void linesAddUpInKopecks_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("lines");  // the printed amounts, line after line
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("jobs") << int(WorkOrderJobs)
                              << QStringList{"300.01", "100.01", "1000.01", "0.00", "1400.01",
                                             "255.16", "85.05", "1701.00", "1200.00", "3241.20"}
                              << QStringList{"555.17", "185.06", "2701.01", "1200.00", "4641.21"};
        QTest::newRow("materials") << int(WorkOrderMaterials)
                                   << QStringList{"1200.01", "600.01", "2500.00"}
                                   << QStringList{"4300.02"};
    }

    void linesAddUpInKopecks()
    {
        QFETCH(int, list);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, totals);
        // The job with a fact row only goes, so that the list holds every row it totals.
        TESTDB_EXEC(QStringLiteral(
            "DELETE FROM ZV_Order_Job_Lines WHERE line_key = 5;\n"
            "DELETE FROM ZV_Order_Lines WHERE line_key = 5;\n"
            "UPDATE ZV_Order_Lines SET insurance = 255.155, sum_by_volume = 1701.0049 WHERE line_key = 2;\n"
            "UPDATE ZV_Order_Lines SET insurance = 300.005, other = 100.005, sum_by_volume = 1000.005, "
            "sum_full = 1400.005 WHERE line_key = 4;\n"
            "UPDATE ZV_Order_Job_Lines SET sum_fact = 1200.005 WHERE order_job_line_key = 1;\n"
            "UPDATE ZV_Order_Job_Lines SET sum_fact = 600.0050 WHERE order_job_line_key = 2;\n"));
        QStandardItemModel rows;
        workOrderPrintData(&rows, QStringLiteral("5"), list);
        const int firstAmount = 7;
        const int amounts = rows.columnCount() - firstAmount;
        QCOMPARE(rows.rowCount() - 1, lines.size() / amounts);
        QStringList printed;
        for (int row = 0; row < rows.rowCount() - 1; ++row) {
            for (int column = firstAmount; column < rows.columnCount(); ++column)
                printed << rows.index(row, column).data().toString();
        }
        QCOMPARE(printed, lines);
        QStringList printedTotals;
        for (int column = firstAmount; column < rows.columnCount(); ++column)
            printedTotals << rows.index(rows.rowCount() - 1, column).data().toString();
        QCOMPARE(printedTotals, totals);

        // The saved report holds the same totals in its "Итого:" rows.
        installTemplate();
        const QString file = printWorkOrder(QStringLiteral("5"), true);
        QStringList totalRows;
        for (const QStringList &row : savedRows(file)) {
            if (row.value(0) == QStringLiteral("Итого:"))
                totalRows << row.join(QLatin1Char('|'));
        }
        QCOMPARE(totalRows.size(), 2);
        for (const QString &total : totals)
            QVERIFY2(totalRows.at(list == WorkOrderJobs ? 0 : 1).contains(total), qPrintable(totalRows.join('\n')));
    }

    // Halves of a kopeck in lines that add up: each job's "Сумма по объему" and "Стоимость
    // материалов" print its "Всего" (the kopeck of a tie given in turn down the list: the
    // first job's cost of materials, then the third job's sum for the volume); the
    // materials of a job (1786.375 and 840.005 of 2626.38) print the cost of materials of
    // its line, so the two lists end on one materials total; the totals are the printed
    // lines, across and down.
    void halfKopecksPrintAsTheyAddUp()
    {
        installTemplate();
        TESTDB_EXEC(QStringLiteral(
            "UPDATE ZV_Order_Lines SET sum_by_volume = 1721.685, cost_materials = 210.375, sum_full = 1932.06 "
            "WHERE line_key = 2;\n"
            "UPDATE ZV_Order_Lines SET sum_by_volume = 22400.025, cost_materials = 2626.38, sum_full = 25026.41 "
            "WHERE line_key = 4;\n"
            "UPDATE ZV_Order_Lines SET sum_by_volume = 140.005, cost_materials = 49.995, sum_full = 190 "
            "WHERE line_key = 5;\n"
            "DELETE FROM ZV_Order_Job_Lines WHERE order_job_line_key = 2;\n"
            "UPDATE ZV_Order_Job_Lines SET sum_fact = 210.375 WHERE order_job_line_key = 1;\n"
            "UPDATE ZV_Order_Job_Lines SET sum_fact = 1786.375 WHERE order_job_line_key = 3;\n"
            "UPDATE ZV_Order_Job_Lines SET sum_fact = 49.995 WHERE order_job_line_key = 4;\n")
                    + PrintFixture::jobLine(5, 4, 21, "1, 1, 5001, 840.005, 840.005"));
        DialogAnswerer answerer;
        const QString file = printWorkOrder(QStringLiteral("5"), true);
        QCOMPARE(answerer.titles, QStringList());
        // The rows of the two lists as printed: the last three amounts of a job (or the
        // jobs' total), the last amount of a material (or the materials' total).
        QStringList jobs;
        QStringList materials;
        bool inMaterials = false;
        for (const QStringList &row : savedRows(file)) {
            const QString first = row.value(0);
            if (first == QStringLiteral("Материалы, механизмы, персонал"))
                inMaterials = true;
            const bool line = !first.isEmpty() && first.at(0).isDigit();
            if (!line && first != QStringLiteral("Итого:"))
                continue;
            if (inMaterials)
                materials << row.last();
            else
                jobs << row.mid(row.size() - 3).join(QLatin1Char('|'));
        }
        QCOMPARE(jobs, (QStringList{"140.00|50.00|190.00", "22400.03|2626.38|25026.41", "1721.69|210.37|1932.06",
                                    "24261.72|2886.75|27148.47"}));
        // By the jobs' keys: job 1's material, job 2's two (by their names), job 3's, and
        // the total.
        QCOMPARE(materials, (QStringList{"210.37", "840.00", "1786.38", "50.00", "2886.75"}));
    }

    // A job with two plan rows prints its fact row once, and the totals count it once.
    void twoPlanRowsOfOneJob()
    {
        TESTDB_EXEC(PrintFixture::orderLine(6, 5, 1, 0, "2, 1.5, 0.75, 1.5, 850.5, 255.15, 85.05, 1701, 1200, 3241.2"));
        QStandardItemModel rows;
        workOrderPrintData(&rows, QStringLiteral("5"), WorkOrderJobs);
        QStringList names;
        for (int row = 0; row < rows.rowCount(); ++row)
            names << rows.index(row, 1).data().toString();
        QCOMPARE(names, (QStringList{"Замена прокладок", "Прочистка канализации", "Смена смесителя", QString()}));
        QCOMPARE(rows.index(3, 11).data().toString(), QStringLiteral("4831.20"));
    }

    // A line whose job, or a material whose element, another user deleted is printed as
    // «Состав» lists it, and counted: each list's lines add up to its totals row.
    void linesOfGoneRecordsArePrinted_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("jobs") << int(WorkOrderJobs)
                              << QStringList{"Замена прокладок", "Смена смесителя", "работа с кодом 2 (нет в списке)"};
        QTest::newRow("materials") << int(WorkOrderMaterials)
                                   << QStringList{"Материал: смеситель", "Персонал: иванов п. с.", "нет в списке", ""};
    }

    void linesOfGoneRecordsArePrinted()
    {
        QFETCH(int, list);
        QFETCH(QStringList, names);
        TESTDB_EXEC("DELETE FROM zv_jobs WHERE job_key = 2;\n"
                    "DELETE FROM zv_job_ticket_elements WHERE element_key = 22;\n");
        DialogAnswerer answerer;
        QStandardItemModel rows;
        workOrderPrintData(&rows, QStringLiteral("5"), list);
        QCOMPARE(answerer.titles, QStringList());
        QStringList printed;
        for (int row = 0; row + 1 < rows.rowCount(); ++row)
            printed << rows.index(row, 1).data().toString();
        QCOMPARE(printed, names);
        const int firstAmount = 7;
        for (int column = firstAmount; column < rows.columnCount(); ++column) {
            QString sum = QStringLiteral("0");
            for (int row = 0; row + 1 < rows.rowCount(); ++row) {
                const QString amount = rows.index(row, column).data().toString();
                if (!amount.isEmpty())
                    sum = addNumbers(sum, amount);
            }
            const QString total = rows.index(rows.rowCount() - 1, column).data().toString();
            QVERIFY2(compareNumbers(sum, QStringLiteral("="), total),
                     qPrintable(QStringLiteral("column %1: %2, total %3").arg(column).arg(sum, total)));
        }
    }

    // The plan, call reason and expenditure item each print in their block when the order
    // has them and the template carries the block.
    void optionalBlocks_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("rows");
        const QString title = QStringLiteral("Наряд-заказ № 8 от 15.03.2019");
        QTest::newRow("all three") << QString() << "6"
                                   << QStringList{title, QString(), "Объект:", "Управляющая компания:",
                                                  "Содержание работ:", "Начало работ:", "Окончание работ:",
                                                  "План работ:", "Причина обращения:", "Статья расходов:",
                                                  QString(), "Наряд выдал:", "Наряд принял:", "Работы принял:"};
        QTest::newRow("template without them") << "without optional" << "6"
                                               << QStringList{"Наряд № 8 от 15.03.2019"};
        QTest::newRow("order without them, no footer")
            << "without optional" << "5"
            << QStringList{"Наряд № 7 от 12.03.2019", "Работы", "1", "2", "3", "Итого работы", "1", "2", "3",
                           "4", "Итого материалы"};
    }

    void optionalBlocks()
    {
        QFETCH(QString, variant);
        QFETCH(QString, order);
        QFETCH(QStringList, rows);
        installTemplate(variant);
        DialogAnswerer answerer;
        const QString file = printWorkOrder(order, true);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(firstCells(file), rows);
        const QList<QStringList> table = savedRows(file);
        if (variant.isEmpty()) {
            QCOMPARE(table.at(7).value(1), QStringLiteral("№ 14 от 10.01.2019"));
            QCOMPARE(table.at(8).value(1), QStringLiteral("Течь"));
            QCOMPARE(table.at(9).value(1), QStringLiteral("Текущий ремонт"));
            // No period in work: no start and no end.
            QCOMPARE(table.at(5).value(1), QString());
            QCOMPARE(table.at(6).value(1), QString());
        } else if (order == QLatin1String("5")) {
            QCOMPARE(table.at(0), (QStringList{"Наряд № 7 от 12.03.2019", "ул. Ленина д. 12, кв. 5",
                                               "12.03.2019 09:40", "14.03.2019 17:20"}));
            QCOMPARE(table.at(5).value(1).toDouble(), 4831.2);
        }
    }

    // A long order goes over several pages: each break follows a job and the jobs' heading
    // is repeated after it; with the option "without page breaks" none is written.
    void pages_data() { addPageBreaksColumn(); }

    void pages()
    {
        QFETCH(bool, pageBreaks);
        installTemplate(QStringLiteral("short page"));
        QString lines;
        for (int job = 10; job < 40; ++job) {
            lines += QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full) VALUES (%1, 'Работа %1');\n").arg(job);
            lines += PrintFixture::orderLine(job * 2, 6, job, 0, "1, 1, 1, 1, 10, 3, 1, 10, 0, 14");
            lines += PrintFixture::orderLine(job * 2 + 1, 6, job, 1, "1, 1, 1, 1, 10, 3, 1, 10, 0, 14");
        }
        TESTDB_EXEC(lines);
        const QString file = printWorkOrder(QStringLiteral("6"), pageBreaks);
        QVERIFY(!file.isEmpty());
        const QList<QStringList> table = savedRows(file);
        const QList<int> breaks = pageBreakRows(file);

        int expected = 1;
        for (const QStringList &row : table) {
            if (row.value(1) == QStringLiteral("Работа %1").arg(expected + 9))
                ++expected;
        }
        QCOMPARE(expected - 1, 30);
        QCOMPARE(pagesFault(table, breaks, JobsHeading, pageBreaks), QString());
    }

    // One job after another moves the end of the jobs over the foot of the first page: the
    // page the form breaks before the jobs' total repeats the jobs' heading above it, and
    // the materials that no longer fit with their first line begin the next page under
    // their own heading only.
    void pagesOpenWithTheHeadingOfTheirOwnList()
    {
        installTemplate();
        const QStringList titles = {QStringLiteral("Работы"), QStringLiteral("Материалы, механизмы, персонал")};
        QList<PageOpening> openings;
        for (int job = 1; job <= 50; ++job) {
            const int key = 100 + job;
            TESTDB_EXEC(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full) VALUES (%1, 'Работа %1');\n")
                            .arg(key)
                        + PrintFixture::orderLine(key * 10, 6, key, 0, "1, 1, 1, 1, 10, 3, 1, 10, 0, 14")
                        + PrintFixture::orderLine(key * 10 + 1, 6, key, 1, "1, 1, 1, 1, 10, 3, 1, 10, 0, 14"));
            if (job == 1) {
                // Three materials of the first job.
                TESTDB_EXEC(PrintFixture::jobLine(11, key * 10 + 1, 21, "1, 2, 5001, 600, 1200")
                            + PrintFixture::jobLine(12, key * 10 + 1, 22, "1, 1, 5010, 2500, 2500")
                            + PrintFixture::jobLine(13, key * 10 + 1, 23, "2, 2, 5002, 75, 150"));
            }
            DialogAnswerer answerer;
            const QString file = printWorkOrder(QStringLiteral("6"), true);
            QCOMPARE(answerer.titles, QStringList());
            const QString fault = pageOpeningsFault(savedRows(file), pageBreakRows(file), titles, &openings);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 jobs: %2").arg(job).arg(fault)));
        }
        QVERIFY(openings.contains(PageOpening::TableRows));
        QVERIFY(openings.contains(PageOpening::TableTotal));
        QVERIFY(openings.contains(PageOpening::NewTable));
    }

    // The order's number becomes part of the file name without leaving "Reports", which
    // is made when missing.
    void numberStaysInsideReports()
    {
        installTemplate();
        TESTDB_EXEC("UPDATE ZV_Orders SET order_number = '12/3' WHERE order_key = 5;\n");
        QVERIFY(!QFileInfo::exists(reports()));
        const QString file = printWorkOrder(QStringLiteral("5"), true);
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(reports()).absoluteFilePath());
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Order_2019-03-12_12_3.xml"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(savedRows(file).value(0).value(0), QStringLiteral("Наряд-заказ № 12/3 от 12.03.2019"));
    }

    // An order whose house is gone from the houses prints with its house marked, as the
    // order list shows it, and its flat.
    void goneHouseIsMarked()
    {
        installTemplate();
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 1;\n");
        DialogAnswerer answerer;
        const QString file = printWorkOrder(QStringLiteral("5"), true);
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(QFileInfo::exists(file));
        const QList<QStringList> table = savedRows(file);
        QCOMPARE(table.value(2).filter(QStringLiteral("кв. 5")), QStringList{"нет в списке, кв. 5"});
    }

    // A request whose management company, plan, call reason and expenditure item are gone
    // prints each marked «нет в списке», as its window shows them: in the saved report, in
    // the PDF the program draws of it and in the cells LibreOffice reads back.
    void goneNamesAreMarked()
    {
        installTemplate();
        TESTDB_EXEC("DELETE FROM firms WHERE firm_code = 1;\n"
                    "DELETE FROM zv_work_plans WHERE plan_key = 2;\n"
                    "DELETE FROM zv_call_reasons WHERE reason_key = 4;\n"
                    "DELETE FROM expenditures WHERE expenditure_code = 3;\n");
        DialogAnswerer answerer;
        const QString file = printWorkOrder(QStringLiteral("6"), true);
        QCOMPARE(answerer.titles, QStringList());
        const QList<QStringList> table = savedRows(file);
        // The template writes "№" before the plan.
        const QList<QStringList> marked = {{"3", "Управляющая компания:", "нет в списке"},
                                           {"7", "План работ:", "№ нет в списке"},
                                           {"8", "Причина обращения:", "нет в списке"},
                                           {"9", "Статья расходов:", "нет в списке"}};
        for (const QStringList &row : marked)
            QCOMPARE(table.value(row.at(0).toInt()), row.mid(1));

        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        PrintReport printing;
        QVERIFY(printing.printFile(file, false, 1, QString(), 0, 0, true, true));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), PrintReport::pdfFileName(file),
                                                 QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QStringList &row : marked) {
            const QStringList found = lines.filter(row.at(1));
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().simplified(), row.at(1) + QLatin1Char(' ') + row.at(2));
        }

        SKIP_WITHOUT_LIBREOFFICE();
        QString error;
        const QJsonObject cells = program.cellsReadBack(file, &error);
        QVERIFY2(!cells.isEmpty(), qPrintable(error));
        for (const QStringList &row : marked) {
            const QString at = QString::number(row.at(0).toInt() + 1);
            QCOMPARE(cells.value(QStringLiteral("A") + at).toObject().value("value").toString(), row.at(1));
            QCOMPARE(cells.value(QStringLiteral("C") + at).toObject().value("value").toString(), row.at(2));
        }
    }

    // An order without jobs prints its head and the footer.
    void withoutJobs_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("no jobs") << "1" << "Order_2019-03-01_1.xml" << "Наряд-заказ № 1 от 01.03.2019";
    }

    void withoutJobs()
    {
        QFETCH(QString, order);
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        installTemplate();
        QStandardItemModel rows;
        workOrderPrintData(&rows, order, WorkOrderJobs);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.columnCount(), 12);
        const QString file = printWorkOrder(order, true);
        QCOMPARE(QFileInfo(file).fileName(), fileName);
        const QStringList cells = firstCells(file);
        QCOMPARE(cells.value(0), title);
        QVERIFY(!cells.contains(QStringLiteral("Работы")));
        QVERIFY(!cells.contains(QStringLiteral("Материалы, механизмы, персонал")));
        QCOMPARE(cells.last(), QStringLiteral("Работы принял:"));
    }

    // An order with sums stored with its head but no jobs to list (№1 typed with 3 450,00)
    // states its sums where the jobs would stand, as numbers; a sum not stored reads 0.
    void storedSumsWithoutJobs_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("fact");
        QTest::newRow("both sums") << "1" << "3450" << "1234567.8";
        QTest::newRow("plan sum only") << "2" << "150.25" << "0";
    }

    void storedSumsWithoutJobs()
    {
        QFETCH(QString, order);
        QFETCH(QString, plan);
        QFETCH(QString, fact);
        installTemplate();
        TESTDB_EXEC("UPDATE ZV_Orders SET sum_plan = 3450, sum_fact = 1234567.8 WHERE order_key = 1;\n"
                    "UPDATE ZV_Orders SET sum_plan = 150.25 WHERE order_key = 2;\n");
        DialogAnswerer answerer;
        const QString file = printWorkOrder(order, true);
        QCOMPARE(answerer.titles, QStringList());
        const QList<QStringList> table = savedRows(file);
        QStringList sums;
        for (const QStringList &row : table) {
            if (row.value(0).startsWith(QStringLiteral("Сумма по ")))
                sums << row.value(0) + ' ' + QString::number(row.value(1).toDouble(), 'f', 2);
        }
        const auto twoPlaces = [](const QString &number) { return QString::number(number.toDouble(), 'f', 2); };
        QCOMPARE(sums, (QStringList{"Сумма по плану, руб.: " + twoPlaces(plan), "Сумма по факту, руб.: " + twoPlaces(fact)}));
        QVERIFY(!firstCells(file).contains(QStringLiteral("Работы")));
        // Numbers stay numbers.
        const QByteArray saved = ReportTest::readBytes(file);
        QVERIFY(saved.contains(QByteArray("<Data ss:Type=\"Number\">") + plan.toUtf8()));
    }

    // No order chosen, an order another user deleted, an order whose head or one of whose
    // lists cannot be read (another session has the table away): told, and no file written
    // (it was written with an empty head, or with the template's placeholders).
    void orderNotThere_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("tableAway");
        QTest::addColumn<QString>("told");
        QTest::newRow("no order chosen") << "" << "" << "Не выбран наряд-заказ";
        QTest::newRow("deleted by another user")
            << "42" << "" << "Наряд-заказ не напечатан: его удалил другой пользователь. Обновите список.";
        QTest::newRow("head not read") << "5" << "ZV_Orders" << "";
        QTest::newRow("materials not read") << "5" << "ZV_Order_Job_Lines" << "";
    }

    void orderNotThere()
    {
        QFETCH(QString, order);
        QFETCH(QString, tableAway);
        QFETCH(QString, told);
        installTemplate();
        DialogAnswerer answerer;
        if (!tableAway.isEmpty())
            TESTDB_EXEC(QStringLiteral("ALTER TABLE %1 RENAME TO away_table;\n").arg(tableAway));
        const QString file = printWorkOrder(order, true);
        if (!tableAway.isEmpty())
            TESTDB_EXEC(QStringLiteral("ALTER TABLE away_table RENAME TO %1;\n").arg(tableAway));
        QCOMPARE(file, QString());
        QTRY_VERIFY(!answerer.titles.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(answerer.texts, QStringList{told});
        QCOMPARE(QDir(reports()).entryList({QStringLiteral("Order_*")}, QDir::Files), QStringList());
    }

    // An order another user deleted, printed from a window: told once, by a box of that
    // window (its child, modal, kept above it by the window system).
    void deletedOrderToldOverItsWindow()
    {
        installTemplate();
        QWidget window;
        window.setGeometry(20, 40, 320, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList told;
        QList<QWidget *> owners;
        bool kept = true;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible() || !box->windowHandle())
                    continue;
                told << box->text();
                owners << box->parentWidget();
                kept = kept && box->isModal() && box->windowHandle()->transientParent() == window.windowHandle();
                box->done(QMessageBox::Ok);
            }
        });
        watcher.start();
        QCOMPARE(printWorkOrder(QStringLiteral("42"), true), QString());
        QCOMPARE(told, QStringList{"Наряд-заказ не напечатан: его удалил другой пользователь. Обновите список."});
        QCOMPARE(owners, QList<QWidget *>{&window});
        QVERIFY(kept);
    }

    void failures_data()
    {
        QTest::addColumn<bool>("templateThere");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing template") << false << "Ошибка открытия файла";
        QTest::newRow("Reports not writable") << true << "Ошибка сохранения файла";
    }

    void failures()
    {
        QFETCH(bool, templateThere);
        QFETCH(QString, title);
        if (templateThere) {
            installTemplate();
            QVERIFY(ReportTest::writeFile(reports(), QStringLiteral("not a folder")));
        }
        DialogAnswerer answerer;
        QCOMPARE(printWorkOrder(QStringLiteral("5"), true), QString());
        QCOMPARE(answerer.titles, QStringList{title});
    }
};

VELMORA_TEST_MAIN(TestOrderPrint)
#include "tst_db_orderprint.moc"
