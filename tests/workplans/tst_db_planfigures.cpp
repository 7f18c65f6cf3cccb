// The figures a work plan is made of as one figure each in the windows, in the database and
// on paper, on the demo plan 1 of ул. Ленина д. 14 (2870 м²): a line's sum that doubles
// with its volume, a job added to an expense line that stores the line's cost and tariff
// and the plan's tariff with it, the house's area changed in the passport that brings every
// tariff of the house's plans along, and input refused with a message that names the field
// and its range.
#include "planfixtures.h"
#include "refbookharness.h"

#include "dlgzvhouseconstructions.h"
#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplanmanageexps.h"
#include "programfolder.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "reportnumberformat.h"
#include "workplanprint.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace PlanFixture;
using namespace RefBookTest;

namespace {

// The cells of each row of a worksheet of a saved report that has cells: their texts as
// stored, or as printed (a figure shown by the number format of its cell's style, in the
// Russian form).
QList<QStringList> sheetCells(const QString &file, const QString &sheet, bool printed)
{
    QDomDocument document;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || !document.setContent(&input))
        return {{QStringLiteral("<unreadable>")}};
    QHash<QString, QString> formats;
    const QDomNodeList styles = document.elementsByTagName(QStringLiteral("Style"));
    for (int i = 0; i < styles.count(); ++i) {
        const QDomElement style = styles.at(i).toElement();
        const QDomElement format = style.firstChildElement(QStringLiteral("NumberFormat"));
        formats.insert(style.attribute(QStringLiteral("ss:ID")), format.attribute(QStringLiteral("ss:Format")));
    }
    QList<QStringList> found;
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    for (int s = 0; s < sheets.count(); ++s) {
        const QDomElement worksheet = sheets.at(s).toElement();
        if (worksheet.attribute(QStringLiteral("ss:Name")) != sheet)
            continue;
        const QDomNodeList rowNodes = worksheet.elementsByTagName(QStringLiteral("Row"));
        for (int r = 0; r < rowNodes.count(); ++r) {
            QStringList cells;
            const QDomNodeList data = rowNodes.at(r).toElement().elementsByTagName(QStringLiteral("Data"));
            for (int d = 0; d < data.count(); ++d) {
                const QDomElement value = data.at(d).toElement();
                const QString style = value.parentNode().toElement().attribute(QStringLiteral("ss:StyleID"));
                cells << (printed && value.attribute(QStringLiteral("ss:Type")) == QLatin1String("Number")
                              ? ReportNumberFormat::displayText(value.text(), formats.value(style))
                              : value.text());
            }
            if (!cells.isEmpty())
                found << cells;
        }
    }
    return found;
}

// The cell texts of each row of a worksheet of a saved report, joined by "|".
QStringList sheetRows(const QString &file, const QString &sheet)
{
    QStringList rows;
    for (const QStringList &cells : sheetCells(file, sheet, false))
        rows << cells.join(QLatin1Char('|'));
    return rows;
}

// The cell after `label` in the first row that has it.
QString afterLabel(const QStringList &rows, const QString &label)
{
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        const int at = cells.indexOf(label);
        if (at >= 0)
            return cells.value(at + 1);
    }
    return QStringLiteral("<no %1>").arg(label);
}

