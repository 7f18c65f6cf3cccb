// bench_estimate [rounds]
//
// Builds an SQLite file with the program's schema, a jobs directory of 20,000 jobs and
// an estimate of 2,000 lines, and times in a fresh process per round:
//   load   the lines panel made as the dock makes it (its list of 20,000 jobs, the
//          measures, the estimates' list) and keyed to the estimate with its 2,000
//          lines shown, against the SELECTs that the panel ran (recorded once through
//          SQLite's statement trace) run and stepped raw, every value read as text;
//   save   PanelSmetaLines::operateSaving of 2,000 new lines typed into an empty
//          estimate (checks, new keys, one transaction, the new keys and the stored
//          values taken into the table), against the same 2,000 INSERTs run raw in one
//          transaction.
// The panel and the raw side alternate, each first in every other round; the best
// wall-clock time and the best CPU time of the rounds count (the CPU time is less
// disturbed by the other work of a shared machine). Prints both, and their ratios.
//
// For a profiler: "bench_estimate --make FILE" builds the file, "bench_estimate --run
// MODE FILE [STATEMENTS]" runs one mode (load-panel, load-raw, save-panel, save-raw;
// "record" writes the load's statements to STATEMENTS) and prints its microseconds of
// wall-clock and of CPU time.
#include "appglobals.h"
#include "benchsupport.h"
#include "database.h"
#include "panelsmetalines.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "sqlitetrace.h"
#include "sqlquerywithlog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const int jobCount = 20000;
const int lineCount = 2000;

QTextStream out(stdout);

bool run(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    if (query.exec(sql))
        return true;
    out << query.lastError().text() << ": " << sql.left(200) << Qt::endl;
    return false;
}

