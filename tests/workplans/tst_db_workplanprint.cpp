// The work-plan print form on a real database, read back through LibreOffice and
// openpyxl: the head with the inspection sheet, the expense sections (none for a kind
// without lines), the costed and uncosted defects, totals over all lines, the job sheets,
// page breaks per sheet, and the failures (no template, a number that is no file name).
#include "dialoganswerer.h"
#include "printdialogdriver.h"
#include "printedreport.h"
#include "printformtesting.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "panelworkplan.h"
#include "printoptions.h"
#include "programfolder.h"
#include "qpopcombobox.h"
#include "workplanjobsheets.h"
#include "workplanprint.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkPlanFixtures;

namespace {

// Plan 1 (from sheet 13, house 1): two listed constant lines and one whose item does not
// exist, one costed defect and two uncosted ones of the sheet, no management lines; jobs
// on a constant line and on the defect line.
QString printRows()
{
    return QStringLiteral(
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) VALUES (1, 'Кровля ', 7301);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) VALUES (2, 'Фасад', 7301);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, ' Рулонная Наплавляемая', 1);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Кирпич', 2);\n"
        "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Протечки');\n"
        "INSERT INTO zv_defects (defect_key, defect_name) VALUES (2, 'Трещины');\n"
        "INSERT INTO zv_defects (defect_key, defect_name) VALUES (3, 'Выбоины');\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) VALUES (1, 1, 1, 1);\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) VALUES (2, 1, 2, 2);\n"
        "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (1, 13, 1, 1);\n"
        "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (2, 13, 2, 2);\n"
        "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (3, 13, 2, 3);\n"
        "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n"
        "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Вывоз мусора');\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) VALUES (1, 'Плановые работы', 0);\n"
        "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
        "call_reason, calc_monthes) VALUES (1, 1, 1, 0.7506, 12000.50, 1, 12);\n"
        "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
        "call_reason, calc_monthes) VALUES (2, 1, 2, 0.1000, 3000.00, NULL, 6);\n"
        "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
        "call_reason, calc_monthes) VALUES (3, 1, 99, 0.0100, 100.00, NULL, 1);\n"
        "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, total_sum, "
        "calc_monthes, comment) VALUES (1, 1, 1, 0.5000, 9000.00, 6, 'Над 2-м подъездом');\n"
        "INSERT INTO zv_jobs (job_key, job_name_full) VALUES (1, 'Ремонт рулонной кровли');\n"
        "INSERT INTO zv_jobs (job_key, job_name_full) VALUES (2, 'Влажная уборка');\n"
        "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, number_of_works, volume, "
        "temp_by, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full) "
        "VALUES (1, 1, 1, 2, 4, 3, 2, 0.5, 1.5, 100, 30, 10, 5, 20, 1420.00);\n"
        "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, number_of_works, volume, "
        "temp_by, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full) "
        "VALUES (2, 1, 2, 2, 1, 1, 1, 1, 1, 50, 1.25, 2, 3, 4, 100.25);\n"
        "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key, job_key, number_of_works, volume, "
        "sum_full) VALUES (3, 1, 1, 1, 1, 120, 5000.00);\n");
}

// Plan 2 with `count` constant lines, each with one job: enough to fill several pages.
QString manyLines(int count)
{
    // All lines share one item and one job, so a test can count them by the job's name; only the
    // keys differ.
    QString sql = QStringLiteral("INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка');\n"
                                 "INSERT INTO zv_jobs (job_key, job_name_full) VALUES (1, 'Влажная уборка');\n");
    // One arg(i) replaces each %1 of the text, so line i gets constant line key i, job line key i
    // and the link between the two. Every sum is 10.00, which makes a total easy to foresee: 150
    // lines give 1500.
    for (int i = 1; i <= count; ++i) {
        sql += QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, "
                              "tariff_sum, total_sum, calc_monthes) VALUES (%1, 2, 1, 0.0100, 10.00, 1);\n"
                              "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, "
                              "number_of_works, sum_full) VALUES (%1, 2, %1, 1, 1, 10.00);\n")
                   .arg(i);
    }
    return sql;
}

// Plan 2 with three management lines, below the constant lines that planConstLine adds.
QString manageLines()
{
    // Item 1 is not used by the management lines below. It is the item planConstLine names, so
    // this SQL has to run before the first constant line is added.
    QString sql = QStringLiteral("INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка');\n"
                                 "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Управление');\n");
    // The three lines differ in their key alone and all name item 2. They have no jobs, so they
    // lengthen the plan's own sheet only.
    for (int i = 1; i <= 3; ++i)
        sql += QStringLiteral("INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, "
                              "percent, tariff_sum, total_sum, calc_monthes) VALUES (%1, 2, 2, 5, 0.0200, 20.00, 12);\n")
                   .arg(i);
    return sql;
}

