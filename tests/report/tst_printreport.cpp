// Drawing saved reports: fixture reports are rendered to PDF and read back with
// poppler (pdftotext, pdfinfo, pdftoppm) and zbarimg; the desktop's opener is replaced
// by a recorder, and the preview dialog is closed as soon as it shows.
#include "filedialoganswer.h"
#include "foldertold.h"
#include "hostilefiles.h"
#include "previewdialogwatch.h"
#include "printreport.h"
#include "reporttestutil.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using ReportTest::fixture;

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// "595.276 x 841.89" for an A4 page.
QString pageSize(const QString &pdf, int page)
{
    const QRegularExpression size(QStringLiteral("size:\\s+([0-9.]+ x [0-9.]+) pts"));
    return size
        .match(runTool(QStringLiteral("pdfinfo"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), pdf}))
        .captured(1);
}

QString pageText(const QString &pdf, int page)
{
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
}

// The page as an image at 96 dpi, one pixel per screen pixel of the report, drawn
// without smoothing.
QImage pageImage(const QString &pdf, int page, const QString &outputBase)
{
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-singlefile"), pdf, outputBase});
    return QImage(outputBase + QStringLiteral(".png"));
}

// The bounding box of the pixels close to one colour (images may be stored lossily).
QRect colourBox(const QImage &image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) < 40 && qAbs(qGreen(p) - qGreen(colour)) < 40
                && qAbs(qBlue(p) - qBlue(colour)) < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// "595 x 842" within a point of the expected width and height.
bool sizeIs(const QString &size, double width, double height)
{
    const QStringList parts = size.split(QStringLiteral(" x "));
    return parts.size() == 2 && qAbs(parts[0].toDouble() - width) < 1 && qAbs(parts[1].toDouble() - height) < 1;
}

// Words of a page with their boxes in points, from pdftotext -bbox.
QMap<QString, QRectF> wordBoxes(const QString &pdf)
{
    QMap<QString, QRectF> boxes;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// The words of a PDF with their boxes, one "xMin yMin xMax yMax word" line each and a
// line "page" before every page's words, as pdftotext -bbox gives them.
QStringList wordLines(const QString &pdf)
{
    QStringList lines;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression item(QStringLiteral(
        "<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            lines << QStringLiteral("page");
        else
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                                          m.captured(5));
    }
    return lines;
}

// Pixels of two pages (grey images of one size) whose grey differs by more than a
// quarter of the scale.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++count;
    return count;
}

} // namespace

class TestPrintReport : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pdfFileName_data();
    void pdfFileName();

    void pdfHoldsTextsInOrderOnA4();
    void numbersShownInTheirFormats();
    void textKeepsOneScreenPixelFromCellEdges();
    void qrCodeDecodesToUpperCasedText();
    void imageFillAndBorderShowAtTheirPlaces();
    void pagesFollowStoredBreaks();
    void paginationEdgeCases_data();
    void paginationEdgeCases();
    void rowsPastThePageHeightBreakItsPage_data();
    void rowsPastThePageHeightBreakItsPage();
    void wrappedTextGrowsItsRowAndKeepsItsWords();
    void everyOutputHasTheSamePages();
    void expandedRowsAndMergedCellsDrawnInPlace_data();
    void expandedRowsAndMergedCellsDrawnInPlace();
    void copiesAndPageRange_data();
    void copiesAndPageRange();
    void sheetSelection_data();
    void sheetSelection();
    void unreadableReportDrawsNothing();
    void previewShowsEveryPageMaximised();
    void previewExportWritesThePdfRoadsPages();
    void pdfWinsOverPreview();
    void previewPrintIntoAFileNotWrittenWhole_data();
    void previewPrintIntoAFileNotWrittenWhole();
    void drawingMatchesEarlierRenderer_data();
    void drawingMatchesEarlierRenderer();
    void drawingStepsOnAnotherDeviceAfterAPrintRun();
    void anotherReportDrawsWithItsOwnStyles();

private:
    QString copyFixture(const QString &name);
    QString firstLines(const QString &pdf);

    QTemporaryDir *work = nullptr;
    QString originalDir;
    QList<QUrl> openedUrls;
};

void TestPrintReport::initTestCase()
{
    originalDir = QDir::currentPath();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
}

void TestPrintReport::init()
{
    work = new QTemporaryDir;
    QVERIFY(work->isValid());
    // Image paths in reports count from the working directory.
    QDir::setCurrent(work->path());
    openedUrls.clear();
}

void TestPrintReport::cleanup()
{
    QDir::setCurrent(originalDir);
    delete work;
    work = nullptr;
}

QString TestPrintReport::copyFixture(const QString &name)
{
    const QString target = work->filePath(name);
    QFile::copy(fixture(name), target);
    return target;
}

// The first word line of each page, joined by "|": which page came where.
QString TestPrintReport::firstLines(const QString &pdf)
{
    QStringList lines;
    for (int page = 1; page <= pageCount(pdf); ++page)
        lines << pageText(pdf, page).section(QLatin1Char('\n'), 0, 0).trimmed();
    return lines.join(QLatin1Char('|'));
}

void TestPrintReport::pdfFileName_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("report in Reports") << "Reports/report12.xml" << "Reports/report12.pdf";
    QTest::newRow("upper-case suffix") << "Reports/WP.XML" << "Reports/WP.pdf";
    QTest::newRow("xml inside the path stays") << "/home/xml/xmlreport.xml" << "/home/xml/xmlreport.pdf";
    QTest::newRow("no xml suffix: appended") << "Reports/report" << "Reports/report.pdf";
    QTest::newRow("xml not at the end") << "Reports/a.xml.bak" << "Reports/a.xml.bak.pdf";
}

void TestPrintReport::pdfFileName()
{
    QFETCH(QString, report);
    QFETCH(QString, pdf);
    QCOMPARE(PrintReport::pdfFileName(report), pdf);
}

