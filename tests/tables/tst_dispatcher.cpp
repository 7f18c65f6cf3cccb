// The report dispatcher on real files: PDF output read back with poppler, XLSX copies
// read back with openpyxl, and the spreadsheet road through a stand-in "soffice" first
// on PATH that records its arguments and keeps a copy of the file it was handed.
#include "automationerror.h"
#include "hostilefiles.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "reportdispatcher.h"
#include "xlapplication.h"

#include <QMessageBox>
#include <QPushButton>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

// Each run appends its arguments to calls.log beside the script, one per line, and closes them
// with an "--end--" line. The last argument is taken to be the file handed over and is copied to
// received.dat, so its content survives even if the caller deletes the original. The marker is
// written after the copy, so a test that has seen "--end--" can rely on received.dat being
// finished.
const char *const standInScript = R"SH(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a" >> "$dir/calls.log"; last="$a"; done
cp "$last" "$dir/received.dat" 2>/dev/null
echo "--end--" >> "$dir/calls.log"
exit 0
)SH";

// Three rows in a table of two columns; the first row fills only one cell, which is why the
// expected texts begin with "План работ № 3|" and an empty second cell. The amounts are typed as
// String, so 1234.50 and 77.00 must come back with their trailing zeros.
const char *const reportXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
    " <Styles><Style ss:ID=\"Default\" ss:Name=\"Normal\"><Font ss:FontName=\"Arial\" ss:Size=\"10\"/></Style></Styles>\n"
    " <Worksheet ss:Name=\"План\">\n"
    "  <Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"3\">\n"
    "   <Column ss:Width=\"150\"/><Column ss:Width=\"90\"/>\n"
    "   <Row><Cell><Data ss:Type=\"String\">План работ № 3</Data></Cell></Row>\n"
    "   <Row><Cell><Data ss:Type=\"String\">Кровля</Data></Cell><Cell><Data ss:Type=\"String\">1234.50</Data></Cell></Row>\n"
    "   <Row><Cell><Data ss:Type=\"String\">Отмостка</Data></Cell><Cell><Data ss:Type=\"String\">77.00</Data></Cell></Row>\n"
    "  </Table>\n"
    " </Worksheet>\n"
    "</Workbook>\n";

// Runs a tool to its end and returns its standard output as UTF-8. A failure comes back as a "<...
// failed: ...>" text instead of an empty string, so the comparison that follows fails with the
// tool's own error message in view.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started at all, so a missing
    // tool takes the same path as a non-zero exit code or a run of more than 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns 0 when the output has no "Pages:" line, since the empty capture converts to 0; a missing
// or unreadable PDF therefore fails a comparison with 1.
int pdfPages(const QString &pdf)
{
    // The multiline option lets ^ match at the start of each line, because pdfinfo prints other
    // fields before the page count.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString pdfText(const QString &pdf)
{
    // The final "-" makes pdftotext write to standard output, where runTool picks the text up,
    // instead of creating a .txt file beside the PDF.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The texts of the first sheet of an XLSX file, row by row, cells joined by "|".
QString xlsxTexts(const QString &path)
{
    // Empty cells are printed as empty strings, so each row keeps its full number of "|"
    // separators, and each row ends with a newline, the last one included.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in row))\n");
    // openpyxl comes from the Debian package, which belongs to the system's interpreter.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                           : QStringLiteral("python3");
    return runTool(python, {QStringLiteral("-c"), script, path});
}

} // namespace

// QtTest runs initTestCase once, then init and cleanup around each test and each data row. The
// fixture replaces the outside world: soffice on PATH, the default printer, the opening of files,
// the automation error boxes and modal windows. What reaches these replacements is gathered in the
// fields below, which the tests or cleanup compare.
class TestDispatcher : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's file opener. It has to be a slot, because
    // QDesktopServices::setUrlHandler calls it by name.
    void openUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void xlsxCopyName_data();
    void xlsxCopyName();

    void printWithPdfAndXlsxCopy();
    void previewWithPdfWritesAndOpensPdf();
    void wrapperPrintsTheSameFile();
    void excelPrintGetsTheXlsxCopy();
    void excelShowWithoutCopyGetsATemporaryCopy();
    void excelGetsATemporaryCopyWhenTheSavedCopyFails();
    void unwritableCopyIsTold();
    void pdfOnAFullDiskLeavesNothing_data();
    void pdfOnAFullDiskLeavesNothing();
    void nothingHappens_data();
    void nothingHappens();
    void dialogChoiceTakesTheWholeRoad();

private:
    QStringList calls() const;
    // The file the stand-in was handed, as it kept it (an XLSX file).
    QString received() const;
    // Counts finished runs only: a run still in progress has not written its marker yet.
    int endedCalls() const { return calls().count(QStringLiteral("--end--")); }
    QString writeReport(const QString &relativePath);

    QTemporaryDir standInDir;
    // A fresh folder for each test, made in init and deleted in cleanup; held by pointer so that
    // it can be replaced.
    QTemporaryDir *work = nullptr;
    QByteArray originalPath;
    // Errors passed to the automation error handler, as "caption|text". They are kept apart from
    // told, which holds real message boxes.
    QStringList boxes;
    QList<QUrl> openedUrls;
    // Modal windows other than the print dialog and message boxes; cleanup demands 0.
    int modalDialogs = 0;
    // The message boxes shown ("title|text") and those the test expects.
    QStringList told;
    // Compared with told in cleanup, so a test may fill it in at any point before it returns. Left
    // empty, it means that no message box may appear.
    QStringList expectedTold;
};

