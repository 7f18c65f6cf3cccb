// Workbooks, styles and blocks built in code, filled through the block road and
// read back from the saved file.
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;
using namespace ReportFormat;

// Drives XmlReport from code and judges the outcome mainly by the saved XML, parsed again with
// QDom, and in places by loading it into a second XmlReport. Building follows a fixed order: a
// workbook comes first, then styles and columns, then a block with its rows, cells and texts. A
// block reaches the table only when it is selected and appended, and replacements then work on the
// appended copy. Calls made too early, or with a refused merge, must leave no trace. The test
// functions share nothing but the temporary directory, and each makes its own reports.
class TestXmlReportBuild : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes. Data-driven tests save under the same
    // name for every row, so a file has to be read before the next row overwrites it.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void newWorkbook();
    // QtTest pairs the functions by the "_data" suffix: addStyle() runs once for each row made
    // here.
    void addStyle_data();
    void addStyle();
    void setStyleBorder();
    void buildAndFillBlocks();
    void headerAndFooter();
    void addWorksheetToTemplate();
    void negativeMergeIsRefused_data();
    void negativeMergeIsRefused();
};

// Checks a workbook to which nothing was added, so every element found in the file comes from
// newWorkbook() or save().
void TestXmlReportBuild::newWorkbook()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 100, 147);
    QCOMPARE(report.sheetName, QStringLiteral("Лист1"));
    // The in-memory count is the declared 100; the saved table carries the number of rows that
    // really exist, which is 0 here.
    QCOMPARE(report.expandedRowCount(), 100);
    QCOMPARE(report.columnCount(), 147);

    const QString file = path(QStringLiteral("new.xml"));
    QVERIFY(report.save(file));
    const QString text = QString::fromUtf8(readBytes(file));
    // Compared as raw text because the parsed document no longer shows the quoting of the
    // declaration. The mso-application instruction is what lets Windows hand the file to Excel.
    QVERIFY(text.startsWith(QStringLiteral("<?xml version='1.0'?>\n<?mso-application progid=\"Excel.Sheet\"?>")));

    const QDomDocument saved = readXml(file);
    const QDomElement workbook = saved.documentElement();
    QCOMPARE(workbook.tagName(), QStringLiteral("Workbook"));
    QCOMPARE(workbook.attribute(QStringLiteral("xmlns:ss")), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    QCOMPARE(workbook.attribute(QStringLiteral("xmlns:html")), QStringLiteral("http://www.w3.org/TR/REC-html40"));
    QCOMPARE(workbook.firstChildElement(QStringLiteral("DocumentProperties")).firstChildElement().text(),
             QStringLiteral("11.5606"));
    QVERIFY(!workbook.firstChildElement(QStringLiteral("ExcelWorkbook")).firstChildElement(QStringLiteral("RefModeR1C1")).isNull());

    const QDomNodeList styles = saved.elementsByTagName(QStringLiteral("Style"));
    // Exactly one style also makes at(0) below certain to be "Default".
    QCOMPARE(styles.count(), 1);
    const QDomElement def = styles.at(0).toElement();
    QCOMPARE(def.attribute(QStringLiteral("ss:ID")), QStringLiteral("Default"));
    QCOMPARE(def.firstChildElement(QStringLiteral("Alignment")).attribute(QStringLiteral("ss:Horizontal")), QStringLiteral("Left"));
    QCOMPARE(def.firstChildElement(QStringLiteral("Alignment")).attribute(QStringLiteral("ss:Vertical")), QStringLiteral("Bottom"));
    // One attribute in total: the default font carries a charset but neither name nor size.
    QCOMPARE(def.firstChildElement(QStringLiteral("Font")).attributes().count(), 1);
    QCOMPARE(def.firstChildElement(QStringLiteral("Font")).attribute(QStringLiteral("x:CharSet")), QStringLiteral("204"));
    QCOMPARE(def.firstChildElement(QStringLiteral("NumberFormat")).attribute(QStringLiteral("ss:Format")), QStringLiteral("@"));

    const QDomElement sheet = saved.elementsByTagName(QStringLiteral("Worksheet")).at(0).toElement();
    QCOMPARE(sheet.attribute(QStringLiteral("ss:Name")), QStringLiteral("Лист1"));
    // "Names" has to be the first child of the sheet and is written even when it is empty.
    QCOMPARE(sheet.firstChildElement().tagName(), QStringLiteral("Names"));
    QVERIFY(!sheet.firstChildElement().hasChildNodes());
    const QDomElement table = sheet.firstChildElement(QStringLiteral("Table"));
    QCOMPARE(table.attribute(QStringLiteral("x:FullRows")), QStringLiteral("1"));
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("147"));
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("0"));  // the real count
    // If a level of this chain is missing, QDom returns a null element whose attributes read as
    // empty, so the comparisons fail instead of crashing. The expected values are 2 / 2.54 and 1 /
    // 2.54 to six digits.
    const QDomElement margins = sheet.firstChildElement(QStringLiteral("WorksheetOptions"))
                                    .firstChildElement(QStringLiteral("PageSetup"))
                                    .firstChildElement(QStringLiteral("PageMargins"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Left")), QStringLiteral("0.787402"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Right")), QStringLiteral("0.393701"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Top")), QStringLiteral("0.393701"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Bottom")), QStringLiteral("0.393701"));

    // A second workbook keeps the blocks made for the first.
    QVERIFY(report.newBlock(QStringLiteral("#BLOCK#KEEP#")));
    report.newWorkbook(QStringLiteral("Другой"), 1, 1);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#KEEP#")));
    // One sheet, not two: the second newWorkbook() replaces the document, and only the blocks
    // outlive it.
    QCOMPARE(report.document.elementsByTagName(QStringLiteral("Worksheet")).count(), 1);
}

