// bench_sumtable [rows] [rounds]
//
// Builds an SQLite file of `rows` amounts (default 100,000) in a temporary folder and
// times, each in a process of its own so that the peak memory is its own:
//   sum    a QSumTableWidget filled by populateFromQuery with three total levels
//          (month of a house, house, grand total in the totals table) and an owner
//          that answers the fill signals as the report panels do;
//   floor  a plain QTableWidget filled from the same query with the same cells
//          (the detail rows and as many total rows), one QTableWidgetItem per cell.
// Both run offscreen with sorting and screen updates off. Prints the best time of
// `rounds` runs (default 3), the ratio sum / floor and the peak resident memory.
#include "benchsupport.h"
#include "database.h"
#include "dbconnection.h"
#include "qsumtablewidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <utility>

namespace {

const char *const selectSql =
    "SELECT house || '/' || month AS month_key, house, 'ALL' AS grand, name, amount "
    "FROM amounts ORDER BY house, month, name";

QTextStream out(stdout);

// Answers the fill signals: level keys from the first three columns, the cells of
// level 0 from the row, a caption for every new group, each row written and carried.
class Owner : public QObject
{
    Q_OBJECT
public:
    explicit Owner(QSumTableWidget *t) : table(t)
    {
        connect(table, SIGNAL(needCheckTotalData(QSqlQuery)), this, SLOT(keys(QSqlQuery)));
        connect(table, SIGNAL(getData(QSqlQuery)), this, SLOT(data(QSqlQuery)));
        connect(table, SIGNAL(insertCurrentRow()), this, SLOT(write()));
        connect(table, SIGNAL(startTotal(int,QSqlQuery)), this, SLOT(start(int,QSqlQuery)));
    }
    QSumTableWidget *table;

public slots:
    void keys(QSqlQuery q)
    {
        for (int i = 0; i < 3; ++i)
            table->totalModel.setLevelKey(i + 1, q.value(i).toString());
    }
    void data(QSqlQuery q)
    {
        for (int c = 0; c < 5; ++c)
            table->totalModel.setCell(0, c, q.value(c).toString());
    }
    void write() { table->outputTotal(0, QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry); }
    void start(int level, QSqlQuery q)
    {
        table->totalModel.setCell(level, 3, QStringLiteral("Итого ") + q.value(level - 1).toString());
    }
};

bool makeFile(const QString &file, int rows)
{
    if (!openBenchFile(file, out))
        return false;
    QSqlQuery q(mainDatabase);
    const bool ok =
        q.exec(QStringLiteral("CREATE TABLE amounts (id INTEGER PRIMARY KEY, house VARCHAR(40), month VARCHAR(7), "
                              "name VARCHAR(60), amount NUMERIC(14,2))"))
        && q.exec(QStringLiteral(
                      "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < %1), "
                      "k(i, v) AS (SELECT i, (i * 7919) % 1000000 - CASE WHEN i % 3 = 0 THEN 250000 ELSE 0 END FROM g) "
                      "INSERT INTO amounts SELECT i, 'ул. Садовая, ' || (i / 10000 + 1), "
                      "'2024-' || substr('0' || ((i / 1000) % 10 + 1), -2, 2), "
                      "'Работа по заявке ' || i, "
                      "printf('%s%d.%02d', CASE WHEN v < 0 THEN '-' ELSE '' END, abs(v) / 100, abs(v) % 100) FROM k")
                      .arg(rows - 1));
    if (!ok)
        out << "cannot fill " << file << ": " << q.lastError().text() << Qt::endl;
    return ok;
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runSum()
{
    QSumTableWidget table;
    table.resize(1200, 800);
    table.totalModel.initLevels(4, 5, 1);
    table.totalModel.setColumnsFlags({4}, QTotalModel::CellSum | QTotalModel::CellZeroTest);
    table.setColumnsFormat({4}, 2, 2, true);
    table.levelColumn = -1;
    table.setTotalRowVisible(true);
    Owner owner(&table);
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    table.populateFromQuery(QLatin1String(selectSql), true);
    const qint64 ms = timer.elapsed();
    out << ms << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << peakKilobytes() << ' ' << table.rowCount()
        << ' ' << table.totalTable->item(0, 4)->text() << Qt::endl;
    return 0;
}

int runFloor(int totalRows)
{
    QTableWidget table;
    table.resize(1200, 800);
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    table.setSortingEnabled(false);
    table.setUpdatesEnabled(false);
    table.setColumnCount(5);
    QSqlQuery q(mainDatabase);
    q.exec(QLatin1String(selectSql));
    int row = 0;
    while (q.next()) {
        table.insertRow(row);
        for (int c = 0; c < 5; ++c)
            table.setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
        ++row;
    }
    for (int i = 0; i < totalRows; ++i) {
        table.insertRow(row);
        for (int c = 0; c < 5; ++c)
            table.setItem(row, c, new QTableWidgetItem(QStringLiteral("Итого")));
        ++row;
    }
    table.setUpdatesEnabled(true);
    const qint64 ms = timer.elapsed();
    out << ms << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << peakKilobytes() << ' ' << table.rowCount()
        << " -" << Qt::endl;
    return 0;
}

struct Figures : BenchBest
{
    long kb = 0;
    QString rows;
    QString total;
};

Figures runChild(const QString &mode, const QString &file, const QString &extra)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), mode, file, extra});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    Figures f;
    if (parts.size() >= 5) {
        f.ms = parts.at(0).toLongLong();
        f.cpu = parts.at(1).toLongLong();
        f.kb = parts.at(2).toLong();
        f.rows = parts.at(3);
        f.total = parts.mid(4).join(QLatin1Char(' '));
    }
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run")) {
        return runBenchRoundOnFile(args, out, [&args] {
            return args.value(2) == QLatin1String("sum") ? runSum() : runFloor(args.value(4).toInt());
        });
    }
    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!makeFile(file, rows))
        return 1;
    QSqlDatabase::database(QStringLiteral("ZV_BASE")).close();

    // best wall time and best CPU time of the rounds, each kind on its own
    Figures sum, floor;
    for (int i = 0; i < rounds; ++i) {
        const Figures s = runChild(QStringLiteral("sum"), file, QString());
        if (s.ms < 0) {
            out << "the sum table run failed" << Qt::endl;
            return 1;
        }
        const int totalRows = s.rows.toInt() - rows;
        const Figures f = runChild(QStringLiteral("floor"), file, QString::number(totalRows));
        keepBestRound(sum, s);
        keepBestRound(floor, f);
    }
    out << "rows in the query:          " << rows << Qt::endl;
    out << "rows in the table:          " << sum.rows << " (+1 in the totals table, " << sum.total << ")" << Qt::endl;
    out << "sum table fill:             " << sum.ms << " ms wall, " << sum.cpu << " ms CPU, peak "
        << sum.kb / 1024 << " MiB" << Qt::endl;
    out << "plain QTableWidget (floor): " << floor.ms << " ms wall, " << floor.cpu << " ms CPU, peak "
        << floor.kb / 1024 << " MiB" << Qt::endl;
    out << "ratio sum / floor:          " << benchRatios(sum, floor) << Qt::endl;
    return 0;
}

#include "main.moc"
