// bench_workplans [rounds]
//
// Builds an SQLite file with the whole schema in a temporary folder: a month of 500 work
// plans, all of one house so that the head's list (filtered by the shown plan's house)
// holds all of them, one of them made from an inspection sheet with 300 defect,
// 50 constant and 20 management expense lines. Then times, each round in fresh processes:
//   relay  the work-plan panel opened from the menu with the month's plans listed,
//          the plan chosen there, tab "Состав", the first constant line chosen; one click
//          on "Ok" of the constant tab: the line saved with the plan's figures brought
//          along, the sums sent, the other tabs shown as stored, the head's list refilled
//          and the plan reloaded;
//   floor  every statement that the relay ran on the database (recorded through
//          SQLite's statement trace in the relay's process), run again in the same
//          order: the SELECTs into plain QTableWidgets, one item per cell, the other
//          statements executed.
// The timers cover only the click and its floor; the panel is built before, and the
// floor reads its SELECTs once before its timer, so both sides run warm. Prints
// the best wall and CPU time of `rounds` rounds (default 5) and the ratios. With the
// environment variable BENCH_DUMP set, the relay's statements go to the error output.
#include "appglobals.h"
#include "benchsupport.h"
#include "database.h"
#include "dbconnection.h"
#include "desktopwidth.h"
#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "qpopcombobox.h"
#include "qreferencepanel.h"
#include "russianwords.h"
#include "sqlitetrace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const int plans = 500;
const int defectLines = 300;
const int constLines = 50;
const int manageLines = 20;

// Rows 1..count of a table, made by a recursive count.
QString numbered(int count, const QString &insert)
{
    return QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) %2")
        .arg(QString::number(count), insert);
}

bool makeFile(const QString &file)
{
    if (!openBenchFile(file, out)
        || !installBenchSchema(QStringLiteral(VELMORA_SOURCE_DIR "/db"), out, "cannot install the schema: "))
        return false;
    const QStringList rows{
        QStringLiteral("INSERT INTO Period (Current_Year, Current_Month) VALUES (2026, 12)"),
        numbered(plans, QStringLiteral("INSERT INTO houses (house_code, house_name, house) "
                                       "SELECT i, 'ул. Заводская д. ' || i, i FROM g")),
        QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                       "VALUES (1, 1, 2026, 3520.40)"),
        QStringLiteral("INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО «УК Жилищный стандарт»')"),
        QStringLiteral("INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0)"),
        QStringLiteral("INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
                       "VALUES (1, '1', '2026-12-01', 1)"),
        numbered(plans, QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, "
                                       "firm_code, tariff_sum, comment, sheet_key) SELECT i, '2026-12-' || "
                                       "substr('0' || (i % 28 + 1), -2, 2), i, 1, 1, 0, 'План ' || i, "
                                       "CASE WHEN i = 1 THEN 1 END FROM g")),
        numbered(10, QStringLiteral("INSERT INTO zv_constructions (construction_key, construction_name, "
                                    "construction_type) SELECT i, 'Элемент ' || i, 7301 FROM g")),
        numbered(10, QStringLiteral("INSERT INTO zv_materials (material_key, material_name, construction_key) "
                                    "SELECT i, 'Материал ' || i, i FROM g")),
        numbered(10, QStringLiteral("INSERT INTO zv_defects (defect_key, defect_name) SELECT i, 'Дефект ' || i FROM g")),
        numbered(defectLines, QStringLiteral("INSERT INTO zv_house_constructions (house_construction_key, house_code, "
                                             "construction_key, material_key) SELECT i, 1, i % 10 + 1, i % 10 + 1 "
                                             "FROM g")),
        numbered(defectLines, QStringLiteral("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, "
                                             "house_construction_key, wear, work_volume, work_sum, defect_key) "
                                             "SELECT i, 1, i, 20, 10, 1000 + i, i % 10 + 1 FROM g")),
        numbered(defectLines, QStringLiteral("INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, "
                                             "sheet_line_key, tariff_sum, work_sum, total_sum, calc_monthes) "
                                             "SELECT i, 1, i, 0.0237, 1000 + i, 1000 + i, 12 FROM g")),
        numbered(constLines + manageLines, QStringLiteral("INSERT INTO Expenditures (Expenditure_Code, "
                                                          "Expenditure_Name) SELECT i, 'Статья затрат ' || i FROM g")),
        numbered(5, QStringLiteral("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) "
                                   "SELECT i, 'Причина ' || i, 0 FROM g")),
        numbered(constLines, QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, "
                                            "expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) "
                                            "SELECT i, 1, i, 0.0284, 1200.00, i % 5 + 1, 12 FROM g")),
        numbered(manageLines, QStringLiteral("INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, "
                                             "expenditure_code, percent, tariff_sum, total_sum, calc_monthes) "
                                             "SELECT i, 1, 50 + i, 5, 0.0119, 500.00, 12 FROM g")),
    };
    QSqlQuery query(mainDatabase);
    for (const QString &statement : rows) {
        if (!query.exec(statement)) {
            out << "cannot fill: " << query.lastError().text() << "\n" << statement << Qt::endl;
            return false;
        }
    }
    return true;
}

void setUpGlobals()
{
    currentYear = QStringLiteral("2026");
    currentMonth = QStringLiteral("12");
    initMonthNames();
    setAvailableDesktopWidth(1600);
}

QReferencePanel *constantTab(PanelWP &panel)
{
    for (QReferencePanel *candidate : panel.pnlCalculTariffs->findChildren<QReferencePanel *>()) {
        if (QLatin1String(candidate->metaObject()->className()) == QLatin1String("PanelWorkPlanConstExps"))
            return candidate;
    }
    return nullptr;
}