void TestPrintReport::pdfHoldsTextsInOrderOnA4()
{
    const QString file = copyFixture(QStringLiteral("out_report.xml"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 1, 32767, true, false);

    const QString pdf = work->filePath(QStringLiteral("out_report.pdf"));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(QFile::exists(file)); // the report itself is kept
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY2(sizeIs(pageSize(pdf, 1), 595.276, 841.89), qPrintable(pageSize(pdf, 1)));

    const QString text = pageText(pdf, 1);
    QStringList order{QStringLiteral("Акт выполненных работ"), QStringLiteral("Первый"),
                      QStringLiteral("Второй"), QStringLiteral("Третий"), QStringLiteral("Итого"),
                      QStringLiteral("Зелёный")};
    int at = -1;
    for (const QString &word : order) {
        const int next = text.indexOf(word);
        QVERIFY2(next > at, qPrintable(QStringLiteral("%1 out of place in:\n%2").arg(word, text)));
        at = next;
    }
    QVERIFY2(!text.contains(QLatin1String("#QR#")) && !text.contains(QLatin1String("#Image#")), qPrintable(text));

    // The written PDF is handed to the desktop's viewer.
    QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
}

// A "Number" cell shows its figure as its style's number format asks, in Russian; a text
// is drawn as it stands.
void TestPrintReport::numbersShownInTheirFormats()
{
    const QString styles = QStringLiteral(
        "<Style ss:ID=\"sMoney\"><Alignment ss:Horizontal=\"Right\"/><NumberFormat ss:Format=\"#,##0.00\"/></Style>"
        "<Style ss:ID=\"sVolume\"><NumberFormat ss:Format=\"0.####\"/></Style>"
        "<Style ss:ID=\"sWhole\"><NumberFormat ss:Format=\"0\"/></Style>"
        "<Style ss:ID=\"sStandard\"><NumberFormat ss:Format=\"Standard\"/></Style>");
    const QStringList rows = {
        QStringLiteral("<Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"Number\">126801.2</Data></Cell>"),
        QStringLiteral("<Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"Number\">2.345</Data></Cell>"),
        QStringLiteral("<Cell ss:StyleID=\"sVolume\"><Data ss:Type=\"Number\">2.5000</Data></Cell>"),
        QStringLiteral("<Cell ss:StyleID=\"sWhole\"><Data ss:Type=\"Number\">11.5</Data></Cell>"),
        QStringLiteral("<Cell ss:StyleID=\"sStandard\"><Data ss:Type=\"Number\">1234567.891</Data></Cell>"),
        QStringLiteral("<Cell><Data ss:Type=\"Number\">16775.80</Data></Cell>"),
        QStringLiteral("<Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"String\">95156.48</Data></Cell>"),
    };
    QString table = QStringLiteral("<Column ss:Width=\"200\"/>");
    for (const QString &row : rows)
        table += QStringLiteral("<Row>%1</Row>").arg(row);
    const QString file = work->filePath(QStringLiteral("numbers.xml"));
    QVERIFY(ReportTest::writeFile(file, ReportTest::workbookXml(ReportTest::sheetXml(table), styles)));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString pdf = work->filePath(QStringLiteral("numbers.pdf"));
    QCOMPARE(pageCount(pdf), 1);

    QStringList lines;
    for (const QString &line : pageText(pdf, 1).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    QCOMPARE(lines, (QStringList{"126 801,20", "2,35", "2,5", "12", "1 234 567,89", "16775,8", "95156.48"}));
}

void TestPrintReport::textKeepsOneScreenPixelFromCellEdges()
{
    const QString file = copyFixture(QStringLiteral("out_report.xml"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QMap<QString, QRectF> words = wordBoxes(work->filePath(QStringLiteral("out_report.pdf")));

    // Columns of 150 points = 200 pixels, 1 pixel = 0.75 pt; the left margin of 0.5 inch
    // comes out as 47 pixels (the margin in pixels is truncated).
    const double pixel = 0.75;
    const int margin = 47;
    QVERIFY(words.contains(QStringLiteral("Первый")));
    const double first = words.value(QStringLiteral("Первый")).left();
    QVERIFY2(qAbs(first - (margin + 1) * pixel) < 0.5, qPrintable(QString::number(first)));
    QVERIFY(qAbs(words.value(QStringLiteral("Второй")).left() - (margin + 200 + 1) * pixel) < 0.5);
    // Right-aligned: ends one pixel before the cell's right edge.
    const double right = words.value(QStringLiteral("Третий")).right();
    QVERIFY2(qAbs(right - (margin + 600 - 1) * pixel) < 0.5, qPrintable(QString::number(right)));
    // Centred over the three merged columns.
    const QRectF title = words.value(QStringLiteral("Акт")).united(words.value(QStringLiteral("работ")));
    QVERIFY2(qAbs(title.center().x() - (margin + 300) * pixel) < 1.0, qPrintable(QString::number(title.center().x())));

    // Turned text in row 6 (y 377..477 pixels, the top margin being 47 too): +90 reads
    // upward from the cell's bottom, -90 downward from its top; both stand upright
    // inside their cells.
    const QRectF up = words.value(QStringLiteral("Вверх"));
    const QRectF down = words.value(QStringLiteral("Вниз"));
    const QString boxes = QStringLiteral("up %1,%2 %3x%4 down %5,%6 %7x%8")
                              .arg(up.x()).arg(up.y()).arg(up.width()).arg(up.height())
                              .arg(down.x()).arg(down.y()).arg(down.width()).arg(down.height());
    QVERIFY2(up.height() > up.width() && down.height() > down.width(), qPrintable(boxes));
    QVERIFY2(up.left() >= margin * pixel && up.right() <= (margin + 200) * pixel, qPrintable(boxes));
    QVERIFY2(down.left() >= (margin + 200) * pixel && down.right() <= (margin + 400) * pixel, qPrintable(boxes));
    QVERIFY2(qAbs(up.bottom() - (margin + 430) * pixel) < 0.5, qPrintable(boxes));
    QVERIFY2(qAbs(down.top() - (margin + 330) * pixel) < 0.5, qPrintable(boxes));
}

void TestPrintReport::qrCodeDecodesToUpperCasedText()
{
    const QString file = copyFixture(QStringLiteral("out_report.xml"));
    copyFixture(QStringLiteral("out_image.png"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QImage page = pageImage(work->filePath(QStringLiteral("out_report.pdf")), 1, work->filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());

    const QString decoded = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), work->filePath(QStringLiteral("page.png"))});
    QCOMPARE(decoded.trimmed(), QStringLiteral("QR-Code:VELMORA TEST 42"));

    // The symbol fills the whole cell (column 1, row 4: x 47..247, y 147..347 with the
    // margins of 47 pixels).
    const QRect black = colourBox(page.copy(QRect(40, 140, 220, 209)), qRgb(0, 0, 0)).translated(40, 140);
    QVERIFY2(qAbs(black.left() - 47) <= 1 && qAbs(black.right() - 247) <= 1, qPrintable(QStringLiteral("%1..%2").arg(black.left()).arg(black.right())));
    QVERIFY2(qAbs(black.top() - 147) <= 1 && qAbs(black.bottom() - 347) <= 1, qPrintable(QStringLiteral("%1..%2").arg(black.top()).arg(black.bottom())));
}

void TestPrintReport::imageFillAndBorderShowAtTheirPlaces()
{
    const QString file = copyFixture(QStringLiteral("out_report.xml"));
    copyFixture(QStringLiteral("out_image.png"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QImage page = pageImage(work->filePath(QStringLiteral("out_report.pdf")), 1, work->filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());

    // The image is stretched over its whole cell: column 3, row 4 (margins of 47 pixels).
    const QRect red = colourBox(page, qRgb(255, 0, 0));
    QVERIFY2(qAbs(red.left() - 447) <= 1 && qAbs(red.right() - 647) <= 1
                 && qAbs(red.top() - 147) <= 1 && qAbs(red.bottom() - 347) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));

    // The fill covers column 3 of row 5 (y 347..377).
    const QRect green = colourBox(page, qRgb(0, 255, 0));
    QVERIFY2(qAbs(green.left() - 447) <= 1 && qAbs(green.bottom() - 377) <= 1 && green.height() > 25,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(green.x()).arg(green.y()).arg(green.width()).arg(green.height())));

    // A border of weight 3 is 3 screen pixels thick in the PDF too (bottom of row 5, column 1).
    int thick = 0;
    for (int y = 365; y < 392; ++y)
        if (qGray(page.pixel(150, y)) < 128)
            ++thick;
    QVERIFY2(thick >= 2 && thick <= 4, qPrintable(QString::number(thick)));
}

void TestPrintReport::pagesFollowStoredBreaks()
{
    const QString file = copyFixture(QStringLiteral("out_pages.xml"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString pdf = work->filePath(QStringLiteral("out_pages.pdf"));

    // Breaks after rows 10 and 20 of 25: three pages, DL envelope in landscape.
    QCOMPARE(pageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY2(sizeIs(pageSize(pdf, page), 623.622, 311.811), qPrintable(pageSize(pdf, page)));
    const QString first = pageText(pdf, 1);
    QVERIFY(first.contains(QLatin1String("Строка 10")) || first.contains(QStringLiteral("Строка 10")));
    QVERIFY(!first.contains(QStringLiteral("Строка 11")));
    const QString second = pageText(pdf, 2);
    QVERIFY(second.contains(QStringLiteral("Строка 11")) && second.contains(QStringLiteral("Строка 20")));
    QVERIFY(!second.contains(QStringLiteral("Строка 21")) && !second.contains(QStringLiteral("Строка 1\n")));
    QCOMPARE(pageText(pdf, 3).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 5),
             (QStringList{QStringLiteral("Строка 21"), QStringLiteral("Строка 22"), QStringLiteral("Строка 23"),
                          QStringLiteral("Строка 24"), QStringLiteral("Строка 25")}));
    QCOMPARE(openedUrls, QList<QUrl>());
}

void TestPrintReport::paginationEdgeCases_data()
{
    QTest::addColumn<QString>("breaks");  // "Row" texts of the RowBreak elements; "-" for one without "Row"
    QTest::addColumn<QString>("pages");   // first-last row of each page
    QTest::newRow("no breaks: one page while the rows fit") << QString() << QStringLiteral("1-25");
    QTest::newRow("breaks in order") << QStringLiteral("10,20") << QStringLiteral("1-10|11-20|21-25");
    QTest::newRow("break on the last row: a final empty page") << QStringLiteral("25")
                                                                << QStringLiteral("1-25|empty");
    QTest::newRow("break 0 ends the series") << QStringLiteral("10,0,20") << QStringLiteral("1-10|11-25");
    QTest::newRow("a lower break ends the series") << QStringLiteral("10,5,20") << QStringLiteral("1-10|11-25");
    QTest::newRow("a break without number ends the series") << QStringLiteral("10,-,20")
                                                             << QStringLiteral("1-10|11-25");
}

void TestPrintReport::paginationEdgeCases()
{
    QFETCH(QString, breaks);
    QFETCH(QString, pages);
    QString rows;
    for (int i = 1; i <= 25; ++i)
        rows += QStringLiteral("<Row><Cell><Data ss:Type=\"String\">%1</Data></Cell></Row>").arg(i);
    QString rowBreaks;
    for (const QString &number : breaks.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rowBreaks += number == QLatin1String("-") ? QStringLiteral("<RowBreak/>")
                                                   : QStringLiteral("<RowBreak><Row>%1</Row></RowBreak>").arg(number);
    const QString file = work->filePath(QStringLiteral("breaks.xml"));
    QVERIFY(ReportTest::writeFile(
        file, ReportTest::workbookXml(ReportTest::sheetXml(
                  rows, QString(),
                  QStringLiteral("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>%1"
                                 "</RowBreaks></PageBreaks>").arg(rowBreaks)))));

    PrintReport report(nullptr);
    QVERIFY(report.load(file));
    report.prepareSheet(QString());
    QStringList found;
    for (const ReportPage &page : qAsConst(report.pages)) {
        const int first = page.afterRow + 1;
        const int last = page.endRow;
        found << (first > last ? QStringLiteral("empty") : QStringLiteral("%1-%2").arg(first).arg(last));
        QCOMPARE(page.number, found.size());
    }
    QCOMPARE(found.join(QLatin1Char('|')), pages);
}

// Rows of 30 pt (40 pixels) on an A4 page without margins (1122 pixels high, as the
// report is measured without a default printer): 28 rows fill a page, the 29th goes onto
// the next. A page begun so repeats the header of the table it continues, and nothing
// where it continues no table. The sheet is written as tokens: "T" a title, "A" and "B"
// the headers of two tables, "N" a numbering row under a header, "a<count>" and
// "b<count>" that many lines of their tables (numbered on), "S" a table's total (all of
// them ruled at their sides), "x<count>" plain rows, "-" an empty row, "F" a signature
// ruled at its bottom only, "|" a stored break after the row before. A page is shown as
// its first and last row, after the rows it repeats and "+".
void TestPrintReport::rowsPastThePageHeightBreakItsPage_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("titles");  // the sheet's print titles ("Print_Titles")
    QTest::addColumn<QString>("pages");
    QTest::newRow("no table, no stored break") << "x60" << QString() << "x1..x28|x29..x56|x57..x60";
    QTest::newRow("exactly a page") << "x28" << QString() << "x1..x28";
    QTest::newRow("stored breaks within the height") << "x10 | x10 | x20" << QString() << "x1..x10|x11..x20|x21..x40";
    QTest::newRow("a table's header on the pages it continues")
        << "T A a60 S - F" << QString() << "T..a26|A+a27..a53|A+a54..F";
    QTest::newRow("a table's total continues it") << "T A a26 S - F" << QString() << "T..a26|A+S..F";
    QTest::newRow("below the table: nothing repeated") << "T A a5 | A a26 S - F" << QString() << "T..a5|A..S|-..F";
    QTest::newRow("the second table's own header")
        << "T A a5 | A a10 S - B b41 S - F" << QString() << "T..a5|A..b14|B+b15..b41|B+S..F";
    QTest::newRow("a table of one line: its header before its total")
        << "T x25 A n1 S - F" << QString() << "T..1|A+S..F";
    QTest::newRow("the rows the report repeats after its own breaks in the table")
        << "T A N a20 | N a40 S" << QString() << "T..a20|N..a47|N+a48..S";
    QTest::newRow("a page begun within the header: nothing repeated") << "T x26 A N a10" << QString() << "T..A|N..a10";
    QTest::newRow("a page begun after the header") << "T x25 A N a10" << QString() << "T..N|AN+a1..a10";
    QTest::newRow("print titles named by the report") << "T A x60" << "=Лист1!R1:R2" << "T..x26|TA+x27..x52|TA+x53..x60";
    QTest::newRow("print titles on a page below them only") << "x27 T A x10" << "R28:R29" << "x1..T|A..x37";
}

void TestPrintReport::rowsPastThePageHeightBreakItsPage()
{
    QFETCH(QString, rows);
    QFETCH(QString, titles);
    QFETCH(QString, pages);
    QString table;
    QString rowBreaks;
    QStringList labels;
    QHash<QChar, int> lines;
    const auto addRow = [&](const QString &style, const QString &text) {
        labels << (text.isEmpty() ? QStringLiteral("-") : text);
        table += style.isEmpty() ? QStringLiteral("<Row ss:Height=\"30\"/>")
                                 : QStringLiteral("<Row ss:Height=\"30\"><Cell ss:StyleID=\"%1\"><Data ss:Type=\"String\">"
                                                  "%2</Data></Cell></Row>").arg(style, text);
    };
    const QHash<QString, QString> styleOf{{"T", "title"}, {"A", "head"}, {"B", "head"}, {"N", "number"},
                                          {"S", "total"}, {"F", "sign"}, {"-", QString()}};
    for (const QString &token : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("|")) {
            rowBreaks += QStringLiteral("<RowBreak><Row>%1</Row></RowBreak>").arg(labels.size());
        } else if (styleOf.contains(token)) {
            addRow(styleOf.value(token), token == QLatin1String("-") ? QString() : token);
        } else {
            // "n": lines that show only their number, as a "№" column does.
            const QChar kind = token.at(0);
            for (int i = 0; i < token.mid(1).toInt(); ++i) {
                const QString number = QString::number(++lines[kind]);
                addRow(kind == QLatin1Char('x') ? QStringLiteral("plain") : QStringLiteral("line"),
                       kind == QLatin1Char('n') ? number : kind + number);
            }
        }
    }
    const QString sides = QStringLiteral("<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
                                         "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>");
    const QString bottom = QStringLiteral("<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>");
    const QString bold = QStringLiteral("<Font ss:FontName=\"Arial\" ss:Size=\"10\" ss:Bold=\"1\"/>");
    const QString styles =
        QStringLiteral("<Style ss:ID=\"title\">%1</Style><Style ss:ID=\"plain\"/>").arg(bold)
        + QStringLiteral("<Style ss:ID=\"head\"><Borders>%1%2</Borders>%3</Style>").arg(sides, bottom, bold)
        + QStringLiteral("<Style ss:ID=\"number\"><Borders>%1%2</Borders></Style>").arg(sides, bottom)
        + QStringLiteral("<Style ss:ID=\"line\"><Borders>%1</Borders></Style>").arg(sides)
        + QStringLiteral("<Style ss:ID=\"total\"><Borders>%1%2</Borders>%3</Style>").arg(sides, bottom, bold)
        + QStringLiteral("<Style ss:ID=\"sign\"><Borders>%1</Borders></Style>").arg(bottom);
    const QString names = titles.isEmpty() ? QString()
                                           : QStringLiteral("<Names><NamedRange ss:Name=\"Print_Titles\" "
                                                            "ss:RefersTo=\"%1\"/></Names>").arg(titles);
    const QString file = work->filePath(QStringLiteral("tall.xml"));
    QVERIFY(ReportTest::writeFile(
        file, ReportTest::workbookXml(
                  ReportTest::sheetXml(QStringLiteral("<Column ss:Width=\"150\"/>") + table, QString(),
                                       names + QStringLiteral("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:"
                                                              "excel\"><RowBreaks>%1</RowBreaks></PageBreaks>")
                                                   .arg(rowBreaks)),
                  styles)));

    PrintReport report(nullptr);
    QVERIFY(report.load(file));
    report.prepareSheet(QString());
    QStringList found;
    QStringList firstRows;
    for (const ReportPage &page : qAsConst(report.pages)) {
        QString repeated;
        for (int t = page.titleFirst; t < page.titleFirst + page.titleRows; ++t)
            repeated += labels.at(t);
        const QString first = labels.value(page.afterRow);
        const QString last = labels.value(page.endRow - 1);
        found << (repeated.isEmpty() ? QString() : repeated + QLatin1Char('+'))
                     + (first == last ? first : first + QStringLiteral("..") + last);
        firstRows << (repeated.isEmpty() ? first : labels.at(page.titleFirst));
    }
    QCOMPARE(found.join(QLatin1Char('|')), pages);

    // The PDF has those pages, each beginning with its repeated rows or its own first one
    // (an empty row shows nothing: the next one).
    report.printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString pdf = work->filePath(QStringLiteral("tall.pdf"));
    QCOMPARE(pageCount(pdf), report.pages.size());
    const QStringList printed = firstLines(pdf).split(QLatin1Char('|'));
    for (int p = 0; p < firstRows.size(); ++p) {
        if (firstRows.at(p) != QLatin1String("-"))
            QCOMPARE(printed.value(p), firstRows.at(p));
    }
}

// A wrapped text that needs more lines than its row holds makes the row as high as its
// lines, so that it does not run into the row below; its words (a date, "п/п", a long
// word) are never cut, a word wider than the cell being printed smaller.
void TestPrintReport::wrappedTextGrowsItsRowAndKeepsItsWords()
{
    const QString styles = QStringLiteral("<Style ss:ID=\"w\"><Alignment ss:Vertical=\"Top\" ss:WrapText=\"1\"/>"
                                          "<Font ss:FontName=\"Arial\" ss:Size=\"10\"/></Style>");
    const QString longText = QStringLiteral("№ п/п принята 01.12.2026 08:15 Отработанное время по заявке");
    const QString table = QStringLiteral("<Column ss:Width=\"45\"/>"
                                         "<Row><Cell ss:StyleID=\"w\"><Data ss:Type=\"String\">%1</Data></Cell></Row>"
                                         "<Row><Cell ss:StyleID=\"w\"><Data ss:Type=\"String\">Итого</Data></Cell></Row>"
                                         "<Row><Cell ss:StyleID=\"w\"><Data ss:Type=\"String\">кв.9</Data></Cell></Row>")
                              .arg(longText);
    const QString file = work->filePath(QStringLiteral("wrapped.xml"));
    QVERIFY(ReportTest::writeFile(file, ReportTest::workbookXml(ReportTest::sheetXml(table), styles)));
    PrintReport report(nullptr);
    QVERIFY(report.load(file));
    report.prepareSheet(QString());
    QVERIFY2(report.drawnRowHeight(0) > 3 * 16, qPrintable(QString::number(report.drawnRowHeight(0))));
    QCOMPARE(report.drawnRowHeight(1), 16);  // one line: the table's default height for printing

    report.printFile(file, false, 1, QString(), 0, 0, true, true);
    QStringList words;
    qreal lowestOfFirstRow = 0;
    qreal topOfSecondRow = 0;
    for (const QString &line : wordLines(work->filePath(QStringLiteral("wrapped.pdf")))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 5)
            continue;
        words << parts.at(4);
        if (parts.at(4) == QStringLiteral("Итого"))
            topOfSecondRow = parts.at(1).toDouble();
        else if (words.size() <= longText.split(QLatin1Char(' ')).size())
            lowestOfFirstRow = qMax(lowestOfFirstRow, parts.at(3).toDouble());
    }
    const QStringList expected = longText.split(QLatin1Char(' ')) + QStringList{QStringLiteral("Итого"), QStringLiteral("кв.9")};
    QCOMPARE(words, expected);
    QVERIFY2(lowestOfFirstRow <= topOfSecondRow, qPrintable(QStringLiteral("%1 > %2").arg(lowestOfFirstRow).arg(topOfSecondRow)));
}

// How texts wrap, and so how high rows are and where pages end, is worked out once for
// every output: the preview (96 dpi), a printer (600 dpi) and the PDF (1200 dpi) cut a
// sheet of wrapped texts in columns of several widths into the same pages, and the
// preview dialog shows as many pages as the PDF has.
void TestPrintReport::everyOutputHasTheSamePages()
{
    const QStringList words = QStringLiteral("Замена участка трубопровода холодного водоснабжения в подвале дома "
                                             "с разборкой и восстановлением покрытия уборкой и вывозом мусора")
                                  .split(QLatin1Char(' '));
    QString table = QStringLiteral("<Column ss:Width=\"61\"/><Column ss:Width=\"83\"/><Column ss:Width=\"107\"/>"
                                   "<Column ss:Width=\"139\"/>");
    for (int r = 0; r < 90; ++r) {
        table += QStringLiteral("<Row>");
        for (int c = 0; c < 4; ++c) {
            const int count = 3 + (r * 7 + c * 5) % 14;
            table += QStringLiteral("<Cell ss:StyleID=\"w\"><Data ss:Type=\"String\">%1</Data></Cell>")
                         .arg(words.mid((r + c) % 6, count).join(QLatin1Char(' ')));
        }
        table += QStringLiteral("</Row>");
    }
    const QString file = work->filePath(QStringLiteral("wrapped.xml"));
    QVERIFY(ReportTest::writeFile(
        file, ReportTest::workbookXml(ReportTest::sheetXml(table),
                                      QStringLiteral("<Style ss:ID=\"w\"><Alignment ss:Vertical=\"Top\" ss:WrapText=\"1\"/>"
                                                     "<Font ss:FontName=\"Arial\" ss:Size=\"9\"/></Style>"))));

    const auto layout = [&file](int resolution, QList<int> *heights) {
        PrintReport report(nullptr);
        report.load(file);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(resolution);
        report.prepareSheet(QString(), &printer);
        for (int r = 0; r < 90; ++r)
            *heights << report.drawnRowHeight(r);
        QStringList pages;
        for (const ReportPage &page : qAsConst(report.pages))
            pages << QStringLiteral("%1-%2").arg(page.afterRow + 1).arg(page.endRow);
        return pages.join(QLatin1Char('|'));
    };
    QList<int> pdfHeights;
    const QString pdfPages = layout(1200, &pdfHeights);
    QVERIFY2(pdfPages.count(QLatin1Char('|')) >= 2, qPrintable(pdfPages));
    for (int resolution : {96, 600}) {
        QList<int> heights;
        QCOMPARE(layout(resolution, &heights), pdfPages);
        QCOMPARE(heights, pdfHeights);
    }

    int shownPages = -1;
    PreviewDialogWatch watch([&shownPages](ReportPreviewDialog *dialog) { shownPages = dialog->pageCount(); });
    PrintReport(nullptr).printFile(file, true, 1, QString(), 0, 0, false, false);
    QCOMPARE(shownPages, pdfPages.count(QLatin1Char('|')) + 1);
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    QCOMPARE(pageCount(work->filePath(QStringLiteral("wrapped.pdf"))), shownPages);
}

// Rows made by an index or a span take their places, and a cell merged down is as tall
// as the rows it covers: a green cell in column 2 (x 100..200) with no page margins;
// explicit rows are 30 pt (40 pixels), rows without a height take the table's default of
// 30 pt, 39 pixels when printing.
void TestPrintReport::expandedRowsAndMergedCellsDrawnInPlace_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    const QString plain = QStringLiteral("<Row ss:Height=\"30\"%1><Cell><Data ss:Type=\"String\">a</Data></Cell></Row>");
    const QString green = QStringLiteral("<Row%1><Cell ss:Index=\"2\" ss:StyleID=\"green\"%2/></Row>");
    QTest::newRow("after an indexed gap: an empty row of the default height")
        << plain.arg(QString()) + green.arg(QStringLiteral(" ss:Index=\"3\" ss:Height=\"30\""), QString()) << 79 << 119;
    QTest::newRow("after a spanned row and its copies")
        << plain.arg(QStringLiteral(" ss:Span=\"2\"")) + green.arg(QString(), QString()) << 120 << 159;
    QTest::newRow("after copies of a spanned row up to an index")
        << plain.arg(QStringLiteral(" ss:Span=\"9\"")) + green.arg(QStringLiteral(" ss:Index=\"3\""), QString()) << 80
        << 119;
    QTest::newRow("merged down over an explicit and a default row")
        << green.arg(QStringLiteral(" ss:Height=\"30\""), QStringLiteral(" ss:MergeDown=\"1\"")) + QStringLiteral("<Row/>")
        << 0 << 79;
    QTest::newRow("merged down beyond the table's end")
        << green.arg(QStringLiteral(" ss:Height=\"30\""), QStringLiteral(" ss:MergeDown=\"3\"")) << 0 << 40;
}

void TestPrintReport::expandedRowsAndMergedCellsDrawnInPlace()
{
    QFETCH(QString, rows);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const QString file = work->filePath(QStringLiteral("placed.xml"));
    QVERIFY(ReportTest::writeFile(
        file, ReportTest::workbookXml(
                  ReportTest::sheetXml(QStringLiteral("<Column ss:Span=\"1\" ss:Width=\"75\"/>") + rows,
                                       QStringLiteral("ss:DefaultRowHeight=\"30\""),
                                       QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"
                                                      "<PageSetup><PageMargins x:Left=\"0\" x:Top=\"0\"/></PageSetup>"
                                                      "</WorksheetOptions>")),
                  QStringLiteral("<Style ss:ID=\"green\"><Interior ss:Color=\"#00FF00\" ss:Pattern=\"Solid\"/></Style>"))));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QImage page = pageImage(work->filePath(QStringLiteral("placed.pdf")), 1, work->filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());
    const QRect box = colourBox(page.copy(0, 0, 400, 400), qRgb(0, 255, 0));
    const QString found = QStringLiteral("%1..%2 x %3..%4").arg(box.left()).arg(box.right()).arg(box.top()).arg(box.bottom());
    QVERIFY2(qAbs(box.left() - 100) <= 1 && qAbs(box.right() - 200) <= 1, qPrintable(found));
    QVERIFY2(qAbs(box.top() - top) <= 1 && qAbs(box.bottom() - bottom) <= 1, qPrintable(found));
}

void TestPrintReport::copiesAndPageRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("pages");
    const QString p1 = QStringLiteral("Строка 1");
    const QString p2 = QStringLiteral("Строка 11");
    const QString p3 = QStringLiteral("Строка 21");
    QTest::newRow("all pages") << 0 << 0 << 1 << false << QStringList{p1, p2, p3}.join('|');
    QTest::newRow("range beyond the end") << 5 << 9 << 1 << false << p3;
    QTest::newRow("uncollated: the range twice") << 2 << 3 << 2 << false << QStringList{p2, p3, p2, p3}.join('|');
    QTest::newRow("collated: each page twice in a row") << 2 << 3 << 2 << true << QStringList{p2, p2, p3, p3}.join('|');
}