// A figure as printed ("14 195,2500") as a decimal text.
QString printedFigure(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// Each job row of a jobs sheet adds up from what it prints: ((pay + insurance + other) x
// time + machines + materials) x works, in kopecks, is its printed sum.
void checkPrintedJobRows(const QString &file, const QString &sheet)
{
    int jobs = 0;
    for (const QStringList &cells : sheetCells(file, sheet, true)) {
        if (cells.size() != 13 || cells.at(0).toInt() <= 0)
            continue;
        ++jobs;
        const auto figure = [&cells](int column) { return printedFigure(cells.at(column)); };
        const QString labour = multiplyNumbers(addNumbers(addNumbers(figure(7), figure(8)), figure(9)), figure(4), 8);
        const QString made = roundNumber(
            multiplyNumbers(addNumbers(labour, addNumbers(figure(10), figure(11))), figure(2), 8), 2);
        QVERIFY2(compareNumbers(made, "=", figure(12)), qPrintable(cells.join(QLatin1Char('|')) + " / " + made));
    }
    QVERIFY(jobs > 0);
}

// The "Итого:" rows of a sheet in their order, their cells after the label.
QList<QStringList> totals(const QStringList &rows)
{
    QList<QStringList> found;
    for (const QString &row : rows) {
        if (row.startsWith(QStringLiteral("Итого:|")))
            found << row.split(QLatin1Char('|')).mid(1);
    }
    return found;
}

// The printed plan 1: the plan's tariff equals the sum of its sections' tariffs, each
// section's line of a job's expense its jobs sheet's total; the plan's stored tariff is
// the one printed.
void checkPrintedPlan(const QTemporaryDir &program)
{
    setProgramFolder(program.path());
    QDir(program.path()).mkpath(QStringLiteral("Templates"));
    QFile::remove(program.filePath(QStringLiteral("Templates/WP.xml")));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WP.xml"),
                        program.filePath(QStringLiteral("Templates/WP.xml"))));
    const QString file = printWorkPlan(QStringLiteral("1"), true);
    setProgramFolder(QString());
    QVERIFY(!file.isEmpty());
    const QStringList plan = sheetRows(file, QStringLiteral("WP"));
    const QString printedTariff = afterLabel(plan, QStringLiteral("Плановая сумма тарифа, руб./кв.м в месяц:"));
    QVERIFY2(compareNumbers(printedTariff, "=", value("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")),
             qPrintable(printedTariff));
    QString sections = QStringLiteral("0");
    const QList<QStringList> sectionTotals = totals(plan);
    QCOMPARE(sectionTotals.size(), 3);
    for (const QStringList &total : sectionTotals)
        sections = addNumbers(sections, total.value(0));
    QVERIFY2(compareNumbers(printedTariff, "=", sections), qPrintable(printedTariff + " / " + sections));

    // "Текущий ремонт" (constant line 3) and the roof (defect line 1) are costed from jobs.
    const auto lineTotal = [&plan](const QString &name) {
        for (const QString &row : plan) {
            const QStringList cells = row.split(QLatin1Char('|'));
            if (cells.value(1) == name)
                return cells.value(4);
        }
        return QStringLiteral("<no %1>").arg(name);
    };
    const QString jobsOfConst = totals(sheetRows(file, QStringLiteral("Job_const"))).value(0).value(4);
    QVERIFY2(compareNumbers(lineTotal(QStringLiteral("Текущий ремонт")), "=", jobsOfConst),
             qPrintable(lineTotal(QStringLiteral("Текущий ремонт")) + " / " + jobsOfConst));
    checkPrintedJobRows(file, QStringLiteral("Job_const"));
    checkPrintedJobRows(file, QStringLiteral("Job_defect"));
}

} // namespace

