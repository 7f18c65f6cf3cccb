// Saved reports open in a spreadsheet program: LibreOffice (headless) converts
// each of them to XLSX and to PDF, and the converted workbook holds the report.
#include "environmentskips.h"
#include "printreport.h"
#include "reporttestutil.h"
#include "xmlprintoptions.h"
#include "xmlreport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;

// Runs saved XML reports through a headless LibreOffice and checks what comes out. In the
// data-driven test a kind string picks the helper that writes the XML file; convert() then turns
// it into XLSX, read back as JSON, and into PDF. The other test prints one landscape journal
// twice, through PrintReport and through LibreOffice from the XLSX copy, and compares the pages.
// Helpers that make a file return its path, or an empty string on failure. Both tests share a
// temporary directory, a LibreOffice profile and the soffice path, which initTestCase() has to
// find first.
class TestReportLibreOffice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // A profile of its own keeps the conversions away from the user's settings and from a
    // LibreOffice already running, which would otherwise take over the request.
    QTemporaryDir profile;
    QString soffice;
    QString path(const QString &name) const { return dir.filePath(name); }

    // Converts a file with LibreOffice; the converted file's path, empty on failure.
    QString convert(const QString &file, const QString &format)
    {
        // Converted files go to a subdirectory so that they can't overwrite a file of the same
        // name in dir: pages.pdf drawn by PrintReport stays beside converted/pages.pdf.
        const QString outDir = path(QStringLiteral("converted"));
        QDir().mkpath(outDir);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // UserInstallation takes a file URL, not a plain path, hence QUrl::fromLocalFile().
        process.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
        // waitForFinished() also returns false when soffice could not be started. The limit is
        // five minutes, as the first run has to create the profile too. The merged output is
        // logged because the caller sees just an empty string.
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            qWarning() << process.readAll();
            return QString();
        }
        // LibreOffice keeps the base name and changes the extension, so order.xml becomes
        // converted/order.xlsx. The format doubles as the extension here, so it has to be a bare
        // one such as "pdf", without a filter name after it.
        const QString converted = outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + format;
        // soffice can exit with 0 and write nothing. QFileInfo::size() is 0 for a missing file, so
        // this one check covers a missing and an empty result.
        return QFileInfo(converted).size() > 0 ? converted : QString();
    }

    // Fills the order template block by block: each block is selected, appended to the sheet, and
    // then has its placeholders replaced. An empty result means that the template did not load or
    // the file was not saved.
    static QString filledOrder(const QString &file)
    {
        XmlReport report;
        if (!report.load(fixture(QStringLiteral("order_form.xml"))))
            return QString();
        report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#"));
        report.appendBlock();
        // Placeholders and values are paired by position, so both lists must keep the same order
        // and length. The number 17 and the date return in the text expected in A2 by
        // opensInLibreOffice_data().
        report.replaceInBlock(QStringList{"#number#", "#date#", "#qr#", "#image#", "#address#"},
                              QStringList{"17", "05.03.2024", "17;05.03.2024", "logo.png", "ул. Ленина, 5"},
                              XmlReport::ReplaceText);
        report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
        report.appendBlock();
        // The 90 rows of 100.25 add up to the 9022.5 written as the total below; change the count
        // or the sum and the total has to follow. The test also needs enough rows for at least two
        // page breaks.
        for (int i = 1; i <= 90; ++i) {
            report.selectBlock(QStringLiteral("#BLOCK#DETAIL#"));
            report.appendBlock();
            // Odd rows pass the quantity as "1.5" and even rows as "1,5", so both decimal
            // separators go through ReplaceNumber.
            report.replaceInBlock(QStringList{"#n#", "#unit#", "#qty#", "#sum#"},
                                  QStringList{QString::number(i), "м", i % 2 ? "1.5" : "1,5", "100.25"},
                                  XmlReport::ReplaceNumber);
            report.replaceInBlock(QStringLiteral("#name#"), QStringLiteral("Работа %1 с длинным названием, которое переносится").arg(i),
                                  XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
            // The check comes after the row has its long wrapping name, since the row's final
            // height decides whether it still fits. After a break the page header block is
            // appended again, so the next detail row follows a header.
            if (report.pageOverflow(true)) {
                report.insertPageBreak();
                report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
                report.appendBlock();
                report.goToLastRow();
            }
        }
        report.selectBlock(QStringLiteral("#BLOCK#REPORT_FOOTER#"));
        report.appendBlock();
        report.replaceInBlock(QStringLiteral("#total#"), QStringLiteral("9022.5"), XmlReport::ReplaceNumber);
        return report.save(file) ? file : QString();
    }

    // The block "#BLOCK#ROW#" of one row: "#n#" in the first column, "#text#" over the
    // next two, both of style "sCell".
    static void addNumberedRowBlock(XmlReport &report)
    {
        // Both callers add the style "sCell" and their columns before they call this. The text
        // calls name no cell: each applies to the cell added just before it.
        report.newBlock(QStringLiteral("#BLOCK#ROW#"));
        report.addBlockRow();
        report.addBlockCell(0, 0, QStringLiteral("sCell"));
        report.setBlockCellText(QStringLiteral("#n#"));
        report.addBlockCell(0, 1, QStringLiteral("sCell"));
        report.setBlockCellText(QStringLiteral("#text#"));
    }

    // Builds the workbook without a template: styles and columns first, then the two blocks, then
    // the rows made from them. The heading takes row 1, so entry i lands in row i + 1, and the
    // test finds "Заявка" of the first entry in B2.
    static QString builtJournal(const QString &file)
    {
        XmlReport report;
        report.newWorkbook(QStringLiteral("Журнал"), 1, 1);
        report.addStyle(QStringLiteral("sHead"), ReportFormat::AlignCenter, ReportFormat::AlignCenter, true, false, 15,
                        ReportFormat::LineContinuous, 1, QStringLiteral("Arial Cyr"), 9, ReportFormat::FontBold);
        report.addStyle(QStringLiteral("sCell"), ReportFormat::AlignLeft, ReportFormat::AlignTop, false, false, 15,
                        ReportFormat::LineContinuous, 0, QStringLiteral("Arial Cyr"), 8, 0);
        report.addColumn(60, 0);
        report.addColumn(200, 1);
        report.setOrientation(true);
        report.setPageFooter(0.5f, QString(), QStringLiteral("&P"), QString());
        report.newBlock(QStringLiteral("#BLOCK#HEAD#"));
        report.addBlockRow();
        report.addBlockCell(0, 2, QStringLiteral("sHead"));
        report.setBlockCellText(QStringLiteral("Журнал заявок"));
        report.setBlockCellName(QStringLiteral("Print_Area"));
        addNumberedRowBlock(report);
        // The row block was defined last, so the heading has to be selected again before it can be
        // appended.
        report.selectBlock(QStringLiteral("#BLOCK#HEAD#"));
        report.appendBlock();
        for (int i = 1; i <= 40; ++i) {
            report.selectBlock(QStringLiteral("#BLOCK#ROW#"));
            report.appendBlock();
            // ReplaceNumber applies to both values here. "Заявка" is no number and is expected to
            // arrive in the workbook as plain text.
            report.replaceInBlock(QStringList{"#n#", "#text#"}, QStringList{QString::number(i), "Заявка"},
                                  XmlReport::ReplaceNumber);
        }
        return report.save(file) ? file : QString();
    }

    // A landscape journal of 100 rows as wide as the page, with the page breaks of the
    // page counter.
    static QString landscapeJournal(const QString &file)
    {
        XmlReport report;
        report.newWorkbook(QStringLiteral("Журнал"), 1, 1);
        report.addStyle(QStringLiteral("sCell"), ReportFormat::AlignLeft, ReportFormat::AlignTop, false, false, 15,
                        ReportFormat::LineContinuous, 0, QStringLiteral("Arial"), 9, 0);
        report.addColumn(60, 0);
        report.addColumn(470, 1);
        report.setOrientation(true);
        report.setPageMargins(2, 1, 0.7f, 0.7f);
        addNumberedRowBlock(report);
        for (int i = 1; i <= 100; ++i) {
            report.selectBlock(QStringLiteral("#BLOCK#ROW#"));
            report.appendBlock();
            // The number in "Строка %1" makes each row's text unique, which lets pageRows() tell
            // where a page starts and ends.
            report.replaceInBlock(QStringList{"#n#", "#text#"},
                                  QStringList{QString::number(i), QStringLiteral("Строка %1").arg(i)},
                                  XmlReport::ReplaceText);
            if (report.pageOverflow(true)) {
                report.insertPageBreak();
                report.goToLastRow();
            }
        }
        return report.save(file) ? file : QString();
    }

    // The page count and the size of the first page (points) that pdfinfo reports.
    static bool pdfPages(const QString &pdf, int *pages, QSizeF *size)
    {
        // Returns false when pdfinfo does not start, takes over a minute, fails or prints no page
        // count or size; the two out parameters are then left untouched.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        if (!info.waitForFinished(60000) || info.exitCode() != 0)
            return false;
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
        // A line such as "Page size: 841.89 x 595.28 pts" gives a size of 841.89 by 595.28, wider
        // than high and so landscape.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
        if (!count.hasMatch() || !box.hasMatch())
            return false;
        *pages = count.captured(1).toInt();
        *size = QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble());
        return true;
    }

    // The first and the last "Строка N" of every page.
    static QStringList pageRows(const QString &pdf, int pages)
    {
        QStringList result;
        for (int page = 1; page <= pages; ++page) {
            QProcess text;
            // Equal -f and -l limit the output to a single page, and the final "-" sends the text
            // to standard output instead of a file.
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                     QString::number(page), pdf, QStringLiteral("-")});
            text.waitForFinished(60000);
            QStringList rows;
            const QRegularExpression line(QStringLiteral("Строка \\d+"));
            auto matches = line.globalMatch(QString::fromUtf8(text.readAllStandardOutput()));
            while (matches.hasNext())
                rows << matches.next().captured(0);
            // A page with rows 1 to 30 gives "Строка 1..Строка 30". A page without such a row
            // still adds "-", so the list index stays in step with the page number.
            result << (rows.isEmpty() ? QStringLiteral("-") : rows.first() + QStringLiteral("..") + rows.last());
        }
        return result;
    }

    static QString patchedSheets(const QString &file)
    {
        // QFile::copy() does not overwrite, so the target must not exist yet; the test names its
        // file after the kind, which differs in each data row.
        if (!QFile::copy(fixture(QStringLiteral("three_sheets.xml")), file))
            return QString();
        // The copy takes over the permissions of the fixture, which may be read-only, while the
        // print options are written into this very file.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return setXmlSpreadsheetPrintOptions(file) ? file : QString();
    }

