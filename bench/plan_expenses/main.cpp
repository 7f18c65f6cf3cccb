// bench_plan_expenses [lines] [rounds]
//
// Builds an SQLite file with the whole schema and one plan whose inspection sheet has
// `lines` defect lines (default 1,000), every one with a saved defect expense line, and
// times, each run in a process of its own on its own copy of the file:
//   load        the defect panel shown for the plan: its list read with the stored
//               figures, the sums (construction and destruction included);
//   load floor  a plain QTableWidget filled by the panel's own list query, one item per
//               cell (construction and destruction included);
//   save        the panel's "Ok" with nothing typed, over lines stored with tariffs of
//               another area: the plan's figures brought along in one transaction (every
//               line's tariff at the house's area, the plan's tariff), the list read again
//               and summed;
//   save floor  one UPDATE of each line's tariff and one of the plan's, run through
//               QSqlQuery in one transaction, and the list read again into a plain
//               QTableWidget.
// Both sides of a pair open the file before their timer and do their setup and
// teardown inside it. Prints the best wall and CPU times of `rounds` rounds (default 7;
// the two sides alternate which runs first) and the ratios.
//
// For a profiler: `bench_plan_expenses --make FILE [lines]` writes the file only, and
// `bench_plan_expenses --run MODE FILE` (MODE load, loadfloor, save or savefloor) runs
// one side on it (a save changes the file).
#include "benchsupport.h"
#include "database.h"
#include "dbconnection.h"
#include "panelzvworkplandefectexps.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "qsumtablewidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

QTextStream out(stdout);

const QString area = QStringLiteral("2870,00");

// The plan, its sheet with `lines` defect lines on 100 passport rows, and a saved expense
// line for every defect line.
bool makeFile(const QString &file, int lines)
{
    if (!openBenchFile(file, out)
        || !installBenchSchema(QStringLiteral(VELMORA_SOURCE_DIR "/db"), out, "cannot install the schema: "))
        return false;
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZV_BASE"));
    const QString range = QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) ");
    const QStringList statements{
        QStringLiteral("INSERT INTO houses (house_code, house_name) VALUES (1, 'ул. Ленина д. 14')"),
        QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                       "VALUES (1, 1, 2026, 2870.00)"),
        QStringLiteral("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
                       "VALUES (1, '1', '2026-12-03', 1)"),
        QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, sheet_key) "
                       "VALUES (1, '1', '2026-12-04', 1, 1)"),
        range.arg(10) + QStringLiteral("INSERT INTO zv_constructions (construction_key, construction_name, "
                                       "construction_type) SELECT i, 'Элемент ' || i, 7301 FROM g"),
        range.arg(10) + QStringLiteral("INSERT INTO zv_materials (material_key, material_name) "
                                       "SELECT i, 'Материал ' || i FROM g"),
        range.arg(10) + QStringLiteral("INSERT INTO zv_defects (defect_key, defect_name) SELECT i, 'Дефект ' || i FROM g"),
        range.arg(100) + QStringLiteral("INSERT INTO zv_house_constructions (house_construction_key, house_code, "
                                        "construction_key, material_key) SELECT i, 1, (i - 1) / 10 + 1, "
                                        "(i - 1) % 10 + 1 FROM g"),
        range.arg(lines) + QStringLiteral("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, "
                                          "house_construction_key, defect_key) SELECT i, 1, (i - 1) % 100 + 1, "
                                          "(i * 7) % 10 + 1 FROM g"),
        range.arg(lines) + QStringLiteral("INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, "
                                          "sheet_line_key, tariff_sum, work_sum, total_sum, calc_monthes, comment) "
                                          "SELECT i, 1, i, 0, printf('%d.%02d', 1000 + i * 37, i % 100), "
                                          "printf('%d.%02d', 1000 + i * 37, i % 100), 1 + i % 12, "
                                          "'Строка ' || i FROM g")};
    QSqlQuery query(db);
    db.transaction();
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            out << "cannot fill the file: " << query.lastError().text() << Qt::endl;
            return false;
        }
    }
    return db.commit();
}

struct Timer
{
    QElapsedTimer wall;
    double cpu = cpuMilliseconds();
    Timer() { wall.start(); }
    void print(const QString &check) const
    {
        out << wall.nsecsElapsed() / 1000 << ' ' << qRound((cpuMilliseconds() - cpu) * 1000) << ' ' << check
            << Qt::endl;
    }
};

// What the first widgets of a process cost once (fonts, style, the table's machinery) is
// paid before either timer: a running program has paid it long before.
void warmUp()
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Дефект"), &window);
    auto *button = new QPushButton(QStringLiteral("Ok"), &window);
    auto *table = new QTableWidget(1, 1, &window);
    table->setItem(0, 0, new QTableWidgetItem(label->text() + button->text()));
}

// An empty panel lists nothing: the load of the plan is the one measured.
PanelZvWorkPlanDefectExps *emptyPanel()
{
    return new PanelZvWorkPlanDefectExps(nullptr, QString());
}

void showPlan(PanelZvWorkPlanDefectExps *panel)
{
    panel->PlanKey = QStringLiteral("1");
    panel->Area = area;
    panel->populate();
}

int runLoad()
{
    warmUp();
    Timer timer;
    PanelZvWorkPlanDefectExps *panel = emptyPanel();
    showPlan(panel);
    const int rows = panel->tblReference->rowCount();
    delete panel;
    timer.print(QString::number(rows));
    return 0;
}

QString listText()
{
    PanelZvWorkPlanDefectExps *panel = emptyPanel();
    panel->PlanKey = QStringLiteral("1");
    const QString list = panel->listQuery();
    delete panel;
    return list;
}

