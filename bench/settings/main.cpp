// bench_settings [lines] [rounds]
//
// Writes a settings file of `lines` key lines (default 100,000: the first half before
// any section, the rest in one section) in a temporary folder and times, each run in a
// process of its own:
//   settings  SettingsFile::load of the file and the lookup of its last key;
//   floor     the same file read with QFile, split into lines and each line decoded to a
//             text kept in a list (the least any reader of the lines does).
// Prints the best wall and CPU time of `rounds` runs (default 3) and the ratio
// settings / floor.
#include "benchsupport.h"
#include "settingsfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

QTextStream out(stdout);

bool makeFile(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray content;
    for (int line = 0; line < lines; ++line) {
        if (line == lines / 2)
            content += "[Main]\n";
        content += "Key" + QByteArray::number(line) + "=Значение " + QByteArray::number(line % 1000) + "\n";
    }
    return file.write(content) == content.size();
}

// Runs one kind of read in this process and prints "<wall ms> <cpu ms> <check>".
int runOne(const QString &kind, const QString &path, int lines)
{
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    QString check;
    if (kind == QLatin1String("settings")) {
        SettingsFile settings;
        settings.load(path);
        check = settings.value(QStringLiteral("Key%1").arg(lines - 1));
    } else {
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        QStringList texts;
        for (const QByteArray &line : file.readAll().split('\n'))
            texts << QString::fromUtf8(line);
        check = texts.value(texts.size() - 2).section(QLatin1Char('='), 1);
    }
    out << timer.elapsed() << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << check << Qt::endl;
    return 0;
}

struct Best : BenchBest
{
    QString check;
};

void runChild(const QString &kind, const QString &path, int lines, Best *best)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run"), kind, path, QString::number(lines)});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (parts.size() < 3)
        return;
    best->take(parts.at(0).toLongLong(), parts.at(1).toLongLong());
    best->check = parts.mid(2).join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run"))
        return runOne(args.value(2), args.value(3), args.value(4).toInt());
    const int lines = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
    if (!makeFile(path, lines)) {
        out << "cannot write " << path << Qt::endl;
        return 1;
    }
    Best settings, floor;
    for (int i = 0; i < rounds; ++i) {
        runChild(QStringLiteral("settings"), path, lines, &settings);
        runChild(QStringLiteral("floor"), path, lines, &floor);
    }
    out << "lines:                   " << lines << " (last value read: " << settings.check << " / " << floor.check
        << ")" << Qt::endl;
    out << "SettingsFile::load:      " << settings.ms << " ms wall, " << settings.cpu << " ms CPU" << Qt::endl;
    out << "lines into texts (floor): " << floor.ms << " ms wall, " << floor.cpu << " ms CPU" << Qt::endl;
    out << "ratio settings / floor:  " << benchRatios(settings, floor) << Qt::endl;
    return 0;
}
