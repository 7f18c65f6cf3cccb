#pragma once
// A printed report read back as a spreadsheet program reads it: LibreOffice (headless)
// converts the saved XML Spreadsheet 2003 file to XLSX, and openpyxl lists the sheets
// with their rows (values and cell types) and horizontal page breaks.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class PrintedReport
{
public:
    // The program of LibreOffice; empty when it is not installed.
    static QString soffice()
    {
        QString path = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        return path;
    }

    // Converts and reads the report; false (with the reason in `error`) when either
    // step fails.
    bool read(const QString &reportFile)
    {
        const QString outDir = work.filePath(QStringLiteral("converted"));
        QDir().mkpath(outDir);
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(soffice(), {QStringLiteral("-env:UserInstallation=")
                                     + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                                 QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
                                 outDir, reportFile});
        if (!office.waitForFinished(300000) || office.exitCode() != 0) {
            error = QString::fromUtf8(office.readAll());
            return false;
        }
        const QString xlsx = outDir + QLatin1Char('/') + QFileInfo(reportFile).completeBaseName() + QStringLiteral(".xlsx");
        QProcess python;
        python.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                        : QStringLiteral("python3"),
                     {QStringLiteral(VELMORA_SOURCE_DIR "/tests/workplans/xlsx_sheets.py"), xlsx});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            error = QString::fromUtf8(python.readAllStandardError());
            return false;
        }
        sheets = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        return true;
    }

    QStringList sheetNames() const
    {
        QStringList names;
        for (const QJsonValue &sheet : sheets)
            names << sheet.toObject().value(QStringLiteral("name")).toString();
        return names;
    }

    // Each row of the sheet as its cell texts joined by "|"; an empty row is "".
    QStringList rows(const QString &sheetName) const
    {
        QStringList result;
        for (const QJsonValue &row : sheet(sheetName).value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toObject().value(QStringLiteral("value")).toVariant().toString();
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    // The openpyxl type of each cell of the first row whose first cell reads `first`:
    // "n" for a number, "s" for a text.
    QString types(const QString &sheetName, const QString &first) const
    {
        for (const QJsonValue &row : sheet(sheetName).value(QStringLiteral("rows")).toArray()) {
            const QJsonArray cells = row.toArray();
            if (cells.isEmpty() || cells.first().toObject().value(QStringLiteral("value")).toVariant().toString() != first)
                continue;
            QString result;
            for (const QJsonValue &cell : cells)
                result += cell.toObject().value(QStringLiteral("type")).toString();
            return result;
        }
        return QString();
    }

    // The rows (1-based) after which a new page begins.
    QList<int> breaks(const QString &sheetName) const
    {
        QList<int> result;
        for (const QJsonValue &row : sheet(sheetName).value(QStringLiteral("breaks")).toArray())
            result << row.toInt();
        return result;
    }

    QString error;

private:
    QJsonObject sheet(const QString &name) const
    {
        for (const QJsonValue &sheet : sheets) {
            if (sheet.toObject().value(QStringLiteral("name")).toString() == name)
                return sheet.toObject();
        }
        return QJsonObject();
    }

    QTemporaryDir work;
    QJsonArray sheets;
};
