// The XLSX copy of reports, read back with openpyxl: values (numbers as numbers in their
// formats), merged ranges, column widths, row heights, fonts, fills, alignment and borders.
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;

// Checks that a report saved as XLSX keeps its content and look when another program reads it. A
// typical test loads or builds an XmlReport, calls save() with true, turns the file into JSON with
// dumpXlsx() and compares parts of it through the static helpers. Qt Test runs initTestCase()
// first and skips the other tests if it fails, so a missing reader shows up as one clear failure.
// The tests share just the temporary folder, where each uses its own file names. The border style
// table is tested directly, without a file.
class TestXlsx : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed, so files saved by the tests
    // need no cleanup of their own.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // An index past the end gives an empty object, not a crash, so a missing sheet shows up as
    // failed comparisons in the calling test.
    static QJsonObject sheet(const QJsonObject &book, int index)
    {
        return book.value(QStringLiteral("sheets")).toArray().at(index).toObject();
    }
    // Cells are keyed by address, such as "B6". An absent cell gives an empty object, whose text
    // reads as "" and whose number reads as 0.
    static QJsonObject cell(const QJsonObject &sheet, const QString &ref)
    {
        return sheet.value(QStringLiteral("cells")).toObject().value(ref).toObject();
    }
    // Only an explicit JSON null counts as "none". If the cell or the side is absent from the
    // dump, the value is undefined, not null, and the result is an empty string, so a check for
    // "none" also proves that the cell was dumped.
    static QString border(const QJsonObject &cell, const QString &side)
    {
        const QJsonValue b = cell.value(QStringLiteral("border")).toObject().value(side);
        return b.isNull() ? QStringLiteral("none") : b.toObject().value(QStringLiteral("style")).toString();
    }
    // Column widths are stored as whole pixels: within a tenth of a character of points / 5.26.
    static bool widthMatches(const QJsonObject &sheet, const QString &column, double points)
    {
        // For 180 points the expected width is 180 / 5.26 = 34.22 characters, and anything from
        // about 34.12 to 34.32 passes. A column missing from the dump reads as 0 and fails for the
        // widths used here.
        const double width = sheet.value(QStringLiteral("columns")).toObject().value(column).toDouble();
        return qAbs(width - points / 5.260273972602739) < 0.1;
    }

private slots:
    void initTestCase();
    void borderStyles_data();
    void borderStyles();
    void filledTemplate();
    void numbersInTheirFormats();
    void everySheetWithIndexes();
    void alwaysANewFile();
    void builtWorkbookAndSheetNames();
    void failures();
};

// Saves a minimal workbook and reads it back, to learn early whether the Python reader works on
// this machine.
void TestXlsx::initTestCase()
{
    QString error;
    XmlReport probe;
    probe.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    QVERIFY(probe.save(path(QStringLiteral("probe.xlsx")), true));
    // An empty dump is how dumpXlsx() reports failure. The end of the error output is kept because
    // a Python traceback names the actual exception in its last lines.
    if (dumpXlsx(path(QStringLiteral("probe.xlsx")), &error).isEmpty())
        QFAIL(qPrintable(QStringLiteral("python3 with openpyxl is needed: ") + error.right(600)));
}