void TestDispatcher::initTestCase()
{
    // Without these tools the read-back helpers would return only failure texts, so the whole run
    // stops here with the name of the missing one.
    for (const char *tool : {"pdftotext", "pdfinfo", "python3"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    QVERIFY(standInDir.isValid());
    QFile script(standInDir.filePath(QStringLiteral("soffice")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(standInScript);
    script.close();
    // The file is created without execute permission, and a PATH search passes over files that
    // cannot be executed.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    originalPath = qgetenv("PATH");
    setAutomationErrorHandler([this](const QString &caption, const QString &text) {
        boxes << caption + QLatin1Char('|') + text;
    });
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    // No test may wait on a modal window (a preview, a message box): one that opens is
    // counted and closed.
    QTimer *watchdog = new QTimer(this);
    // A modal window blocks the test function in its own event loop, but timers still fire there,
    // so this can close the window and let the blocked call return.
    connect(watchdog, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<QPrnDialog *>(modal)) {  // the print dialog is driven by its test
            // A message box a test expects is noted by its title and text.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told << box->windowTitle() + QLatin1Char('|') + box->text();
            else
                ++modalDialogs;
            modal->close();
        }
    });
    watchdog->start(200);
}

void TestDispatcher::init()
{
    qputenv("PATH", standInDir.path().toLocal8Bit() + ':' + originalPath);
    // A fixed printer name makes the arguments of the Excel print predictable on any machine.
    setDefaultPrinterLookup([] { return QStringLiteral("Принтер отдела"); });
    for (const char *name : {"calls.log", "received.dat"})
        QFile::remove(standInDir.filePath(QLatin1String(name)));
    boxes.clear();
    openedUrls.clear();
    modalDialogs = 0;
    told.clear();
    expectedTold.clear();
    work = new QTemporaryDir;
    QVERIFY(work->isValid());
}

// Restores the environment before comparing, because a failed QCOMPARE returns from the function
// at once. The two comparisons apply to each test: an unexpected window or message box fails it,
// and so does an expected message that never came.
void TestDispatcher::cleanup()
{
    qputenv("PATH", originalPath);
    setDefaultPrinterLookup(nullptr);
    QCOMPARE(modalDialogs, 0);
    QCOMPARE(told, expectedTold);
    delete work;
    work = nullptr;
}

// Gives the kept file an .xlsx name, because openpyxl refuses to load files with an extension it
// does not know, such as .dat.
QString TestDispatcher::received() const
{
    const QString copy = standInDir.filePath(QStringLiteral("received.xlsx"));
    // QFile::copy does not overwrite, so an earlier copy would otherwise stay in place and be read
    // instead.
    QFile::remove(copy);
    QFile::copy(standInDir.filePath(QStringLiteral("received.dat")), copy);
    return copy;
}

QStringList TestDispatcher::calls() const
{
    QFile log(standInDir.filePath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Creates the folders of the relative path as well, so a test can pick folder names that matter to
// it. Returns the full path in the work folder.
QString TestDispatcher::writeReport(const QString &relativePath)
{
    const QString path = work->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reportXml);
    return path;
}

void TestDispatcher::xlsxCopyName_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("copy");
    QTest::newRow("report in Reports") << "Reports/Plan_3.xml" << "Reports/Plan_3.xlsx";
    // Only the ending may change: the "xml" in both folder names has to survive.
    QTest::newRow("xml in a folder name stays") << "/home/xml/xmlreports/WP.xml" << "/home/xml/xmlreports/WP.xlsx";
    // The suffix is matched without regard to case, and the new one is in lower case.
    QTest::newRow("upper-case suffix") << "Reports/WP.XML" << "Reports/WP.xlsx";
    QTest::newRow("xml inside the name stays") << "Reports/xmlplan.xml" << "Reports/xmlplan.xlsx";
    QTest::newRow("no xml suffix: appended") << "Reports/report" << "Reports/report.xlsx";
    QTest::newRow("xml not at the end") << "Reports/a.xml.bak" << "Reports/a.xml.bak.xlsx";
}

void TestDispatcher::xlsxCopyName()
{
    QFETCH(QString, report);
    QFETCH(QString, copy);
    // The :: is needed, because inside the class the plain name means this test method, which
    // hides the function under test.
    QCOMPARE(::xlsxCopyName(report), copy);
}

// The folder name carries "xml" and Cyrillic letters, so the PDF and XLSX names derived from the
// report's path are checked on both.
void TestDispatcher::printWithPdfAndXlsxCopy()
{
    const QString file = writeReport(QStringLiteral("xml_Отчёты/Plan_3.xml"));
    PrintOptions options;
    options.action = ActionPrint;
    options.options = OptionSavePdf | OptionNoOpenPdf | OptionSaveXlsx;
    printReportFile(file, &options);

    const QString pdf = work->filePath(QStringLiteral("xml_Отчёты/Plan_3.pdf"));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("План работ № 3")) && text.contains(QStringLiteral("Отмостка")),
             qPrintable(text));
    QVERIFY(openedUrls.isEmpty());

    const QString copy = work->filePath(QStringLiteral("xml_Отчёты/Plan_3.xlsx"));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(xlsxTexts(copy), QStringLiteral("План работ № 3|\nКровля|1234.50\nОтмостка|77.00\n"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(calls(), QStringList());
}

void TestDispatcher::previewWithPdfWritesAndOpensPdf()
{
    const QString file = writeReport(QStringLiteral("Reports/WP.xml"));
    PrintOptions options;
    options.action = ActionPreview;
    options.options = OptionSavePdf;
    printReportFile(file, &options);
    const QString pdf = work->filePath(QStringLiteral("Reports/WP.pdf"));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Кровля")));
    // Without OptionNoOpenPdf the PDF is opened, once, and the recorded URL shows which file it
    // was.
    QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("Reports/WP.xlsx"))));
}

