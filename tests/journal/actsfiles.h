#pragma once
// Files of the acts tests: a program folder with the delivered templates, reports
// converted by LibreOffice headless, workbooks read back by openpyxl (cells, and each
// sheet's paper and row breaks), and a stand-in "soffice" first on PATH that keeps the
// workbook the spreadsheet road hands it.
#include "../report/reporttestutil.h"

#include "desktopwidth.h"
#include "officeprocess.h"
#include "programfolder.h"
#include "russianwords.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace ActsFiles {

inline bool installTemplates(const QString &folder);

// The program folder of a test's run, with the delivered acts templates in "Templates";
// the month names filled and a desktop of 1400 pixels for the panels' columns.
class ProgramFolder
{
public:
    bool start()
    {
        setProgramFolder(dir.path());
        initMonthNames();
        setAvailableDesktopWidth(1400);
        return dir.isValid() && installTemplates(dir.path());
    }
    ~ProgramFolder()
    {
        setProgramFolder(QString());
        setAvailableDesktopWidth(0);
    }
    QString filePath(const QString &relative) const { return dir.filePath(relative); }
    QString path() const { return dir.path(); }
    QString reports() const { return dir.filePath(QStringLiteral("Reports")); }
    // An empty "Reports" for the next test.
    void clearReports() const { QDir(reports()).removeRecursively(); }

private:
    QTemporaryDir dir;
};

inline bool installTemplates(const QString &folder)
{
    const QString target = folder + QStringLiteral("/Templates");
    if (!QDir().mkpath(target))
        return false;
    for (const char *name : {"ActsReport.xml", "ActsReport_color.xml", "ActsEstimates.xml"}) {
        QFile::remove(target + QLatin1Char('/') + QLatin1String(name));
        if (!QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/") + QLatin1String(name),
                         target + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    return true;
}

// The report converted into XLSX in outDir by the program's own LibreOffice road, with a
// profile of its own; empty when that fails.
inline QString convertedToXlsx(const QString &file, const QString &outDir, const QString &profile)
{
    OfficeProcess office(OfficeProcess::findProgram());
    if (!office.runHeadless({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                             QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), outDir,
                             file}))
        return QString();
    const QString converted = outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".xlsx");
    return QFileInfo::exists(converted) ? converted : QString();
}

// One sheet of an openpyxl dump: its cells by row and column (1-based).
struct Sheet
{
    QString name;
    QMap<int, QMap<int, QJsonObject>> cells;

    static int columnNumber(const QString &letters)
    {
        int number = 0;
        for (const QChar ch : letters)
            number = number * 26 + (ch.unicode() - 'A' + 1);
        return number;
    }

    explicit Sheet(const QJsonObject &sheet = QJsonObject())
        : name(sheet.value(QStringLiteral("name")).toString())
    {
        const QJsonObject all = sheet.value(QStringLiteral("cells")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QString ref = it.key();
            int split = 0;
            while (split < ref.size() && ref.at(split).isLetter())
                ++split;
            cells[ref.mid(split).toInt()][columnNumber(ref.left(split))] = it.value().toObject();
        }
    }

    static QString text(const QJsonObject &cell)
    {
        const QJsonValue value = cell.value(QStringLiteral("value"));
        return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toVariant().toString();
    }

    // The non-empty values of each row, joined by "|".
    QStringList rows() const
    {
        QStringList texts;
        for (auto row = cells.begin(); row != cells.end(); ++row) {
            QStringList values;
            for (const QJsonObject &cell : row.value())
                if (!text(cell).isEmpty())
                    values << text(cell);
            if (!values.isEmpty())
                texts << values.join(QLatin1Char('|'));
        }
        return texts;
    }

    // The first cell whose value is the text; an empty object when none is.
    QJsonObject find(const QString &value) const
    {
        for (const auto &row : cells)
            for (const QJsonObject &cell : row)
                if (text(cell) == value)
                    return cell;
        return QJsonObject();
    }
};

inline QList<Sheet> readBook(const QString &xlsx, QString *error)
{
    QList<Sheet> sheets;
    const QJsonObject book = ReportTest::dumpXlsx(xlsx, error);
    for (const QJsonValue &sheet : book.value(QStringLiteral("sheets")).toArray())
        sheets << Sheet(sheet.toObject());
    return sheets;
}

inline QStringList sheetNames(const QList<Sheet> &sheets)
{
    QStringList names;
    for (const Sheet &sheet : sheets)
        names << sheet.name;
    return names;
}

// Per sheet of an XLSX file: "name|paper size|row breaks joined by ','".
inline QStringList pageSetups(const QString &xlsx)
{
    QProcess python;
    python.start(ReportTest::pythonPath(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                                 "    breaks = ','.join(str(b.id) for b in ws.row_breaks.brk)\n"
                                 "    print('%s|%s|%s' % (ws.title, ws.page_setup.paperSize, breaks))\n"),
                  xlsx});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {QStringLiteral("<openpyxl failed: %1>").arg(QString::fromUtf8(python.readAllStandardError()))};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A stand-in "soffice" put first on PATH while it lives: it writes its arguments to
// calls.log and copies the file it was handed (its last argument) to received.xlsx.
class StandInOffice
{
public:
    StandInOffice()
    {
        QFile script(dir.filePath(QStringLiteral("soffice")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n"
                         "dir=$(dirname \"$0\")\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/calls.log\"; last=\"$a\"; done\n"
                         "cp \"$last\" \"$dir/received.xlsx\" 2>/dev/null\n"
                         "exit 0\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
        originalPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);
    }
    ~StandInOffice() { qputenv("PATH", originalPath); }

    QString received() const { return dir.filePath(QStringLiteral("received.xlsx")); }
    bool called() const { return QFileInfo::exists(dir.filePath(QStringLiteral("calls.log"))); }

private:
    QTemporaryDir dir;
    QByteArray originalPath;
};

} // namespace ActsFiles