void TestPrintReport::copiesAndPageRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, pages);

    PrintReport report(nullptr);
    QVERIFY(report.load(fixture(QStringLiteral("out_pages.xml"))));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = work->filePath(QStringLiteral("range.pdf"));
    printer.setOutputFileName(pdf);
    printer.setFromTo(from, to);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    report.print(&printer, QString());
    QVERIFY(report.lastRunDrew());
    QCOMPARE(firstLines(pdf), pages);
}

void TestPrintReport::sheetSelection_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("pages");
    QTest::newRow("every sheet, one page each") << QString()
                                                << QStringLiteral("Текст первого листа|Текст второго листа");
    QTest::newRow("the named sheet only") << QStringLiteral("Второй") << QStringLiteral("Текст второго листа");
    QTest::newRow("no such sheet: no PDF") << QStringLiteral("Третий") << QString();
}

void TestPrintReport::sheetSelection()
{
    QFETCH(QString, sheet);
    QFETCH(QString, pages);
    const QString file = copyFixture(QStringLiteral("out_two_sheets.xml"));
    PrintReport(nullptr).printFile(file, false, 1, sheet, 0, 0, true, false);
    const QString pdf = work->filePath(QStringLiteral("out_two_sheets.pdf"));
    if (pages.isEmpty()) {
        // Nothing was drawn: no file, and nothing is opened.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(openedUrls, QList<QUrl>());
        return;
    }
    QCOMPARE(firstLines(pdf), pages);
    QCOMPARE(openedUrls.size(), 1);
}

