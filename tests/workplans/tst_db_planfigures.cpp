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
#include "panelzvworkplanmanageexps.h"
#include "programfolder.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "workplanprint.h"

#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace PlanFixture;
using namespace RefBookTest;

namespace {

// The cell texts of each row of a worksheet of a saved report, joined by "|".
QStringList sheetRows(const QString &file, const QString &sheet)
{
    QDomDocument document;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || !document.setContent(&input))
        return {QStringLiteral("<unreadable>")};
    QStringList rows;
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    for (int s = 0; s < sheets.count(); ++s) {
        const QDomElement worksheet = sheets.at(s).toElement();
        if (worksheet.attribute(QStringLiteral("ss:Name")) != sheet)
            continue;
        const QDomNodeList rowNodes = worksheet.elementsByTagName(QStringLiteral("Row"));
        for (int r = 0; r < rowNodes.count(); ++r) {
            QStringList cells;
            const QDomNodeList data = rowNodes.at(r).toElement().elementsByTagName(QStringLiteral("Data"));
            for (int d = 0; d < data.count(); ++d)
                cells << data.at(d).toElement().text();
            if (!cells.isEmpty())
                rows << cells.join(QLatin1Char('|'));
        }
    }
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
        if (window == QLatin1String("jobs")) {
            JobsWindow jobs("1", "const", "3");
            jobs.pickJob({"1", "2", "4", "8"});
            enter(jobs.panel->edNumberOfWorks, "1");
            if (!typed.isEmpty())
                enter(jobs.panel->edVolume, typed);
            jobs.panel->operateSaving();
            QCOMPARE(answerer.titles, QStringList{"Неверное значение"});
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
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(value(everything), before);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanFigures)
#include "tst_db_planfigures.moc"