// Each row gives a line style, a weight and the style number expected from
// XmlReport::xlsxBorderStyle(). The row name appears in the log when that case fails.
void TestXlsx::borderStyles_data()
{
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("style");
    // For a continuous line the weight alone chooses the result: 0, 1, 2 and 3 give 7, 1, 2 and 5.
    QTest::newRow("continuous hair") << 1 << 0 << 7;
    QTest::newRow("continuous thin") << 1 << 1 << 1;
    QTest::newRow("continuous medium") << 1 << 2 << 2;
    QTest::newRow("continuous thick") << 1 << 3 << 5;
    // A weight just past the known range must give 0 for a continuous line, not fall back to the
    // thin style 1.
    QTest::newRow("continuous weight 4") << 1 << 4 << 0;
    // An unknown line style is not dropped: with weight 1 it gives the same result as a continuous
    // thin line.
    QTest::newRow("unknown line") << 0 << 1 << 1;
    // Dashed lines have two variants, and weight 2 selects the medium one: 3 becomes 8 here, 9
    // becomes 10 for dash-dot and 11 becomes 12 for dash-dot-dot. The dash-dot row with weight 3
    // shows that a heavier weight still gives the plain variant.
    QTest::newRow("dash") << -4115 << 1 << 3;
    QTest::newRow("dash medium") << -4115 << 2 << 8;
    QTest::newRow("dash-dot") << 4 << 3 << 9;
    QTest::newRow("dash-dot medium") << 4 << 2 << 10;
    QTest::newRow("dash-dot-dot") << 5 << 0 << 11;
    QTest::newRow("dash-dot-dot medium") << 5 << 2 << 12;
    // Weight 2 does not lead to a medium variant here: the dotted line gives 4.
    QTest::newRow("dot") << -4118 << 2 << 4;
    QTest::newRow("double") << -4119 << 1 << 6;
    QTest::newRow("slant") << 13 << 2 << 13;
}

// QFETCH finds the values by the column names declared in borderStyles_data(), so names and types
// must match there.
void TestXlsx::borderStyles()
{
    QFETCH(int, lineStyle);
    QFETCH(int, weight);
    QFETCH(int, style);
    QCOMPARE(XmlReport::xlsxBorderStyle(lineStyle, weight), style);
}

