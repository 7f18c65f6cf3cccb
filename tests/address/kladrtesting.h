#pragma once
// Shared pieces of the KLADR tests: the classifier files made by the project's generator
// (tools/kladr/make_kladr.py) in a temporary folder, Debian's Python for it and for
// dbfread, and the codes of the demo town.
#include "kladrtables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace KladrTest {

// Debian's interpreter, where python3-dbfread lives, before any other on the path.
inline QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Runs a Python program with the arguments; its standard output, or a null text (and a
// warning with its errors) when it failed.
inline QByteArray runPython(const QStringList &arguments)
{
    QProcess process;
    process.start(python(), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << "python failed:" << arguments << process.readAllStandardError();
        return QByteArray();
    }
    QByteArray output = process.readAllStandardOutput();
    if (output.isNull())
        output = QByteArray("");
    return output;
}

// Writes the generator's files into `folder` (the demo town unless `options` say
// otherwise: "--variant", "deleted", "--file", "street"...).
inline bool generate(const QString &folder, const QStringList &options = {})
{
    const QString script = QStringLiteral(VELMORA_SOURCE_DIR "/tools/kladr/make_kladr.py");
    return !runPython(QStringList{script, folder} + options).isNull();
}

// A temporary folder with the generator's files; `valid` tells whether they were made.
struct Files
{
    explicit Files(const QStringList &options = {})
        : valid(dir.isValid() && generate(dir.path(), options))
    {
    }
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    bool valid;
};

// The demo town: codes of the generator's files, as the address register's PlainCodes.
namespace Demo {
const QString region = QStringLiteral("3500000000000");      // Северная обл
const QString area = QStringLiteral("3500100000000");        // Березовский р-н
const QString town = QStringLiteral("3500100100000");        // Березовск г
const QString village = QStringLiteral("3500100000100");     // Сосновка д
const QString otherArea = QStringLiteral("3500200000000");   // Заречный р-н
const QString moscow = QStringLiteral("7700000000000");      // Москва г
const QString lenina = QStringLiteral("35001001000000100");  // Ленина ул, 165300
const QString sovetskaya = QStringLiteral("35001001000000200");
const QString mira = QStringLiteral("35001001000000300");
const QString sadovaya = QStringLiteral("35001001000000400");
const QString ogorodnaya = QStringLiteral("35001001000000401");  // the former name of Садовая ул
const QString lesnaya = QStringLiteral("35001000001000100");     // in the village
} // namespace Demo

// Loads the demo town into `tables` (a test fails when the files cannot be made).
#define KLADR_LOAD_DEMO(tables)                                                            \
    KladrTest::Files kladrFiles_;                                                          \
    QVERIFY2(kladrFiles_.valid, "the generator made no files");                            \
    QVERIFY((tables).load(kladrFiles_.path()))

// The names ("NAME SOCR") of every object of a level under a parent code, in file order.
inline QStringList listed(const KladrTables &tables, int level, const QString &parent)
{
    QStringList names;
    QByteArray code;
    QByteArray name;
    const QByteArray key = kladrBytes(parent).isNull() ? QByteArray("") : kladrBytes(parent);
    for (int i = tables.findByCode(level, false, 0, key, &code, &name); i >= 0;
         i = tables.findByCode(level, false, i + 1, key, &code, &name))
        names << kladrText(name);
    return names;
}

} // namespace KladrTest
