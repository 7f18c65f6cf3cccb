#pragma once
// What the tests of the print forms share: a program folder of their own (its
// "Templates" and "Reports" emptied before each case), a template written into it, the
// saved report read back through LibreOffice, and the check of its page breaks.
#include "../report/reporttestutil.h"

#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class PrintFormFolder
{
public:
    QTemporaryDir folder;
    QTemporaryDir profile;  // LibreOffice's profile

    // Makes the folder the program's (initTestCase); false when it could not be made.
    bool attach()
    {
        if (!folder.isValid())
            return false;
        setProgramFolder(folder.path());
        return true;
    }
    void detach() { setProgramFolder(QString()); }

    QString reports() const { return folder.filePath(QStringLiteral("Reports")); }

    // No templates and no reports (nor a file in the place of "Reports").
    void reset()
    {
        QDir(folder.filePath(QStringLiteral("Templates"))).removeRecursively();
        QDir(reports()).removeRecursively();
        QFile::remove(reports());
    }

    // Writes the template text as "Templates/<subfolder>/<fileName>"; false when it fails.
    bool writeTemplate(const QString &subfolder, const QString &fileName, const QString &text)
    {
        const QString target = folder.filePath(QStringLiteral("Templates/") + subfolder);
        return QDir().mkpath(target) && ReportTest::writeFile(target + QLatin1Char('/') + fileName, text);
    }

    // Writes every template the program delivers (templates/*.xml of the source tree)
    // into "Templates"; false when one fails.
    bool writeDeliveredTemplates()
    {
        const QDir templates(QStringLiteral(VELMORA_SOURCE_DIR "/templates"));
        for (const QString &name : templates.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            if (!writeTemplate(QString(), name, QString::fromUtf8(ReportTest::readBytes(templates.filePath(name)))))
                return false;
        }
        return true;
    }

    // The cells of the report's first sheet as LibreOffice and openpyxl read them back.
    QJsonObject cellsReadBack(const QString &file, QString *error)
    {
        return ReportTest::cellsReadBack(file, folder.filePath(QStringLiteral("converted")), profile.path(), error);
    }
};

// The data of a test over both ways of printing: column "pageBreaks", rows "paginated"
// and "without breaks".
inline void addPageBreaksColumn()
{
    QTest::addColumn<bool>("pageBreaks");
    QTest::newRow("paginated") << true;
    QTest::newRow("without breaks") << false;
}

// What is wrong with the pages of a saved table ("" when nothing): the heading row
// (first cell `heading`) opens each page, a table printed without page breaks has none,
// one printed with them has at least two, each after a numbered row (see pageBreakFault).
inline QString pagesFault(const QList<QStringList> &table, const QList<int> &breaks, const QString &heading,
                          bool pageBreaks)
{
    int headings = 0;
    for (const QStringList &row : table) {
        if (row.value(0) == heading)
            ++headings;
    }
    if (headings != breaks.size() + 1)
        return QStringLiteral("%1 headings for %2 page breaks").arg(headings).arg(breaks.size());
    if (!pageBreaks)
        return breaks.isEmpty() ? QString() : QStringLiteral("page breaks in a table printed without them");
    if (breaks.size() < 2)
        return QStringLiteral("fewer than two page breaks");
    return ReportTest::pageBreakFault(table, breaks, heading);
}
