// The figures of every document of the demo road as the program prints them: each
// document is filled from the demo database, drawn into a PDF by the program's own
// renderer (the road of the preview and the printer too) and copied to XLSX. Every
// "Number" cell of the saved report shows in the PDF in the Russian form of its style's
// number format (126 801,20; 2,5; 12), no number is drawn with a point, no figure is
// written as a text, and the XLSX copy holds those cells as numbers in their formats, so
// that a spreadsheet adds them up (printed_numbers.py reads the PDF with pdftotext and
// the copy with openpyxl).
#include "demoprintroad.h"

#include "printformtesting.h"
#include "printreport.h"
#include "reportdispatcher.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QUrl>

using namespace DemoPrintRoad;

class TestPrintedNumbers : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &) {}

private:
    PrintFormFolder program;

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

    void figuresInTheirFormats_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("fewestNumbers");  // the Number cells the document has at least
        QTest::newRow("inspection sheet") << int(InspectionSheet) << 6;
        QTest::newRow("work plan with job sheets") << int(WorkPlan) << 30;
        QTest::newRow("work order") << int(WorkOrder) << 30;
        QTest::newRow("estimate") << int(Estimate) << 12;
        QTest::newRow("acts of December 2026") << int(Acts) << 10;
        QTest::newRow("acts with their estimates") << int(ActsWithEstimates) << 20;
        // The journal prints texts only: numbers, dates and durations as it shows them.
        QTest::newRow("order journal") << int(OrderJournal) << 0;
    }

    void figuresInTheirFormats()
    {
        QFETCH(int, form);
        QFETCH(int, fewestNumbers);
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        QString file;
        {
            DialogAnswerer answerer;
            file = printForm(form);
            QCOMPARE(answerer.titles, QStringList());
        }
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

        PrintReport printing;
        printing.printFile(file, false, 1, QString(), 0, 0, true, true);
        QVERIFY(printing.lastRunDrew());
        const QString xlsx = xlsxCopyName(file);
        QVERIFY(writeXlsxCopy(file, xlsx));

        QProcess python;
        python.start(ReportTest::pythonPath(), {QStringLiteral(VELMORA_SOURCE_DIR "/tests/journal/printed_numbers.py"),
                                                file, PrintReport::pdfFileName(file), xlsx});
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        QStringList faults;
        for (const QJsonValue &fault : result.value(QStringLiteral("faults")).toArray())
            faults << fault.toString();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const int numbers = result.value(QStringLiteral("numbers")).toInt();
        QVERIFY2(numbers >= fewestNumbers, qPrintable(QString::number(numbers)));
    }
};

VELMORA_TEST_MAIN(TestPrintedNumbers)
#include "tst_db_printednumbers.moc"
