// Every print form of the demo road, filled with long texts and many rows, as a reader
// of the printed PDF sees it: our renderer prints no word below three quarters of the
// font size its cell gives it (it shrinks a word, number or date that does not fit its
// cell, down to half) and no word outside the page margins; and LibreOffice, printing
// the report's XLSX copy, puts no word outside the margins and cuts none at a margin
// (it clips a text that runs past the page's edge, "Примечание:" printed as "чание:").
// The PDFs are read by poppler's pdftohtml, which gives the font size of every text run.
#include "demoprintroad.h"

#include "desktopwidth.h"
#include "printbook.h"
#include "printformtesting.h"
#include "printreport.h"
#include "reportdispatcher.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// pdftohtml gives positions and font sizes in whole units of a point / Zoom.
constexpr double Zoom = 3;
constexpr double Quantum = 1 / Zoom;
// The smallest share of its cell's font size a word may be printed at.
constexpr double SmallestPrinted = 0.75;
constexpr double PointsPerCm = 72 / 2.54;

// A run of text of one font on one line, in points from the page's top left corner.
struct TextRun {
    int page = 0;
    QRectF box;
    double size = 0;
    QString text;
};

struct PrintedPdf {
    QList<QSizeF> pages;
    QList<TextRun> runs;
};

PrintedPdf printedText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                              QStringLiteral("-zoom"), QString::number(Zoom), pdf});
    PrintedPdf printed;
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return printed;
    QHash<QString, double> fontSizes;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    const auto number = [&xml](const char *name) {
        return xml.attributes().value(QLatin1String(name)).toDouble() / Zoom;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            printed.pages << QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("fontspec")) {
            fontSizes.insert(xml.attributes().value(QLatin1String("id")).toString(), number("size"));
        } else if (xml.name() == QLatin1String("text")) {
            TextRun run;
            run.page = printed.pages.size();
            run.box = QRectF(number("left"), number("top"), number("width"), number("height"));
            run.size = fontSizes.value(xml.attributes().value(QLatin1String("font")).toString());
            run.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (!run.text.isEmpty())
                printed.runs << run;
        }
    }
    return printed;
}

QStringList wordsOf(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The words that the sheets' cells print (QR codes and images left out), each with the
// smallest font size a cell gives it.
QHash<QString, double> cellWords(const PrintBook &book, const QString &sheetName = QString())
{
    QHash<QString, double> words;
    for (const PrintSheet &sheet : book.sheets()) {
        if (!sheet.topLevel || (!sheetName.isEmpty() && sheet.name != sheetName))
            continue;
        for (const PrintCell &cell : sheet.cells) {
            if (cell.text.startsWith(QLatin1String("#QR#")) || cell.text.startsWith(QLatin1String("#Image#")))
                continue;
            const double size = book.styles().at(cell.style).font.size;
            for (const QString &word : wordsOf(cell.text)) {
                const auto known = words.find(word);
                if (known == words.end())
                    words.insert(word, size);
                else
                    known.value() = qMin(known.value(), size);
            }
        }
    }
    return words;
}

// The font size the cells give a printed word: its own, or, for a word that the reader
// ran together with its neighbour or cut, that of the cells' words it holds or lies in
// (the smallest); 0 for a word no cell prints.
double cellFontSize(const QHash<QString, double> &words, const QString &printed)
{
    const auto known = words.constFind(printed);
    if (known != words.constEnd())
        return known.value();
    double smallest = 0;
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (printed.contains(it.key()) || it.key().contains(printed))
            smallest = smallest > 0 ? qMin(smallest, it.value()) : it.value();
    }
    return smallest;
}

// The printable area of a page: the page less the sheet's margins (left, right, top,
// bottom in centimetres), widened by the reader's rounding.
QRectF printableArea(const QSizeF &page, const float margins[4])
{
    return QRectF(QPointF(margins[0] * PointsPerCm, margins[2] * PointsPerCm),
                  QPointF(page.width() - margins[1] * PointsPerCm, page.height() - margins[3] * PointsPerCm))
        .adjusted(-2 * Quantum, -2 * Quantum, 2 * Quantum, 2 * Quantum);
}

QString described(const TextRun &run)
{
    return QStringLiteral("\"%1\"").arg(run.text.left(40));
}

// What our renderer prints too small or outside the margins on the pages of one sheet.
QStringList renderedFaults(const PrintedPdf &pdf, const QHash<QString, double> &words, const float margins[4])
{
    QStringList faults;
    for (const TextRun &run : pdf.runs) {
        if (!printableArea(pdf.pages.value(run.page - 1), margins).contains(run.box))
            faults << described(run) + QStringLiteral(" outside the margins");
        for (const QString &word : wordsOf(run.text)) {
            const double size = cellFontSize(words, word);
            if (run.size + Quantum < SmallestPrinted * size) {
                faults << QStringLiteral("\"%1\" at %2 pt of %3 pt").arg(word).arg(run.size).arg(size);
                break;
            }
        }
    }
    return faults;
}