// The enum constants are cast to int because QtTest checks the type of each value against its
// column when the row is built.
void TestXmlReportBuild::addStyle_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("borders");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("fontFlags");
    // Layout is H=horizontal;B=position:line:weight,...;F=name/size/flags;N=number format. A
    // missing attribute shows as nothing between the separators.
    QTest::addColumn<QString>("expected");  // compact description of the written style

    // The mask 15 is 1 + 2 + 4 + 8, all four sides, written in the order left, top, right, bottom.
    // Weight 0 writes no value, hence the empty end of "Left:Continuous:".
    QTest::newRow("four continuous borders")
        << int(AlignCenter) << false << 15 << 1 << 0 << "Arial Cyr" << 9 << 0
        << "H=Center;B=Left:Continuous:,Top:Continuous:,Right:Continuous:,Bottom:Continuous:;F=Arial Cyr/9/;N=@";
    // Mask 8 asks for the bottom border, but LineNone suppresses it, so the list stays empty.
    QTest::newRow("no line") << int(AlignRight) << false << 8 << int(LineNone) << 1 << "Arial Cyr" << 9 << 0
                             << "H=Right;B=;F=Arial Cyr/9/;N=@";
    // Without a font name the size 9 is dropped as well, while the bold flag is still written.
    QTest::newRow("font without name") << int(AlignLeft) << false << 0 << 1 << 1 << "" << 9 << 1
                                       << "H=Left;B=;F=//B;N=@";
    // The only wrapping row is also the only one expecting no "@" format. The NumberFormat element
    // must still be there, since addStyle() requires it as the last child.
    QTest::newRow("wrap, weighted bottom, all flags")
        << int(AlignLeft) << true << 8 << int(LineDash) << 2 << "Times New Roman" << 12 << 15
        << "H=Left;B=Bottom:Dash:2;F=Times New Roman/12/BISU;N=";
    // The value 1 matches no alignment: nothing is written for it, and reading back gives
    // AlignLeft.
    QTest::newRow("no alignment constant") << 1 << false << 0 << 0 << 0 << "" << 0 << 0 << "H=;B=;F=//;N=@";
}