// The list read into a plain table, one item per cell; the rows read.
int fillPlainTable(const QString &list)
{
    auto *table = new QTableWidget;
    table->setSortingEnabled(false);
    table->setColumnCount(9);
    QSqlQuery query(mainDatabase);
    query.exec(list);
    int row = 0;
    while (query.next()) {
        table->insertRow(row);
        for (int column = 0; column < 9; ++column)
            table->setItem(row, column, new QTableWidgetItem(variantText(query.value(column))));
        ++row;
    }
    delete table;
    return row;
}

int runLoadFloor()
{
    const QString list = listText();
    warmUp();
    Timer timer;
    const int rows = fillPlainTable(list);
    timer.print(QString::number(rows));
    return 0;
}

QString savedSum()
{
    return selectText(QStringLiteral("SELECT SUM(tariff_sum) FROM zv_work_plan_defect_exps"));
}

int runSave()
{
    PanelZvWorkPlanDefectExps *panel = emptyPanel();
    showPlan(panel);
    Timer timer;
    panel->operateSaving();
    timer.print(savedSum());
    delete panel;
    return 0;
}

// The UPDATE texts of the lines' tariffs at the house's area and of the plan's tariff.
QStringList rawUpdates()
{
    const PlanTariffs::Figures figures = PlanTariffs::figure(QStringLiteral("1"));
    QStringList statements;
    for (const PlanTariffs::Line &line : figures.lines)
        statements << QStringLiteral("UPDATE zv_work_plan_defect_exps SET tariff_sum = %1 WHERE plan_defect_line_key = %2")
                          .arg(sqlValue(line.tariff), line.key);
    statements << QStringLiteral("UPDATE zv_work_plans SET tariff_sum = %1 WHERE plan_key = 1").arg(sqlValue(figures.tariff));
    return statements;
}

int runSaveFloor()
{
    const QStringList statements = rawUpdates();
    const QString list = listText();
    warmUp();
    Timer timer;
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZV_BASE"));
    db.transaction();
    QSqlQuery query(db);
    for (const QString &statement : statements)
        query.exec(statement);
    db.commit();
    fillPlainTable(list);
    timer.print(savedSum());
    return 0;
}

// Microseconds of wall-clock and CPU time.
struct Figures : BenchBest
{
    QString check;
};

Figures runChild(const QString &mode, const QString &pristine, const QString &folder)
{
    const QString copy = QStringLiteral("%1/%2.sqlite").arg(folder, mode);
    QFile::remove(copy);
    QFile::copy(pristine, copy);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), mode, copy});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    Figures figures;
    if (parts.size() >= 3) {
        figures.ms = parts.at(0).toLongLong();
        figures.cpu = parts.at(1).toLongLong();
        figures.check = parts.at(2);
    }
    return figures;
}

QString milliseconds(qint64 microseconds)
{
    return QString::number(microseconds / 1000.0, 'f', 1);
}

void report(const QString &name, const Figures &panel, const Figures &floor)
{
    out << name << ": panel " << milliseconds(panel.ms) << " ms wall, " << milliseconds(panel.cpu) << " ms CPU ("
        << panel.check << "); floor " << milliseconds(floor.ms) << " ms wall, " << milliseconds(floor.cpu)
        << " ms CPU (" << floor.check << "); ratio " << benchRatio(panel.ms, floor.ms) << " wall, "
        << benchRatio(panel.cpu, floor.cpu) << " CPU" << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --make FILE [lines]: only the file, for profiling a run (--run MODE FILE) on its own.
    if (args.value(1) == QLatin1String("--make"))
        return makeFile(args.value(2), args.size() > 3 ? args.at(3).toInt() : 1000) ? 0 : 1;
    if (args.value(1) == QLatin1String("--run")) {
        if (!openBenchFile(args.value(3), out))
            return 1;
        const QString mode = args.value(2);
        if (mode == QLatin1String("load"))
            return runLoad();
        if (mode == QLatin1String("loadfloor"))
            return runLoadFloor();
        if (mode == QLatin1String("save"))
            return runSave();
        return runSaveFloor();
    }
    const int lines = args.size() > 1 ? args.at(1).toInt() : 1000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 7;
    // On a memory file system when there is one: the commits' writes to the disk of a
    // shared machine would decide the figures otherwise.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_plan_expenses-XXXXXX")
                                                                 : QString());
    const QString pristine = dir.filePath(QStringLiteral("plan.sqlite"));
    if (!makeFile(pristine, lines))
        return 1;
    QSqlDatabase::database(QStringLiteral("ZV_BASE")).close();

    Figures load, loadFloor, save, saveFloor;
    for (int round = 0; round < rounds; ++round) {
        const bool panelFirst = round % 2 == 0;
        for (const auto &[mode, best] : {std::make_pair(panelFirst ? "load" : "loadfloor", panelFirst ? &load : &loadFloor),
                                         std::make_pair(panelFirst ? "loadfloor" : "load", panelFirst ? &loadFloor : &load),
                                         std::make_pair(panelFirst ? "save" : "savefloor", panelFirst ? &save : &saveFloor),
                                         std::make_pair(panelFirst ? "savefloor" : "save", panelFirst ? &saveFloor : &save)}) {
            const Figures run = runChild(QString::fromLatin1(mode), pristine, dir.path());
            if (run.ms < 0) {
                out << "the run " << mode << " failed" << Qt::endl;
                return 1;
            }
            keepBestRound(*best, run);
        }
    }
    out << "defect lines: " << lines << ", best of " << rounds << " rounds" << Qt::endl;
    report(QStringLiteral("load (rows)"), load, loadFloor);
    report(QStringLiteral("save (sum of the stored tariffs)"), save, saveFloor);
    return 0;
}