void TestPrintReport::unreadableReportDrawsNothing()
{
    QFile broken(work->filePath(QStringLiteral("broken.xml")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<Workbook><Worksheet>");
    broken.close();
    FolderTold told(work->path());
    for (const QString &name : {QStringLiteral("missing.xml"), QStringLiteral("broken.xml")}) {
        PrintReport(nullptr).printFile(work->filePath(name), false, 1, QString(), 0, 0, true, false);
        QVERIFY(!QFile::exists(PrintReport::pdfFileName(work->filePath(name))));
    }
    QCOMPARE(openedUrls, QList<QUrl>());
    // Each told, naming the file and why.
    QCOMPARE(told.titles, (QStringList{"Ошибка открытия файла", "Ошибка открытия файла"}));
    QVERIFY2(told.texts.value(0).startsWith(
                 QStringLiteral("Не открывается файл отчёта \"%1\": такого файла нет.").arg(work->filePath("missing.xml"))),
             qPrintable(told.texts.value(0)));
    QVERIFY2(told.texts.value(1).startsWith(QStringLiteral("Не открывается файл отчёта \"%1\": файл повреждён (")
                                                .arg(work->filePath("broken.xml"))),
             qPrintable(told.texts.value(1)));
}

void TestPrintReport::previewShowsEveryPageMaximised()
{
    const QString pages = copyFixture(QStringLiteral("out_pages.xml"));
    QString title;
    bool maximised = false;
    int shownPages = -1;
    PreviewDialogWatch watch([&](ReportPreviewDialog *dialog) {
        title = dialog->windowTitle();
        maximised = dialog->windowState() & Qt::WindowMaximized;
        shownPages = dialog->pageCount();
    });
    // Copies, range and sheet do not apply to the preview.
    PrintReport(nullptr).printFile(pages, true, 3, QStringLiteral("Нет такого"), 2, 2, false, false);
    QCOMPARE(title, pages);
    QVERIFY(maximised);
    QCOMPARE(shownPages, 3);
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("out_pages.pdf"))));
}