// The relay in this process; writes the statements it ran to `statementsFile`.
int runRelay(const QString &statementsFile)
{
    setUpGlobals();
    PanelWP panel(nullptr, QString());
    panel.resize(1500, 900);
    panel.show();
    QElapsedTimer init;
    init.start();
    while (panel.pnlWorkPlan->firstClearing && init.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Past the summary's own deferred start as well.
    while (init.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The plan chosen in the list of the month's plans, then its composition.
    panel.pnlWorkPlan->cmbList->select(QStringLiteral("1"));
    if (panel.pnlWorkPlan->cmbList->count() != plans || panel.pnlWorkPlan->PlanKey != QLatin1String("1")) {
        out << "the head does not list the month's plans" << Qt::endl;
        return 1;
    }
    panel.GoToLines();
    QReferencePanel *constant = constantTab(panel);
    if (!constant || constant->cmbList->count() != constLines) {
        out << "the constant tab is missing or does not show the plan's lines" << Qt::endl;
        return 1;
    }
    constant->cmbList->setCurrentIndex(0);

    SqliteStatementTrace trace;
    trace.start();
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    constant->pbOk->click();
    const qint64 ms = timer.elapsed();
    const double cpuMs = cpuMilliseconds() - cpu;
    trace.stop();

    if (!trace.save(statementsFile))
        return 1;
    if (qEnvironmentVariableIsSet("BENCH_DUMP")) {
        for (const QString &statement : qAsConst(trace.statements))
            qWarning("%s", qPrintable(statement.left(150)));
    }
    out << ms << ' ' << qRound(cpuMs) << ' ' << trace.statements.size() << ' '
        << selectText(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")) << Qt::endl;
    return 0;
}

// The same statements, the SELECTs into plain tables.
int runFloor(const QString &statementsFile)
{
    const QStringList statements = SqliteStatementTrace::load(statementsFile);
    if (statements.isEmpty())
        return 1;
    // The relay's process has read the plan, its lines and the lists before its click:
    // the floor reads the same once before its timer, so that both sides find SQLite's
    // cache as warm (the writes are the first of their kind on both sides).
    for (const QString &statement : statements) {
        QSqlQuery warm(mainDatabase);
        if (!statement.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !statement.trimmed().startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        warm.setForwardOnly(true);
        if (warm.exec(statement)) {
            while (warm.next()) {
            }
        }
    }
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    QList<QTableWidget *> tables;
    int cells = 0;
    for (const QString &statement : qAsConst(statements)) {
        QSqlQuery query(mainDatabase);
        if (!query.exec(statement)) {
            out << "a statement of the relay fails here: " << query.lastError().text() << Qt::endl;
            return 1;
        }
        if (!query.isSelect())
            continue;
        auto *table = new QTableWidget;
        table->setUpdatesEnabled(false);
        const int columns = query.record().count();
        table->setColumnCount(columns);
        int row = 0;
        while (query.next()) {
            table->insertRow(row);
            for (int column = 0; column < columns; ++column)
                table->setItem(row, column, new QTableWidgetItem(variantText(query.value(column))));
            ++row;
        }
        cells += row * columns;
        table->setUpdatesEnabled(true);
        tables << table;
    }
    qDeleteAll(tables);
    const qint64 ms = timer.elapsed();
    out << ms << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << statements.size() << ' ' << cells << Qt::endl;
    return 0;
}

struct Figures : BenchBest
{
    QString statements;
    QString note;
};

Figures runChild(const QString &mode, const QString &file, const QString &statementsFile)
{
    const QStringList parts = runBenchChild({QStringLiteral("--run"), mode, file, statementsFile});
    Figures figures;
    if (parts.size() >= 4) {
        figures.ms = parts.at(0).toLongLong();
        figures.cpu = parts.at(1).toLongLong();
        figures.statements = parts.at(2);
        figures.note = parts.at(3);
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run")) {
        return runBenchRoundOnFile(args, out, [&args] {
            return args.value(2) == QLatin1String("relay") ? runRelay(args.value(4)) : runFloor(args.value(4));
        });
    }
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    const QString statements = dir.filePath(QStringLiteral("statements.txt"));
    if (!makeFile(file))
        return 1;
    QSqlDatabase::database(QStringLiteral("ZV_BASE")).close();

    Figures relay;
    Figures floor;
    for (int i = 0; i < rounds; ++i) {
        const Figures r = runChild(QStringLiteral("relay"), file, statements);
        if (r.ms < 0) {
            out << "the relay run failed" << Qt::endl;
            return 1;
        }
        const Figures f = runChild(QStringLiteral("floor"), file, statements);
        if (f.ms < 0) {
            out << "the floor run failed" << Qt::endl;
            return 1;
        }
        keepBestRound(relay, r);
        keepBestRound(floor, f);
    }
    out << "plans in the month: " << plans << ", lines of the plan: " << defectLines << " defect, " << constLines
        << " constant, " << manageLines << " management" << Qt::endl;
    out << "statements of the relay:     " << relay.statements << " (tariff stored: " << relay.note << ")" << Qt::endl;
    out << "relay (one Ok):              " << relay.ms << " ms wall, " << relay.cpu << " ms CPU" << Qt::endl;
    out << "plain QTableWidgets (floor): " << floor.ms << " ms wall, " << floor.cpu << " ms CPU, " << floor.note
        << " cells" << Qt::endl;
    out << "ratio relay / floor:         " << benchRatios(relay, floor) << Qt::endl;
    return 0;
}