// Flattens the saved style into one string and compares it with the row's description, then checks
// the child order and the readers separately.
void TestXmlReportBuild::addStyle()
{
    QFETCH(int, horizontal);
    QFETCH(bool, wrap);
    QFETCH(int, borders);
    QFETCH(int, lineStyle);
    QFETCH(int, weight);
    QFETCH(QString, fontName);
    QFETCH(int, fontSize);
    QFETCH(int, fontFlags);
    QFETCH(QString, expected);

    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    // The vertical alignment is the same for all rows, so it is checked by a constant further down
    // and not through the expected text.
    report.addStyle(QStringLiteral("s1"), horizontal, AlignCenter, wrap, false, borders, lineStyle, weight,
                    fontName, fontSize, fontFlags);
    QVERIFY(report.save(path(QStringLiteral("style.xml"))));

    const QDomDocument saved = readXml(path(QStringLiteral("style.xml")));
    // Searched by ID because "Default" is in the list too. It stays null when "s1" was not
    // written, and the check after the loop then ends the test.
    QDomElement style;
    const QDomNodeList styles = saved.elementsByTagName(QStringLiteral("Style"));
    for (int i = 0; i < styles.count(); ++i) {
        if (styles.at(i).toElement().attribute(QStringLiteral("ss:ID")) == QLatin1String("s1"))
            style = styles.at(i).toElement();
    }
    QVERIFY(!style.isNull());
    QStringList order;
    for (QDomElement e = style.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    // Collected in document order, so the expected text also fixes the order of the borders.
    // Without a Borders element the loop does not run and the list is empty.
    QStringList sides;
    for (QDomElement b = style.firstChildElement(QStringLiteral("Borders")).firstChildElement(); !b.isNull();
         b = b.nextSiblingElement())
        sides << QStringLiteral("%1:%2:%3").arg(b.attribute(QStringLiteral("ss:Position")),
                                                b.attribute(QStringLiteral("ss:LineStyle")),
                                                b.attribute(QStringLiteral("ss:Weight")));
    const QDomElement font = style.firstChildElement(QStringLiteral("Font"));
    // Letters are added in the fixed order B, I, S, U, so flags 15 give "BISU". Underline is
    // written as the word "Single", the other three as "1".
    QString flags;
    if (font.attribute(QStringLiteral("ss:Bold")) == QLatin1String("1")) flags += QLatin1Char('B');
    if (font.attribute(QStringLiteral("ss:Italic")) == QLatin1String("1")) flags += QLatin1Char('I');
    if (font.attribute(QStringLiteral("ss:StrikeThrough")) == QLatin1String("1")) flags += QLatin1Char('S');
    if (font.attribute(QStringLiteral("ss:Underline")) == QLatin1String("Single")) flags += QLatin1Char('U');
    // The multi-argument arg() fills all places in one pass, so a percent sign inside a value
    // could not be taken for a place marker.
    const QString written = QStringLiteral("H=%1;B=%2;F=%3/%4/%5;N=%6")
                                .arg(style.firstChildElement(QStringLiteral("Alignment")).attribute(QStringLiteral("ss:Horizontal")),
                                     sides.join(QLatin1Char(',')), font.attribute(QStringLiteral("ss:FontName")),
                                     font.attribute(QStringLiteral("ss:Size")), flags,
                                     style.firstChildElement(QStringLiteral("NumberFormat")).attribute(QStringLiteral("ss:Format")));
    QCOMPARE(written, expected);
    // Tests for presence, not value: a style that does not wrap must leave the attribute out
    // altogether.
    QCOMPARE(style.firstChildElement(QStringLiteral("Alignment")).hasAttribute(QStringLiteral("ss:WrapText")), wrap);
    QCOMPARE(order.first(), QStringLiteral("Alignment"));
    QCOMPARE(order.last(), QStringLiteral("NumberFormat"));

    // What is written reads back through the style readers.
    XmlReport back;
    QVERIFY(back.load(path(QStringLiteral("style.xml"))));
    CellAlignment alignment;
    QVERIFY(back.readAlignment(back.findStyle(QStringLiteral("s1")), &alignment));
    QCOMPARE(alignment.horizontal, horizontal == 1 ? int(AlignLeft) : horizontal);
    QCOMPARE(alignment.vertical, int(AlignCenter));
    CellFont readFont;
    QVERIFY(back.readFont(back.findStyle(QStringLiteral("s1")), &readFont));
    QCOMPARE(readFont.flags, fontFlags);
}

// Shows that setStyleBorder() changes borders that exist and never creates one.
void TestXmlReportBuild::setStyleBorder()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    // The mask 2 | 1 gives a top and a left border, both continuous with weight 1; the checks
    // below compare against these starting values.
    report.addStyle(QStringLiteral("sTop"), AlignLeft, AlignTop, false, false, 2 | 1, 1, 1, QString(), 0, 0);
    report.addStyle(QStringLiteral("sNone"), AlignLeft, AlignTop, false, false, 0, 0, 0, QString(), 0, 0);
    // A QDomElement is a handle to a shared node, so the edits made through the report show up in
    // this copy too.
    const QDomElement top = report.findStyle(QStringLiteral("sTop"));
    report.setStyleBorder(top, BorderTop, LineDouble, 3);
    report.setStyleBorder(top, BorderBottom, LineDouble, 3);  // no such border: nothing is added
    report.setStyleBorder(top, BorderLeft, LineNone, 3);       // "no line" changes nothing
    report.setStyleBorder(report.findStyle(QStringLiteral("sNone")), BorderTop, LineDouble, 3);

    CellBorder b;
    QVERIFY(report.readBorder(top, BorderTop, &b));
    QCOMPARE(b.lineStyle, int(LineDouble));
    QCOMPARE(b.weight, 3);
    // The left border keeps line and weight: with LineNone the weight 3 passed along is ignored as
    // well.
    QVERIFY(report.readBorder(top, BorderLeft, &b));
    QCOMPARE(b.lineStyle, int(LineContinuous));
    QCOMPARE(b.weight, 1);
    QVERIFY(!report.readBorder(top, BorderBottom, &b));
    QVERIFY(report.findStyle(QStringLiteral("sNone")).firstChildElement(QStringLiteral("Borders")).isNull());
}

