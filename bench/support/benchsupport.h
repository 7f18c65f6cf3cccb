#pragma once
// What the benchmarks share: the main connection opened on an SQLite file or a database
// of the PostgreSQL server named by the environment, with the program's session settings,
// the schema installed, the CPU time of the process, the best times of the rounds and
// their ratios.
#include "../../tests/support/postgresenvironment.h"
#include "database.h"
#include "dbconnection.h"
#include "schemainstaller.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QProcess>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

#include <time.h>

// Opens "ZV_BASE" on the file and makes it the main connection; tells `out` why not.
inline bool openBenchFile(const QString &file, QTextStream &out)
{
    ConnectionSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
    settings.database = file;
    QString error;
    if (!openConnection(QStringLiteral("ZV_BASE"), settings, &error)) {
        out << "cannot open " << file << ": " << error << Qt::endl;
        return false;
    }
    setDefaultConnection(QStringLiteral("ZV_BASE"));
    return true;
}

// A database of the server of VELMORA_PG_HOST/PORT/USER/PASSWORD, as the tests reach it.
inline ConnectionSettings benchPostgresSettings(const QString &database)
{
    return postgresSettingsFromEnvironment(database);
}

// Opens "ZV_BASE" on the SQLite file (`backend` "sqlite") or the server's database and
// makes it the main connection; tells `out` why not.
inline bool openBenchMain(const QString &backend, const QString &database, QTextStream &out)
{
    if (backend == QLatin1String("sqlite"))
        return openBenchFile(database, out);
    QString error;
    if (!openConnection(QStringLiteral("ZV_BASE"), benchPostgresSettings(database), &error)) {
        out << "cannot open " << database << ": " << error << Qt::endl;
        return false;
    }
    setDefaultConnection(QStringLiteral("ZV_BASE"));
    return true;
}

// Runs the statement; prints the error and the statement's beginning when it fails.
inline bool benchExec(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    QTextStream(stdout) << "failed: " << query.lastError().text() << "\n" << sql.left(300) << Qt::endl;
    return false;
}

// The benchmark on both databases: a file `name`.sqlite in a temporary folder and, when
// VELMORA_PG_PORT names a server, a new database `name`_<pid> there (dropped at the
// end). Each is opened as the main connection and filled by `fill` (with the backend,
// "sqlite" or "postgres"), closed, and handed to `measure` (backend and file or
// database name), whose rounds open it again in processes of their own.
inline bool measureOnBothDatabases(const QString &name, QTextStream &out,
                                   const std::function<bool(const QString &)> &fill,
                                   const std::function<bool(const QString &, const QString &)> &measure)
{
    const QString mainName = QStringLiteral("ZV_BASE");
    QTemporaryDir dir;
    const QString file = dir.filePath(name + QStringLiteral(".sqlite"));
    if (!openBenchMain(QStringLiteral("sqlite"), file, out) || !fill(QStringLiteral("sqlite")))
        return false;
    QSqlDatabase::database(mainName).close();
    if (!measure(QStringLiteral("sqlite"), file))
        return false;

    if (qEnvironmentVariableIsEmpty("VELMORA_PG_PORT"))
        return true;
    const QString database = QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    {
        QString error;
        if (!openConnection(QStringLiteral("admin"), benchPostgresSettings(QStringLiteral("postgres")), &error)) {
            out << "PostgreSQL: " << error << Qt::endl;
            return false;
        }
        QSqlQuery admin(QSqlDatabase::database(QStringLiteral("admin")));
        if (!benchExec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database)))
            return false;
    }
    bool ok = openBenchMain(QStringLiteral("postgres"), database, out) && fill(QStringLiteral("postgres"));
    QSqlDatabase::database(mainName).close();
    QSqlDatabase::removeDatabase(mainName);
    ok = ok && measure(QStringLiteral("postgres"), database);
    QSqlQuery admin(QSqlDatabase::database(QStringLiteral("admin")));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    return ok;
}

// CPU time of the process in milliseconds: less disturbed than the wall clock by the
// other work of a shared machine.
inline double cpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Runs this program once more with the arguments (a fresh process for one round) and
// gives the words of what it printed; empty when it ended with an error.
inline QStringList runBenchChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QString printed = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTextStream(stdout) << printed << Qt::endl;
        return QStringList();
    }
    return printed.split(QLatin1Char(' '));
}

// Executes the statement on the main connection and reads every value of every row, as a
// list model does; gives the number of rows (-1 and the error on `out` when it failed)
// and in `checksum` the length of all value texts.
inline int stepBenchQuery(const QString &sql, QString *checksum, QTextStream &out)
{
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        out << "failed: " << query.lastError().text() << Qt::endl;
        return -1;
    }
    const int columns = query.record().count();
    int rows = 0;
    qint64 length = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            length += variantText(query.value(c)).size();
        ++rows;
    }
    *checksum = QString::number(length);
    return rows;
}

// Installs the schema of `schemaDir` on the main connection; tells `out` why not after
// `failurePrefix`.
inline bool installBenchSchema(const QString &schemaDir, QTextStream &out, const char *failurePrefix)
{
    QString error;
    if (SchemaInstaller(schemaDir).installSchema(mainDatabase, &error))
        return true;
    out << failurePrefix << error << Qt::endl;
    return false;
}

// The benchmarks draw no window on the screen: the offscreen platform unless the
// environment names one. Called before the application object is made.
inline void preferOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// a / b with two decimals (b taken as at least 1).
inline QString benchRatio(qint64 a, qint64 b)
{
    return QString::number(double(a) / qMax<qint64>(1, b), 'f', 2);
}

// The least wall-clock and CPU time of one side over the rounds (-1 before the first).
struct BenchBest
{
    qint64 ms = -1;
    qint64 cpu = -1;

    void take(qint64 roundMs, qint64 roundCpu)
    {
        ms = ms < 0 ? roundMs : qMin(ms, roundMs);
        cpu = cpu < 0 ? roundCpu : qMin(cpu, roundCpu);
    }
};

// Keeps in `best` the least times of the rounds; the other figures stay those of the
// first round.
template <typename Figures>
void keepBestRound(Figures &best, const Figures &round)
{
    if (best.ms < 0)
        best = round;
    else
        best.take(round.ms, round.cpu);
}

// "<wall ratio> wall, <CPU ratio> CPU" of side a against side b.
inline QString benchRatios(const BenchBest &a, const BenchBest &b)
{
    return benchRatio(a.ms, b.ms) + QStringLiteral(" wall, ") + benchRatio(a.cpu, b.cpu) + QStringLiteral(" CPU");
}

// A round in a process of its own ("--run MODE BACKEND DATABASE ..."): the database
// opened as the main connection, then `round` gives the exit code; 1 when it cannot open.
inline int runBenchRound(const QStringList &args, QTextStream &out, const std::function<int()> &round)
{
    return openBenchMain(args.value(3), args.value(4), out) ? round() : 1;
}

// A round on an SQLite file ("--run MODE FILE ..."), as runBenchRound.
inline int runBenchRoundOnFile(const QStringList &args, QTextStream &out, const std::function<int()> &round)
{
    return openBenchFile(args.value(3), out) ? round() : 1;
}
