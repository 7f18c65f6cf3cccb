// Every print form of the program on the demo database, filled with long texts and many
// rows and printed by our renderer into a PDF: every word of every cell of the saved
// workbook is found whole in the PDF (pdftotext), no two words of a page overprint each
// other (pdftotext -bbox), and the PDF has as many pages as LibreOffice makes of the
// workbook's XLSX copy, give or take one per sheet (LibreOffice narrows a sheet to the
// page width by its own measure of the columns, and then fits a few more rows on a page).
#include "demoprintroad.h"

#include "printbook.h"
#include "printformtesting.h"
#include "printreport.h"
#include "reportdispatcher.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

using namespace DemoPrintRoad;

namespace {

struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<PdfWord> pdfWords(const QString &pdf)
{
    QList<PdfWord> words;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression item(QStringLiteral(
        "<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord word;
        word.page = page;
        word.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        word.text = m.captured(5);
        word.text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        word.text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        word.text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        word.text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        word.text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        words << word;
    }
    return words;
}

int pdfPages(const QString &pdf)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// The words of the cells our renderer prints: every sheet of the book, QR codes and
// images left out.
QStringList workbookWords(const QString &file, int *sheets)
{
    PrintBook book;
    QStringList words;
    *sheets = 0;
    if (!book.load(file))
        return words;
    for (const PrintSheet &sheet : book.sheets()) {
        if (!sheet.topLevel)
            continue;
        ++*sheets;
        for (const PrintCell &cell : sheet.cells) {
            if (cell.text.startsWith(QLatin1String("#QR#")) || cell.text.startsWith(QLatin1String("#Image#")))
                continue;
            words << cell.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        }
    }
    return words;
}

// Words of the workbook that the PDF does not hold whole (a word that pdftotext runs
// together with its neighbour's counts as found).
QStringList missingWords(const QStringList &expected, const QList<PdfWord> &printed)
{
    QSet<QString> found;
    for (const PdfWord &word : printed)
        found.insert(word.text);
    QStringList missing;
    for (const QString &word : expected) {
        if (found.contains(word))
            continue;
        bool inside = false;
        for (const PdfWord &p : printed) {
            if (p.text.contains(word)) {
                inside = true;
                break;
            }
        }
        if (!inside && !missing.contains(word))
            missing << word;
    }
    return missing;
}

// Pairs of words of one page whose boxes cover each other by more than a fifth of the
// smaller one.
QStringList overprints(const QList<PdfWord> &words)
{
    QStringList found;
    for (int i = 0; i < words.size(); ++i) {
        for (int j = i + 1; j < words.size() && words.at(j).page == words.at(i).page; ++j) {
            const QRectF common = words.at(i).box.intersected(words.at(j).box);
            if (common.isEmpty())
                continue;
            const qreal smaller = qMin(words.at(i).box.width() * words.at(i).box.height(),
                                       words.at(j).box.width() * words.at(j).box.height());
            if (common.width() * common.height() > smaller / 5)
                found << QStringLiteral("page %1: \"%2\" and \"%3\"")
                             .arg(words.at(i).page)
                             .arg(words.at(i).text, words.at(j).text);
        }
    }
    return found;
}

} // namespace

class TestPrintForms : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &) {}

private:
    PrintFormFolder program;
    QTemporaryDir converted;

private slots:
    void initTestCase()
    {
        QVERIFY(program.attach());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        if (ReportTest::sofficePath().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("LibreOffice and poppler-utils are needed: Debian packages libreoffice-calc-nogui, poppler-utils");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        program.detach();
    }

    void init()
    {
        TESTDB_OPEN_DEMO();
        program.reset();
        QVERIFY(program.writeDeliveredTemplates());
    }

    void cleanup() { TestDb::closeMain(); }

    void printedWholeAndLegible_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("lengthened");
        QTest::addColumn<int>("pages");  // the pages the PDF must have; 0: as many as LibreOffice's
        // The act of the demo's December as it stands: the table fills the first page and
        // the signatures go onto a second.
        QTest::newRow("act of December 2026 as the demo holds it") << int(Acts) << false << 2;
        QTest::newRow("inspection sheet") << int(InspectionSheet) << true << 0;
        QTest::newRow("work plan with job sheets") << int(WorkPlan) << true << 0;
        QTest::newRow("work order") << int(WorkOrder) << true << 0;
        QTest::newRow("estimate") << int(Estimate) << true << 0;
        QTest::newRow("acts of December 2026") << int(Acts) << true << 0;
        QTest::newRow("acts with their estimates") << int(ActsWithEstimates) << true << 0;
        QTest::newRow("order journal") << int(OrderJournal) << true << 0;
        QTest::newRow("order journal, wrapped columns") << int(WrappedJournal) << true << 0;
    }

    void printedWholeAndLegible()
    {
        QFETCH(int, form);
        QFETCH(bool, lengthened);
        QFETCH(int, pages);
        if (lengthened)
            QVERIFY(lengthenAndMultiply());
        DialogAnswerer answerer;
        const QString file = printForm(form);
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

        PrintReport printing;
        printing.printFile(file, false, 1, QString(), 0, 0, true, true);
        QVERIFY(printing.lastRunDrew());
        const QString pdf = PrintReport::pdfFileName(file);
        const QList<PdfWord> printed = pdfWords(pdf);
        QVERIFY(!printed.isEmpty());

        int sheets = 0;
        const QStringList expected = workbookWords(file, &sheets);
        QVERIFY(expected.size() > 50);
        const QStringList missing = missingWords(expected, printed);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not printed whole: ") + missing.mid(0, 12).join(" | ")));
        const QStringList over = overprints(printed);
        QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("overprinted: ") + over.mid(0, 6).join(" | ")));

        const QString xlsx = xlsxCopyName(file);
        QVERIFY(writeXlsxCopy(file, xlsx));
        const QString office = ReportTest::convertedByLibreOffice(xlsx, QStringLiteral("pdf"), converted.path(),
                                                                  program.profile.path());
        QVERIFY(!office.isEmpty());
        const int ours = pdfPages(pdf);
        if (pages > 0)
            QCOMPARE(ours, pages);
        const int theirs = pdfPages(office);
        QVERIFY2(qAbs(ours - theirs) <= sheets,
                 qPrintable(QStringLiteral("%1 pages, LibreOffice %2, %3 sheets").arg(ours).arg(theirs).arg(sheets)));
    }
};

QTEST_MAIN(TestPrintForms)
#include "tst_printforms.moc"