void TestDispatcher::wrapperPrintsTheSameFile()
{
    const QString file = writeReport(QStringLiteral("Reports/report17.xml"));
    const QString kept = file;
    PrintOptions options;
    options.action = ActionPrint;
    options.options = OptionSavePdf | OptionNoOpenPdf;
    printXmlReport(file, &options);
    QCOMPARE(file, kept);
    QCOMPARE(pdfPages(work->filePath(QStringLiteral("Reports/report17.pdf"))), 1);
}

// The log is read straight after the call, without waiting, so the test also requires that both
// runs have ended when printReportFile returns.
void TestDispatcher::excelPrintGetsTheXlsxCopy()
{
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    PrintOptions options;
    options.action = ActionExcelPrint;
    options.copies = 2;
    options.options = OptionSaveXlsx;
    printReportFile(file, &options);
    QCOMPARE(boxes, QStringList());

    const QString copy = work->filePath(QStringLiteral("Reports/Plan_3.xlsx"));
    QVERIFY(QFile::exists(copy));
    const QStringList args = calls();
    QCOMPARE(args.count(QStringLiteral("--end--")), 2);  // one headless run per copy
    const QStringList first = args.mid(0, args.indexOf(QStringLiteral("--end--")));
    // The last three arguments of the first run are the print switch, the printer from the lookup
    // set in init, and the saved copy itself, not a temporary one.
    QCOMPARE(first.mid(first.size() - 3), (QStringList{QStringLiteral("--pt"), QStringLiteral("Принтер отдела"), copy}));
    QFile received(standInDir.filePath(QStringLiteral("received.dat")));
    QVERIFY(received.open(QIODevice::ReadOnly));
    // An XLSX file is a ZIP archive, and those begin with the letters PK.
    QVERIFY(received.read(2) == "PK");  // a real XLSX package
}