QString planConstLine(int key)
{
    // The key must be new within one database, so a caller that adds lines one by one passes a
    // growing number.
    return QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, "
                          "tariff_sum, total_sum, calc_monthes) VALUES (%1, 2, 1, 0.0100, 10.00, 1);\n")
        .arg(key);
}

// Header rows in the form the report reader returns them, cells joined by "|". The column header
// is repeated after a page break, so the tests compare with these constants in several places.
const QString constTitles = QStringLiteral("№|Наименование затраты|Причина вызова|Тариф, руб./кв.м|Сумма затрат, руб.|Месяцев");
// The line break inside "Трудо-\nзатраты" belongs to the cell's text and has to match the printed
// header exactly.
const QString jobTitles = QStringLiteral("№|Работа|Кол-во работ|Объем|Время, ч|Норма, чел.-ч|Трудо-\nзатраты, чел.-ч|"
                                         "Оплата, руб./ч|Страховые взносы|Прочие|Машины на объем, руб.|Материалы, руб.|"
                                         "Сумма, руб.");

} // namespace

// Each test fills the database, prints through printWorkPlan or the button of the panel, and reads
// the result back at one of three levels: the workbook as LibreOffice opens it, the page breaks of
// the saved XML, or the text of the PDF. The temporary program folder is shared by all the tests,
// so files in "Reports" outlive the test that wrote them; tests that check for the absence of a
// file clear it first.
class TestWorkPlanPrint : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by name, so it has to be a slot, and the name must match the
    // string given to setUrlHandler. Qt Test takes its test functions from the private slots, so
    // it stays out of that section.
    void openUrl(const QUrl &url) { openedUrls << url; }

