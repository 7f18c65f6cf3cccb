// Cell formulas of a report: a workbook with a formula cell (row 5, column 2, money
// format) is saved as the print forms save it; the saved file holds the formula's result,
// the drawing of the file (preview, PDF, printer) shows it in the cell's format, and the
// XLSX copy keeps the formula in A1 notation with that result, so that a spreadsheet
// program that does not compute the workbook shows it too (read back by openpyxl).
#include "printbook.h"
#include "reporttestutil.h"
#include "xmlreport.h"

#include "decimaltext.h"
#include "environmentskips.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;

namespace {

// Sheet "Лист1": figures, texts, two labels of a total and a formula of their own in R7C1;
// sheet "другой лист": the two totals of a book that should agree (a half kopeck apart).
QString workbookWith(const QString &formula)
{
    auto number = [](const char *figure) {
        return QStringLiteral("<Cell><Data ss:Type=\"Number\">%1</Data></Cell>").arg(QLatin1String(figure));
    };
    auto text = [](const char *words) {
        return QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(QString::fromUtf8(words));
    };
    QString escaped = formula;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    const QString first =
        QStringLiteral("<Row>%1%2%3%4</Row>").arg(number("10.005"), number("0.001"), text("текст"), text("12.5"))
        + QStringLiteral("<Row>%1%2%3</Row>").arg(number("1.015"), number("0.01"), number("3"))
        + QStringLiteral("<Row>%1%2</Row>").arg(text("Итого:"), number("100.10"))
        + QStringLiteral("<Row>%1%2</Row>").arg(text("итого:"), number("0.05"))
        + QStringLiteral("<Row><Cell ss:Index=\"2\" ss:StyleID=\"sMoney\" ss:Formula=\"%1\"/></Row>").arg(escaped)
        + QStringLiteral("<Row/><Row><Cell ss:Formula=\"=R1C1*10\"/></Row>");
    const QString second = QStringLiteral("<Row>%1</Row><Row>%2</Row>").arg(number("67993.54"), number("67993.535"));
    return workbookXml(QStringLiteral("<Worksheet ss:Name=\"Лист1\"><Table>%1</Table></Worksheet>"
                                      "<Worksheet ss:Name=\"другой лист\"><Table>%2</Table></Worksheet>")
                           .arg(first, second),
                       QStringLiteral("<Style ss:ID=\"sMoney\"><NumberFormat ss:Format=\"#,##0.00\"/></Style>"));
}

// The cell of the XLSX copy as xlsx_cell.py reads it; empty when that fails.
QJsonObject copyCell(const QString &xlsx, const QString &sheet, const QString &cell, QString *error)
{
    QProcess python;
    python.start(pythonPath(), {scriptPath(QStringLiteral("xlsx_cell.py")), xlsx, sheet, cell});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError()).right(600);
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

class TestReportFormula : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void results_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("result");  // a figure, compared as a number; else the text shown
        QTest::addColumn<QString>("shown");   // as the cell's format "#,##0.00" shows it
        QTest::addColumn<QString>("a1");      // the formula of the XLSX copy; empty: none, the result alone

