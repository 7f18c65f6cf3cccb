// bench_journal [orders] [rounds]
//
// Builds a database with the program's schema: `orders` work orders and requests over
// the twelve months of 2026 (default 100,000) on 500 houses of 50 streets, three status
// lines each (300,000: accepted, executor assigned, in work or further, one in five left
// open) and two fact lines each (200,000) of 40 jobs and 20 call reasons in five groups.
// Then it times, each run in a process of its own (the connection opened and closed and
// the panel made and destroyed inside the timer):
//   journal      the order journal of January to December loaded through "Ok", up to
//                the total duration in its totals row;
//   journal-raw  the journal's statement executed and stepped, every value read;
//   acts         the acts summary of the same months loaded through "Ok", with its
//                reason runs, house totals and "ИТОГО";
//   acts-raw     the summary's statement executed and stepped, every value read.
// SQLite always; PostgreSQL too when VELMORA_PG_HOST/VELMORA_PG_PORT name a server.
// Prints the best wall and CPU time of `rounds` runs (default 3) and the ratios.
//
// bench_journal --make FILE [orders] only writes the SQLite database, for a single run
// under a profiler: bench_journal --run acts sqlite FILE.
#include "appglobals.h"
#include "benchsupport.h"
#include "database.h"
#include "dbconnection.h"
#include "panelactssummarity.h"
#include "panelorderlog.h"
#include "panelperiodedit.h"
#include "qsumtablewidget.h"
#include "russianwords.h"
#include "schemainstaller.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Carries the report and, in a --run process, the result line that the parent takes apart.
QTextStream out(stdout);

bool openMain(const QString &backend, const QString &database)
{
    return openBenchMain(backend, database, out);
}

// The global handle is emptied before the connection is removed, because Qt warns about a
// connection that is still in use and leaves its queries without a working one. Queries and local
// handles on it must be gone by then too.
void closeMain()
{
    mainDatabase.close();
    mainDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ZV_BASE"));
}

// The false result stops the && chain in fill at the first statement that fails; the text is cut
// to 300 characters, as the INSERTs are long.
bool exec(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    out << "failed: " << query.lastError().text() << "\n" << sql.left(300) << Qt::endl;
    return false;
}

