// Every print form of the program on the demo database, filled with long texts and many
// rows and printed by our renderer into a PDF: every word of every cell of the saved
// workbook is found whole in the PDF (pdftotext), no two words of a page overprint each
// other (pdftotext -bbox), and the PDF has as many pages as LibreOffice makes of the
// workbook's XLSX copy, give or take one per sheet (LibreOffice narrows a sheet to the
// page width by its own measure of the columns, and then fits a few more rows on a page).
// The preview, a 600-dpi printer and the PDF show the same pages; a page that the
// renderer's own break begins repeats the header of the table it continues, or none.
#include "demoprintroad.h"
#include "actsdata.h"
#include "previewdialogwatch.h"

#include "printbook.h"
#include "printformtesting.h"
#include "printreport.h"
#include "reportdispatcher.h"

#include <QDesktopServices>
#include <QPrinter>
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

// How each page of a PDF opens: the first characters of its text in the order it was
// drawn (pdftotext -raw), without white space, so that neither the layout of the words
// nor where pdftotext splits them counts.
QStringList pageOpenings(const QString &pdf)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList openings;
    const QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'));
    for (int page = 0; page < pdfPages(pdf); ++page)
        openings << QString(pages.value(page)).remove(space).left(40);
    return openings;
}

// The pages a print run drew: each page's sheet, first row and repeated rows.
QStringList drawnPages(const PrintReport &printing)
{
    QStringList pages;
    for (const auto &drawn : printing.lastRunPages())
        pages << QStringLiteral("%1: row %2, repeats %3+%4")
                     .arg(drawn.first)
                     .arg(drawn.second.afterRow + 1)
                     .arg(drawn.second.titleFirst + 1)
                     .arg(drawn.second.titleRows);
    return pages;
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

    // The three roads of printing: the preview dialog (its pages, and its own print
    // command into a PDF), a printer of 600 dpi (writing a PDF file) and the PDF show the
    // same pages, each beginning with the same row.
    void previewPrinterAndPdfShowTheSamePages_data() { printedWholeAndLegible_data(); }

    void previewPrinterAndPdfShowTheSamePages()
    {
        QFETCH(int, form);
        QFETCH(bool, lengthened);
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        if (lengthened)
            QVERIFY(lengthenAndMultiply());
        QString file;
        {
            DialogAnswerer answerer;
            file = printForm(form);
            QCOMPARE(answerer.titles, QStringList());
        }
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

        PrintReport pdfRoad;
        pdfRoad.printFile(file, false, 1, QString(), 0, 0, true, true);
        const QString pdf = PrintReport::pdfFileName(file);

        PrintReport previewRoad;
        const QString previewPdf = converted.filePath(QStringLiteral("preview.pdf"));
        int shownPages = -1;
        PreviewDialogWatch watch([&](ReportPreviewDialog *dialog) {
            shownPages = dialog->pageCount();
            previewRoad.printer->setOutputFormat(QPrinter::PdfFormat);
            previewRoad.printer->setOutputFileName(previewPdf);
            dialog->print();
        });
        QFile::remove(previewPdf);
        previewRoad.printFile(file, true, 1, QString(), 0, 0, false, false);
        QCOMPARE(previewRoad.printer->resolution(), 96);

        PrintReport printerRoad;
        QVERIFY(printerRoad.load(file));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        const QString printerPdf = converted.filePath(QStringLiteral("printer.pdf"));
        printer.setOutputFileName(printerPdf);
        printerRoad.print(&printer);
        QVERIFY(printerRoad.lastRunDrew());

        const int pages = pdfPages(pdf);
        QVERIFY(pages > 0);
        QCOMPARE(shownPages, pages);
        QCOMPARE(pdfPages(previewPdf), pages);
        QCOMPARE(pdfPages(printerPdf), pages);
        QCOMPARE(drawnPages(previewRoad), drawnPages(pdfRoad));
        QCOMPARE(drawnPages(printerRoad), drawnPages(pdfRoad));
        const QStringList openings = pageOpenings(pdf);
        QCOMPARE(pageOpenings(previewPdf), openings);
        QCOMPARE(pageOpenings(printerPdf), openings);
    }

    // The work plan of the demo with long defect and management lines: management lines
    // are added until the plan's signature goes onto a page of its own that the
    // renderer's break begins, below the management table. That page repeats no header
    // (none of the defect table, after which the report itself broke a page, nor of the
    // management table, which it does not continue).
    void pageBelowTheLastTableRepeatsNoHeader()
    {
        QVERIFY(lengthenAndMultiply());
        QVERIFY(exec(QStringLiteral("UPDATE expenditures SET expenditure_name = expenditure_name || "
                                    "' с учётом расходов на содержание аварийно-диспетчерской службы'")));
        QVERIFY(firstValue(QStringLiteral("SELECT count(*) FROM zv_work_plan_manage_exps WHERE plan_key = 1")).toInt() > 0);
        const auto signatureRow = [](const PrintSheet &sheet) {
            for (int r = sheet.rows.size() - 1; r >= 0; --r) {
                const PrintRow &row = sheet.rows.at(r);
                for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c)
                    if (sheet.cells.at(c).text.startsWith(QStringLiteral("Составил")))
                        return r;
            }
            return -1;
        };
        QString file;
        bool found = false;
        for (int added = 1; added <= 40 && !found; ++added) {
            QVERIFY(exec(QStringLiteral("INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, "
                                        "expenditure_code, percent, tariff_sum, total_sum, calc_monthes) SELECT "
                                        "plan_manage_line_key + %1, plan_key, expenditure_code, percent, tariff_sum, "
                                        "total_sum, calc_monthes FROM zv_work_plan_manage_exps WHERE plan_key = 1 AND "
                                        "plan_manage_line_key = (SELECT min(plan_manage_line_key) FROM "
                                        "zv_work_plan_manage_exps WHERE plan_key = 1)")
                             .arg(added * 100000)));
            DialogAnswerer answerer;
            file = printWorkPlan(QStringLiteral("1"), true);
            PrintReport printing;
            QVERIFY(printing.load(file));
            printing.prepareSheet(QStringLiteral("WP"));
            const int signature = signatureRow(*printing.sheet);
            QVERIFY(signature > 0);
            const ReportPage &last = printing.pages.last();
            // The signature and the empty row above it stand below the management total.
            found = last.afterRow >= signature - 1 && !printing.sheet->rowBreaks.contains(last.afterRow);
        }
        QVERIFY2(found, "no number of management lines puts the signature onto a page of its own");

        PrintReport printing;
        printing.printFile(file, false, 1, QStringLiteral("WP"), 0, 0, true, true);
        const QList<QPair<QString, ReportPage>> pages = printing.lastRunPages();
        QCOMPARE(pages.last().second.titleRows, 0);
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        const QString pdf = PrintReport::pdfFileName(file);
        QVERIFY2(pageOpenings(pdf).last().startsWith(QStringLiteral("Составил")), qPrintable(pageOpenings(pdf).last()));
        const QString lastPage = runTool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QString::number(pages.size()), QStringLiteral("-l"),
                                          QString::number(pages.size()), pdf, QStringLiteral("-")});
        QVERIFY2(!lastPage.contains(QStringLiteral("Конструктивный")) && !lastPage.contains(QStringLiteral("Процент")),
                 qPrintable(lastPage));
    }

    // The act of all houses with one line more at a time: wherever its table ends, the
    // signers' posts and names stand on the page of their headings ("Работы сдал:",
    // "Работы принял:"), never alone on the next one; the footer goes whole onto the next
    // page where it does not fit (as it must for some of the counts).
    void signaturesStandWithTheirHeadings()
    {
        const auto rowOf = [](const PrintSheet &sheet, const QString &text) {
            for (int r = 0; r < sheet.rows.size(); ++r) {
                const PrintRow &row = sheet.rows.at(r);
                for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c)
                    if (sheet.cells.at(c).text.startsWith(text))
                        return r;
            }
            return -1;
        };
        const QString lastName = QStringLiteral("____________________ ") + contractorSigner(2, 0, 3);
        QStringList split;
        int moved = 0;
        for (int added = 0; added < 40; ++added) {
            if (added > 0)
                QVERIFY(exec(QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, "
                                            "sum_full, cost_materials, temp_by) SELECT line_key + %1, order_key, "
                                            "job_key, plan, volume, sum_full, cost_materials, temp_by FROM "
                                            "ZV_Order_Lines WHERE line_key = (SELECT min(line_key) FROM "
                                            "ZV_Order_Lines WHERE plan = 1)")
                                 .arg(added * 100000)));
            DialogAnswerer answerer;
            const QString file = printForm(Acts);
            QCOMPARE(answerer.titles, QStringList());
            PrintReport printing;
            QVERIFY(printing.load(file));
            printing.prepareSheet(QStringLiteral("Acts"));
            const int headings = rowOf(*printing.sheet, QStringLiteral("Работы сдал:"));
            const int names = rowOf(*printing.sheet, lastName);
            QVERIFY(headings > 0 && names > headings);
            for (const ReportPage &page : qAsConst(printing.pages)) {
                if (page.afterRow <= headings && headings < page.endRow) {
                    if (names >= page.endRow)
                        split << QString::number(added);
                    // The blank row above the headings begins the page.
                    if (page.afterRow == headings - 1 && page.number > 1)
                        ++moved;
                }
            }
        }
        QVERIFY2(split.isEmpty(), qPrintable(QStringLiteral("names apart from their headings with %1 more lines")
                                                 .arg(split.join(QStringLiteral(", ")))));
        QVERIFY(moved > 0);
    }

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
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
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
        const int ours = pdfPages(pdf);
        if (pages > 0)
            QCOMPARE(ours, pages);

        SKIP_WITHOUT_LIBREOFFICE();
        const QString xlsx = xlsxCopyName(file);
        QVERIFY(writeXlsxCopy(file, xlsx));
        const QString office = ReportTest::convertedByLibreOffice(xlsx, QStringLiteral("pdf"), converted.path(),
                                                                  program.profile.path());
        QVERIFY(!office.isEmpty());
        const int theirs = pdfPages(office);
        QVERIFY2(qAbs(ours - theirs) <= sheets,
                 qPrintable(QStringLiteral("%1 pages, LibreOffice %2, %3 sheets").arg(ours).arg(theirs).arg(sheets)));
    }
};

VELMORA_TEST_MAIN(TestPrintForms)
#include "tst_printforms.moc"