private slots:
    void initTestCase();
    void opensInLibreOffice_data();
    void opensInLibreOffice();
    void xlsxCopyPrintsOnThePagesOfTheReport();
};

void TestReportLibreOffice::initTestCase()
{
    // Qt Test calls this before the test functions, so convert() finds the path already set.
    soffice = sofficePath();
    if (soffice.isEmpty())
        SKIP_MISSING("LibreOffice (soffice) is not installed: Debian package libreoffice-calc-nogui");
}

void TestReportLibreOffice::opensInLibreOffice_data()
{
    // The kind selects the helper that makes the report and also names its file, so it must be
    // unique among the rows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("cell");   // a cell of the first sheet and its text
    QTest::addColumn<QString>("text");
    QTest::newRow("filled template with page breaks") << "order" << QStringList{"Наряд"} << "A2"
                                                     << "Наряд-заказ № 17 от 05.03.2024";
    QTest::newRow("workbook built in code") << "journal" << QStringList{"Журнал"} << "B2" << "Заявка";
    QTest::newRow("several sheets with print options") << "sheets"
                                                      << QStringList{"Смета", "Акт", "Справка", "Без параметров"}
                                                      << "A1" << "Смета";
}

void TestReportLibreOffice::opensInLibreOffice()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, sheets);
    QFETCH(QString, cell);
    QFETCH(QString, text);

    const QString file = path(kind + QStringLiteral(".xml"));
    // Any kind other than "order" and "journal" falls through to patchedSheets().
    const QString saved = kind == QLatin1String("order")     ? filledOrder(file)
                          : kind == QLatin1String("journal") ? builtJournal(file)
                                                             : patchedSheets(file);
    QVERIFY(!saved.isEmpty());

    const QString xlsx = convert(saved, QStringLiteral("xlsx"));
    QVERIFY2(!xlsx.isEmpty(), "LibreOffice did not convert the report to XLSX");
    QString error;
    const QJsonObject book = dumpXlsx(xlsx, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QStringList names;
    for (const QJsonValue &s : book.value(QStringLiteral("sheets")).toArray())
        names << s.toObject().value(QStringLiteral("name")).toString();
    // The lists are compared in order, so a missing, extra or moved sheet fails as well as a
    // renamed one.
    QCOMPARE(names, sheets);
    const QJsonObject first = book.value(QStringLiteral("sheets")).toArray().at(0).toObject();
    const QJsonObject cells = first.value(QStringLiteral("cells")).toObject();
    // Going through QVariant turns a number or a string into text alike. A cell absent from the
    // dump gives an empty string, which matches none of the expected texts.
    QCOMPARE(cells.value(cell).toObject().value(QStringLiteral("value")).toVariant().toString(), text);

    const QString pdf = convert(saved, QStringLiteral("pdf"));
    QVERIFY2(!pdf.isEmpty(), "LibreOffice did not convert the report to PDF");
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    if (kind == QLatin1String("order")) {
        // At least one page per stored break (LibreOffice may add its own when its
        // header and footer take room).
        const int breaks = readXml(saved).elementsByTagName(QStringLiteral("RowBreak")).count();
        QVERIFY(breaks >= 2);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        // The page count is checked only if pdfinfo runs and succeeds; without it the test ends
        // with the checks above. Two breaks, for example, ask for at least three pages.
        if (info.waitForFinished(60000) && info.exitCode() == 0) {
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
            QVERIFY(pages.hasMatch());
            QVERIFY(pages.captured(1).toInt() >= breaks + 1);
        }
    }
}