        QTest::newRow("absolute reference") << "=R1C1" << "10.005" << "10,01" << "$A$1";
        QTest::newRow("relative reference") << "=R[-4]C[-1]" << "10.005" << "10,01" << "A1";
        QTest::newRow("relative row, own column") << "=R[-3]C" << "0.01" << "0,01" << "B2";
        QTest::newRow("other sheet, quoted") << "='другой лист'!R1C1" << "67993.54" << "67 993,54"
                                             << "'другой лист'!$A$1";
        QTest::newRow("own sheet by its name") << "=Лист1!R2C1" << "1.015" << "1,02" << "'Лист1'!$A$2";
        // In binary doubles 1.015 - 0.01 lies below 1.005 and 10.005 * 3 below 30.015: both
        // would show a kopeck less.
        QTest::newRow("difference whose rounding matters") << "=R2C1-R2C2" << "1.005" << "1,01" << "$A$2-$B$2";
        QTest::newRow("totals half a kopeck apart") << "='другой лист'!R1C1-'другой лист'!R2C1" << "0.005"
                                                    << "0,01" << "'другой лист'!$A$1-'другой лист'!$A$2";
        QTest::newRow("product") << "=R1C1*R2C3" << "30.015" << "30,02" << "$A$1*$C$2";
        QTest::newRow("quotient") << "=1/R2C3" << "0.333333333333333" << "0,33" << "1/$C$2";
        QTest::newRow("precedence and parentheses") << "=(R1C1 + R2C1)*2-R2C3/2" << "20.54" << "20,54"
                                                    << "($A$1 + $A$2)*2-$C$2/2";
        QTest::newRow("unary minus") << "=-R1C1+20" << "9.995" << "10,00" << "-$A$1+20";
        QTest::newRow("sum of a range, texts left out") << "=SUM(R1C1:R2C4)" << "14.031" << "14,03"
                                                        << "SUM($A$1:$D$2)";
        QTest::newRow("sum by label, whole columns") << "=SUMIF(C1,\"ИТОГО:\",C2)" << "100.15" << "100,15"
                                                     << "SUMIF($A:$A,\"ИТОГО:\",$B:$B)";
        QTest::newRow("rounded") << "=ROUND(R1C1,2)" << "10.01" << "10,01" << "ROUND($A$1,2)";
        QTest::newRow("another formula's result") << "=R7C1+1" << "101.05" << "101,05" << "$A$7+1";
        QTest::newRow("a figure written as a text") << "=R1C4*2" << "25" << "25,00" << "$D$1*2";
        QTest::newRow("an empty cell") << "=R9C9" << "0" << "0,00" << "$I$9";
        QTest::newRow("a text where a figure is due") << "=R1C3+1" << "#ЗНАЧ!" << "#ЗНАЧ!" << "$C$1+1";
        QTest::newRow("division by zero") << "=R1C1/(R1C2-0.001)" << "#ДЕЛ/0!" << "#ДЕЛ/0!"
                                          << "$A$1/($B$1-0.001)";
        QTest::newRow("unknown function") << "=VLOOKUP(R1C1,R1C1:R2C2,2,0)" << "#ИМЯ?" << "#ИМЯ?"
                                          << "VLOOKUP($A$1,$A$1:$B$2,2,0)";
        QTest::newRow("a name") << "=Итого*2" << "#ИМЯ?" << "#ИМЯ?" << "";
        QTest::newRow("circular reference") << "=R5C2+1" << "#ИМЯ?" << "#ИМЯ?" << "$B$5+1";
        QTest::newRow("sheet the book lacks") << "='нет такого'!R1C1" << "#ССЫЛКА!" << "#ССЫЛКА!" << "";
        QTest::newRow("row above the sheet") << "=R[-5]C" << "#ССЫЛКА!" << "#ССЫЛКА!" << "";
    }

    void results()
    {
        QFETCH(QString, formula);
        QFETCH(QString, result);
        QFETCH(QString, shown);
        QFETCH(QString, a1);
        const QString source = dir.filePath(QStringLiteral("formula.xml"));
        QVERIFY(writeFile(source, workbookWith(formula)));

        // The report saved as the print forms save it.
        XmlReport report;
        QVERIFY(report.load(source));
        const QString saved = dir.filePath(QStringLiteral("saved.xml"));
        QVERIFY(report.save(saved));
        const QDomElement cell = firstTable(readXml(saved))
                                     .elementsByTagName(QStringLiteral("Row")).at(4).toElement()
                                     .firstChildElement(QStringLiteral("Cell"));
        QCOMPARE(cell.attribute(QStringLiteral("ss:Formula")), formula);
        const QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
        const bool figure = !result.startsWith(QLatin1Char('#'));
        QCOMPARE(data.attribute(QStringLiteral("ss:Type")), figure ? QStringLiteral("Number") : QStringLiteral("String"));
        if (figure)
            QVERIFY2(compareNumbers(data.text(), QStringLiteral("="), result), qPrintable(data.text()));
        else
            QCOMPARE(data.text(), result);

        // What the preview, the PDF and the printer draw of the saved file.
        PrintBook book;
        QVERIFY(book.load(saved));
        const PrintSheet *sheet = book.sheet(QStringLiteral("Лист1"));
        QVERIFY(sheet && sheet->rows.size() >= 5);
        const PrintRow &row = sheet->rows.at(4);
        QCOMPARE(row.cellCount, 1);
        QCOMPARE(sheet->cells.at(row.firstCell).text, shown);

        // The XLSX copy made from the saved file, as the print dialog makes it.
        XmlReport copy;
        QVERIFY(copy.load(saved));
        const QString xlsx = dir.filePath(QStringLiteral("copy.xlsx"));
        QVERIFY(copy.save(xlsx, true));
        QString error;
        const QJsonObject held = copyCell(xlsx, QStringLiteral("Лист1"), QStringLiteral("B5"), &error);
        QVERIFY2(!held.isEmpty(), qPrintable(error));
        QCOMPARE(held.value(QStringLiteral("formula")).toString(), a1.isEmpty() ? QString() : QLatin1Char('=') + a1);
        const QJsonValue value = held.value(QStringLiteral("value"));
        if (figure) {
            QCOMPARE(held.value(QStringLiteral("type")).toString(), QStringLiteral("n"));
            QCOMPARE(value.toDouble(), result.toDouble());
            QCOMPARE(held.value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00"));
        } else {
            QCOMPARE(value.toString(), result);
        }
    }

    // A formula of a book saved by a spreadsheet program with its result keeps that result
    // when the program does not read the formula; a formula it reads is worked out again.
    void resultOfASpreadsheetProgram()
    {
        const QString source = dir.filePath(QStringLiteral("excel.xml"));
        QVERIFY(writeFile(source, workbookXml(QStringLiteral(
                                      "<Worksheet ss:Name=\"Лист1\"><Table><Row>"
                                      "<Cell><Data ss:Type=\"Number\">4</Data></Cell>"
                                      "<Cell ss:Formula=\"=VLOOKUP(RC[-1],R1C1:R1C1,1,0)\"><Data ss:Type=\"Number\">4</Data></Cell>"
                                      "<Cell ss:Formula=\"=RC[-2]*2\"><Data ss:Type=\"Number\">7</Data></Cell>"
                                      "</Row></Table></Worksheet>"))));
        XmlReport report;
        QVERIFY(report.load(source));
        const QString saved = dir.filePath(QStringLiteral("excel_saved.xml"));
        QVERIFY(report.save(saved));
        QCOMPARE(tableTexts(firstTable(readXml(saved))).value(0), (QStringList{"4", "4", "8"}));
    }
};

VELMORA_TEST_MAIN(TestReportFormula)
#include "tst_reportformula.moc"