// Fills the database that openMain has just opened, found again by its connection name. Every
// value is computed from the row number, so the same number of orders gives the same data in each
// run and on both backends.
bool fill(const QString &backend, int orders)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZV_BASE"));
    QString error;
    const bool sqlite = backend == QLatin1String("sqlite");
    if (!SchemaInstaller(QStringLiteral(VELMORA_SOURCE_DIR "/db")).installSchema(db, &error)) {
        out << "schema: " << error << Qt::endl;
        return false;
    }
    // Makes two digits of a number expression: in SQLite 7 becomes '07' and 12 becomes '012', of
    // which the last two characters are kept.
    auto pad = [sqlite](const QString &number) {
        return sqlite ? QStringLiteral("substr('0' || (%1), -2, 2)").arg(number)
                      : QStringLiteral("lpad(CAST(%1 AS text), 2, '0')").arg(number);
    };
    // PostgreSQL does not turn a text expression into a date by itself when it is inserted, so it
    // needs the cast; SQLite takes the text as it is.
    auto dateOf = [&](const QString &text) {
        return sqlite ? text : QStringLiteral("CAST(%1 AS DATE)").arg(text);
    };
    // Month and day run on different cycles: order 30 falls on 2026-07-03. Days stop at 28, so
    // each one exists in every month.
    const QString date = dateOf(QStringLiteral("'2026-' || %1 || '-' || %2")
                                    .arg(pad(QStringLiteral("i % 12 + 1")), pad(QStringLiteral("i % 28 + 1"))));
    // The same day for an even i, the next day for an odd one. Day 29 needs i % 28 = 27 and
    // February needs i % 12 = 1, which leave 3 and 1 when divided by 4, so the two never meet and
    // no 2026-02-29 arises, which the PostgreSQL cast would refuse.
    const QString nextDate = dateOf(QStringLiteral("'2026-' || %1 || '-' || %2")
                                        .arg(pad(QStringLiteral("i % 12 + 1")), pad(QStringLiteral("i % 28 + 1 + i % 2"))));
    // A prefix that gives the statement after it a table g with i from 1 to last. The first row
    // comes without a test, so even last = 0 yields one row.
    auto series = [](int last) {
        return QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) ").arg(last);
    };
    // The SQL below keeps a blank after each modulo sign, since arg() would take a % directly
    // followed by a digit for a place marker. Each arg() call applies only to the literal it
    // follows, not to the series prefix added in front.
    QSqlQuery q(db);
    return exec(q, series(500) + QStringLiteral(
                       "INSERT INTO houses (house_code, house_name, house, building, street_code) SELECT i, "
                       "'ул. Улица ' || (i % 50 + 1) || ' д. ' || (i / 50 + 1) || CASE WHEN i % 3 = 0 THEN ' корп. 2' "
                       "ELSE '' END, CAST(i / 50 + 1 AS VARCHAR(10)), CASE WHEN i % 3 = 0 THEN '2' ELSE NULL END, "
                       "i % 50 + 1 FROM g"))
        && exec(q, series(5) + QStringLiteral("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) "
                                              "SELECT i, 'Группа причин ' || i, 1 FROM g"))
        && exec(q, series(20) + QStringLiteral("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, "
                                               "group_key) SELECT 10 + i, 'Причина вызова ' || i, 0, i % 5 + 1 FROM g"))
        && exec(q, series(4) + QStringLiteral("INSERT INTO zv_Measures (Measure_key, Measure_Name) "
                                              "SELECT i, 'ед. ' || i FROM g"))
        && exec(q, QStringLiteral("INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key) "
                                  "VALUES (1, 'Работы', 'Ремонтные работы', '1', NULL)"))
        && exec(q, series(40) + QStringLiteral(
                       "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, measure_key) "
                       "SELECT i + 1, 'Работа ' || i, 'Полное наименование работы номер ' || i, '1.' || i, 1, i % 4 + 1 "
                       "FROM g"))
        && exec(q, series(orders) + QStringLiteral(
                       "INSERT INTO ZV_Orders (order_key, order_date, order_number, UK_code, ServiseFirm_code, "
                       "house_code, object_info, call_reason, expenditure_code, execute_date_start, execute_date_end, "
                       "execute_time_start, execute_time_end, client, order_time) SELECT i, %1, CAST(i AS VARCHAR(20)), "
                       "1, 2, i % 500 + 1, CASE WHEN i % 3 = 0 THEN NULL ELSE CAST(i % 120 AS VARCHAR(10)) END, "
                       "CASE WHEN i % 25 = 0 THEN NULL ELSE i % 20 + 11 END, i % 2 + 1, %1, %2, '09:00', '17:00', "
                       "'Заявитель ' || i, '08:30' FROM g")
                       .arg(date, nextDate))
        && exec(q, series(orders) + QStringLiteral(
                       "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, date_end, "
                       "time_end, worker_key) "
                       "SELECT i, 3 * i - 2, 30022, %1, '08:30', %1, '09:00', NULL FROM g UNION ALL "
                       "SELECT i, 3 * i - 1, 30023, %1, '09:00', %1, '10:15', 100 + i % 7 FROM g UNION ALL "
                       "SELECT i, 3 * i, 30024 + i % 3, %1, '10:15', CASE WHEN i % 5 = 0 THEN NULL ELSE %2 END, "
                       "CASE WHEN i % 5 = 0 THEN NULL ELSE '16:40' END, 100 + i % 7 + CASE WHEN i % 4 = 0 THEN 1 "
                       "ELSE 0 END FROM g")
                       .arg(date, nextDate))
        && exec(q, series(orders) + QStringLiteral(
                       "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                       "cost_materials, temp_by) "
                       "SELECT 2 * i - 1, i, i % 40 + 2, 1, (i % 9 + 1) / 10.0, ((CAST(i AS BIGINT) * 7919) % 1000000) / 100.0, "
                       "((i * 31) % 10000) / 100.0, (i % 50) / 4.0 FROM g UNION ALL "
                       "SELECT 2 * i, i, (i + 7) % 40 + 2, 1, (i % 7 + 1) / 10.0, ((CAST(i AS BIGINT) * 104729) % 1000000) / 100.0, "
                       "((i * 17) % 10000) / 100.0, (i % 30) / 4.0 FROM g"))
        && exec(q, QStringLiteral("ANALYZE"));
}

// The panel with the months of 2026, as the user chooses them.
template <class Panel> void choosePeriods(Panel *panel)
{
    panel->pnlStartPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("1"));
    panel->pnlEndPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
}

