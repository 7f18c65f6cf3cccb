// bench_kladr [objects] [streets] [rounds]
//
// Writes "kladr.dbf" and "street.dbf" of `objects` address objects and `streets` streets
// (default 20,000 and 200,000, texts in code page 866) with tools/kladr/make_kladr.py
// and times, each run in a process of its own, the process's own work from the first
// file opening to the last byte freed:
//   load     KladrTables::load of the folder (both files into rows of CP1251 texts), then
//            clear;
//   floor    each file opened with QFile, its header read and its record blocks read in
//            one piece into a buffer (the least any reader of the records does);
//   dbfread  Python's dbfread (python3-dbfread) reading every record of both files with
//            the CP866 codec (timed inside the Python process).
// Prints the best wall and CPU time of `rounds` rounds (default 5) and the ratios
// load / floor and dbfread / load, of CPU time first.
#include "benchsupport.h"
#include "kladrtables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

const char *dbfreadScript = "import sys, time, dbfread\n"
                            "wall, cpu = time.perf_counter(), time.process_time()\n"
                            "count = 0\n"
                            "for name in ('kladr.dbf', 'street.dbf'):\n"
                            "    for record in dbfread.DBF(sys.argv[1] + '/' + name, encoding='cp866'):\n"
                            "        count += 1\n"
                            "print(round((time.perf_counter() - wall) * 1000), "
                            "round((time.process_time() - cpu) * 1000), count)\n";

// The record blocks of one file into a buffer; the number of records read.
qint64 readBlocks(const QString &path, QByteArray *buffer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(32);
    if (header.size() < 32)
        return 0;
    auto number = [&header](int offset, int bytes) {
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(header.at(offset + i));
        return qint64(value);
    };
    const qint64 count = number(4, 4);
    const qint64 length = number(10, 2);
    if (!file.seek(number(8, 2)))
        return 0;
    buffer->resize(int(count * length));
    return file.read(buffer->data(), count * length) == count * length ? count : 0;
}

int runOne(const QString &kind, const QString &folder)
{
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    qint64 check = 0;
    if (kind == QLatin1String("load")) {
        KladrTables tables;
        if (tables.load(folder))
            check = tables.kladrCount() + tables.streetCount();
        tables.clear();
    } else {
        for (const char *name : {"kladr.dbf", "street.dbf"}) {
            QByteArray buffer;
            check += readBlocks(QDir(folder).filePath(QLatin1String(name)), &buffer);
        }
    }
    out << timer.elapsed() << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << check << Qt::endl;
    return 0;
}

struct Best : BenchBest
{
    QString check;

    void takeWords(const QStringList &words)
    {
        if (words.size() < 3)
            return;
        take(words.at(0).toLongLong(), words.at(1).toLongLong());
        check = words.at(2);
    }
};

QStringList runPython(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(python(), arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringList();
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run"))
        return runOne(args.value(2), args.value(3));
    const int objects = args.size() > 1 ? args.at(1).toInt() : 20000;
    const int streets = args.size() > 2 ? args.at(2).toInt() : 200000;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 5;

    QTemporaryDir dir;
    runPython({QStringLiteral(VELMORA_SOURCE_DIR "/tools/kladr/make_kladr.py"), dir.path(),
                                        QStringLiteral("--objects"), QString::number(objects),
                                        QStringLiteral("--streets"), QString::number(streets)});
    if (!QFile::exists(dir.filePath(QStringLiteral("street.dbf")))) {
        out << "the generator made no files" << Qt::endl;
        return 1;
    }
    Best load, floor, dbfread;
    for (int round = 0; round < rounds; ++round) {
        load.takeWords(runBenchChild({QStringLiteral("--run"), QStringLiteral("load"), dir.path()}));
        floor.takeWords(runBenchChild({QStringLiteral("--run"), QStringLiteral("floor"), dir.path()}));
        dbfread.takeWords(runPython({QStringLiteral("-c"), QLatin1String(dbfreadScript), dir.path()}));
    }
    out << "records (load / floor / dbfread): " << load.check << " / " << floor.check << " / " << dbfread.check
        << Qt::endl;
    out << "KladrTables::load:   " << load.ms << " ms wall, " << load.cpu << " ms CPU" << Qt::endl;
    out << "record blocks (floor): " << floor.ms << " ms wall, " << floor.cpu << " ms CPU" << Qt::endl;
    out << "dbfread:             " << dbfread.ms << " ms wall, " << dbfread.cpu << " ms CPU" << Qt::endl;
    // CPU time is the headline: the wall clock of a shared machine measures its load too.
    const auto cpuFirst = [](const Best &a, const Best &b) {
        return benchRatio(a.cpu, b.cpu) + QStringLiteral(" CPU (wall ") + benchRatio(a.ms, b.ms) + QLatin1Char(')');
    };
    out << "load / floor:        " << cpuFirst(load, floor) << Qt::endl;
    out << "dbfread / load:      " << cpuFirst(dbfread, load) << Qt::endl;
    return 0;
}