// The schema, one house with its index, 20,000 jobs, estimate 1 with 2,000 lines and
// the empty estimate 2.
bool makeFile(const QString &file)
{
    if (!openBenchFile(file, out) || !installBenchSchema(QStringLiteral(VELMORA_SOURCE_DIR "/db"), out, ""))
        return false;
    return run(QStringLiteral("INSERT INTO houses (house_code, house_name, house, house_type) VALUES "
                              "(1, 'ул. Заречная д. 1', '1', 310)"))
           && run(QStringLiteral("INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (1, 1, 271)"))
           && run(QStringLiteral("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                 "(1, 20001, '2020-01-01', 8.55)"))
           && run(QStringLiteral("INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2'), (2, '100 м2')"))
           && run(QStringLiteral(
                  "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                  "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, "
                  "worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum) SELECT i, "
                  "'Работа по норме ' || i || ' с наименованием средней длины', 'N-' || i, 1 + i % 2, "
                  "round(100 + i % 997 * 1.37, 2), round(40 + i % 89 * 0.71, 2), round(i % 13 * 2.5, 2), "
                  "round(i % 7 * 0.5, 2), round(i % 31 * 3.1, 2) FROM g").arg(jobCount))
           && run(QStringLiteral("INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES "
                                 "(1, '2026-12-05', '1', 1), (2, '2026-12-06', '2', 1)"))
           && run(QStringLiteral(
                  "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                  "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
                  "wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, "
                  "profit_sum, full_sum) SELECT i, 1, i * 7 % %2 + 1, 1.5, 1234.56, 800.12, 300.45, 20.5, 479.67, "
                  "0.95, 285.43, 0.5, 150.23, 1851.84 FROM g").arg(lineCount).arg(jobCount));
}

// The cells of 2,000 new lines, as "Добавить строку" and the recalculation leave them:
// every cell of the row, the figures in their columns' form.
void typeLines(PanelSmetaLines &panel)
{
    QSumTableWidget *table = panel.tblReference;
    const QSignalBlocker blocker(table);
    table->setRowCount(lineCount);
    const QStringList amounts{"1,5", "1 234,56", "800,12", "300,45", "20,50", "479,67", "0,95", "285,43", "0,50",
                              "150,23", "1 851,84"};
    for (int row = 0; row < lineCount; ++row) {
        const int job = row * 7 % jobCount + 1;
        const QString jobKey = QString::number(job);
        const QString cells[] = {QString::number(row + 1), QString(), QStringLiteral("N-") + jobKey,
                                 QString::number(panel.jobKeys.indexOf(jobKey)),
                                 QString::number(panel.measureKeys.indexOf(QString::number(1 + job % 2)))};
        for (int column = 0; column < PanelSmetaLines::ColVolume; ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
        for (int i = 0; i < amounts.size(); ++i)
            table->setItem(row, PanelSmetaLines::ColVolume + i, new QTableWidgetItem(amounts.at(i)));
        table->setItem(row, PanelSmetaLines::ColJobKey, new QTableWidgetItem(jobKey));
        table->setItem(row, PanelSmetaLines::ColMeasureKey, new QTableWidgetItem(QString::number(1 + job % 2)));
    }
}

// The INSERTs the saving writes for those lines.
QStringList insertStatements()
{
    QStringList statements;
    for (int row = 0; row < lineCount; ++row)
        statements << QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, "
                                     "direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, "
                                     "overhead_sum, profit_koef, profit_sum, full_sum, wage_typed, "
                                     "mechanic_exp_typed, material_exp_typed) VALUES ('%1', '2', '%2', '1.5', "
                                     "'1234.56', '800.12', '300.45', '20.5', '479.67', '0.95', '285.43', '0.5', "
                                     "'150.23', '1851.84', 0, 0, 0)")
                          .arg(lineCount + row + 1)
                          .arg(row * 7 % jobCount + 1);
    return statements;
}

// The panel as the dock shows an estimate: made for none, then keyed to the estimate.
int loadPanel()
{
    PanelSmetaLines panel(nullptr, QString());
    panel.smetaKey = QStringLiteral("1");
    panel.cmbSmeta->select(panel.smetaKey);
    panel.populateTable();
    return panel.tblReference->rowCount();
}

// The CPU time of the process in microseconds.
qint64 cpuMicroseconds()
{
    return qint64(cpuMilliseconds() * 1000.0);
}

// The microseconds of wall-clock time of the mode (-1 when it failed); `cpu` its
// microseconds of CPU time.
qint64 runMode(const QString &mode, const QString &statementsFile, qint64 *cpu)
{
    QElapsedTimer timer;
    qint64 cpuStart = 0;
    const auto start = [&timer, &cpuStart]() {
        cpuStart = cpuMicroseconds();
        timer.start();
    };
    const auto elapsed = [&timer, &cpuStart, cpu]() {
        const qint64 wall = timer.nsecsElapsed() / 1000;
        *cpu = cpuMicroseconds() - cpuStart;
        return wall;
    };
    if (mode == QLatin1String("record")) {
        SqliteStatementTrace trace;
        trace.start();
        const int rows = loadPanel();
        trace.stop();
        QStringList selects;
        for (const QString &statement : qAsConst(trace.statements)) {
            const QString head = statement.trimmed().left(6).toUpper();
            if (head == QLatin1String("SELECT") || head.startsWith(QLatin1String("WITH")))
                selects << statement;
        }
        trace.statements = selects;
        return rows == lineCount && trace.save(statementsFile) ? selects.size() : -1;
    }
    if (mode == QLatin1String("load-panel")) {
        start();
        const int rows = loadPanel();
        const qint64 ms = elapsed();
        return rows == lineCount ? ms : -1;
    }
    if (mode == QLatin1String("load-raw")) {
        const QStringList statements = SqliteStatementTrace::load(statementsFile);
        start();
        qint64 length = 0;
        int rows = 0;
        for (const QString &statement : statements) {
            QSqlQuery query(mainDatabase);
            query.setForwardOnly(true);
            if (!query.exec(statement))
                return -1;
            rows += stepBenchRows(query, &length);
        }
        const qint64 ms = elapsed();
        // The job list and the lines at least: the same rows as the panel read.
        return rows >= lineCount + jobCount ? ms : -1;
    }
    if (mode == QLatin1String("save-panel")) {
        PanelSmetaLines panel(nullptr, QStringLiteral("2"));
        typeLines(panel);
        start();
        panel.operateSaving();
        const qint64 ms = elapsed();
        return panel.tblReference->rowCount() == lineCount ? ms : -1;
    }
    if (mode == QLatin1String("save-raw")) {
        const QStringList statements = insertStatements();
        start();
        mainDatabase.transaction();
        QSqlQueryWithLog query(mainDatabase);
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                return -1;
        }
        if (!mainDatabase.commit())
            return -1;
        return elapsed();
    }
    return -1;
}

// The wall-clock and CPU microseconds of a mode run in a child process; -1 when it failed.
BenchBest runChild(const QString &mode, const QString &file, const QTemporaryDir &dir)
{
    // Every round writes into a copy of its own.
    const QString copy = dir.filePath(QStringLiteral("round.sqlite"));
    QFile::remove(copy);
    QFile::copy(file, copy);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run"), mode, copy, dir.filePath(QStringLiteral("load-statements.txt"))});
    child.waitForFinished(-1);
    const QStringList words = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    bool wallOk = false;
    bool cpuOk = false;
    BenchBest times;
    times.ms = words.value(0).toLongLong(&wallOk);
    times.cpu = words.value(1).toLongLong(&cpuOk);
    if (!wallOk || !cpuOk || times.ms < 0)
        times.ms = times.cpu = -1;
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    operationLogEnabled = false;
    if (args.value(1) == QLatin1String("--make"))
        return makeFile(args.value(2)) ? 0 : 1;
    if (args.value(1) == QLatin1String("--run")) {
        if (!openBenchFile(args.value(3), out))
            return 1;
        qint64 cpu = 0;
        const qint64 wall = runMode(args.value(2), args.value(4), &cpu);
        out << wall << ' ' << cpu << Qt::endl;
        return 0;
    }
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!makeFile(file))
        return 1;
    QSqlDatabase::database(QStringLiteral("ZV_BASE")).close();

    const qint64 loadStatements = runChild(QStringLiteral("record"), file, dir).ms;
    if (loadStatements <= 0) {
        out << "recording the load's statements failed" << Qt::endl;
        return 1;
    }
    const QStringList modes{"load-panel", "load-raw", "save-panel", "save-raw"};
    QMap<QString, BenchBest> best;
    for (int round = 0; round < rounds; ++round) {
        for (int pair = 0; pair < 2; ++pair) {
            QStringList order{modes.at(pair * 2), modes.at(pair * 2 + 1)};
            if (round % 2)
                std::swap(order[0], order[1]);
            for (const QString &mode : order) {
                const BenchBest times = runChild(mode, file, dir);
                if (times.ms < 0) {
                    out << mode << " failed" << Qt::endl;
                    return 1;
                }
                best[mode].take(times.ms, times.cpu);
            }
        }
    }
    auto ratios = [&best](const char *a, const char *b) {
        return benchRatios(best.value(QLatin1String(a)), best.value(QLatin1String(b)));
    };
    out << "jobs " << jobCount << ", lines " << lineCount << ", best of " << rounds << " rounds" << Qt::endl;
    auto ms = [&best](const char *mode) {
        const BenchBest times = best.value(QLatin1String(mode));
        return QString::number(times.ms / 1000.0, 'f', 1) + QStringLiteral(" ms (CPU ")
               + QString::number(times.cpu / 1000.0, 'f', 1) + QStringLiteral(" ms)");
    };
    out << "load: panel made and keyed " << ms("load-panel") << ", its " << loadStatements
        << " SELECTs stepped raw " << ms("load-raw") << ", ratio " << ratios("load-panel", "load-raw") << Qt::endl;
    out << "save: operateSaving " << ms("save-panel") << ", INSERTs raw in one transaction " << ms("save-raw")
        << ", ratio " << ratios("save-panel", "save-raw") << Qt::endl;
    return 0;
}
