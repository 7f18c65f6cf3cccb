// A document that does not reach the printer or the spreadsheet program is told to the
// user in a box naming its file and why, and is not reported as printed: the print
// dialog's buttons through the report dispatcher, and the preview's own print command.
// No test can reach a real printer: the default printer is a stand-in name that no
// system has, and the preview prints into files. A stand-in "soffice" first on PATH
// plays the spreadsheet program and ends with the exit code of its file "exitcode".
#include "dialoganswerer.h"
#include "defaultprinter.h"
#include "previewdialogwatch.h"
#include "printdialogdriver.h"
#include "printreport.h"
#include "qprndialog.h"
#include "reportdispatcher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const char *const standInScript = R"SH(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a" >> "$dir/calls.log"; done
echo "--end--" >> "$dir/calls.log"
if [ -f "$dir/exitcode" ]; then
  echo "не удалось" >&2
  exit "$(cat "$dir/exitcode")"
fi
exit 0
)SH";

const QString missingPrinter = QStringLiteral("Нет такого принтера");

// The report of three pages, one per stored break.
QString pagesReport()
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/report/fixtures/out_pages.xml");
}

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

// A printer writing a PDF file that takes only so many pages: the next newPage fails,
// as a printer that goes offline in the middle of a job.
class StoppingPrinter : public QPrinter
{
public:
    explicit StoppingPrinter(int pages) : QPrinter(QPrinter::ScreenResolution), pages(pages) {}
    bool newPage() override { return ++begun < pages && QPrinter::newPage(); }

private:
    int pages;
    int begun = 0;
};

// Answers the system's print dialog that the preview's print command opens as a user who
// picked the output would: the printer then writes into that file.
class PrintDialogAnswer
{
public:
    explicit PrintDialogAnswer(const QString &pdf)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, pdf] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer.stop();
            shown = true;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->done(QDialog::Accepted);
        });
        timer.start(20);
    }

    bool shown = false;

private:
    QTimer timer;
};

} // namespace

class TestPrintFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogChoiceNotReachingItsOutputIsTold_data();
    void dialogChoiceNotReachingItsOutputIsTold();
    void previewPrintCommandTellsWhatWasNotPrinted_data();
    void previewPrintCommandTellsWhatWasNotPrinted();

private:
    int officeRuns() const;

    QTemporaryDir standInDir;
    QTemporaryDir *work = nullptr;
    QByteArray originalPath;
};

void TestPrintFailures::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QFAIL("pdfinfo is not installed");
    QVERIFY(standInDir.isValid());
    QFile script(standInDir.filePath(QStringLiteral("soffice")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(standInScript);
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    originalPath = qgetenv("PATH");
}

void TestPrintFailures::init()
{
    qputenv("PATH", standInDir.path().toLocal8Bit() + ':' + originalPath);
    setDefaultPrinterLookup([] { return missingPrinter; });
    for (const char *name : {"calls.log", "exitcode"})
        QFile::remove(standInDir.filePath(QLatin1String(name)));
    work = new QTemporaryDir;
    QVERIFY(work->isValid());
}

void TestPrintFailures::cleanup()
{
    qputenv("PATH", originalPath);
    setDefaultPrinterLookup(nullptr);
    delete work;
    work = nullptr;
}

int TestPrintFailures::officeRuns() const
{
    QFile log(standInDir.filePath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(log.readAll()).count(QStringLiteral("--end--"));
}

// The road of a panel's print slot: the print dialog, the report, the dispatcher.
void TestPrintFailures::dialogChoiceNotReachingItsOutputIsTold_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("printer");   // the default printer's name
    QTest::addColumn<QString>("exitCode");  // of the spreadsheet program; empty: it succeeds
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<int>("runs");

    const QString failed = QStringLiteral("Программа электронных таблиц завершилась с ошибкой (код 3).");
    // A machine without a print system (Qt's native printer then writes nowhere).
    QTest::newRow("Печать: no printer installed")
        << int(ActionPrint) << QString() << QString() << QStringLiteral("Ошибка печати")
        << QStringLiteral("Документ \"%1\" не напечатан.\nВ системе не установлен ни один принтер.") << false << 0;
    QTest::newRow("Печать: the default printer is not there")
        << int(ActionPrint) << missingPrinter << QString() << QStringLiteral("Ошибка печати")
        << QStringLiteral("Документ \"%1\" не напечатан.\nПринтер \"Нет такого принтера\" не найден.") << false << 0;
    QTest::newRow("XL Печать: the program ends with an error")
        << int(ActionExcelPrint) << missingPrinter << QStringLiteral("3") << QStringLiteral("Ошибка печати")
        << QStringLiteral("Документ \"%1\" не напечатан.\n") + failed + QStringLiteral("\nне удалось") << false << 1;
    // The program for the user is not waited for: its failure is told when it comes.
    QTest::newRow("XL Просмотр: the program ends with an error")
        << int(ActionExcelShow) << missingPrinter << QStringLiteral("3") << QStringLiteral("Ошибка просмотра")
        << QStringLiteral("Документ \"%1\" не показан.\n") + failed << true << 1;
}

void TestPrintFailures::dialogChoiceNotReachingItsOutputIsTold()
{
    QFETCH(int, action);
    QFETCH(QString, printer);
    QFETCH(QString, exitCode);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, reached);
    QFETCH(int, runs);
    if (!exitCode.isEmpty()) {
        QFile code(standInDir.filePath(QStringLiteral("exitcode")));
        QVERIFY(code.open(QIODevice::WriteOnly));
        code.write(exitCode.toUtf8());
    }
    // The printer road would print on the default printer, were it there: the stand-in
    // must be a name that no system has, and a machine with printers has no case of none.
    if (printer.isEmpty() && !QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("This machine has printers");
    QVERIFY(!QPrinterInfo::availablePrinterNames().contains(missingPrinter));
    setDefaultPrinterLookup([printer] { return printer; });

    PrintOptions options;
    PrintDialogDriver driver({}, false, action);
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("План работ"), ShowCopies | ShowOptions, {}, {}, 0, &options), 1);
    QCOMPARE(options.action, action);
    const QString file = work->filePath(QStringLiteral("Reports/Plan_3.xml"));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QVERIFY(QFile::copy(pagesReport(), file));

    DialogAnswerer answerer;
    QCOMPARE(printReportFile(file, &options), reached);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.titles, QStringList{title}, 20000);
    QCOMPARE(answerer.texts, QStringList{text.arg(file)});
    QCOMPARE(officeRuns(), runs);
}