void TestDispatcher::excelShowWithoutCopyGetsATemporaryCopy()
{
    // The office program reads no page setup from the XML workbook: it is shown an XLSX
    // copy from the temporary folder, and no copy is left among the reports.
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    PrintOptions options;
    options.action = ActionExcelShow;
    printReportFile(file, &options);
    QCOMPARE(boxes, QStringList());
    // The program may still be running when printReportFile returns, so the test polls for the end
    // marker.
    QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), 1, 20000);
    const QStringList args = calls();
    // Two switches, the file and the "--end--" line make four entries, so the file is at index 2.
    QCOMPARE(args.size(), 4);
    QCOMPARE(args.mid(0, 2), (QStringList{QStringLiteral("--calc"), QStringLiteral("--norestore")}));
    const QString handed = args.at(2);
    QVERIFY2(handed.startsWith(QDir::tempPath()) && handed.endsWith(QLatin1String(".xlsx")), qPrintable(handed));
    QCOMPARE(xlsxTexts(received()), QStringLiteral("План работ № 3|\nКровля|1234.50\nОтмостка|77.00\n"));
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("Reports/Plan_3.xlsx"))));
    // The program that showed it has ended: the temporary copy is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(handed), 10000);
}

void TestDispatcher::excelGetsATemporaryCopyWhenTheSavedCopyFails()
{
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    // A folder in the way of the copy: it cannot be written.
    QVERIFY(QDir().mkpath(work->filePath(QStringLiteral("Reports/Plan_3.xlsx"))));
    PrintOptions options;
    options.action = ActionExcelShow;
    options.options = OptionSaveXlsx;
    printReportFile(file, &options);
    QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), 1, 20000);
    // value(2) gives an empty string for a shorter log, so the check below fails cleanly where
    // at(2) would assert.
    const QString handed = calls().value(2);
    QVERIFY2(handed.startsWith(QDir::tempPath()), qPrintable(handed));
    QVERIFY(xlsxTexts(received()).startsWith(QStringLiteral("План работ № 3")));
    // The failed copy is reported through a message box, not through the automation error handler.
    QCOMPARE(boxes, QStringList());
    // The copy asked for is told as not saved.
    expectedTold = QStringList{QStringLiteral("Ошибка сохранения файла|Не удалось сохранить файл отчёта \"%1\": это папка, а "
                                                  "не файл. Выберите файл.")
                                   .arg(QDir::toNativeSeparators(work->filePath(QStringLiteral("Reports/Plan_3.xlsx"))))};
}

void TestDispatcher::unwritableCopyIsTold()
{
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    QVERIFY(QDir().mkpath(work->filePath(QStringLiteral("Reports/Plan_3.xlsx"))));
    PrintOptions options;
    options.action = ActionPrint;
    options.options = OptionSavePdf | OptionNoOpenPdf | OptionSaveXlsx;
    // The print counts as successful although the copy failed, since the PDF was written.
    QVERIFY(printReportFile(file, &options));
    QCOMPARE(pdfPages(work->filePath(QStringLiteral("Reports/Plan_3.pdf"))), 1);
    expectedTold = QStringList{QStringLiteral("Ошибка сохранения файла|Не удалось сохранить файл отчёта \"%1\": это папка, а "
                                                  "не файл. Выберите файл.")
                                   .arg(QDir::toNativeSeparators(work->filePath(QStringLiteral("Reports/Plan_3.xlsx"))))};
    // Directories are listed too, so the "Plan_3.xlsx" here is the blocking folder. The exact list
    // also shows that the failed copy left no other visible entry behind.
    QCOMPARE(QDir(work->filePath(QStringLiteral("Reports"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"Plan_3.pdf", "Plan_3.xlsx", "Plan_3.xml"}));
}

void TestDispatcher::pdfOnAFullDiskLeavesNothing_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("printed as a PDF") << int(ActionPrint);
    QTest::newRow("previewed as a PDF") << int(ActionPreview);
}

