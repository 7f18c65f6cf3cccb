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
#include <QVector>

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

// Where a page that a form with several tables broke begins.
enum class PageOpening {
    NewTable,    // a table's title (an empty row above it at most)
    TableRows,   // the header of the table whose lines follow, then the next line
    TableTotal,  // the header of the table whose total follows, then that total
    Elsewhere,   // outside any table: a footer, an empty row
};

// How each page of a saved sheet with several tables begins, as "" and the openings, or
// what is wrong with one. The tables are known by their titles (first cell of the row
// that opens each, right above its column header); a line of a table begins with its
// running number, its total with "Итого". A page that continues a table must open with
// that table's column header, and a column header may open a page only above a line or
// the total of its own table.
inline QString pageOpeningsFault(const QList<QStringList> &rows, const QList<int> &breaks, const QStringList &titles,
                                 QList<PageOpening> *openings)
{
    QStringList columns;       // the column header of each table, its cells joined by "|"
    QVector<int> table(rows.size(), -1);  // the table each row stands in (below its title)
    int current = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const int title = titles.indexOf(rows.at(i).value(0));
        if (title >= 0) {
            current = title;
            while (columns.size() <= title)
                columns << QString();
            columns[title] = rows.value(i + 1).join(QLatin1Char('|'));
        }
        table[i] = current;
    }
    const auto isBodyRow = [&](int i) {
        const QString first = rows.value(i).value(0);
        return first.toInt() > 0 || first.startsWith(QStringLiteral("Итого"));
    };
    for (int row : breaks) {
        const int header = columns.indexOf(rows.value(row).join(QLatin1Char('|')));
        if (header < 0 || rows.value(row).join(QString()).isEmpty()) {
            if (isBodyRow(row))
                return QStringLiteral("the page after row %1 goes on with \"%2\" without its header")
                    .arg(row)
                    .arg(titles.value(table.value(row)));
            const bool emptyRow = rows.value(row).join(QString()).isEmpty();
            const bool titled = titles.contains(rows.value(row).value(0))
                                || (emptyRow && titles.contains(rows.value(row + 1).value(0)));
            *openings << (titled ? PageOpening::NewTable : PageOpening::Elsewhere);
            continue;
        }
        if (!isBodyRow(row + 1) || table.value(row + 1) != header)
            return QStringLiteral("the page after row %1 opens with the header of \"%2\" above \"%3\" of \"%4\"")
                .arg(row)
                .arg(titles.value(header), rows.value(row + 1).join(QLatin1Char('|')),
                     titles.value(table.value(row + 1)));
        *openings << (rows.value(row + 1).value(0).startsWith(QStringLiteral("Итого")) ? PageOpening::TableTotal
                                                                                    : PageOpening::TableRows);
    }
    return QString();
}