// Walks the whole road: declare two blocks, append the title once and the detail row three times,
// then save and load.
void TestXmlReportBuild::buildAndFillBlocks()
{
    XmlReport report;
    report.setBlockCellText(QStringLiteral("nowhere"));  // no cell yet: nothing happens
    report.addBlockRow();                                 // no block yet: nothing happens
    QVERIFY(report.blockRow.isNull());

    report.newWorkbook(QStringLiteral("Журнал"), 10, 3);
    report.addStyle(QStringLiteral("sHead"), AlignCenter, AlignCenter, true, false, 15, 1, 1,
                    QStringLiteral("Arial Cyr"), 9, FontBold);
    report.addStyle(QStringLiteral("sCell"), AlignLeft, AlignTop, true, false, 15, 1, 0,
                    QStringLiteral("Arial Cyr"), 8, 0);
    report.addColumn(40, 0);
    // The second argument extends the width to further columns: 200 covers columns 2 and 3, which
    // is why columnWidths[2] is 200 after loading.
    report.addColumn(200, 1);

    QVERIFY(report.newBlock(QStringLiteral("#BLOCK#TITLE#")));
    report.addBlockRow();
    // The arguments are merge down, merge across and style. Two extra columns make the title span
    // all three.
    report.addBlockCell(0, 2, QStringLiteral("sHead"));
    report.setBlockCellText(QStringLiteral("#title#"));
    // Text and name both go to the cell added last, so they must follow its addBlockCell().
    report.setBlockCellName(QStringLiteral("Print_Area"));
    report.addBlockRow();
    // Neither row sets a height, so each counts as 17 pixels, including the second one, which has
    // no cells.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#TITLE#")), 2 * 17);

    // The new block becomes the current one; rows and cells from here on no longer go to the
    // title.
    QVERIFY(report.newBlock(QStringLiteral("#BLOCK#DETAIL#")));
    report.addBlockRow();
    report.addBlockCell(0, 0, QStringLiteral("sCell"));
    report.setBlockCellText(QStringLiteral("#n#"));
    report.addBlockCell(0, 1, QString());
    report.setBlockCellText(QStringLiteral("#text#"));
    QCOMPARE(report.blockCell.attribute(QStringLiteral("ss:MergeAcross")), QStringLiteral("1"));
    // An empty style name still writes the StyleID attribute, whereas a merge of 0 writes nothing.
    QVERIFY(report.blockCell.hasAttribute(QStringLiteral("ss:StyleID")));
    QVERIFY(!report.blockCell.hasAttribute(QStringLiteral("ss:MergeDown")));

    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#TITLE#")));
    report.appendBlock();
    report.replaceInBlock(QStringLiteral("#title#"), QStringLiteral("Журнал заявок"), XmlReport::ReplaceText);
    for (int i = 1; i <= 3; ++i) {
        // The block is selected afresh for each copy. Replacing must touch only the appended copy:
        // if "#n#" vanished from the block itself, the second and third rows would repeat the
        // first.
        QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
        report.appendBlock();
        // The two lists are matched by position: "#n#" takes the number, "#text#" the caption.
        report.replaceInBlock(QStringList{"#n#", "#text#"}, QStringList{QString::number(i), QStringLiteral("Заявка %1").arg(i)},
                              XmlReport::ReplaceText);
    }
    const QString file = path(QStringLiteral("built.xml"));
    QVERIFY(report.save(file));

    XmlReport back;
    QVERIFY(back.load(file));
    // Two title rows plus three detail rows. The 10 rows declared at the start do not survive
    // saving.
    QCOMPARE(back.rowCount(), 5);
    QCOMPARE(back.columnWidths[0], 40);
    QCOMPARE(back.columnWidths[2], 200);
    // The empty list stands for the title block's second row, which is kept although it has no
    // cells.
    const QList<QStringList> expected = {{"Журнал заявок"}, {}, {"1", "Заявка 1"}, {"2", "Заявка 2"}, {"3", "Заявка 3"}};
    QCOMPARE(tableTexts(back.tableElement), expected);
    QCOMPARE(back.tableElement.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("5"));
    QCOMPARE(back.tableElement.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("3"));
    const QDomElement title = back.tableElement.firstChildElement(QStringLiteral("Row")).firstChildElement(QStringLiteral("Cell"));
    QCOMPARE(title.firstChildElement(QStringLiteral("NamedCell")).attribute(QStringLiteral("ss:Name")), QStringLiteral("Print_Area"));
    QCOMPARE(back.cellStyle(title).attribute(QStringLiteral("ss:ID")), QStringLiteral("sHead"));
}