void TestReportLibreOffice::xlsxCopyPrintsOnThePagesOfTheReport()
{
    // The spreadsheet program is handed the XLSX copy: LibreOffice prints it landscape on
    // A4 with the report's page breaks, as the program draws the report itself (its
    // import of XML Spreadsheet 2003 reads no page setup at all).
    const QString file = landscapeJournal(path(QStringLiteral("pages.xml")));
    QVERIFY(!file.isEmpty());
    PrintReport renderer;
    renderer.printFile(file, false, 1, QString(), 0, 0, true, true);
    // The drawing is expected beside its source under the same base name: pages.xml gives
    // pages.pdf.
    const QString ownPdf = path(QStringLiteral("pages.pdf"));
    int ownPages = 0;
    QSizeF ownSize;
    QVERIFY(pdfPages(ownPdf, &ownPages, &ownSize));
    // Three pages mean at least two page changes to compare, including a middle page bounded by
    // breaks on both sides.
    QVERIFY(ownPages >= 3);
    QVERIFY(ownSize.width() > ownSize.height());

    XmlReport copy;
    QVERIFY(copy.load(file));
    QVERIFY(copy.save(path(QStringLiteral("pages.xlsx")), true));
    const QString officePdf = convert(path(QStringLiteral("pages.xlsx")), QStringLiteral("pdf"));
    QVERIFY(!officePdf.isEmpty());
    int officePages = 0;
    QSizeF officeSize;
    QVERIFY(pdfPages(officePdf, &officePages, &officeSize));
    QCOMPARE(officePages, ownPages);
    // Two PDF writers may differ in the fractions of a point, so sizes are compared as whole
    // points: 841.89 and 842 both count as 842.
    QCOMPARE(qRound(officeSize.width()), qRound(ownSize.width()));
    QCOMPARE(qRound(officeSize.height()), qRound(ownSize.height()));
    // Equal page counts could still hide a shifted break; comparing the first and last row of each
    // page shows that the breaks fall at the same rows.
    QCOMPARE(pageRows(officePdf, officePages), pageRows(ownPdf, ownPages));
}

// The Q_OBJECT class is declared in a .cpp file, so the output of moc has to be included at its
// end for the test to link.
VELMORA_TEST_MAIN(TestReportLibreOffice)
#include "tst_report_libreoffice.moc"