// The preview's "Печать": the system's print dialog, then the printer chosen there. What
// the printer does not take is told over the preview, which stays open for another try;
// a document printed whole closes it as before.
void TestPrintFailures::previewPrintCommandTellsWhatWasNotPrinted_data()
{
    QTest::addColumn<bool>("writable");  // the chosen file can be written
    QTest::addColumn<int>("taken");      // pages the printer takes
    QTest::addColumn<QString>("text");   // of the box; empty: none
    QTest::addColumn<int>("pdfPages");

    QTest::newRow("a file that cannot be opened")
        << false << 99 << QStringLiteral("Документ \"%1\" не напечатан.\nНе удалось открыть файл \"%2\" для записи.")
        << -1;
    // A file written in part is no document: none is left.
    QTest::newRow("a printer that stops after the first page")
        << true << 1 << QStringLiteral("Документ \"%1\" не напечатан.\nЗапись в файл \"%2\" прервана на странице 2.")
        << -1;
    QTest::newRow("a printer that takes every page") << true << 99 << QString() << 3;
}

void TestPrintFailures::previewPrintCommandTellsWhatWasNotPrinted()
{
    QFETCH(bool, writable);
    QFETCH(int, taken);
    QFETCH(QString, text);
    QFETCH(int, pdfPages);
    const QString file = work->filePath(QStringLiteral("Order_7.xml"));
    QVERIFY(QFile::copy(pagesReport(), file));
    const QString pdf =
        work->filePath(writable ? QStringLiteral("printed.pdf") : QStringLiteral("нет папки/printed.pdf"));

    PrintReport previewRoad;
    delete previewRoad.printer;
    previewRoad.printer = new StoppingPrinter(taken);
    DialogAnswerer answerer;
    bool printCommand = false;
    bool openAfterPrinting = false;
    std::unique_ptr<PrintDialogAnswer> printDialog;
    PreviewDialogWatch watch([&](ReportPreviewDialog *dialog) {
        for (QAction *action : dialog->findChildren<QAction *>()) {
            if (action->text() != QStringLiteral("Печать"))
                continue;
            printCommand = true;
            printDialog.reset(new PrintDialogAnswer(pdf));
            action->trigger();
            openAfterPrinting = dialog->isVisible();
        }
    });
    QVERIFY(previewRoad.printFile(file, true, 1, QString(), 0, 0, false, false));
    QVERIFY(printCommand);
    QVERIFY(printDialog->shown);

    if (text.isEmpty()) {
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!openAfterPrinting);
        QVERIFY(previewRoad.lastRunDrew());
    } else {
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка печати")});
        QCOMPARE(answerer.texts, QStringList{text.arg(file, pdf)});
        QVERIFY(openAfterPrinting);
        QVERIFY(!previewRoad.lastRunDrew());
    }
    QCOMPARE(::pdfPages(pdf), pdfPages);
}

QTEST_MAIN(TestPrintFailures)
#include "tst_printfailures.moc"
