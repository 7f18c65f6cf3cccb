// The check sheet ("проверка") of the demo's book of acts and estimates for December 2026,
// printed on the program's own road: the book filled and saved, drawn into a PDF by the
// program's renderer (the road of the preview and the printer too) and copied to XLSX as
// the print dialog copies it. The sheet states the act's total, the estimate's total and
// their difference in the PDF and in the copy, where each is a formula kept with its result,
// so that a spreadsheet program that does not compute the workbook shows them too
// (check_sheet.py reads the PDF with pdftotext and the copy with openpyxl).
#include "demoprintroad.h"

#include "actsdata.h"
#include "decimaltext.h"
#include "printformtesting.h"
#include "printreport.h"
#include "reportdispatcher.h"
#include "xmlreport.h"

#include <QDesktopServices>
#include <QUrl>

using namespace DemoPrintRoad;

namespace {

const QString ActLabel = QStringLiteral("Итог акта, руб.:");
const QString EstimateLabel = QStringLiteral("Сметная стоимость, руб.:");
const QString DifferenceLabel = QStringLiteral("Расхождение, руб.:");
const QString December = QStringLiteral("202612");

// The check sheet of a printed book as check_sheet.py reads its PDF and its XLSX copy.
struct CheckSheet {
    QJsonObject pdf;
    QJsonObject copy;
    double act = -1;
    double estimate = -1;
    QString error;

    QString printed(const QString &label) const { return pdf.value(label).toString(); }
    QJsonObject held(const QString &label) const { return copy.value(label).toObject(); }
};

CheckSheet printedCheckSheet(const QString &file)
{
    CheckSheet sheet;
    PrintReport printing;
    printing.printFile(file, false, 1, QString(), 0, 0, true, true);
    const QString xlsx = xlsxCopyName(file);
    if (!printing.lastRunDrew() || !writeXlsxCopy(file, xlsx)) {
        sheet.error = QStringLiteral("the book was not printed or copied");
        return sheet;
    }
    QProcess python;
    python.start(ReportTest::pythonPath(), {QStringLiteral(VELMORA_SOURCE_DIR "/tests/journal/check_sheet.py"),
                                            PrintReport::pdfFileName(file), xlsx});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        sheet.error = QString::fromUtf8(python.readAllStandardError()).right(800);
        return sheet;
    }
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    sheet.pdf = read.value(QStringLiteral("pdf")).toObject();
    sheet.copy = read.value(QStringLiteral("copy")).toObject();
    sheet.act = read.value(QStringLiteral("act")).toDouble(-1);
    sheet.estimate = read.value(QStringLiteral("estimate")).toDouble(-1);
    return sheet;
}

// The first of the keys whose lines of December 2026 make a total of their own (neither
// none nor that of every line).
QString keyWithLines(const QString &statement, bool house)
{
    const QString all = sumOrdersForCriteria(December, December, QString(), QString(), QString(), QString());
    QSqlQuery query(mainDatabase);
    if (!query.exec(statement))
        return QString();
    while (query.next()) {
        const QString key = variantText(query.value(0));
        const QString total = sumOrdersForCriteria(December, December, house ? key : QString(),
                                                   house ? QString() : key, QString(), QString());
        if (isNonZero(total) && compareNumbers(total, QStringLiteral("!="), all))
            return key;
    }
    return QString();
}

} // namespace

class TestCheckSheet : public QObject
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

    void figures_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::newRow("all houses") << "";
        // A house and a reason chosen put rows of their own above the act's total.
        QTest::newRow("one house") << "house";
        QTest::newRow("one call reason") << "reason";
    }

    // The act's total and the estimate's total of the book, stated on the check sheet in
    // the PDF and the copy, and their difference of nothing.
    void figures()
    {
        QFETCH(QString, criterion);
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        QString house;
        QString reason;
        if (criterion == QLatin1String("house"))
            house = keyWithLines(QStringLiteral("SELECT house_code FROM houses ORDER BY house_code"), true);
        else if (criterion == QLatin1String("reason"))
            reason = keyWithLines(
                QStringLiteral("SELECT reason_key FROM zv_call_reasons WHERE is_group = 0 ORDER BY reason_key"),
                false);
        QVERIFY(criterion.isEmpty() || !house.isEmpty() || !reason.isEmpty());
        QString file;
        {
            DialogAnswerer answerer;
            file = printActsReport(December, December, house, reason, QString(), QString(), false, false, true, true);
            QCOMPARE(answerer.titles, QStringList());
        }
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        const CheckSheet sheet = printedCheckSheet(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));

        const double total = sumOrdersForCriteria(December, December, house, reason, QString(), QString()).toDouble();
        QVERIFY(total > 0);
        if (criterion.isEmpty())
            QCOMPARE(total, 67993.54);
        // The totals the act and the estimate state themselves.
        QCOMPARE(sheet.act, total);
        QCOMPARE(sheet.estimate, total);

        const QString shown = QLocale(QLocale::Russian).toString(total, 'f', 2).replace(QChar(0xA0), QLatin1Char(' '));
        QCOMPARE(sheet.printed(ActLabel), shown);
        QCOMPARE(sheet.printed(EstimateLabel), shown);
        QCOMPARE(sheet.printed(DifferenceLabel), QStringLiteral("0,00"));
        for (const QString &label : {ActLabel, EstimateLabel, DifferenceLabel}) {
            const QJsonObject held = sheet.held(label);
            QVERIFY2(held.value(QStringLiteral("formula")).toString().startsWith(QLatin1Char('=')), qPrintable(label));
            QCOMPARE(held.value(QStringLiteral("type")).toString(), QStringLiteral("n"));
            QCOMPARE(held.value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00"));
            QCOMPARE(held.value(QStringLiteral("value")).toDouble(), label == DifferenceLabel ? 0.0 : total);
        }
    }

    // A book whose estimate states another total than its act (the saved demo book with
    // the estimate's total changed by hand): the check sheet shows the difference.
    void totalsThatDiffer()
    {
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        QString file;
        {
            DialogAnswerer answerer;
            file = printForm(ActsWithEstimates);
        }
        XmlReport book;
        QVERIFY(book.load(file));
        book.setCurrentSheet(QStringLiteral("смет"));
        bool changed = false;
        while (!changed && book.nextRow()) {
            if (!XmlReport::rowContains(book.currentRow, EstimateLabel))
                continue;
            QDomElement data = book.currentRow.lastChildElement(QStringLiteral("Cell")).firstChildElement(
                QStringLiteral("Data"));
            QVERIFY2(compareNumbers(data.text(), QStringLiteral("="), QStringLiteral("67993.54")),
                     qPrintable(data.text()));
            data.firstChild().setNodeValue(QStringLiteral("67893.54"));
            changed = true;
        }
        QVERIFY(changed);
        QVERIFY(book.save(file));

        const CheckSheet sheet = printedCheckSheet(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.printed(ActLabel), QStringLiteral("67 993,54"));
        QCOMPARE(sheet.printed(EstimateLabel), QStringLiteral("67 893,54"));
        QCOMPARE(sheet.printed(DifferenceLabel), QStringLiteral("100,00"));
        QCOMPARE(sheet.held(ActLabel).value(QStringLiteral("value")).toDouble(), 67993.54);
        QCOMPARE(sheet.held(EstimateLabel).value(QStringLiteral("value")).toDouble(), 67893.54);
        QCOMPARE(sheet.held(DifferenceLabel).value(QStringLiteral("value")).toDouble(), 100.0);
    }
};

VELMORA_TEST_MAIN(TestCheckSheet)
#include "tst_db_checksheet.moc"