// Fills the order form block by block, as a real report would be, then checks the values, merges,
// sizes and formats of the copy. The blocks are appended in reading order: the report header gives
// rows 1 to 4, the page header row 5, the detail row 6 and the footer rows 7 and 8.
void TestXlsx::filledTemplate()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#")));
    // Appending comes before replacing, because the placeholders are filled in the appended copy.
    // The same three steps, select, append and replace, are repeated for the blocks below that
    // have placeholders.
    report.appendBlock();
    report.replaceInBlock(QStringLiteral("#number#"), QStringLiteral("17"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#date#"), QStringLiteral("05.03.2024"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#qr#"), QStringLiteral("17"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#image#"), QStringLiteral("logo.png"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#address#"), QStringLiteral("ул. Ленина, 5"), XmlReport::ReplaceText);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#")));
    report.appendBlock();
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    report.appendBlock();
    // The two lists are paired by position, so "#qty#" gets "2.5" and "#sum#" gets "1200.50".
    // Number mode applies to the whole list, yet a value that is no number, such as the name, must
    // arrive as text, which the check of B6 confirms.
    report.replaceInBlock(QStringList{"#n#", "#name#", "#unit#", "#qty#", "#sum#"},
                          QStringList{"1", "Замена стояка", "м", "2.5", "1200.50"}, XmlReport::ReplaceNumber);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#REPORT_FOOTER#")));
    report.appendBlock();
    report.replaceInBlock(QStringLiteral("#total#"), QStringLiteral("1200.50"), XmlReport::ReplaceNumber);
    report.replaceInBlock(QStringLiteral("#master#"), QStringLiteral("Петров"), XmlReport::ReplaceText);

    const QString file = path(QStringLiteral("order.xlsx"));
    QVERIFY(report.save(file, true));
    QString error;
    const QJsonObject book = dumpXlsx(file, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray().size(), 1);
    const QJsonObject s = sheet(book, 0);
    QCOMPARE(s.value(QStringLiteral("name")).toString(), QStringLiteral("Наряд"));

    // Values: texts, numbers too.
    QCOMPARE(cell(s, "A1").value("value").toString(), QStringLiteral("ООО «Велмора»"));
    QCOMPARE(cell(s, "A2").value("value").toString(), QStringLiteral("Наряд-заказ № 17 от 05.03.2024"));
    // The marker stays in front of the replaced value: "#qr#" replaced by "17" leaves "#QR#17" in
    // the cell, and the image cell likewise keeps "#Image#" before the file name.
    QCOMPARE(cell(s, "A3").value("value").toString(), QStringLiteral("#QR#17"));
    QCOMPARE(cell(s, "D3").value("value").toString(), QStringLiteral("#Image#logo.png"));
    QCOMPARE(cell(s, "D4").value("value").toString(), QStringLiteral("Адрес:"));
    QCOMPARE(cell(s, "E4").value("value").toString(), QStringLiteral("ул. Ленина, 5"));
    QCOMPARE(cell(s, "B5").value("value").toString(), QStringLiteral("Наименование работ"));
    QCOMPARE(cell(s, "D6").value("value").toDouble(), 2.5);
    // The type is checked as well as the value, since the cell must be stored as a number and not
    // as text that looks like one.
    QCOMPARE(cell(s, "D6").value("type").toString(), QStringLiteral("n"));
    QCOMPARE(cell(s, "E7").value("value").toDouble(), 1200.5);
    QCOMPARE(cell(s, "E7").value("type").toString(), QStringLiteral("n"));
    QCOMPARE(cell(s, "B6").value("value").toString(), QStringLiteral("Замена стояка"));
    QCOMPARE(cell(s, "B8").value("value").toString(), QStringLiteral("Мастер ____________ Петров"));

    // Merged ranges, including the one that goes down over two rows.
    QStringList merges;
    for (const QJsonValue &m : s.value(QStringLiteral("merges")).toArray())
        merges << m.toString();
    // Sorted so that the comparison does not depend on the order in which the ranges are listed in
    // the dump.
    merges.sort();
    QCOMPARE(merges, (QStringList{"A1:E1", "A2:E2", "A3:B4", "A7:D7", "D3:E3"}));

    // Widths in points / 5.26, heights in points, every row with its height.
    QVERIFY(widthMatches(s, "A", 24));
    QVERIFY(widthMatches(s, "B", 180));
    QVERIFY(widthMatches(s, "C", 36));
    QVERIFY(widthMatches(s, "D", 48));
    QVERIFY(widthMatches(s, "E", 48));
    const QJsonObject rows = s.value(QStringLiteral("rows")).toObject();
    QCOMPARE(rows.value("1").toDouble(), 18.0);
    QCOMPARE(rows.value("2").toDouble(), 21.0);
    QCOMPARE(rows.value("3").toDouble(), 60.0);
    QCOMPARE(rows.value("4").toDouble(), 15.0);
    QCOMPARE(rows.value("5").toDouble(), 24.0);
    QCOMPARE(rows.value("7").toDouble(), 16.5);

    // Formats of the cells' own styles.
    const QJsonObject title = cell(s, "A1");
    QCOMPARE(title.value("font").toObject().value("name").toString(), QStringLiteral("Times New Roman"));
    QCOMPARE(title.value("font").toObject().value("size").toDouble(), 14.0);
    QVERIFY(title.value("font").toObject().value("bold").toBool());
    QCOMPARE(title.value("horizontal").toString(), QStringLiteral("center"));
    QCOMPARE(title.value("vertical").toString(), QStringLiteral("center"));

    const QJsonObject head = cell(s, "C5");
    // Colours are read back as ARGB, so the leading FF is full opacity and C0C0C0 is the grey
    // itself.
    QCOMPARE(head.value("fill").toString(), QStringLiteral("FFC0C0C0"));
    QVERIFY(head.value("wrap").toBool());
    QCOMPARE(head.value("font").toObject().value("size").toDouble(), 9.0);
    // The bottom side differs from the left and top ones, which shows that each side keeps its own
    // weight instead of sharing one for the whole cell.
    QCOMPARE(border(head, "bottom"), QStringLiteral("medium"));
    QCOMPARE(border(head, "left"), QStringLiteral("thin"));
    QCOMPARE(border(head, "top"), QStringLiteral("thin"));

    const QJsonObject number = cell(s, "E6");
    QCOMPARE(number.value("horizontal").toString(), QStringLiteral("right"));
    QCOMPARE(number.value("vertical").toString(), QStringLiteral("top"));
    // The half point must survive: a size rounded to a whole number would fail here.
    QCOMPARE(number.value("font").toObject().value("size").toDouble(), 8.5);
    QVERIFY(number.value("font").toObject().value("italic").toBool());
    QCOMPARE(border(number, "bottom"), QStringLiteral("dashed"));

    const QJsonObject total = cell(s, "E7");
    QVERIFY(total.value("font").toObject().value("bold").toBool());
    QCOMPARE(total.value("font").toObject().value("underline").toString(), QStringLiteral("single"));

    // A cell without its own style gets no format at all.
    const QJsonObject plain = cell(s, "D4");
    // A default QJsonValue is null and does not equal an undefined one, so this passes only if the
    // dump lists the cell with an explicit null fill.
    QCOMPARE(plain.value("fill"), QJsonValue());
    QCOMPARE(border(plain, "left"), QStringLiteral("none"));
    QCOMPARE(plain.value("font").toObject().value("bold").toBool(), false);
}

// A "Number" cell is a number of the copy in its style's number format (a named format as
// its code), also in a merged range; a figure a double cannot hold, and a text of digits,
// stay texts.
void TestXlsx::numbersInTheirFormats()
{
    // "Standard" is a format name, not a pattern. Its cell C1 is expected below with the code
    // "#,##0.00", the same as the style that spells the pattern out.
    const QString styles = QStringLiteral(
        "<Style ss:ID=\"sMoney\"><NumberFormat ss:Format=\"#,##0.00\"/></Style>"
        "<Style ss:ID=\"sVolume\"><NumberFormat ss:Format=\"0.####\"/></Style>"
        "<Style ss:ID=\"sStandard\"><NumberFormat ss:Format=\"Standard\"/></Style>");
    // E1 holds digits typed as String and must stay text although its style has a number format.
    // In A2, 12345678901234567 is odd and above 2^53, where doubles are at least 2 apart, so as a
    // number it would lose its last digit. B2 merges two further columns across and so covers
    // B2:D2.
    const QString table = QStringLiteral(
        "<Row><Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"Number\">126801.2</Data></Cell>"
        "<Cell ss:StyleID=\"sVolume\"><Data ss:Type=\"Number\">2.5</Data></Cell>"
        "<Cell ss:StyleID=\"sStandard\"><Data ss:Type=\"Number\">1234.5</Data></Cell>"
        "<Cell><Data ss:Type=\"Number\">7</Data></Cell>"
        "<Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"String\">16775.8</Data></Cell></Row>"
        "<Row><Cell ss:StyleID=\"sMoney\"><Data ss:Type=\"Number\">12345678901234567</Data></Cell>"
        "<Cell ss:StyleID=\"sMoney\" ss:MergeAcross=\"2\"><Data ss:Type=\"Number\">95156.48</Data></Cell></Row>");
    const QString source = path(QStringLiteral("numbers.xml"));
    QVERIFY(writeFile(source, workbookXml(sheetXml(table), styles)));
    XmlReport report;
    QVERIFY(report.load(source));
    const QString file = path(QStringLiteral("numbers.xlsx"));
    QVERIFY(report.save(file, true));
    QString error;
    const QJsonObject book = dumpXlsx(file, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonObject s = sheet(book, 0);

    struct Expected {
        const char *ref;
        const char *type;
        double value;
        // Null for a number cell, which makes the loop compare the value field. For a text cell
        // this string is compared instead and the 0 in value is ignored.
        const char *text;
        const char *format;
    };
    const Expected cells[] = {
        {"A1", "n", 126801.2, nullptr, "#,##0.00"}, {"B1", "n", 2.5, nullptr, "0.####"},
        {"C1", "n", 1234.5, nullptr, "#,##0.00"},   {"D1", "n", 7, nullptr, "General"},
        {"E1", "s", 0, "16775.8", "#,##0.00"},      {"A2", "s", 0, "12345678901234567", "#,##0.00"},
        {"B2", "n", 95156.48, nullptr, "#,##0.00"},
    };
    for (const Expected &e : cells) {
        const QJsonObject c = cell(s, QLatin1String(e.ref));
        // The address is passed as the message because a failure inside the loop would otherwise
        // not tell which cell it concerns.
        QVERIFY2(c.value("type").toString() == QLatin1String(e.type), e.ref);
        if (e.text)
            QVERIFY2(c.value("value").toString() == QLatin1String(e.text), e.ref);
        else
            QVERIFY2(c.value("value").toDouble() == e.value, e.ref);
        QVERIFY2(c.value("format").toString() == QLatin1String(e.format),
                 qPrintable(QLatin1String(e.ref) + QLatin1Char(' ') + c.value("format").toString()));
    }
    QVERIFY(s.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("B2:D2")));
}

// Saves a workbook of four sheets while the third is selected. The copy must hold them all in
// order, and the sheets other than the selected one need their own columns, rows and formats.
void TestXlsx::everySheetWithIndexes()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("three_sheets.xml"))));
    report.setCurrentSheet(QStringLiteral("Справка"));
    const QString file = path(QStringLiteral("sheets.xlsx"));
    QVERIFY(report.save(file, true));
    // Saving has to visit the other sheets too, so these two checks make sure that the selection
    // and its table element are back on the chosen sheet afterwards. Code that goes on filling the
    // report after a save relies on this.
    QCOMPARE(report.sheetName, QStringLiteral("Справка"));
    QCOMPARE(report.tableElement.firstChildElement().text().trimmed(), QStringLiteral("Справка"));

    const QJsonObject book = dumpXlsx(file);
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QStringList names;
    for (const QJsonValue &s : sheets)
        names << s.toObject().value(QStringLiteral("name")).toString();
    QCOMPARE(names, (QStringList{"Смета", "Акт", "Справка", "Без параметров"}));

    // The sheet that was not selected keeps its columns and rows where "ss:Index" puts them.
    const QJsonObject act = sheet(book, 1);
    QCOMPARE(cell(act, "A1").value("value").toString(), QStringLiteral("А1"));
    QCOMPARE(cell(act, "B3").value("value").toString(), QStringLiteral("B3"));
    // Skipped rows and columns must leave gaps: a copy that numbered cells one after another would
    // put this value somewhere other than E6.
    QCOMPARE(cell(act, "E6").value("value").toDouble(), 12.5);
    QCOMPARE(cell(act, "F6").value("value").toString(), QStringLiteral("F6"));
    QVERIFY(widthMatches(act, "B", 30));
    // D and E are expected with the same width, and C between them and B is left unchecked.
    QVERIFY(widthMatches(act, "D", 90));
    QVERIFY(widthMatches(act, "E", 90));
    QVERIFY(widthMatches(act, "F", 15));
    const QJsonObject rows = act.value(QStringLiteral("rows")).toObject();
    QCOMPARE(rows.value("1").toDouble(), 20.0);
    QCOMPARE(rows.value("3").toDouble(), 30.0);
    QCOMPARE(rows.value("4").toDouble(), 30.0);  // the span repeats the row's height
    QCOMPARE(rows.value("6").toDouble(), 12.75);

    const QJsonObject box = cell(act, "B3");
    // Opaque yellow in ARGB order. The four sides of this cell all differ, so swapped sides would
    // be noticed.
    QCOMPARE(box.value("fill").toString(), QStringLiteral("FFFFFF00"));
    QCOMPARE(border(box, "left"), QStringLiteral("thick"));
    QCOMPARE(box.value("border").toObject().value("left").toObject().value("color").toString(),
             QStringLiteral("FFFF0000"));
    QCOMPARE(border(box, "top"), QStringLiteral("mediumDashed"));
    QCOMPARE(border(box, "right"), QStringLiteral("double"));
    QCOMPARE(border(box, "bottom"), QStringLiteral("hair"));

    // The first sheet is checked as well, so that sheets on both sides of the tested one are known
    // to keep their sizes.
    QVERIFY(widthMatches(sheet(book, 0), "A", 60));
    QCOMPARE(sheet(book, 0).value("rows").toObject().value("1").toDouble(), 15.0);
}