// A word that LibreOffice printed only in part, its cell's text clipped at a margin:
// the part that stays inside (the end of the word at the left margin, its beginning at
// the right one).
bool cutAtMargin(const QHash<QString, double> &words, const QString &printed, bool leftMargin)
{
    if (words.contains(printed))
        return false;
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (it.key().size() > printed.size()
            && (leftMargin ? it.key().endsWith(printed) : it.key().startsWith(printed)))
            return true;
    }
    return false;
}

QStringList officeFaults(const PrintedPdf &pdf, const QHash<QString, double> &words, const float margins[4])
{
    QStringList faults;
    for (const TextRun &run : pdf.runs) {
        const QRectF area = printableArea(pdf.pages.value(run.page - 1), margins);
        const QStringList runWords = wordsOf(run.text);
        if (!area.contains(run.box))
            faults << described(run) + QStringLiteral(" outside the margins");
        else if (qAbs(run.box.left() - area.left()) < 3 && cutAtMargin(words, runWords.first(), true))
            faults << described(run) + QStringLiteral(" cut at the left margin");
        else if (qAbs(run.box.right() - area.right()) < 3 && cutAtMargin(words, runWords.last(), false))
            faults << described(run) + QStringLiteral(" cut at the right margin");
    }
    return faults;
}

} // namespace

class TestPrintMargins : public QObject
{
    Q_OBJECT

private:
    PrintFormFolder program;
    QTemporaryDir converted;

private slots:
    void initTestCase()
    {
        QVERIFY(program.attach());
    }

    void cleanupTestCase() { program.detach(); }

    void init()
    {
        TESTDB_OPEN_DEMO();
        program.reset();
        QVERIFY(program.writeDeliveredTemplates());
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    void printedLegibleWithinMargins_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("desktopWidth");  // of the journal, whose columns share the desktop; 0: any
        QTest::newRow("inspection sheet") << int(DemoPrintRoad::InspectionSheet) << 0;
        QTest::newRow("work plan with job sheets") << int(DemoPrintRoad::WorkPlan) << 0;
        QTest::newRow("work order") << int(DemoPrintRoad::WorkOrder) << 0;
        QTest::newRow("estimate") << int(DemoPrintRoad::Estimate) << 0;
        QTest::newRow("acts of December 2026") << int(DemoPrintRoad::Acts) << 0;
        QTest::newRow("acts of December 2026 in colour") << int(DemoPrintRoad::ActsInColour) << 0;
        QTest::newRow("acts with their estimates") << int(DemoPrintRoad::ActsWithEstimates) << 0;
        for (int width : {800, 1366, 1920, 2560}) {
            QTest::addRow("order journal, %d-pixel desktop", width) << int(DemoPrintRoad::OrderJournal) << width;
            QTest::addRow("order journal, wrapped columns, %d-pixel desktop", width)
                << int(DemoPrintRoad::WrappedJournal) << width;
        }
    }

    void printedLegibleWithinMargins()
    {
        QFETCH(int, form);
        QFETCH(int, desktopWidth);
        SKIP_WITHOUT_PROGRAM("pdftohtml", "poppler-utils");
        setAvailableDesktopWidth(desktopWidth);
        QVERIFY(DemoPrintRoad::lengthenAndMultiply());
        DialogAnswerer answerer;
        const QString file = DemoPrintRoad::printForm(form);
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        PrintBook book;
        QVERIFY(book.load(file));

        // Our renderer, one sheet at a time (each sheet has margins of its own).
        QStringList faults;
        const float *bookMargins = nullptr;
        bool sameMargins = true;
        for (const PrintSheet &sheet : book.sheets()) {
            if (!sheet.topLevel || !sheet.hasTable)
                continue;
            if (bookMargins)
                sameMargins = sameMargins && std::equal(sheet.margins, sheet.margins + 4, bookMargins);
            else
                bookMargins = sheet.margins;
            PrintReport printing;
            printing.printFile(file, false, 1, sheet.name, 0, 0, true, true);
            QVERIFY(printing.lastRunDrew());
            const PrintedPdf pdf = printedText(PrintReport::pdfFileName(file));
            QVERIFY(!pdf.runs.isEmpty());
            for (const QString &fault : renderedFaults(pdf, cellWords(book, sheet.name), sheet.margins))
                faults << sheet.name + QStringLiteral(", ") + fault;
        }

        // LibreOffice's pages of the XLSX copy: checked where every sheet has the same
        // margins (its PDF does not tell which sheet a page belongs to) and LibreOffice is
        // installed.
        QVERIFY(bookMargins);
        if (sameMargins && EnvironmentSkips::libreOfficeInstalled()) {
            const QString xlsx = xlsxCopyName(file);
            QVERIFY(writeXlsxCopy(file, xlsx));
            const QString office = ReportTest::convertedByLibreOffice(xlsx, QStringLiteral("pdf"), converted.path(),
                                                                      program.profile.path());
            QVERIFY(!office.isEmpty());
            const PrintedPdf pdf = printedText(office);
            QVERIFY(!pdf.runs.isEmpty());
            for (const QString &fault : officeFaults(pdf, cellWords(book), bookMargins))
                faults << QStringLiteral("LibreOffice, ") + fault;
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral(" | "))));
        if (sameMargins)
            SKIP_WITHOUT_LIBREOFFICE();
    }
};

VELMORA_TEST_MAIN(TestPrintMargins)
#include "tst_printmargins.moc"