// The statements of the two panels with the bench criteria.
QString statementOf(const QString &panelName)
{
    // Any name other than "journal" gives the acts statement. The panel is made only to build the
    // text and is neither shown nor loaded.
    if (panelName == QLatin1String("journal")) {
        PanelOrderLog panel(nullptr);
        choosePeriods(&panel);
        return panel.journalQuery();
    }
    PanelActsSummarity panel(nullptr);
    choosePeriods(&panel);
    // Set as in the measured acts run, so that the raw side steps the statement for the same
    // criteria.
    panel.chbCollapseReasons->setChecked(false);
    return panel.summaryQuery();
}

// One measured run in this process: "ms cpu rows checksum".
int run(const QString &mode, const QString &backend, const QString &database, const QString &statementFile)
{
    initMonthNames();
    currentYear = QStringLiteral("2026");
    currentMonth = QStringLiteral("12");
    QString statement;
    // The statement is read before the clock starts, so reading the file does not count against
    // the raw side.
    if (mode.endsWith(QLatin1String("-raw"))) {
        QFile file(statementFile);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        statement = QString::fromUtf8(file.readAll());
    }
    QString checksum;
    int rows = 0;
    QElapsedTimer timer;
    // Both clocks start before the connection is opened, since opening it belongs to the measured
    // work of the panel and of the raw side alike.
    const double cpu = cpuMilliseconds();
    timer.start();
    if (!openMain(backend, database))
        return 1;
    if (mode == QLatin1String("journal")) {
        // Made with new so that the delete below puts its destruction inside the timer and ahead
        // of closeMain, while the connection still exists.
        auto *panel = new PanelOrderLog(nullptr);
        panel->resize(1600, 900);
        panel->show();
        choosePeriods(panel);
        panel->operateLoading();
        rows = panel->table->rowCount();
        // The total has to be copied out before the panel, and the table with it, is deleted.
        checksum = panel->table->totalTable->item(0, 7)->text();
        delete panel;
    } else if (mode == QLatin1String("acts")) {
        auto *panel = new PanelActsSummarity(nullptr);
        panel->resize(1600, 900);
        panel->show();
        choosePeriods(panel);
        panel->chbCollapseReasons->setChecked(false);
        panel->operateLoading();
        rows = panel->table->rowCount();
        checksum = panel->table->totalTable->item(0, 10)->text();
        delete panel;
    } else {
        // The raw side reads every row of the saved statement and makes a checksum of its own.
        rows = stepBenchQuery(statement, &checksum, out);
    }
    closeMain();
    // Read only after closeMain, so that closing the connection is timed too.
    const qint64 ms = timer.elapsed();
    // The checksum stands last because it may contain blanks, as a total with grouped digits does;
    // runChild joins everything from the fourth word on.
    out << ms << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << rows << ' ' << checksum << Qt::endl;
    return 0;
}

// A negative ms means that there is no result: either the child failed or keepBest has not taken a
// run yet.
struct Figures
{
    qint64 ms = -1;
    qint64 cpu = -1;
    QString rows;
    QString checksum;
};

// Fewer than four words count as a failed run and leave the times at -1, which measure checks.
Figures runChild(const QStringList &arguments)
{
    const QStringList parts = runBenchChild(QStringList{QStringLiteral("--run")} + arguments);
    Figures f;
    if (parts.size() >= 4) {
        f.ms = parts.at(0).toLongLong();
        f.cpu = parts.at(1).toLongLong();
        f.rows = parts.at(2);
        f.checksum = parts.mid(3).join(QLatin1Char(' '));
    }
    return f;
}

// Wall and CPU time are minimised separately, so the two may come from different rounds: 120 and
// 90, then 110 and 95, give 110 and 90. Rows and checksum stay those of the first run.
void keepBest(Figures *best, const Figures &run)
{
    if (best->ms < 0) {
        *best = run;
        return;
    }
    best->ms = qMin(best->ms, run.ms);
    best->cpu = qMin(best->cpu, run.cpu);
}

// The divisor is raised to at least 1, because a raw run under a millisecond is reported as 0: 45
// against 0 gives 45.00, 150 against 100 gives 1.50.
QString ratio(qint64 a, qint64 b)
{
    return QString::number(double(a) / qMax<qint64>(1, b), 'f', 2);
}