// A disk that takes the report and its XLSX copy but not the PDF (a limit on the size of
// the files the test writes): the PDF is refused once, in Russian, naming it, and nothing
// of the print is left, neither the report nor an XLSX copy written after the message.
void TestDispatcher::pdfOnAFullDiskLeavesNothing()
{
    QFETCH(int, action);
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    PrintOptions options;
    options.action = action;
    options.options = OptionSavePdf | OptionNoOpenPdf | OptionSaveXlsx;
    {
        // The report (under 1 KB) and its XLSX copy (about 5.5 KB) fit, its PDF (7 KB) does not.
        HostileFiles::FileSizeLimit limit(6144);
        // If the limit could not be set, the PDF would fit and the test would prove nothing, so it
        // fails here.
        QVERIFY(limit.active);
        QVERIFY(!printReportFile(file, &options));
    }
    // Polling runs the event loop, which gives the watchdog time to note the message. The size of
    // 1 means it was told once, not again for the XLSX copy.
    QTRY_COMPARE(told.size(), 1);
    expectedTold = QStringList{
        QStringLiteral("Ошибка сохранения файла|Не удалось сохранить файл отчёта \"%1\": запись на диск не удалась: "
                       "на нём, вероятно, не хватает места, или он отключён. Освободите место на диске, проверьте его "
                       "и повторите.")
            .arg(QDir::toNativeSeparators(work->filePath(QStringLiteral("Reports/Plan_3.pdf"))))};
    // Hidden files are listed as well, so a leftover under a dot name would also fail the test.
    // The empty list covers the report's own XML file too.
    QCOMPARE(QDir(work->filePath(QStringLiteral("Reports"))).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(openedUrls.isEmpty());
}

void TestDispatcher::nothingHappens_data()
{
    QTest::addColumn<bool>("withName");
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<int>("action");
    QTest::newRow("empty file name") << false << true << int(ActionExcelPrint);
    QTest::newRow("null record") << true << false << int(ActionExcelPrint);
    QTest::newRow("cancelled: action 0") << true << true << int(ActionNone);
    QTest::newRow("unknown action") << true << true << 7;
}

void TestDispatcher::nothingHappens()
{
    QFETCH(bool, withName);
    QFETCH(bool, withRecord);
    QFETCH(int, action);
    const QString file = writeReport(QStringLiteral("Reports/Plan_3.xml"));
    PrintOptions options;
    options.action = action;
    // All the saving options are on, so work begun before the checks would show up as a PDF or
    // XLSX file beside the report.
    options.options = OptionSaveXlsx | OptionSavePdf | OptionNoOpenPdf;
    printReportFile(withName ? file : QString(), withRecord ? &options : nullptr);
    QCOMPARE(QDir(work->filePath(QStringLiteral("Reports"))).entryList(QDir::Files), QStringList{"Plan_3.xml"});
    QCOMPARE(calls(), QStringList());
    QCOMPARE(boxes, QStringList());
}

void TestDispatcher::dialogChoiceTakesTheWholeRoad()
{
    // The road of a print slot: defaults, the dialog, the filled report, the dispatcher.
    PrintOptions options;
    QTimer driver;
    // Fires inside the dialog's own event loop and does nothing until the print dialog is the
    // active modal window. The watchdog leaves that dialog alone, so only this timer ends it.
    connect(&driver, &QTimer::timeout, this, [&driver] {
        QPrnDialog *dialog = qobject_cast<QPrnDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the click, so that no further tick can work on the dialog while it is
        // closing.
        driver.stop();
        for (int row = 0; row < dialog->lstOptions->count(); ++row) {
            // Each list item carries its option flag as user data, so the items are found by flag
            // and not by their position or text.
            const int key = dialog->lstOptions->item(row)->data(Qt::UserRole).toInt();
            if (key == OptionSavePdf || key == OptionSaveXlsx)
                dialog->lstOptions->item(row)->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
    });
    // Must be started before getPrintOptions, which does not return until the dialog is closed.
    driver.start(10);
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("План работ"), 9, {}, {}, 0, &options), 1);
    // An exact comparison: it also requires that no other option was checked by default.
    QCOMPARE(options.options, OptionSavePdf | OptionSaveXlsx);

    const QString file = writeReport(QStringLiteral("Reports/WP.xml"));
    printReportFile(file, &options);
    const QString pdf = work->filePath(QStringLiteral("Reports/WP.pdf"));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("План работ № 3")));
    // OptionNoOpenPdf was not chosen in the dialog, so the PDF is opened as well as written.
    QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    QVERIFY(xlsxTexts(work->filePath(QStringLiteral("Reports/WP.xlsx"))).startsWith(QStringLiteral("План работ № 3")));
}

// Builds a main function with a QApplication, which the dialogs and message boxes need. The moc
// file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