class TestPlanFigures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir program;

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    // A stored line at volume V and at 2V stores twice the sum: its labour, machines and
    // materials each follow the volume once. The painting of the current repair (line 1,
    // its two materials from their norms) and a new line of 58-01-001-02 without
    // resources (one work each).
    void sumDoublesWithTheVolume_data()
    {
        QTest::addColumn<QString>("line");  // a stored job, or "" for a new one of 58-01-001-02
        QTest::addColumn<QString>("sumAtTwo");
        QTest::newRow("the painting with its materials") << "1" << "80619.46";
        QTest::newRow("58-01-001-02 without resources") << QString() << "146272.57";
    }

    void sumDoublesWithTheVolume()
    {
        QFETCH(QString, line);
        QFETCH(QString, sumAtTwo);
        const QString kind = line.isEmpty() ? QStringLiteral("defect") : QStringLiteral("const");
        const QString expenseLine = line.isEmpty() ? QStringLiteral("1") : QStringLiteral("3");
        JobsWindow jobs("1", kind, expenseLine);
        PanelWorkPlanLines *panel = jobs.panel;
        if (line.isEmpty()) {
            jobs.pickJob({"1", "2", "4", "8"});
            enter(panel->edNumberOfWorks, "1");
        } else {
            jobs.chooseRow(line);
        }
        enter(panel->edVolume, "2");
        panel->operateSaving();
        const QString saved = line.isEmpty() ? value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines") : line;
        const QString sum = QStringLiteral("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(saved);
        QCOMPARE(number(sum, 2), sumAtTwo);

        jobs.chooseRow(saved);
        enter(panel->edVolume, "4");
        QCOMPARE(panel->edSumFull->dbText(), roundNumber(multiplyNumbers(sumAtTwo, "2", 2), 2));
        panel->operateSaving();
        QCOMPARE(number(sum, 2), roundNumber(multiplyNumbers(sumAtTwo, "2", 2), 2));
        // Each part twice as well: the time, the machines, the materials.
        jobs.chooseRow(saved);
        const QString stored = QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = %2");
        for (const char *column : {"temp_by", "sum_by_volume", "cost_materials"}) {
            const QString atFour = number(stored.arg(QLatin1String(column), saved), 4);
            enter(panel->edVolume, "2");
            const QDoubleEdit *field = QString(column) == "temp_by" ? panel->edTime
                                       : QString(column) == "sum_by_volume" ? panel->edMachines
                                                                            : panel->edMaterials;
            QCOMPARE(atFour, field->dbText().isEmpty() ? QString() : roundNumber(multiplyNumbers(field->dbText(), "2", 4), 4));
            enter(panel->edVolume, "4");
        }
    }

    // The prices under a stored line change (a newer price index, the machines' direct cost
    // imported anew, the materials' cost of a job without resources), then its volume is
    // doubled: the figures from norms follow the volume at the unit costs the line was
    // priced at, and the sum with them.
    void normFiguresFollowTheVolumeAfterPricesMoved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("line");   // the painting of line 1, or "" for a new one without resources
        QTest::addColumn<QString>("column"); // the figure from norms
        QTest::addColumn<QString>("sumAtDouble");
        QTest::newRow("price index 8,55 -> 9,10")
            << "UPDATE zv_index_price SET koef_value = 9.10 WHERE koef_key = 10" << "1" << "sum_by_volume" << "201548.65";
        QTest::newRow("machines 35,20 -> 36,20")
            << "UPDATE zv_jobs SET mechanism_exp_sum = 36.20 WHERE job_key = 10" << "1" << "sum_by_volume" << "201548.65";
        QTest::newRow("materials of a job without resources")
            << "UPDATE zv_jobs SET material_exp_sum = 1500 WHERE job_key = 10" << QString() << "cost_materials"
            << "343069.58";
    }

    void normFiguresFollowTheVolumeAfterPricesMoved()
    {
        QFETCH(QString, change);
        QFETCH(QString, line);
        QFETCH(QString, column);
        QFETCH(QString, sumAtDouble);
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        QString volume = QStringLiteral("2.5");
        if (line.isEmpty()) {
            // 62-01-001-01 once for 2, without resources.
            jobs.pickJob({"1", "3", "6", "10"});
            enter(panel->edVolume, "2");
            panel->operateSaving();
            line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
            volume = QStringLiteral("2");
        }
        const QString figure = QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = %2").arg(column, line);
        const QString atSingle = number(figure, 4);
        QVERIFY(exec(change + QStringLiteral(";\n")));

        jobs.chooseRow(line);
        enter(panel->edVolume, multiplyNumbers(volume, "2", 4));
        panel->operateSaving();
        QCOMPARE(number(figure, 4), roundNumber(multiplyNumbers(atSingle, "2", 4), 4));
        const QString sum = QStringLiteral("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line);
        QCOMPARE(number(sum, 2), sumAtDouble);
        // The line's cost is its jobs' sum.
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 number("SELECT SUM(sum_full) FROM ZV_Work_Plans_Lines WHERE plan_const_line_key = 3", 2));
    }

    // A job is done once unless the user says otherwise: a new job of "Дератизация" starts
    // with 1 in "Количество работ". A number of works emptied or 0, or a figure below zero,
    // is refused on "Ok" naming the field and its range; nothing is stored and the line keeps
    // its typed cost.
    void refusedJobFigure_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString works = QStringLiteral("В поле «Количество работ» должно быть число от 1 до 99999.");
        QTest::newRow("works emptied") << "edNumberOfWorks" << "" << works;
        QTest::newRow("no work") << "edNumberOfWorks" << "0" << works;
        // SQLite keeps 15 significant digits of NUMERIC(17,4): two decimals of four.
        const QString largest = TestDb::isPostgres() ? QStringLiteral("9 999 999 999 999,9999")
                                                     : QStringLiteral("9 999 999 999 999,99");
        QTest::newRow("negative machines")
            << "edMachines" << "-5"
            << QStringLiteral("В поле «Эксплуатация машин» должно быть число от 0,0000 до %1.").arg(largest);
        QTest::newRow("negative pay")
            << "edPrice" << "-1" << QStringLiteral("В поле «Оплата труда» должно быть число от 0,0000 до %1.").arg(largest);
    }

    void refusedJobFigure()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QStringList before = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key")
                                   + rows("SELECT * FROM zv_work_plan_const_exps ORDER BY plan_const_line_key")
                                   + rows("SELECT tariff_sum FROM zv_work_plans ORDER BY plan_key");
        JobsWindow jobs("1", "const", "2");
        PanelWorkPlanLines *panel = jobs.panel;
        QCOMPARE(panel->edNumberOfWorks->text(), QStringLiteral("1"));
        jobs.pickJob({"1", "3", "6", "10"});
        enter(panel->edVolume, "2");
        QCOMPARE(panel->edNumberOfWorks->text(), QStringLiteral("1"));
        enter(panel->findChild<QLineEdit *>(field), typed);
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key")
                     + rows("SELECT * FROM zv_work_plan_const_exps ORDER BY plan_const_line_key")
                     + rows("SELECT tariff_sum FROM zv_work_plans ORDER BY plan_key"),
                 before);
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 2", 2),
                 QStringLiteral("41328.00"));
    }

    // Alt+D after a click on the painting's paint: the question names that row. "Да": the
    // row goes and the job's materials, sum, its line's cost and tariff and the plan's
    // tariff are stored without it in the same deletion, as the label, the fields and the
    // list show them. "Нет": nothing changes, the form keeps the job and the row.
    void deletedResourceTakesItsCostOut_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }

    void deletedResourceTakesItsCostOut()
    {
        QFETCH(bool, yes);
        const QStringList before = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key")
                                   + rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1")
                                   + rows("SELECT * FROM zv_work_plan_const_exps ORDER BY plan_const_line_key")
                                   + rows("SELECT tariff_sum FROM zv_work_plans ORDER BY plan_key");
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("1");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        const int paint = modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1"));
        QVERIFY(paint >= 0);
        resources->cmbList->select(paint);
        resources->tblReference->setFocus();
        QApplication::processEvents();
        DialogAnswerer answerer({yes ? QMessageBox::Yes : QMessageBox::No});
        QTest::keyClick(resources->tblReference, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить строку «Краска масляная МА-15» (Материал) из описания работы?"});
        if (!yes) {
            QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key")
                         + rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1")
                         + rows("SELECT * FROM zv_work_plan_const_exps ORDER BY plan_const_line_key")
                         + rows("SELECT tariff_sum FROM zv_work_plans ORDER BY plan_key"),
                     before);
            QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(resources->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("100774.33"));
            return;
        }
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1"),
                 QStringLiteral("0"));
        // 86 084,25 of labour, 494,825 of machines and the linseed oil's 3 676,50.
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4),
                 QStringLiteral("3676.5000"));
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), QStringLiteral("90255.58"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("90255.58"));
        // 90 255,58 / (2870 x 12); the plan 20,1533 - 2,9261 + 2,6207.
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("2.6207"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("19.8479"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->edMaterials->dbText(), QStringLiteral("3676.5000"));
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("90255.58"));
        QCOMPARE(resources->lblSumFull->text(), QStringLiteral("Общая стоимость материалов: 3 676,50 руб."));
        const int row = jobs.listKeys().indexOf(QStringLiteral("1"));
        QCOMPARE(cell(panel->tblReference->model(), row, 12), QStringLiteral("90 255,58"));
        // Saved again as it is, the job stores the same figures.
        const QStringList stored = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        panel->operateSaving();
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key"), stored);
    }

    // A job added to "Текущий ремонт" in "Работы плана работ": the line's cost (the sum of
    // its jobs), its tariff and the plan's tariff are stored with it; the constant tab and
    // the tariff summary show them, and the printed plan's line is its jobs sheet's total.
    void jobStoresTheLineAndThePlan()
    {
        PanelHost host;
        auto *summary = host.hold(new PanelCalculTariffs(host.window, QStringLiteral("1")));
        PanelWorkPlanConstExps *constant = summary->pnlConstExps;
        connect(constant, SIGNAL(ChangeConstExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        connect(summary->pnlDefectExps, SIGNAL(ChangeDefectExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        connect(summary->pnlManageExps, SIGNAL(ChangeManageExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        summary->initInfo();
        // The summary clears its tab once, a moment after it is built.
        QTRY_VERIFY(!summary->initPending());
        const QAbstractItemModel *list = constant->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        constant->tblReference->setCurrentIndex(list->index(row, 0));
        constant->operateSelection(list->index(row, 0));
        constant->TabDblClicked();
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        // 58-01-001-01 once for 1,2: 66 142,39.
        for (int level = 0; level < 4; ++level)
            jobs->panel->pnlJob->cmbName[level]->select(QStringList{"1", "2", "4", "7"}.at(level));
        enter(jobs->panel->edNumberOfWorks, "1");
        enter(jobs->panel->edVolume, "1.2");
        QCOMPARE(jobs->panel->edSumFull->dbText(), QStringLiteral("66142.39"));
        jobs->panel->operateSaving();
        jobs->close();

        // 100 774,33 + 66 142,39 over 2870 x 12; the plan 20,1533 - 2,9261 + 4,8466.
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("166916.72"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("4.8466"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("22.0738"));
        QCOMPARE(cell(list, row, PlanExpensePanel::TotalColumn), QStringLiteral("166 916,72"));
        QCOMPARE(cell(list, row, PlanExpensePanel::TariffColumn), QStringLiteral("4,8466"));
        QCOMPARE(constant->edTotalSum->dbText(), QStringLiteral("166916.72"));
        QCOMPARE(summary->lblTariffs->text(), QStringLiteral("Тариф 22,0738 руб., в том числе из затрат:"));
        QVERIFY(summary->lblOutOfDate->isHidden());
        checkPrintedPlan(program);
    }

    // Months typed in "Текущий ремонт" and not saved, then a job added to the line in its
    // jobs window: the form keeps the typed months, shows the cost its jobs stored and the
    // tariff of both; Ok then stores the months and that tariff, and the plan's tariff follows.
    void typedLineKeptWhenItsJobsAreSaved()
    {
        PanelHost host;
        auto *summary = host.hold(new PanelCalculTariffs(host.window, QStringLiteral("1")));
        PanelWorkPlanConstExps *constant = summary->pnlConstExps;
        connect(constant, SIGNAL(ChangeConstExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        connect(summary->pnlDefectExps, SIGNAL(ChangeDefectExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        connect(summary->pnlManageExps, SIGNAL(ChangeManageExps(QString, QString, QString, bool)), summary,
                SLOT(EditInfo(QString, QString, QString, bool)));
        summary->initInfo();
        QTRY_VERIFY(!summary->initPending());
        const QAbstractItemModel *list = constant->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        constant->tblReference->setCurrentIndex(list->index(row, 0));
        constant->operateSelection(list->index(row, 0));
        QCOMPARE(constant->edMonths->text(), QStringLiteral("12"));
        enter(constant->edMonths, "6");
        constant->TabDblClicked();
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        for (int level = 0; level < 4; ++level)
            jobs->panel->pnlJob->cmbName[level]->select(QStringList{"1", "2", "4", "7"}.at(level));
        enter(jobs->panel->edNumberOfWorks, "1");
        enter(jobs->panel->edVolume, "1.2");
        jobs->panel->operateSaving();
        jobs->close();
        QCoreApplication::processEvents();

        QCOMPARE(constant->edMonths->text(), QStringLiteral("6"));
        QCOMPARE(constant->edTotalSum->dbText(), QStringLiteral("166916.72"));
        // 166 916,72 / (2870 x 6).
        QCOMPARE(constant->edTariffSum->dbText(), QStringLiteral("9.6932"));
        QCOMPARE(number("SELECT calc_monthes FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 0),
                 QStringLiteral("12"));
        DialogAnswerer answerer;
        constant->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(number("SELECT calc_monthes FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 0),
                 QStringLiteral("6"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("166916.72"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("9.6932"));
        // 22,0738 - 4,8466 + 9,6932.
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("26.9204"));
        QCOMPARE(summary->lblTariffs->text(), QStringLiteral("Тариф 26,9204 руб., в том числе из затрат:"));
    }

    // The area of ул. Ленина д. 14 changed in "Дома: конструктивные элементы…" from 2870 to
    // 3000 ("Да"): every line of the house's plan and the plan itself take the tariffs of
    // the new area in the same save; the plan's tariff summary, open meanwhile, shows the
    // stored figures when its window is active again (nothing out of date), and the printed
    // plan's tariff is the sum of its sections.
    void houseAreaBringsThePlansAlong()
    {
        PanelHost host;
        auto *summary = host.hold(new PanelCalculTariffs(host.window, QStringLiteral("1")));
        QTRY_VERIFY(!summary->initPending());
        QCOMPARE(summary->lblHouse->text(), QStringLiteral("Дом: ул. Ленина д. 14, общая площадь 2\u00a0870,00 кв.м"));
        QStringList asked;
        {
            RefBook book(makeWindow<DlgZvHouseConstructions>);
            QVERIFY(book.pick("cmbHouse", QStringLiteral("ул. Ленина д. 14")));
            DialogAnswerer answerer({QMessageBox::Yes});
            book.type("edTotalArea", "3000");
            book.save();
            QCOMPARE(answerer.titles, QStringList{"Изменение информации о доме"});
            asked = answerer.texts;
        }
        QVERIFY(compareNumbers(value("SELECT area FROM house_additions WHERE addition_code = 2"), "=", "3000"));
        // Each line total / (3000 x months), to 4 places; the plan the sum of its lines'.
        const QStringList tariffs = rows(
            "SELECT 'c' || plan_const_line_key, total_sum, calc_monthes, tariff_sum FROM zv_work_plan_const_exps "
            "WHERE plan_key = 1 UNION ALL SELECT 'd' || plan_defect_line_key, total_sum, calc_monthes, tariff_sum "
            "FROM zv_work_plan_defect_exps WHERE plan_key = 1 UNION ALL SELECT 'm' || plan_manage_line_key, total_sum, "
            "calc_monthes, tariff_sum FROM zv_work_plan_manage_exps WHERE plan_key = 1");
        QCOMPARE(tariffs.size(), 6);
        QString sum = QStringLiteral("0");
        for (const QString &line : tariffs) {
            const QStringList values = line.split(QLatin1Char('|'));
            const QString expected =
                roundNumber(divideNumbers(values.at(1), multiplyNumbers("3000", values.at(2), 2)), 4);
            QVERIFY2(compareNumbers(values.at(3), "=", expected), qPrintable(line + " / " + expected));
            sum = addNumbers(sum, expected);
        }
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), roundNumber(sum, 4));
        QCOMPARE(roundNumber(sum, 4), QStringLiteral("19.2800"));
        // The question said so.
        QVERIFY2(asked.value(0).contains(QStringLiteral("Тарифы планов работ этого дома (1) будут пересчитаны по "
                                                        "новой площади.")),
                 qPrintable(asked.value(0)));

        QApplication::setActiveWindow(host.window);
        QTRY_COMPARE(summary->lblHouse->text(), QStringLiteral("Дом: ул. Ленина д. 14, общая площадь 3\u00a0000,00 кв.м"));
        QVERIFY(summary->lblOutOfDate->isHidden());
        const QAbstractItemModel *constList = summary->pnlConstExps->tblReference->model();
        for (int row = 0; row < constList->rowCount(); ++row) {
            const QString key = cell(constList, row, PlanExpensePanel::KeyColumn);
            QCOMPARE(cell(constList, row, PlanExpensePanel::TariffColumn),
                     number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE "
                                           "plan_const_line_key = %1")
                                .arg(key),
                            4)
                         .replace('.', ','));
        }
        QSumTableWidget *defects = summary->pnlDefectExps->tblReference;
        for (int row = 0; row < defects->rowCount(); ++row) {
            const QString key = defects->item(row, PanelZvWorkPlanDefectExps::KeyColumn)->text();
            if (key.isEmpty())
                continue;
            QCOMPARE(defects->item(row, PanelZvWorkPlanDefectExps::TariffColumn)->text(),
                     number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_defect_exps WHERE "
                                           "plan_defect_line_key = %1")
                                .arg(key),
                            4)
                         .replace('.', ','));
        }
        // Ok on the defect tab with nothing changed writes nothing new.
        const QStringList before = rows("SELECT * FROM zv_work_plan_defect_exps ORDER BY 1");
        summary->pnlDefectExps->pbOk->click();
        QCOMPARE(rows("SELECT * FROM zv_work_plan_defect_exps ORDER BY 1"), before);
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("19.2800"));
        checkPrintedPlan(program);
    }

    // The painting of "Текущий ремонт" deleted in "Работы плана работ", after a question
    // that names it: the line has no job left and costs nothing until its cost is typed, and
    // the plan's tariff loses the line's 2,9261.
    void deletedJobTakesItsCostOut()
    {
        JobsWindow jobs("1", "const", "3");
        jobs.chooseRow("1");
        DialogAnswerer answerer({QMessageBox::Yes});
        jobs.panel->operateDeletion();
        QCOMPARE(answerer.texts,
                 QStringList{"Удалить работу «Окраска масляными составами ранее окрашенных поверхностей стен» "
                             "(объем 2,5, сумма 100 774,33 руб.) вместе с её материалами, машинами и персоналом?"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines WHERE plan_const_line_key = 3"), QStringLiteral("0"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("0.00"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("0.0000"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("17.2272"));
    }

    // A volume, an area and a number of months at or below zero are refused on "Ok" with a
    // message that names the field and its range, and nothing is stored.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString volume = QStringLiteral("В поле «Объем» должно быть число от 0,0001 до 999 999,9999.");
        QTest::newRow("a negative volume") << "jobs" << "-5" << volume;
        QTest::newRow("a zero volume") << "jobs" << "0" << volume;
        QTest::newRow("no volume") << "jobs" << "" << volume;
        const QString months = QStringLiteral("В поле «Месяцев для расчета» должно быть число от 1 до 999.");
        QTest::newRow("constant line, 0 months") << "const" << "0" << months;
        QTest::newRow("management line, 000 months") << "manage" << "000" << months;
        QTest::newRow("defect line, 0 months")
            << "defect" << "0" << "В колонке «Месяцев» должно быть число от 1 до 999. Изменения не сохранены. ";
    }

    void refusedInput()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QString everything = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM ZV_Work_Plans_Lines) || '|' || (SELECT COUNT(*) FROM "
            "zv_work_plan_const_exps) || '|' || (SELECT COUNT(*) FROM zv_work_plan_manage_exps) || '|' || "
            "(SELECT COUNT(*) FROM zv_work_plan_defect_exps) || '|' || (SELECT sum(calc_monthes) FROM "
            "zv_work_plan_defect_exps)");
        const QString before = value(everything);
        DialogAnswerer answerer;
        // What the refusal said; the window closed afterwards with the refused input asks
        // whether to drop it.
        QStringList told;
        if (window == QLatin1String("jobs")) {
            JobsWindow jobs("1", "const", "3");
            jobs.pickJob({"1", "2", "4", "8"});
            enter(jobs.panel->edNumberOfWorks, "1");
            if (!typed.isEmpty())
                enter(jobs.panel->edVolume, typed);
            jobs.panel->operateSaving();
            QCOMPARE(answerer.titles, QStringList{"Неверное значение"});
            told = answerer.texts;
        } else if (window == QLatin1String("defect")) {
            PanelHost host;
            auto *defects = host.hold(new PanelZvWorkPlanDefectExps(host.window, QStringLiteral("1")));
            defects->populate();
            int stored = 0;
            while (defects->tblReference->item(stored, PanelZvWorkPlanDefectExps::KeyColumn)->text().isEmpty())
                ++stored;
            defects->tblReference->item(stored, PanelZvWorkPlanDefectExps::MonthsColumn)->setText(typed);
            defects->pbOk->click();
        } else {
            PanelHost host;
            PlanExpensePanel *panel =
                window == QLatin1String("const")
                    ? static_cast<PlanExpensePanel *>(host.hold(new PanelWorkPlanConstExps(host.window, "1", false)))
                    : host.hold(new PanelZvWorkPlanManageExps(host.window, "1", false));
            panel->populate();
            panel->cmbExpenditure->cmbComboBox->select(QStringLiteral("5"));
            enter(panel->edTotalSum, QStringLiteral("1200"));
            enter(panel->edMonths, typed);
            panel->pbOk->click();
            QCOMPARE(panel->edMonths->text(), typed);
        }
        if (window != QLatin1String("jobs"))
            told = answerer.texts;
        QCOMPARE(told, QStringList{message});
        QCOMPARE(value(everything), before);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanFigures)
#include "tst_db_planfigures.moc"