// Needs a filled database that this process has closed. It saves the statements first, then runs
// each mode in child processes, and gives up at the first one that fails.
bool measure(const QString &backend, const QString &database, int rounds, const QTemporaryDir &dir)
{
    // The statements as the panels build them, for the raw runs.
    if (!openMain(backend, database))
        return false;
    for (const char *panel : {"journal", "acts"}) {
        QFile file(dir.filePath(QLatin1String(panel) + QStringLiteral(".sql")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The file is flushed and closed when it leaves the loop body, before a child opens it.
        file.write(statementOf(QLatin1String(panel)).toUtf8());
    }
    // The children open connections of their own, so this one is not held during the measurements.
    closeMain();

    out << "-- " << backend << Qt::endl;
    for (const char *panel : {"journal", "acts"}) {
        const QString name = QLatin1String(panel);
        const QString statementFile = dir.filePath(name + QStringLiteral(".sql"));
        Figures loaded, raw;
        for (int i = 0; i < rounds; ++i) {
            // Each side first in every other round.
            const QStringList order = i % 2 == 0 ? QStringList{name, name + QStringLiteral("-raw")}
                                                 : QStringList{name + QStringLiteral("-raw"), name};
            for (const QString &mode : order) {
                // Both sides get the same arguments, though only a raw mode reads the statement
                // file.
                const Figures f = runChild({mode, backend, database, statementFile});
                if (f.ms < 0) {
                    out << mode << " failed" << Qt::endl;
                    return false;
                }
                // The mode equal to the plain panel name is the panel's side; the one with the
                // suffix is the raw side.
                keepBest(mode == name ? &loaded : &raw, f);
            }
        }
        out << name << " panel: " << loaded.ms << " ms wall, " << loaded.cpu << " ms CPU, " << loaded.rows
            << " rows, total " << loaded.checksum << Qt::endl;
        out << name << " raw:   " << raw.ms << " ms wall, " << raw.cpu << " ms CPU, " << raw.rows << " rows"
            << Qt::endl;
        out << name << " ratio: " << ratio(loaded.ms, raw.ms) << " wall, " << ratio(loaded.cpu, raw.cpu) << " CPU"
            << Qt::endl;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is made, which chooses its platform plugin then. A value
    // given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A child enters here, after QApplication, because the panels it makes are widgets.
    if (args.value(1) == QLatin1String("--run"))
        return run(args.value(2), args.value(3), args.value(4), args.value(5));
    if (args.value(1) == QLatin1String("--make")) {
        // The filling is skipped when the file cannot be opened, and the connection is closed in
        // either case.
        const bool made = openMain(QStringLiteral("sqlite"), args.value(2))
                          && fill(QStringLiteral("sqlite"), args.size() > 3 ? args.at(3).toInt() : 100000);
        closeMain();
        return made ? 0 : 1;
    }
    const int orders = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!openMain(QStringLiteral("sqlite"), file) || !fill(QStringLiteral("sqlite"), orders))
        return 1;
    closeMain();
    if (!measure(QStringLiteral("sqlite"), file, rounds, dir))
        return 1;

    if (qEnvironmentVariableIsSet("VELMORA_PG_PORT")) {
        // The process id in the name keeps runs at the same time on one server apart.
        const QString database = QStringLiteral("bench_journal_%1").arg(QCoreApplication::applicationPid());
        // CREATE DATABASE has to be sent from a connection to some other database, so the server's
        // own "postgres" is opened first and closed again.
        if (!openMain(QStringLiteral("postgres"), QStringLiteral("postgres")))
            return 1;
        // template0 lets the new database have UTF8 even where the server's default template uses
        // another encoding. The temporary query is gone at the end of the statement, before
        // closeMain removes its connection.
        QSqlQuery(mainDatabase).exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database));
        closeMain();
        const bool ok = openMain(QStringLiteral("postgres"), database) && fill(QStringLiteral("postgres"), orders);
        // PostgreSQL refuses to drop a database that still has sessions, so this one is closed
        // before the measuring and the DROP below.
        closeMain();
        if (ok)
            measure(QStringLiteral("postgres"), database, rounds, dir);
        // Reached when the filling or the measuring failed as well, so a partly filled database is
        // dropped too.
        if (openMain(QStringLiteral("postgres"), QStringLiteral("postgres")))
            QSqlQuery(mainDatabase).exec(QStringLiteral("DROP DATABASE %1").arg(database));
        closeMain();
    }
    return 0;
}