// The preview's export writes the PDF as the PDF road writes it: the same pages, each in
// its sheet's orientation (a landscape sheet before portrait ones), readable by its owner
// only; the preview's printer is then at the preview's resolution again.
void TestPrintReport::previewExportWritesThePdfRoadsPages()
{
    const QString file = copyFixture(QStringLiteral("three_sheets.xml"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString pdf = PrintReport::pdfFileName(file);
    const int pages = pageCount(pdf);
    QVERIFY(pages > 1);
    QVERIFY(pageSize(pdf, 1) != pageSize(pdf, pages));

    const QString exported = work->filePath(QStringLiteral("exported.pdf"));
    PrintReport previewRoad(nullptr);
    bool exportShown = false;
    PreviewDialogWatch watch([&](ReportPreviewDialog *dialog) {
        for (QAction *action : dialog->findChildren<QAction *>()) {
            if (action->text() != QStringLiteral("Экспорт в PDF") || !action->isEnabled())
                continue;
            exportShown = true;
            FileDialogAnswer answer(exported);
            action->trigger();
        }
    });
    previewRoad.printFile(file, true, 1, QString(), 0, 0, false, false);
    QVERIFY(exportShown);
    QCOMPARE(pageCount(exported), pages);
    for (int page = 1; page <= pages; ++page)
        QCOMPARE(pageSize(exported, page), pageSize(pdf, page));
    QCOMPARE(QFile::permissions(exported) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(previewRoad.printer->resolution(), 96);
    QCOMPARE(openedUrls, QList<QUrl>());
}

void TestPrintReport::previewPrintIntoAFileNotWrittenWhole_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a full disk") << "full";
    QTest::newRow("a folder in the way of the file") << "folder";
    QTest::newRow("written whole") << QString();
}

// The preview's "Печать" into a PDF file chosen in the print dialog: a file that cannot be
// written whole is told over the preview, which stays open; no partial file is left
// beside the report, and an earlier PDF of the name keeps its contents.
void TestPrintReport::previewPrintIntoAFileNotWrittenWhole()
{
    QFETCH(QString, failure);
    const QString file = copyFixture(QStringLiteral("out_pages.xml"));
    const QString pdf = work->filePath(QStringLiteral("printed.pdf"));
    const QByteArray earlier("an earlier PDF of the same name");
    if (failure == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(QDir(pdf).filePath(QStringLiteral("inside"))));
    else
        QVERIFY(HostileFiles::writeBytes(pdf, earlier));

    PrintReport previewRoad(nullptr);
    FolderTold answerer(work->path());
    bool openAfterPrinting = false;
    bool dialogShown = false;
    PreviewDialogWatch watch([&](ReportPreviewDialog *dialog) {
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto *printDialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!printDialog || !printDialog->isVisible())
                return;
            answer.stop();
            dialogShown = true;
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog->printer()->setOutputFileName(pdf);
            printDialog->done(QDialog::Accepted);
        });
        answer.start(20);
        for (QAction *action : dialog->findChildren<QAction *>()) {
            if (action->text() != QStringLiteral("Печать"))
                continue;
            // No file of the process grows beyond 1 KB while the pages are written.
            HostileFiles::FileSizeLimit limit(failure == QLatin1String("full") ? 1024 : RLIM_INFINITY);
            QVERIFY(limit.active);
            action->trigger();
            openAfterPrinting = dialog->isVisible();
        }
    });
    QVERIFY(previewRoad.printFile(file, true, 1, QString(), 0, 0, false, false));
    QVERIFY(dialogShown);

    QStringList left = QDir(work->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("out_pages.xml"));
    QCOMPARE(left, QStringList{"printed.pdf"});
    if (failure.isEmpty()) {
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(!openAfterPrinting);
        QCOMPARE(pageCount(pdf), 3);
        QCOMPARE(QFile::permissions(pdf) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        return;
    }
    QCOMPARE(answerer.titles, QStringList{"Ошибка печати"});
    QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Документ \"%1\" не напечатан.").arg(file)),
             qPrintable(answerer.texts.first()));
    QVERIFY2(answerer.texts.first().contains(QDir::toNativeSeparators(pdf)), qPrintable(answerer.texts.first()));
    QVERIFY(!answerer.texts.first().contains(QStringLiteral(".part")));
    // Nothing written in part lies beside the file while the message is read.
    QCOMPARE(answerer.entries.first(), (QStringList{"out_pages.xml", "printed.pdf"}));
    QVERIFY(openAfterPrinting);
    QVERIFY(!previewRoad.lastRunDrew());
    if (failure == QLatin1String("full"))
        QCOMPARE(HostileFiles::readBytes(pdf), earlier);
    else
        QVERIFY(QFileInfo(QDir(pdf).filePath(QStringLiteral("inside"))).isDir());
}