// Checks how the three sections are joined into one x:Data string, and that the setters do nothing
// until a workbook exists.
void TestXmlReportBuild::headerAndFooter()
{
    XmlReport report;
    report.setPageHeader(1, QStringLiteral("a"), QString(), QStringLiteral("b"));  // no page setup: nothing
    report.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    // 1.27 / 2.54 = 0.5, the margin expected in the file. The ampersand and quotes must come back
    // unchanged after XML escaping and parsing. The empty centre section leaves out its code too,
    // so the text goes straight from "&Л" to "&П".
    report.setPageHeader(1.27f, QStringLiteral("Слева & \"кавычки\""), QString(), QStringLiteral("Справа"));
    report.setPageFooter(0.5f, QString(), QStringLiteral("Стр."), QString());
    report.setPageFooter(0.5f, QString(), QStringLiteral("Лист"), QString());  // the same element is rewritten
    QVERIFY(report.save(path(QStringLiteral("hf.xml"))));
    const QDomDocument saved = readXml(path(QStringLiteral("hf.xml")));
    const QDomElement header = saved.elementsByTagName(QStringLiteral("Header")).at(0).toElement();
    QCOMPARE(header.attribute(QStringLiteral("x:Margin")), QStringLiteral("0.5"));
    QCOMPARE(header.attribute(QStringLiteral("x:Data")), QStringLiteral("&ЛСлева & \"кавычки\"&ПСправа"));
    QCOMPARE(saved.elementsByTagName(QStringLiteral("Footer")).count(), 1);
    QCOMPARE(saved.elementsByTagName(QStringLiteral("Footer")).at(0).toElement().attribute(QStringLiteral("x:Data")),
             QStringLiteral("&ЦЛист"));
    // An empty section yields an empty string, not a bare "&Л".
    QCOMPARE(XmlReport::headerFooterSection(QStringLiteral("&Л"), QString()), QString());
}