private:
    // Templates are read from here and reports written here, so a run leaves the real program
    // folder alone. The folder is deleted with the test object.
    QTemporaryDir program;
    // Collects over all the tests; a test that compares it clears it first.
    QList<QUrl> openedUrls;

    // The template in "Templates" of the program folder, as scripts/run links it.
    void installTemplate()
    {
        // QFile::copy does not overwrite an existing file but returns false, so the old copy has
        // to go first. The removal may fail when there is none yet, which is why its result is not
        // checked.
        QDir(program.path()).mkpath(QStringLiteral("Templates"));
        QFile::remove(program.filePath(QStringLiteral("Templates/WP.xml")));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WP.xml"),
                            program.filePath(QStringLiteral("Templates/WP.xml"))));
    }

    // The rows after which each page break of the sheet of the saved XML stands.
    static QList<int> xmlBreaks(const QString &file, const QString &sheetName)
    {
        // An unreadable file gives {-1} and not an empty list, so a check for "no breaks" cannot
        // pass on a file that was not written or is no valid XML. A sheet that is not in the
        // workbook does give an empty list.
        QDomDocument document;
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly) || !document.setContent(&input))
            return {-1};
        QList<int> rows;
        const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
        for (int i = 0; i < sheets.size(); ++i) {
            // The document is parsed without namespace processing, so the attribute is looked up
            // by its full name with the prefix, "ss:Name".
            const QDomElement sheet = sheets.at(i).toElement();
            if (sheet.attribute(QStringLiteral("ss:Name")) != sheetName)
                continue;
            // The number in Row counts the rows above the break. Used as an index from 0 it
            // therefore points at the first row of the new page: after a break at 40, rows 0 to 39
            // are above it and row 40 opens the page.
            const QDomNodeList breaks = sheet.elementsByTagName(QStringLiteral("RowBreak"));
            for (int b = 0; b < breaks.size(); ++b)
                rows << breaks.at(b).firstChildElement(QStringLiteral("Row")).text().toInt();
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        // Checked before the folder is used: without a valid temporary folder the paths built from
        // it would lead elsewhere.
        QVERIFY(program.isValid());
        setProgramFolder(program.path());
        // Takes over the opening of local files, so that a printed PDF is recorded in openedUrls
        // and no viewer starts on the machine that runs the tests.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        // The handler points at this object, so it has to be taken back before the object is
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        setProgramFolder(QString());
    }

    void init()
    {
        // Runs before every test and every data row. Several tests insert the same keys (printRows
        // alone is used by four), so each needs a database without the rows of the one before.
        WORKPLANS_OPEN();
        // Installed anew each time because missingTemplate deletes it. A failed check in here
        // fails init, and Qt Test then does not run the test function.
        installTemplate();
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    void planWithSheetExpensesAndJobs()
    {
        // Stands first, so that without LibreOffice the test ends as skipped before any data is
        // written.
        SKIP_WITHOUT_LIBREOFFICE();
        TESTDB_EXEC(printRows());
        // Has to exist before the printing starts, to catch a message box that would otherwise
        // wait for a user. The empty list of texts afterwards shows that none came up.
        MessageBoxAnswerer answerer;
        const QString file = printWorkPlan(QStringLiteral("1"), true);
        QCOMPARE(answerer.texts, QStringList());
        // The file name is made of the plan's date, year first, and its number: plan 1 of
        // 01.12.2026 gives Plan_2026-12-01_1.
        QCOMPARE(file, program.filePath(QStringLiteral("Reports/Plan_2026-12-01_1.xml")));
        PrintedReport report;
        QVERIFY2(report.read(file), qPrintable(report.error));
        // A kind without jobs (management) has no sheet: its page would hold a title alone.
        QCOMPARE(report.sheetNames(), (QStringList{"WP", "Job_const", "Job_defect"}));

        // Empty cells take no place in these row texts: a line without a call reason goes straight
        // from the item to its tariff, "Вывоз мусора|0.1", and an uncosted defect ends after its
        // name. The totals are 0.7506 + 0.1 + 0.01 = 0.8606 and 12000.5 + 3000 + 100 = 15100.5.
        // The lines stand in another order than their keys: key 2 is printed first.
        QCOMPARE(report.rows(QStringLiteral("WP")),
                 (QStringList{"План работ",
                              "№|1 от 01.12.2026",
                              "Дом:|ул. Ленина д. 12",
                              "Управляющая компания:|ООО «УК Жилищный стандарт»",
                              "Плановая сумма тарифа, руб./кв.м в месяц:|2.5",
                              "Примечание:|Весенний осмотр",
                              "Составлен по ведомости осмотра:|№7 от 10.12.2026",
                              "",
                              "Постоянные затраты",
                              constTitles,
                              // The line of a missing item is listed as its tab lists it, and
                              // counted.
                              "1|Вывоз мусора|0.1|3000|6",
                              "2|Уборка лестничных клеток|Плановые работы|0.7506|12000.5|12",
                              "3|нет в списке|0.01|100|1",
                              "Итого:|0.8606|15100.5",
                              "",
                              "Затраты по дефектам",
                              "№|Конструктивный элемент, материал, дефект|Примечание|Тариф, руб./кв.м|Сумма затрат, руб.|Месяцев",
                              "1|Кровля, рулонная наплавляемая: Протечки|Над 2-м подъездом|0.5|9000|6",
                              "2|Фасад - Кирпич - Выбоины",
                              "3|Фасад - Кирпич - Трещины",
                              "Итого:|0.5|9000",
                              "",
                              "Составил: ______________________"}));
        QCOMPARE(report.types(QStringLiteral("WP"), QStringLiteral("2")), QStringLiteral("sssnnn"));
        QCOMPARE(report.types(QStringLiteral("WP"), QStringLiteral("Итого:")), QStringLiteral("snn"));
        QCOMPARE(report.types(QStringLiteral("WP"), QStringLiteral("Плановая сумма тарифа, руб./кв.м в месяц:")),
                 QStringLiteral("sn"));

        // The jobs of every line of a kind together; sum_full as stored.
        QCOMPARE(report.rows(QStringLiteral("Job_const")),
                 (QStringList{"Работы по постоянным затратам", "План работ: расчет стоимости работ", jobTitles,
                              "1|Влажная уборка|4|3|2|0.5|1.5|100|30|10|5|20|1420",
                              "2|Влажная уборка|1|1|1|1|1|50|1.25|2|3|4|100.25", "Итого:|31.25|12|8|24|1520.25"}));
        // Both job lines hang on different constant lines and still share one sheet and one
        // numbering. All 11 columns after the number and the job's name have to be numeric.
        QCOMPARE(report.types(QStringLiteral("Job_const"), QStringLiteral("1")), QStringLiteral("ssnnnnnnnnnnn"));
        // This job has only its count, volume and sum stored; the columns left NULL print as empty
        // cells and not as zeros, so the row shrinks to five cells and the total to one amount.
        QCOMPARE(report.rows(QStringLiteral("Job_defect")),
                 (QStringList{"Работы по затратам по дефектам", "План работ: расчет стоимости работ", jobTitles,
                              "1|Ремонт рулонной кровли|1|120|5000", "Итого:|5000"}));
        // Printed again: the same file, written anew.
        QCOMPARE(printWorkPlan(QStringLiteral("1"), true), file);
    }

    // Lines whose expenditure item, call reason, defect, element or job another user
    // deleted are printed as the plan's tabs list them («нет в списке» in the place of what
    // is gone), and each section's lines add up to its total.
    void linesOfGoneRecordsArePrinted()
    {
        TESTDB_EXEC(printRows());
        // Each deletion leaves a key in the plan that points at nothing. The management line needs
        // no deletion, as its item 77 was not inserted at all.
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_call_reasons WHERE reason_key = 1;\n"
                                   "DELETE FROM Expenditures WHERE Expenditure_Code = 2;\n"
                                   "DELETE FROM zv_defects WHERE defect_key = 1;\n"
                                   "DELETE FROM zv_constructions WHERE construction_key = 2;\n"
                                   "DELETE FROM zv_jobs WHERE job_key = 2;\n"
                                   "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, "
                                   "expenditure_code, percent, tariff_sum, total_sum, calc_monthes) "
                                   "VALUES (1, 1, 77, 5, 0.0200, 20.00, 12);\n"));
        // Builds the tab's model for one kind and returns its rows as text, the total row last.
        // Column 0 is left out of the text. The amount columns from firstAmount to lastAmount are
        // added up on the way, and a column that disagrees with the total row appends a row of its
        // own, so the size checks below fail and catch a wrong sum too.
        const auto lines = [](const QString &kind, int firstAmount, int lastAmount) {
            QStandardItemModel model;
            // "Job Const" asks for the jobs of a kind: the four characters "Job " are cut off and
            // "Const" is passed on. A name without that prefix is an expense section.
            if (kind.startsWith(QLatin1String("Job ")))
                workPlanJobsData(&model, QStringLiteral("1"), kind.mid(4));
            else
                workPlanExpData(&model, QStringLiteral("1"), kind);
            QStringList rows;
            QStringList sums;
            for (int column = firstAmount; column <= lastAmount; ++column)
                sums << QString();
            for (int row = 0; row < model.rowCount(); ++row) {
                QStringList cells;
                for (int column = 1; column < model.columnCount(); ++column)
                    cells << model.index(row, column).data().toString();
                rows << cells.join(QLatin1Char('|'));
                // The last row is the total and must not be added to the sums it is compared with,
                // hence row + 1 < rowCount.
                for (int column = firstAmount; row + 1 < model.rowCount() && column <= lastAmount; ++column) {
                    const int at = column - firstAmount;
                    const QString amount = model.index(row, column).data().toString();
                    // The first amount is taken as it is, since the sum starts as an empty string.
                    // The adding is done on decimal text, so no binary rounding can creep into the
                    // comparison.
                    sums[at] = sums.at(at).isEmpty() ? amount : addNumbers(sums.at(at), amount);
                }
            }
            // The lines add up to the total row, column by column.
            for (int column = firstAmount; column <= lastAmount; ++column) {
                // The comparison is by value and not by text, so 3000 and 3000.00 count as equal.
                const QString total = model.index(model.rowCount() - 1, column).data().toString();
                if (!compareNumbers(sums.value(column - firstAmount), QStringLiteral("="), total))
                    rows << QStringLiteral("column %1 adds up to %2, not %3")
                                .arg(column)
                                .arg(sums.value(column - firstAmount), total);
            }
            return rows;
        };
        // Columns 3 and 4 are the tariff and the sum; the item and the call reason are columns 1
        // and 2.
        const QStringList constLines = lines(QStringLiteral("CONST"), 3, 4);
        // Three lines and the total row. A fifth row would be the lambda's note about a column
        // that does not add up.
        QCOMPARE(constLines.size(), 4);
        QCOMPARE(constLines.value(0).section('|', 0, 1), QStringLiteral("Уборка лестничных клеток|нет в списке"));
        QCOMPARE(constLines.value(1).section('|', 0, 1), QStringLiteral("нет в списке|"));
        QCOMPARE(constLines.value(2).section('|', 0, 1), QStringLiteral("нет в списке|"));
        const QStringList defectLines = lines(QStringLiteral("DEFECT"), 3, 4);
        QCOMPARE(defectLines.size(), 4);
        // Only the part that is gone gets replaced, and each kind of line keeps its own pattern:
        // "element, material: defect" for a costed one and "element - material - defect" for an
        // uncosted one.
        QCOMPARE(defectLines.value(0).section('|', 0, 1), QStringLiteral("Кровля, рулонная наплавляемая: нет в списке|"
                                                                         "Над 2-м подъездом"));
        QCOMPARE(defectLines.value(1).section('|', 0, 0), QStringLiteral("нет в списке - Кирпич - Выбоины"));
        QCOMPARE(defectLines.value(2).section('|', 0, 0), QStringLiteral("нет в списке - Кирпич - Трещины"));
        // The local list hides the function manageLines() of this file until the end of the test.
        const QStringList manageLines = lines(QStringLiteral("MANAGE"), 3, 4);
        QCOMPARE(manageLines.size(), 2);
        QCOMPARE(manageLines.value(0).section('|', 0, 0), QStringLiteral("нет в списке"));
        // Columns 8 to 12 are insurance, other charges, machines, materials and the full sum. Both
        // jobs of the constant lines name the deleted job 2, so both rows are marked.
        const QStringList jobs = lines(QStringLiteral("Job Const"), 8, 12);
        QCOMPARE(jobs.size(), 3);
        QCOMPARE(jobs.value(0).section('|', 0, 0), QStringLiteral("нет в списке"));
        QCOMPARE(jobs.value(1).section('|', 0, 0), QStringLiteral("нет в списке"));
    }

    // Defect lines whose passport rows name no material (as an older database holds them)
    // print their element and defect, nothing marked: nothing is gone.
    void defectLinesNamingNoMaterial()
    {
        TESTDB_EXEC(printRows());
        // NULL here means that no material was named, unlike a key whose record was deleted. The
        // name then drops the material together with its separator: "Кровля: Протечки" without a
        // comma, "Фасад - Выбоины" with a single dash.
        TESTDB_EXEC(QStringLiteral("UPDATE zv_house_constructions SET material_key = NULL;\n"));
        QStandardItemModel model;
        workPlanExpData(&model, QStringLiteral("1"), QStringLiteral("DEFECT"));
        QStringList names;
        // The loop stops before the last row, which is the total and has no defect name.
        for (int row = 0; row + 1 < model.rowCount(); ++row)
            names << model.index(row, 1).data().toString();
        QCOMPARE(names, (QStringList{"Кровля: Протечки", "Фасад - Выбоины", "Фасад - Трещины"}));
    }

    // A job sheet prints the charges, machines and materials as the job's sum is made of
    // them, with their four places, so that a row adds up from what it prints; its total
    // row is the exact sum of the lines (no kopeck moved to make printed kopecks add up).
    void jobSheetPrintsWhatItsSumsAreMadeOf()
    {
        TESTDB_EXEC(printRows());
        // The values are chosen so that rounding each line to kopecks first would show: 30.01 +
        // 1.26 gives 31.27, while the exact 30.005 + 1.255 gives 31.26. The stored full sums are
        // left unchanged.
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Work_Plans_Lines SET insurance = 30.005, cost_materials = 20.0049 "
                                   "WHERE line_key = 1;\n"
                                   "UPDATE ZV_Work_Plans_Lines SET insurance = 1.255, other = 2.0050 WHERE line_key = 2;\n"));
        QStandardItemModel jobs;
        workPlanJobsData(&jobs, QStringLiteral("1"), QStringLiteral("Const"));
        QCOMPARE(jobs.rowCount(), 3);
        auto row = [&](int line) {
            QStringList amounts;
            for (int column = 8; column <= 12; ++column)
                amounts << roundNumber(jobs.index(line, column).data().toString(), 4);
            return amounts.join(QLatin1Char('|'));
        };
        QCOMPARE(row(0), QStringLiteral("30.0050|10.0000|5.0000|20.0049|1420.0000"));
        QCOMPARE(row(1), QStringLiteral("1.2550|2.0050|3.0000|4.0000|100.2500"));
        // Insurance 30.005 + 1.255 = 31.26, other charges 10 + 2.005 = 12.005, materials 20.0049 +
        // 4 = 24.0049. The last column stays at 1420 + 100.25 = 1520.25, because the full sum is
        // read as stored and not worked out again from the changed charges.
        QCOMPARE(row(2), QStringLiteral("31.2600|12.0050|8.0000|24.0049|1520.2500"));
    }

    // A plan without lines prints its head alone: no job sheet with a title alone.
    void planWithoutSheetOrLines()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        MessageBoxAnswerer answerer;
        // Plan 2 comes from the fixtures and gets no lines in this test.
        const QString file = printWorkPlan(QStringLiteral("2"), true);
        QCOMPARE(answerer.texts, QStringList());
        PrintedReport report;
        QVERIFY2(report.read(file), qPrintable(report.error));
        QCOMPARE(report.sheetNames(), QStringList{"WP"});
        // An empty note keeps its label, while the inspection sheet's row is left out altogether
        // when the plan names no sheet. Compare the gone sheet in planOfAGoneFirmAndSheet, whose
        // row stays and is marked.
        QCOMPARE(report.rows(QStringLiteral("WP")),
                 (QStringList{"План работ", "№|2 от 05.12.2026", "Дом:|ул. Ленина д. 14",
                              "Управляющая компания:|ООО «УК Жилищный стандарт»",
                              "Плановая сумма тарифа, руб./кв.м в месяц:|1.25", "Примечание:", "",
                              "Составил: ______________________"}));
    }

    // A plan whose house is gone (an earlier release or another tool deleted it) is printed,
    // its house marked as the plans' list marks it.
    void planOfAGoneHouse()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        TESTDB_EXEC(QStringLiteral("DELETE FROM houses WHERE house_code = 2;\n"));
        MessageBoxAnswerer answerer;
        const QString file = printWorkPlan(QStringLiteral("2"), true);
        QCOMPARE(answerer.texts, QStringList());
        PrintedReport report;
        QVERIFY2(report.read(file), qPrintable(report.error));
        // Skips the title and takes the two rows below it, the number and the house.
        QCOMPARE(report.rows(QStringLiteral("WP")).mid(1, 2), (QStringList{"№|2 от 05.12.2026", "Дом:|нет в списке"}));
    }

    // A plan whose management company and inspection sheet are gone is printed with both
    // marked as the plans' list marks them: in the workbook and in the PDF.
    void planOfAGoneFirmAndSheet()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        TESTDB_EXEC(QStringLiteral("DELETE FROM firms WHERE firm_code = 1;\n"
                                   "DELETE FROM zv_inspection_sheets WHERE sheet_key = 13;\n"));
        openedUrls.clear();
        PanelWorkPlan head(nullptr, QString(), true, QString());
        head.show();
        head.operateClearing(true);
        // The button prints the plan chosen in this list, so the choice has to come before the
        // click.
        head.cmbList->select(QStringLiteral("1"));
        {
            // The click runs the button's whole handler before it returns, so the driver must be
            // in place beforehand. The block ends the driver's life before the results are read.
            PrintDialogDriver driver({OptionSavePdf}, false);
            QTest::mouseClick(head.pbPrint, Qt::LeftButton);
        }
        PrintedReport report;
        // Choosing the PDF still leaves the XML workbook in "Reports", so both can be checked from
        // one printing.
        QVERIFY2(report.read(program.filePath(QStringLiteral("Reports/Plan_2026-12-01_1.xml"))),
                 qPrintable(report.error));
        const QStringList rows = report.rows(QStringLiteral("WP"));
        QCOMPARE(rows.filter(QStringLiteral("Управляющая компания:")), QStringList{"Управляющая компания:|нет в списке"});
        QCOMPARE(rows.filter(QStringLiteral("ведомости осмотра")),
                 QStringList{"Составлен по ведомости осмотра:|нет в списке"});

        const QString pdf = program.filePath(QStringLiteral("Reports/Plan_2026-12-01_1.pdf"));
        // Only the PDF is opened for the user, and once; the workbook it was made from is not.
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QProcess text;
        // With -layout the label and its value stay on one text line, which the search below
        // relies on. The last "-" sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QStringList marked;
        for (const QString &line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // simplified() folds the run of spaces between the two columns into one, so the
            // expected text does not depend on the layout's width.
            if (line.contains(QStringLiteral("нет в списке")))
                marked << line.simplified();
        }
        QCOMPARE(marked, (QStringList{"Управляющая компания: нет в списке", "Составлен по ведомости осмотра: нет в списке"}));
    }

    // No plan chosen, a plan another user deleted, a plan whose head or one of whose lists
    // cannot be read (the table away a moment): told, and no file written (it was a blank
    // «План работ», Reports/Plan_.xml).
    void planNotThere_data()
    {
        // An empty tableAway leaves the database whole. An empty told accepts any wording, as the
        // message then comes from a failed query; only the fact that something was told is
        // checked.
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("tableAway");
        QTest::addColumn<QString>("told");
        QTest::newRow("no plan chosen") << "" << "" << "Не выбран план работ";
        QTest::newRow("deleted by another user")
            << "77" << "" << "План работ не напечатан: его удалил другой пользователь. Обновите список.";
        QTest::newRow("head not read") << "1" << "zv_work_plans" << "";
        QTest::newRow("jobs not read") << "1" << "ZV_Work_Plans_Lines" << "";
    }

    void planNotThere()
    {
        QFETCH(QString, plan);
        QFETCH(QString, tableAway);
        QFETCH(QString, told);
        // Earlier tests leave a Plan_ file for the same plan, which would look like one written
        // here.
        QDir(program.filePath(QStringLiteral("Reports"))).removeRecursively();
        DialogAnswerer answerer;
        if (!tableAway.isEmpty())
            TESTDB_EXEC(QStringLiteral("ALTER TABLE %1 RENAME TO away_table;\n").arg(tableAway));
        const QString file = printWorkPlan(plan, true);
        // The table gets its name back before the first check: a failed check leaves the function
        // at once, and the table would stay renamed.
        if (!tableAway.isEmpty())
            TESTDB_EXEC(QStringLiteral("ALTER TABLE away_table RENAME TO %1;\n").arg(tableAway));
        QCOMPARE(file, QString());
        // Waits for the message in the event loop, as it may come up only after printWorkPlan has
        // returned.
        QTRY_VERIFY(!answerer.titles.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(answerer.texts, QStringList{told});
        QCOMPARE(QDir(program.filePath(QStringLiteral("Reports"))).entryList({QStringLiteral("Plan_*")}, QDir::Files),
                 QStringList());
    }

    void pageBreaksPerSheet_data()
    {
        QTest::addColumn<bool>("pageBreaks");
        QTest::newRow("with page breaks") << true;
        QTest::newRow("without") << false;
    }

    void pageBreaksPerSheet()
    {
        QFETCH(bool, pageBreaks);
        TESTDB_EXEC(manyLines(150));
        MessageBoxAnswerer answerer;
        const QString file = printWorkPlan(QStringLiteral("2"), pageBreaks);
        QCOMPARE(answerer.texts, QStringList());
        const QList<int> planBreaks = xmlBreaks(file, QStringLiteral("WP"));
        const QList<int> jobBreaks = xmlBreaks(file, QStringLiteral("Job_const"));
        // The plan has no defect jobs, so the workbook has no such sheet and the list is empty. An
        // unreadable file would give {-1} and fail here first.
        QCOMPARE(xmlBreaks(file, QStringLiteral("Job_defect")), QList<int>());
        if (!pageBreaks) {
            QCOMPARE(planBreaks, QList<int>());
            QCOMPARE(jobBreaks, QList<int>());
            return;
        }
        // Two breaks at least, so that there is a page with a break on both sides. This part reads
        // the XML itself and therefore runs before the skip, on machines without LibreOffice too.
        QVERIFY(planBreaks.size() >= 2);
        QVERIFY(jobBreaks.size() >= 2);
        SKIP_WITHOUT_LIBREOFFICE();
        PrintedReport report;
        QVERIFY2(report.read(file), qPrintable(report.error));
        // Each page after a break begins with the repeated column header, and the lines
        // go on with the next number.
        const QStringList planRows = report.rows(QStringLiteral("WP"));
        for (int row : planBreaks) {
            QCOMPARE(planRows.value(row), constTitles);
            QCOMPARE(planRows.value(row + 1).section(QLatin1Char('|'), 0, 0).toInt(),
                     planRows.value(row - 1).section(QLatin1Char('|'), 0, 0).toInt() + 1);
        }
        const QStringList jobRows = report.rows(QStringLiteral("Job_const"));
        for (int row : jobBreaks)
            QCOMPARE(jobRows.value(row), jobTitles);
        // One header at the top of the table and one after each break: three breaks make four
        // headers. More would mean a header repeated in the middle of a page.
        QCOMPARE(planRows.count(constTitles), planBreaks.size() + 1);
        // All 150 jobs are still there, so no line was lost or printed twice at a break. Their
        // total is 150 × 10 = 1500, and the charge columns, which hold nothing, leave no cells.
        QCOMPARE(jobRows.filter(QStringLiteral("|Влажная уборка|")).size(), 150);
        QCOMPARE(jobRows.last(), QStringLiteral("Итого:|1500"));
    }

    // One constant line after another moves the end of the constant section over the foot
    // of the first page: the page the form breaks before the constant total repeats the
    // constant header above it, and the management section that no longer fits with its
    // first line begins the next page with its own header only.
    void pagesOpenWithTheHeaderOfTheirOwnTable()
    {
        // Comes before the loop, since the constant lines added there name an item inserted here.
        TESTDB_EXEC(manageLines());
        const QStringList titles = {QStringLiteral("Постоянные затраты"), QStringLiteral("Затраты по дефектам"),
                                    QStringLiteral("Затраты на управление")};
        // Gathers the kinds of page opening met over all 80 printings, for the checks after the
        // loop.
        QList<PageOpening> openings;
        for (int count = 1; count <= 80; ++count) {
            // Each pass adds one line to those already there, so the plan printed in a pass has
            // exactly count constant lines, and the section's end moves down row by row.
            TESTDB_EXEC(planConstLine(count));
            MessageBoxAnswerer answerer;
            const QString file = printWorkPlan(QStringLiteral("2"), true);
            QCOMPARE(answerer.texts, QStringList());
            // Rows and breaks both come from the saved XML, which keeps 80 printings quick and
            // needs no LibreOffice.
            const QList<QStringList> rows = ReportTest::savedRows(file);
            const QString fault = pageOpeningsFault(rows, xmlBreaks(file, QStringLiteral("WP")), titles, &openings);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 constant lines: %2").arg(count).arg(fault)));
        }
        // Proves that the loop really met each case: a page that opens with further lines, with
        // the total alone, and with a new table. Without these checks a changed row height or page
        // size could let the test pass while a case no longer occurs.
        QVERIFY(openings.contains(PageOpening::TableRows));
        QVERIFY(openings.contains(PageOpening::TableTotal));
        QVERIFY(openings.contains(PageOpening::NewTable));
    }

    // "Печать" of the head: the dialog's choices reach the form and the dispatcher (here a
    // PDF without page breaks); a cancelled dialog prints nothing.
    void printButton_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("PDF without page breaks") << false;
        QTest::newRow("cancelled") << true;
    }

    void printButton()
    {
        QFETCH(bool, cancelled);
        // As many lines as in pageBreaksPerSheet, where they give at least two breaks; the empty
        // list of breaks below is therefore the work of the chosen option and not of a short plan.
        TESTDB_EXEC(manyLines(150));
        openedUrls.clear();
        const QString file = program.filePath(QStringLiteral("Reports/Plan_2026-12-05_2.xml"));
        // Removes what an earlier test may have printed for plan 2, so that the file's presence or
        // absence tells about this click alone.
        QFile::remove(file);
        PanelWorkPlan head(nullptr, QString(), true, QString());
        head.show();
        head.operateClearing(true);
        head.cmbList->select(QStringLiteral("2"));
        // Set up before the click, which returns only after the handler has run. The driver picks
        // the two options and then accepts or cancels the dialog, as the data row says.
        PrintDialogDriver driver({OptionSavePdf, OptionNoPageBreaks}, cancelled);
        QTest::mouseClick(head.pbPrint, Qt::LeftButton);
        // Checked for both data rows: the title shows that the dialog did come up, so the
        // cancelled case is not one where nothing happened at all.
        QCOMPARE(driver.title, QStringLiteral("План работ"));
        if (cancelled) {
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(openedUrls.isEmpty());
            return;
        }
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(xmlBreaks(file, QStringLiteral("WP")), QList<int>());
        const QString pdf = program.filePath(QStringLiteral("Reports/Plan_2026-12-05_2.pdf"));
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        // Only the look into the PDF needs this program, so the skip stands after the checks that
        // do without it.
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("2 от 05.12.2026")));
    }

    // No plan shown (a new plan being typed): told before the print dialog, nothing asked
    // or written.
    void printButtonWithoutPlan()
    {
        // Cleared because the last check looks for any Plan_ file, whichever test wrote it.
        QDir(program.filePath(QStringLiteral("Reports"))).removeRecursively();
        PanelWorkPlan head(nullptr, QString(), true, QString());
        head.show();
        head.operateClearing(true);
        // Stands by with "cancelled" set, so that a print dialog opened against expectation would
        // be closed and not block the run. Its empty title below shows that no dialog came up.
        PrintDialogDriver driver({}, true);
        DialogAnswerer answerer;
        QTest::mouseClick(head.pbPrint, Qt::LeftButton);
        QTRY_COMPARE(answerer.texts, QStringList{"Не выбран план работ"});
        QCOMPARE(driver.title, QString());
        QCOMPARE(QDir(program.filePath(QStringLiteral("Reports"))).entryList({QStringLiteral("Plan_*")}, QDir::Files),
                 QStringList());
    }

    void missingTemplate()
    {
        // Undoes what init has just installed; init puts the template back before the next test.
        QFile::remove(program.filePath(QStringLiteral("Templates/WP.xml")));
        MessageBoxAnswerer answerer;
        QCOMPARE(printWorkPlan(QStringLiteral("1"), true), QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка открытия файла"});
        // The message has to name the full path of the template, so that the user knows where to
        // copy it.
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("Не открывается шаблон печатной формы \"%1\": такого файла нет. "
                                            "Скопируйте его на место из поставки программы или с другого рабочего "
                                            "места.")
                                 .arg(program.filePath(QStringLiteral("Templates/WP.xml")))});
    }

    void numberThatIsNoFileNameStaysInReports()
    {
        QDir(program.filePath(QStringLiteral("Reports"))).removeRecursively();
        // Put into the path as it is, this number would give Reports/Plan_2026-12-01_1/../x.xml,
        // where the slashes act as folder separators.
        TESTDB_EXEC(QStringLiteral("UPDATE zv_work_plans SET plan_number = '1/../x' WHERE plan_key = 1;"));
        MessageBoxAnswerer answerer;
        const QString file = printWorkPlan(QStringLiteral("1"), true);
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(QFile::exists(file));
        // The file has to lie directly in "Reports", not in a folder below or beside it.
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(program.filePath(QStringLiteral("Reports"))).absoluteFilePath());
        // The name keeps the date and the number's first digit, and an underscore stands where the
        // first slash was. The rest of the name is left open.
        QVERIFY(QFileInfo(file).fileName().startsWith(QStringLiteral("Plan_2026-12-01_1_")));
    }
};

// The class with Q_OBJECT is declared in this .cpp file and not in a header, so the moc output has
// to be included below, after the class is complete.
VELMORA_TEST_MAIN(TestWorkPlanPrint)
#include "tst_db_workplanprint.moc"