void TestPrintReport::pdfWinsOverPreview()
{
    const QString file = copyFixture(QStringLiteral("out_pages.xml"));
    bool dialogShown = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    closer.start(50);
    PrintReport(nullptr).printFile(file, true, 1, QString(), 0, 0, true, true);
    QVERIFY(!dialogShown);
    QCOMPARE(pageCount(work->filePath(QStringLiteral("out_pages.pdf"))), 3);
}

// The pages drawn by the renderer before it kept styles, layouts and pens were saved
// (fixtures/drawn: grey pages by pdftoppm at 96 dpi without smoothing, and the words
// with their boxes; the pages with number cells saved again once those showed their
// figures in Russian): the same reports give the same pages, texts, borders, fills, QR
// codes and images.
void TestPrintReport::drawingMatchesEarlierRenderer_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("pages");
    QTest::newRow("QR code, image, fill, borders, turned text") << "out_report" << 1;
    QTest::newRow("stored page breaks, envelope in landscape") << "out_pages" << 3;
    QTest::newRow("two sheets") << "out_two_sheets" << 2;
    QTest::newRow("three sheets") << "three_sheets" << 4;
    // The journal's last row runs past the height of its second page: it goes onto a
    // third one.
    QTest::newRow("order journal: QR code and image on every page") << "journal" << 3;
}