void TestXmlReportBuild::addWorksheetToTemplate()
{
    // Sheets added to a loaded template are built like new ones, and a sheet that got more
    // rows than it declared is saved with the real count.
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    report.addWorksheet(QStringLiteral("17 (смет)"), 2, 3);
    QCOMPARE(report.sheetName, QStringLiteral("17 (смет)"));
    // Four rows against the two declared. The cell calls work on a row added straight to the table
    // just as they do on a block row.
    for (int i = 0; i < 4; ++i) {
        report.appendTableRow();
        report.addBlockCell(0, 0, QStringLiteral("sText"));
        report.setBlockCellText(QString::number(i));
    }
    // Leaves the added sheet before saving, so its row count has to be corrected although it is
    // not the current sheet.
    report.setCurrentSheet(QStringLiteral("Наряд"));
    QVERIFY(report.save(path(QStringLiteral("added.xml"))));
    const QDomDocument saved = readXml(path(QStringLiteral("added.xml")));
    const QDomElement added = firstTable(saved, 1);
    QCOMPARE(added.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("4"));
    // Only the first column is filled, yet the declared 3 columns stay.
    QCOMPARE(added.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("3"));
    QCOMPARE(tableTexts(added).size(), 4);
}

// Each row makes one direction negative and leaves the other at 0, so a check that covers only one
// of them fails.
void TestXmlReportBuild::negativeMergeIsRefused_data()
{
    QTest::addColumn<int>("mergeDown");
    QTest::addColumn<int>("mergeAcross");
    QTest::newRow("across -1") << 0 << -1;
    QTest::newRow("down -1") << -1 << 0;
}

void TestXmlReportBuild::negativeMergeIsRefused()
{
    QFETCH(int, mergeDown);
    QFETCH(int, mergeAcross);
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 1, 3);
    QVERIFY(report.newBlock(QStringLiteral("#BLOCK#ROW#")));
    report.addBlockRow();
    QVERIFY(report.addBlockCell(0, 0, QStringLiteral("Default")));
    report.setBlockCellText(QStringLiteral("first"));
    // Refusal must also drop the current cell; otherwise the next two calls would overwrite
    // "first" and attach a name to it.
    QVERIFY(!report.addBlockCell(mergeDown, mergeAcross, QStringLiteral("Default")));
    // The refused cell's text goes nowhere, not into the cell before it.
    report.setBlockCellText(QStringLiteral("second"));
    report.setBlockCellName(QStringLiteral("Print_Area"));
    // The refused cell takes up no column: "first" is in column 1 and this one spans 2 and 3,
    // which fits the count of 3 checked at the end.
    QVERIFY(report.addBlockCell(0, 1, QStringLiteral("Default")));
    report.setBlockCellText(QStringLiteral("third"));

    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#ROW#")));
    report.appendBlock();
    QVERIFY(report.save(path(QStringLiteral("merge.xml"))));
    const QDomDocument saved = readXml(path(QStringLiteral("merge.xml")));
    const QDomElement table = firstTable(saved);
    QCOMPARE(tableTexts(table), (QList<QStringList>{{"first", "third"}}));
    // Zero in the whole file, so the name was not attached to any other cell either.
    QCOMPARE(saved.elementsByTagName(QStringLiteral("NamedCell")).count(), 0);
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("3"));
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
QTEST_MAIN(TestXmlReportBuild)
#include "tst_xmlreport_build.moc"