// Saves two different reports to the same path. If the second save added to the existing file
// instead of replacing it, the sheets of the first would still be there and the count would be
// above 1.
void TestXlsx::alwaysANewFile()
{
    const QString file = path(QStringLiteral("same.xlsx"));
    XmlReport many;
    QVERIFY(many.load(fixture(QStringLiteral("three_sheets.xml"))));
    QVERIFY(many.save(file, true));
    QCOMPARE(dumpXlsx(file).value(QStringLiteral("sheets")).toArray().size(), 4);

    XmlReport one;
    QVERIFY(one.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(one.save(file, true));
    const QJsonArray sheets = dumpXlsx(file).value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Наряд"));
}

// Builds a workbook in code instead of loading one, and checks how sheet names are made acceptable
// to Excel and how a style spreads over a merged range.
void TestXlsx::builtWorkbookAndSheetNames()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Журнал заявок за март 2024 года, все дома"), 5, 2);
    report.addStyle(QStringLiteral("s1"), ReportFormat::AlignCenter, ReportFormat::AlignCenter, true, false, 15,
                    ReportFormat::LineContinuous, 1, QStringLiteral("Arial Cyr"), 9, ReportFormat::FontBold);
    // The checks at the end expect both A and B to be 75 points wide, so the width of 100 is
    // scaled by 0.75 and the 1 extends the definition to one more column.
    report.addColumn(100, 1);
    report.appendTableRow();
    // The 1 makes the cell span one extra column, which gives the merged range A1:B1. The text set
    // next goes into this cell.
    report.addBlockCell(0, 1, QStringLiteral("s1"));
    report.setBlockCellText(QStringLiteral("Заголовок"));
    // The sheets are added after the cell, so the heading stays on the first sheet, where the
    // checks look for it.
    report.addWorksheet(QStringLiteral("Акт: [1/2]"), 1, 1);
    report.addWorksheet(QStringLiteral("акт_ [1_2]"), 1, 1);
    report.addWorksheet(QString(), 1, 1);

    const QString file = path(QStringLiteral("built.xlsx"));
    QVERIFY(report.save(file, true));
    const QJsonObject book = dumpXlsx(file);
    QStringList names;
    for (const QJsonValue &s : book.value(QStringLiteral("sheets")).toArray())
        names << s.toObject().value(QStringLiteral("name")).toString();
    // The first name is cut to 31 characters, the limit of Excel. In the second, the colon, the
    // slash and both brackets become underscores. The third then differs from the second by letter
    // case alone, which counts as a duplicate, so it gets " (2)". The empty name becomes "Sheet4"
    // by its position.
    QCOMPARE(names, (QStringList{"Журнал заявок за март 2024 года", "Акт_ _1_2_", "акт_ _1_2_ (2)", "Sheet4"}));

    const QJsonObject first = sheet(book, 0);
    QCOMPARE(cell(first, "A1").value("value").toString(), QStringLiteral("Заголовок"));
    QCOMPARE(first.value(QStringLiteral("merges")).toArray().at(0).toString(), QStringLiteral("A1:B1"));
    QCOMPARE(cell(first, "A1").value("font").toObject().value("name").toString(), QStringLiteral("Arial Cyr"));
    QCOMPARE(border(cell(first, "A1"), "right"), QStringLiteral("thin"));
    // B1 is the covered part of the merged cell. It needs the border too, since the right edge of
    // the range is drawn from it.
    QCOMPARE(border(cell(first, "B1"), "right"), QStringLiteral("thin"));
    QVERIFY(widthMatches(first, "A", 75));
    QVERIFY(widthMatches(first, "B", 75));
}

// The report is loaded successfully first, so the two refusals below can come only from the target
// path. Missing folders are not created, and an empty name is refused with a false result.
void TestXlsx::failures()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(!report.save(path(QStringLiteral("no/such/folder/out.xlsx")), true));
    QVERIFY(!report.save(QString(), true));

    // A workbook without worksheets, or XML that is no workbook, still gives a readable file.
    XmlReport plain;
    QVERIFY(writeFile(path(QStringLiteral("plain.xml")), QStringLiteral("<doc/>")));
    // Loading succeeds because the text is well-formed XML, although its root is not a workbook.
    // The save then has no sheet to copy and must still produce a file that openpyxl opens.
    QVERIFY(plain.load(path(QStringLiteral("plain.xml"))));
    QVERIFY(plain.save(path(QStringLiteral("plain.xlsx")), true));
    QVERIFY(!dumpXlsx(path(QStringLiteral("plain.xlsx"))).isEmpty());
}

QTEST_MAIN(TestXlsx)
#include "tst_xlsx.moc"