void TestPrintReport::drawingMatchesEarlierRenderer()
{
    QFETCH(QString, report);
    QFETCH(int, pages);
    const QString drawn = fixture(QStringLiteral("drawn"));
    const QString source = QFile::exists(drawn + QLatin1Char('/') + report + QStringLiteral(".xml"))
                               ? drawn + QLatin1Char('/') + report + QStringLiteral(".xml")
                               : fixture(report + QStringLiteral(".xml"));
    const QString file = work->filePath(report + QStringLiteral(".xml"));
    QVERIFY(QFile::copy(source, file));
    copyFixture(QStringLiteral("out_image.png"));
    PrintReport(nullptr).printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString pdf = work->filePath(report + QStringLiteral(".pdf"));
    QCOMPARE(pageCount(pdf), pages);

    QFile words(drawn + QLatin1Char('/') + report + QStringLiteral(".words"));
    QVERIFY(words.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(words.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList actual = wordLines(pdf);
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(actual[i], expected[i]);

    for (int page = 1; page <= pages; ++page) {
        const QImage earlier(drawn + QStringLiteral("/%1-%2.png").arg(report).arg(page));
        QVERIFY(!earlier.isNull());
        const QImage now = pageImage(pdf, page, work->filePath(QStringLiteral("page%1").arg(page)));
        QCOMPARE(now.size(), earlier.size());
        QCOMPARE(differingPixels(now, earlier), 0);
    }
}

// The drawing steps are public so that any device can be drawn on. A renderer that has
// just written a PDF (1200 dpi) draws a page on a 96 dpi image, at the PDF's scale, exactly
// as a fresh one does: nothing it kept for the PDF (laid-out texts, pen, font) leaks into
// the image.
void TestPrintReport::drawingStepsOnAnotherDeviceAfterAPrintRun()
{
    const QString file = copyFixture(QStringLiteral("out_report.xml"));
    copyFixture(QStringLiteral("out_image.png"));
    auto drawFirstPage = [&file](PrintReport &renderer, bool load) {
        if (load)
            renderer.load(file);
        renderer.prepareSheet(QString());
        renderer.scale = 1200 / 96.0;
        QImage image(3000, 2400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.drawPage(&painter, 1);
        painter.end();
        return image;
    };

    PrintReport fresh(nullptr);
    const QImage expected = drawFirstPage(fresh, true);

    PrintReport used(nullptr);
    used.printFile(file, false, 1, QString(), 0, 0, true, true);
    QVERIFY(used.lastRunDrew());
    const QImage actual = drawFirstPage(used, false);
    QCOMPARE(differingPixels(actual, expected), 0);
    // The page is drawn at all.
    QImage blank(actual.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(differingPixels(actual, blank) > 1000);
}

// A renderer that drew one report draws the next one it loads as a fresh one does, even
// where the same text stands in a style of the same number but another font.
void TestPrintReport::anotherReportDrawsWithItsOwnStyles()
{
    const auto reportWithFont = [this](const QString &name, int size) {
        const QString file = work->filePath(name);
        const QString cell = QStringLiteral("<Row ss:Height=\"40\"><Cell ss:StyleID=\"s\"><Data ss:Type=\"String\">"
                                            "Тот же текст</Data></Cell></Row>");
        ReportTest::writeFile(file, ReportTest::workbookXml(
                                        ReportTest::sheetXml(QStringLiteral("<Column ss:Width=\"300\"/>") + cell),
                                        QStringLiteral("<Style ss:ID=\"s\"><Font ss:FontName=\"Arial\" ss:Size=\"%1\"/>"
                                                       "</Style>").arg(size)));
        return file;
    };
    const QString small = reportWithFont(QStringLiteral("small.xml"), 8);
    const QString large = reportWithFont(QStringLiteral("large.xml"), 24);
    // Both reports are drawn on the same device, whose layouts a renderer keeps.
    QImage image(600, 200, QImage::Format_RGB32);
    const auto drawFirstPage = [&image](PrintReport &renderer, const QString &file) {
        renderer.load(file);
        renderer.prepareSheet(QString());
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.drawPage(&painter, 1);
        painter.end();
        return image.copy();
    };
    PrintReport fresh(nullptr);
    const QImage expected = drawFirstPage(fresh, large);
    PrintReport used(nullptr);
    const QImage smaller = drawFirstPage(used, small);
    QVERIFY(differingPixels(smaller, expected) > 100);
    QCOMPARE(differingPixels(drawFirstPage(used, large), expected), 0);
}

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
