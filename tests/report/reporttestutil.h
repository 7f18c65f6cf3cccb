#ifndef REPORTTESTUTIL_H
#define REPORTTESTUTIL_H

// Helpers shared by the report tests: fixture paths, writing small workbooks to
// real files, reading saved files back as XML and XLSX files through openpyxl.

#include <QDir>
#include <QDomNodeList>
#include <QFileInfo>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTextStream>
#include <QUrl>

namespace ReportTest {

inline QString fixture(const QString &name)
{
    return QStringLiteral(TEST_FIXTURE_DIR "/") + name;
}

inline QString scriptPath(const QString &name)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/report/") + name;
}

// A SpreadsheetML workbook around the given worksheet body and styles, in UTF-8.
inline QString workbookXml(const QString &worksheets, const QString &styles = QString())
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
               "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
               "<Styles>%1</Styles>\n%2\n</Workbook>\n")
        .arg(styles, worksheets);
}

// One worksheet named "Лист1" holding the given table content and attributes.
inline QString sheetXml(const QString &tableContent, const QString &tableAttributes = QString(),
                        const QString &afterTable = QString())
{
    return QStringLiteral("<Worksheet ss:Name=\"Лист1\"><Table %1>%2</Table>%3</Worksheet>")
        .arg(tableAttributes, tableContent, afterTable);
}

inline bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

inline QDomDocument readXml(const QString &path)
{
    QDomDocument doc;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return doc;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row element of a saved sheet's table as a list of its cell texts.
inline QList<QStringList> tableTexts(const QDomElement &table)
{
    QList<QStringList> rows;
    for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        QStringList cells;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell")))
            cells << cell.firstChildElement(QStringLiteral("Data")).text();
        rows << cells;
    }
    return rows;
}

inline QDomElement firstTable(const QDomDocument &doc, int sheet = 0)
{
    return doc.elementsByTagName(QStringLiteral("Worksheet")).at(sheet).toElement()
        .elementsByTagName(QStringLiteral("Table")).at(0).toElement();
}

// Debian's interpreter, where the python3-openpyxl package lives, before any other one
// found on the path.
inline QString pythonPath()
{
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

// Runs the openpyxl dump script on an XLSX file; an empty object when it fails.
inline QJsonObject dumpXlsx(const QString &path, QString *error = nullptr)
{
    QProcess python;
    python.start(pythonPath(), {scriptPath(QStringLiteral("xlsx_dump.py")), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

inline QString sofficePath()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return path;
}

// Cell texts of a saved report's first table, row by row.
inline QList<QStringList> savedRows(const QString &file)
{
    return tableTexts(firstTable(readXml(file)));
}

// The 1-based rows after which a saved report breaks its pages.
inline QList<int> pageBreakRows(const QString &file)
{
    QList<int> rows;
    const QDomNodeList breaks = readXml(file).elementsByTagName(QStringLiteral("RowBreak"));
    for (int i = 0; i < breaks.count(); ++i)
        rows << breaks.at(i).firstChildElement(QStringLiteral("Row")).text().toInt();
    return rows;
}

// What is wrong with the page breaks of a saved table ("" when nothing): each break must
// follow a row whose first cell is a running number n, and the heading row (first cell
// `heading`) and the row numbered n + 1 must come right after it.
inline QString pageBreakFault(const QList<QStringList> &table, const QList<int> &breaks, const QString &heading)
{
    for (int row : breaks) {
        const int number = table.value(row - 1).value(0).toInt();
        if (number <= 0)
            return QStringLiteral("the break after row %1 follows no numbered row").arg(row);
        if (table.value(row).value(0) != heading)
            return QStringLiteral("no heading after the break after row %1").arg(row);
        if (table.value(row + 1).value(0) != QString::number(number + 1))
            return QStringLiteral("row %1 does not go on after the break after row %2").arg(number + 1).arg(row);
    }
    return QString();
}

// The file converted by LibreOffice (its profile kept in `profileDir`) into the format
// ("xlsx", "pdf") in `outDir`; empty when that fails.
inline QString convertedByLibreOffice(const QString &file, const QString &format, const QString &outDir,
                                      const QString &profileDir)
{
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(sofficePath(),
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
                  QStringLiteral("--outdir"), outDir, file});
    if (!office.waitForFinished(300000) || office.exitCode() != 0)
        return QString();
    const QString converted = outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + format;
    return QFileInfo::exists(converted) ? converted : QString();
}

// The cells of the first sheet of a report converted by LibreOffice into XLSX and read by
// openpyxl (see dumpXlsx); an empty object, with what failed in `error`, when either fails.
inline QJsonObject cellsReadBack(const QString &file, const QString &outDir, const QString &profileDir,
                                 QString *error)
{
    const QString xlsx = convertedByLibreOffice(file, QStringLiteral("xlsx"), outDir, profileDir);
    if (xlsx.isEmpty()) {
        if (error)
            *error = QStringLiteral("LibreOffice did not convert the report");
        return QJsonObject();
    }
    const QJsonObject book = dumpXlsx(xlsx, error);
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    return sheets.isEmpty() ? QJsonObject() : sheets.at(0).toObject().value(QStringLiteral("cells")).toObject();
}

} // namespace ReportTest

#endif // REPORTTESTUTIL_H
