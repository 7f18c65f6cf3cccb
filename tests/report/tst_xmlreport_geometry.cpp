// Page geometry and pagination: column widths, row normalisation, orientation,
// margins, printable size, the page counter and the page breaks of saved files.
#include "printerpage.h"
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;

// Builds small SpreadsheetML workbooks from strings, loads them into an XmlReport and compares its
// pixel sizes, cursor and saved XML with numbers worked out by hand. The inline workbooks go
// through one file in a temporary directory shared by the tests, and saved results are read back
// from disk as plain DOM. The pagination tests share one sequence: append a block, ask
// pageOverflow, and on overflow insert a break, append the page header and return to the last row.
// Every test makes its own reports, so no cursor or page counter carries over from one test to
// another.
class TestXmlReportGeometry : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes its files with it. Tests save under different
    // names, while in.xml is rewritten by each loadInline call.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Goes through a real file because load takes a path. A failed write gives false without
    // trying to load, so the caller's QVERIFY reports both cases.
    bool loadInline(XmlReport &report, const QString &xml)
    {
        return writeFile(path(QStringLiteral("in.xml")), xml) && report.load(path(QStringLiteral("in.xml")));
    }
    static QString row(const QString &text, const QString &attributes = QString())
    {
        // The attributes follow "<Row" directly, so a non-empty string must begin with a blank.
        // Both values are filled in by one arg call, so a "%2" inside the text stays as it is.
        // Nothing is escaped: the text must already be valid XML.
        return QStringLiteral("<Row%2><Cell><Data ss:Type=\"String\">%1</Data></Cell></Row>").arg(text, attributes);
    }
    static QList<int> savedBreaks(const QString &file)
    {
        QList<int> breaks;
        // Breaks are taken in document order, not sorted, so the comparisons also check the order
        // in which they were written. A RowBreak without a readable Row counts as 0.
        const QDomNodeList list = readXml(file).elementsByTagName(QStringLiteral("RowBreak"));
        for (int i = 0; i < list.count(); ++i)
            breaks << list.at(i).firstChildElement(QStringLiteral("Row")).text().toInt();
        return breaks;
    }

private slots:
    // Qt Test runs each of these slots as a test, and calls the one with the _data suffix first to
    // fill the table that its partner fetches row by row.
    void columnWidths_data();
    void columnWidths();
    void addColumn();
    void expandRows_data();
    void expandRows();
    void rowHeights();
    void orientationAndMargins();
    void printableSizeWithoutPrinter();
    void pageCounterWholeBlocks();
    void pageCounterRowByRow();
    void blockHigherThanAPage();
    void paginateTemplate();
};

void TestXmlReportGeometry::columnWidths_data()
{
    QTest::addColumn<bool>("standardScale");
    QTest::addColumn<QString>("tableAttributes");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QList<int>>("widths");  // columns 1..7

    // With the standard scale a pixel is 0.75 points, so the default of 64 pixels stands for 48
    // points.
    QTest::newRow("defaults") << true << QString() << QString() << QList<int>{64, 64, 64, 64, 64, 64, 64};
    // The wide scale takes 0.87 points to a pixel: 48 / 0.87 = 55.17, kept as 55.
    QTest::newRow("defaults, wide scale") << false << QString() << QString() << QList<int>{55, 55, 55, 55, 55, 55, 55};
    QTest::newRow("table default") << true << QStringLiteral("ss:DefaultColumnWidth=\"30\"") << QString()
                                   << QList<int>{40, 40, 40, 40, 40, 40, 40};
    // Column 1 is 15 / 0.75 = 20 and column 2 is skipped by the index, so it keeps 64. Index 3
    // with span 2 covers columns 3 to 5 at 40. The next element continues at column 6 with 100,
    // and the last one, having no width, leaves column 7 at 64.
    QTest::newRow("index, span, next")
        << true << QString()
        << QStringLiteral("<Column ss:Width=\"15\"/><Column ss:Index=\"3\" ss:Span=\"2\" ss:Width=\"30\"/>"
                          "<Column ss:Width=\"75\"/><Column ss:AutoFitWidth=\"0\"/>")
        << QList<int>{20, 64, 40, 40, 40, 100, 64};
}

void TestXmlReportGeometry::columnWidths()
{
    QFETCH(bool, standardScale);
    QFETCH(QString, tableAttributes);
    QFETCH(QString, columns);
    QFETCH(QList<int>, widths);

    XmlReport report;
    // The scale is set before loading because columnWidths is expected to hold pixels as soon as
    // load returns.
    report.setScreenScale(standardScale);
    QVERIFY(loadInline(report, workbookXml(sheetXml(columns + row(QStringLiteral("x")), tableAttributes))));
    for (int c = 1; c <= widths.size(); ++c)
        QCOMPARE(report.columnWidths[c - 1], widths[c - 1]);
    // The widths reach up to the last possible column: those the sheet doesn't describe hold the
    // default, which is the table's own when it gives one (40 for 30 points).
    QCOMPARE(report.columnWidths[XmlReport::MaxColumns - 1], report.defaultColumnWidth());
    QCOMPARE(report.columnLeft(1), 0);
    // Columns are numbered from 1 here while columnWidths is indexed from 0, so the left edge of
    // column 3 is the sum of the first two widths: 20 + 64 = 84 in the last data row.
    QCOMPARE(report.columnLeft(3), widths[0] + widths[1]);
}

void TestXmlReportGeometry::addColumn()
{
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(row(QStringLiteral("x"))))));
    report.addColumn(100, 0);
    // The second argument is the number of further columns that share the width, as in ss:Span:
    // this call describes columns 2 to 4, indices 1 to 3.
    report.addColumn(64, 2);
    QCOMPARE(report.columnWidths[0], 100);
    QCOMPARE(report.columnWidths[3], 64);
    QCOMPARE(report.columnWidths[4], 64);
    QVERIFY(report.save(path(QStringLiteral("columns.xml"))));
    // The document is kept in a variable while its elements are in use, because QDom elements only
    // refer to nodes of its tree.
    const QDomDocument saved = readXml(path(QStringLiteral("columns.xml")));
    const QDomElement table = firstTable(saved);
    const QDomElement first = table.firstChildElement();
    QCOMPARE(first.tagName(), QStringLiteral("Column"));
    // Pixels go back to points on the way out: 100 * 0.75 = 75, and 64 * 0.75 = 48 for the second
    // column.
    QCOMPARE(first.attribute(QStringLiteral("ss:Width")), QStringLiteral("75"));
    QCOMPARE(first.attribute(QStringLiteral("ss:AutoFitWidth")), QStringLiteral("0"));
    const QDomElement second = first.nextSiblingElement();
    QCOMPARE(second.attribute(QStringLiteral("ss:Width")), QStringLiteral("48"));
    QCOMPARE(second.attribute(QStringLiteral("ss:Span")), QStringLiteral("2"));
    // The row was there before the columns were added, yet the Column elements must come ahead of
    // it in the table.
    QCOMPARE(second.nextSiblingElement().tagName(), QStringLiteral("Row"));

    // At the wide scale 64 pixels are written as 55.68 points.
    XmlReport wide;
    wide.setScreenScale(false);
    // The sheet has no rows or columns, so the first child of the table can only be the column
    // added next.
    QVERIFY(loadInline(wide, workbookXml(sheetXml(QString()))));
    wide.addColumn(64, 0);
    QCOMPARE(wide.tableElement.firstChildElement().attribute(QStringLiteral("ss:Width")), QStringLiteral("55.68"));
}

void TestXmlReportGeometry::expandRows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("texts");  // one text per sheet row, "" for an empty row

    QTest::newRow("first row at index 3") << row("c", " ss:Index=\"3\"") + row("d") << QStringList{"", "", "c", "d"};
    // Row 2 with span 1 stands for rows 2 and 3, but the next row is at index 6. Rows 4 and 5 are
    // expected to repeat the spanned row too, not to be empty as in the case above.
    QTest::newRow("spanned row fills the gap")
        << row("a") + row("s", " ss:Span=\"1\"") + row("f", " ss:Index=\"6\"")
        << QStringList{"a", "s", "s", "s", "s", "f"};
    QTest::newRow("index equal to position") << row("a") + row("b", " ss:Index=\"2\"") << QStringList{"a", "b"};
    // A span that no indexed row follows stands for its rows all the same.
    QTest::newRow("trailing span") << row("a") + row("s", " ss:Span=\"3\"") << QStringList{"a", "s", "s", "s", "s"};
    QTest::newRow("span followed by a row without index")
        << row("s", " ss:Span=\"1\"") + row("b") << QStringList{"s", "s", "b"};
}

void TestXmlReportGeometry::expandRows()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, texts);

    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(rows))));
    // Rows are already expanded when load returns; saving only makes the result visible as XML.
    QCOMPARE(report.rowCount(), texts.size());
    QVERIFY(report.save(path(QStringLiteral("expanded.xml"))));
    const QDomDocument expanded = readXml(path(QStringLiteral("expanded.xml")));
    const QDomElement table = firstTable(expanded);
    QStringList saved;
    for (const QStringList &cells : tableTexts(table))
        saved << cells.value(0);
    QCOMPARE(saved, texts);
    // Each data row gives at least two sheet rows, so the second one exists. Once the gaps are
    // filled its position follows from the order, and an index left on it would be superfluous.
    QCOMPARE(table.elementsByTagName(QStringLiteral("Row")).at(1).toElement().hasAttribute(QStringLiteral("ss:Index")),
             false);
    // Without this check the loop below would pass on a table with no rows at all.
    QVERIFY(table.elementsByTagName(QStringLiteral("Row")).count() > 0);
    for (QDomElement r = table.firstChildElement(QStringLiteral("Row")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("Row")))
        QVERIFY(!r.hasAttribute(QStringLiteral("ss:Span")));
}

void TestXmlReportGeometry::rowHeights()
{
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(row("a") + row("b", " ss:Height=\"41.25\"")))));
    // The cursor stands before the first row after loading, so the first nextRow reaches row 1.
    QVERIFY(report.nextRow());
    QCOMPARE(report.rowHeight(report.currentRow, false), 17);  // 12.75 points without a table default
    // With true only a height written on the row itself counts, and 0 means that it has none.
    QCOMPARE(report.rowHeight(report.currentRow, true), 0);
    QCOMPARE(report.currentRowHeight(false), 17);
    QVERIFY(report.nextRow());
    // 41.25 / 0.75 = 55, taken from the row's own ss:Height.
    QCOMPARE(report.rowHeight(report.currentRow, true), 55);
    QCOMPARE(report.rowHeightPoints(QDomElement(), false), 0.0f);
    QCOMPARE(report.tableDefaultRowHeight(false), 17);
    // Here true selects the other divisor, unlike the flag of rowHeight. 12.75 / 0.76 is 16.78 and
    // the fraction is dropped, not rounded.
    QCOMPARE(report.tableDefaultRowHeight(true), 16);  // 12.75 / 0.76

    XmlReport withDefault;
    QVERIFY(loadInline(withDefault, workbookXml(sheetXml(row("a"), QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    QVERIFY(withDefault.nextRow());
    // The table default replaces 12.75 for a row without a height: 15 / 0.75 = 20.
    QCOMPARE(withDefault.currentRowHeight(false), 20);
}

void TestXmlReportGeometry::orientationAndMargins()
{
    const QString options = QStringLiteral(
        "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
        "<PageMargins x:Left=\"1\" x:Top=\"0.5\"/></PageSetup></WorksheetOptions>");
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(row("a"), QString(), options))));
    float left, right, top, bottom;
    report.pageMargins(&left, &right, &top, &bottom);
    // The file keeps margins in inches and the report works in centimetres: 1 * 2.54 and 0.5 *
    // 2.54. Sides absent from the element read as 0.
    QCOMPARE(left, 2.54f);
    QCOMPARE(right, 0.0f);
    QCOMPARE(top, 1.27f);
    QCOMPARE(bottom, 0.0f);
    // The sizes are compared with each other and not with constants, since they depend on the
    // default printer when there is one.
    const int portraitHeight = report.printableHeight;
    const int portraitWidth = report.printableWidth;

    QVERIFY(!report.isLandscape());
    report.setOrientation(true);
    QVERIFY(report.isLandscape());
    QVERIFY(report.printableHeight < portraitHeight);
    report.setOrientation(false);
    QVERIFY(!report.isLandscape());
    // Portrait is expressed by having no Layout element, so going back must remove the one that
    // landscape added.
    QVERIFY(report.pageSetupElement.firstChildElement(QStringLiteral("Layout")).isNull());
    QCOMPARE(report.printableWidth, portraitWidth);

    report.setPageMargins(2, 1, 0.7f, 0.7f);
    QVERIFY(report.save(path(QStringLiteral("margins.xml"))));
    const QDomDocument saved = readXml(path(QStringLiteral("margins.xml")));
    const QDomElement margins = saved.elementsByTagName(QStringLiteral("PageMargins")).at(0).toElement();
    // Centimetres are written as inches with six significant digits: 2 / 2.54 = 0.787402. Right
    // and Bottom had no attribute before and must be created.
    QCOMPARE(margins.attribute(QStringLiteral("x:Left")), QStringLiteral("0.787402"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Right")), QStringLiteral("0.393701"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Top")), QStringLiteral("0.275591"));
    QCOMPARE(margins.attribute(QStringLiteral("x:Bottom")), QStringLiteral("0.275591"));

    // Without a page setup nothing is written and the margins read as zero.
    XmlReport bare;
    QVERIFY(loadInline(bare, workbookXml(sheetXml(row("a")))));
    bare.setOrientation(true);
    bare.setPageMargins(1, 1, 1, 1);
    QVERIFY(!bare.isLandscape());
    // The variables still hold the values of the first report, so a sum of 0 also shows that all
    // four outputs are written without a page setup.
    bare.pageMargins(&left, &right, &top, &bottom);
    QCOMPARE(left + right + top + bottom, 0.0f);
    QVERIFY(bare.worksheetElement.firstChildElement(QStringLiteral("WorksheetOptions")).isNull());
}

void TestXmlReportGeometry::printableSizeWithoutPrinter()
{
    if (PrinterPage::hasDefaultPrinter())
        QSKIP("A default printer is installed; the fixed A4 page is used only without one.");
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 10, 5);  // margins 2, 1, 1, 1 cm
    // A4 at 600 dpi is 4961 x 7016 dots; 6.25 dots per screen pixel at 96 dpi.
    QCOMPARE(report.printerDotsPerPixel, 6.25f);
    // 4961 / 6.25 = 793.76 pixels, less 3 cm of side margins (113.39), leaves 680.37. The fraction
    // is dropped only at the end: cutting each part first would give 793 - 75 - 37 = 681.
    QCOMPARE(report.printableWidth, 680);
    // 7016 / 6.25 = 1122.56, less 2 cm of margins (75.59), is 1046.97 and becomes 1046.
    QCOMPARE(report.printableHeight, 1046);
    int left, right, top, bottom;
    report.pageMarginsPixels(&left, &right, &top, &bottom);
    // 2 cm is 75.59 pixels and 1 cm is 37.80, both cut to whole pixels.
    QCOMPARE(left, 75);
    QCOMPARE(top, 37);
    report.setOrientation(true);
    // Landscape swaps the paper sides but not the margins: 1122.56 - 113.39 = 1009.17 across and
    // 793.76 - 75.59 = 718.17 down.
    QCOMPARE(report.printableWidth, 1009);
    QCOMPARE(report.printableHeight, 718);
}

void TestXmlReportGeometry::pageCounterWholeBlocks()
{
    // Detail rows of 20 pixels, a page of 100 pixels: five rows fit exactly.
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(row("#BLOCK#HEAD#") + row("head") + row("#BLOCK#D#")
                                                        + row("d"),
                                                    QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    // Setting the height by hand after loading makes the page 100 pixels whatever the printer or
    // page setup.
    report.printableHeight = 100;
    QVERIFY(!report.pageOverflow(true));  // no cursor
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    QList<int> overflows;
    for (int i = 1; i <= 12; ++i) {
        QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
        report.appendBlock();
        // The replacement touches the copy just appended. The template keeps its "d", which the
        // next pass needs to find.
        report.replaceInBlock(QStringLiteral("d"), QString::number(i), XmlReport::ReplaceText);
        // With true a block is kept whole: on overflow the cursor goes back to the last row before
        // the block, which is where the break belongs.
        if (report.pageOverflow(true)) {
            overflows << i;
            report.insertPageBreak();
            // The header is appended while the cursor is still before the moved block, so it comes
            // between the two: "5", "head", "6".
            QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#HEAD#")));
            report.appendBlock();
            // Returns the cursor past the moved block, so the next pass goes on from the end of
            // the table.
            report.goToLastRow();
        }
    }
    // Page 1: rows 1-5; page 2: head + 6..9; page 3: head + 10..12.
    QCOMPARE(overflows, (QList<int>{6, 10}));
    QVERIFY(report.save(path(QStringLiteral("pages.xml"))));
    // A break holds the number of the last row before it, with repeated headers counted: page 2 is
    // rows 6 to 10, the header and details 6 to 9.
    QCOMPARE(savedBreaks(path(QStringLiteral("pages.xml"))), (QList<int>{5, 10}));
    QStringList texts;
    for (const QStringList &cells : tableTexts(firstTable(readXml(path(QStringLiteral("pages.xml"))))))
        texts << cells.value(0);
    QCOMPARE(texts, (QStringList{"1", "2", "3", "4", "5", "head", "6", "7", "8", "9", "head", "10", "11", "12"}));
    const QDomDocument pages = readXml(path(QStringLiteral("pages.xml")));
    const QDomElement breaks = pages.elementsByTagName(QStringLiteral("PageBreaks")).at(0).toElement();
    QCOMPARE(breaks.attribute(QStringLiteral("xmlns")), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    // The breaks belong to the worksheet, beside the table and not inside it.
    QCOMPARE(breaks.parentNode().nodeName(), QStringLiteral("Worksheet"));

    // A first block that is already too high moves the cursor back onto the table's first row.
    XmlReport tall;
    QVERIFY(loadInline(tall, workbookXml(sheetXml(row("top") + row("#BLOCK#D#") + row("d", " ss:Height=\"90\"")))));
    tall.printableHeight = 100;
    QVERIFY(tall.selectBlock(QStringLiteral("#BLOCK#D#")));
    tall.appendBlock();
    // "top" takes the default 17 pixels and the block 90, so 107 exceeds the page of 100.
    QVERIFY(tall.pageOverflow(true));
    QCOMPARE(tall.currentRowNumber(), 1);
    tall.insertPageBreak();
    QVERIFY(tall.save(path(QStringLiteral("tall.xml"))));
    QCOMPARE(savedBreaks(path(QStringLiteral("tall.xml"))), QList<int>{1});
}

void TestXmlReportGeometry::blockHigherThanAPage()
{
    // A page of 100 pixels, detail rows of 20, a header of 20 and one block of 90: the
    // high block begins page 2 under its header and overflows it; the next block must go
    // to page 3, not leave the break of page 2 repeated (which would end the page breaks
    // a renderer follows and put all further rows on page 2).
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(row("#BLOCK#HEAD#") + row("head") + row("#BLOCK#D#")
                                                        + row("d") + row("#BLOCK#HIGH#")
                                                        + row("high", QStringLiteral(" ss:Height=\"67.5\"")),
                                                    QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    report.printableHeight = 100;
    // Four details take 80 pixels and the high block 67.5 / 0.75 = 90 more, so the first break
    // follows row 4. Header and high block fill rows 5 and 6 with 110 pixels. The next detail
    // therefore breaks after row 6 and starts page 3 under a new header.
    for (const char *block : {"#BLOCK#D#", "#BLOCK#D#", "#BLOCK#D#", "#BLOCK#D#", "#BLOCK#HIGH#", "#BLOCK#D#",
                              "#BLOCK#D#"}) {
        QVERIFY(report.selectBlock(QLatin1String(block)));
        report.appendBlock();
        if (report.pageOverflow(true)) {
            report.insertPageBreak();
            QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#HEAD#")));
            report.appendBlock();
            report.goToLastRow();
        }
    }
    QVERIFY(report.save(path(QStringLiteral("high.xml"))));
    QCOMPARE(savedBreaks(path(QStringLiteral("high.xml"))), (QList<int>{4, 6}));
    QStringList texts;
    for (const QStringList &cells : tableTexts(firstTable(readXml(path(QStringLiteral("high.xml"))))))
        texts << cells.value(0);
    QCOMPARE(texts, (QStringList{"d", "d", "d", "d", "head", "high", "head", "d", "d"}));

    // Row by row: a row higher than the page stays on the page it begins, and the break
    // comes after it.
    XmlReport rows;
    QVERIFY(loadInline(rows, workbookXml(sheetXml(row("a") + row("b") + row("high", QStringLiteral(" ss:Height=\"90\""))
                                                      + row("c") + row("d"),
                                                  QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    rows.printableHeight = 100;
    QList<int> breaks;
    rows.goToLastRow();
    // The guard ends the loop even if the breaks stopped moving forward, so the test would fail
    // instead of hanging.
    for (int guard = 0; guard < 5 && rows.pageOverflow(false); ++guard) {
        breaks << rows.currentRowNumber();
        rows.insertPageBreak();
        rows.goToLastRow();
    }
    // Rows a and b take 40 and the high row would make 130, so the first break follows row 2. The
    // high row then starts page 2 with 90, c would make 110, and the second break follows row 3.
    // The remaining 40 pixels fit.
    QCOMPARE(breaks, (QList<int>{2, 3}));

    // The same for the table's first row: no break numbered 0 before it.
    XmlReport first;
    QVERIFY(loadInline(first, workbookXml(sheetXml(row("high", QStringLiteral(" ss:Height=\"90\"")) + row("a"),
                                                   QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    first.printableHeight = 100;
    first.goToLastRow();
    // The first row takes 90 pixels and the second would make 110, so the break has to follow row
    // 1.
    QVERIFY(first.pageOverflow(false));
    QCOMPARE(first.currentRowNumber(), 1);
}

void TestXmlReportGeometry::pageCounterRowByRow()
{
    XmlReport report;
    // The start height is set before loading and must survive it: the counter begins at 10, not 0.
    report.setPageStartHeight(10);
    QVERIFY(loadInline(report, workbookXml(sheetXml(row("#BLOCK#D#") + row("d"),
                                                    QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    QCOMPARE(report.pageHeightUsed, 10);
    report.printableHeight = 70;
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    for (int i = 0; i < 7; ++i)
        report.appendBlock();
    // Start height 10 plus three rows of 20 is 70: the fourth row overflows, and the cursor
    // is put on the third.
    QVERIFY(report.pageOverflow(false));
    QCOMPARE(report.currentRowNumber(), 3);
    // An overflow starts the count of the new page at once, again from the start height.
    QCOMPARE(report.pageHeightUsed, 10);
    // Measuring goes on after this row, so the rows of the finished page aren't counted twice.
    QCOMPARE(report.lastMeasuredRow, report.currentRow);
    report.insertPageBreak();
    report.goToLastRow();
    QVERIFY(report.pageOverflow(false));
    // The second page holds rows 4 to 6: 10 + 3 * 20 = 70 again, and row 7 overflows.
    QCOMPARE(report.currentRowNumber(), 6);
    report.insertPageBreak();
    report.goToLastRow();
    QVERIFY(!report.pageOverflow(false));
    // Only row 7 is on the last page: 10 + 20.
    QCOMPARE(report.pageHeightUsed, 30);

    // Without a cursor a break records row 0.
    report.resetCursor();
    report.insertPageBreak();
    QVERIFY(report.save(path(QStringLiteral("rows.xml"))));
    // Breaks are written in the order of the calls, so the 0 comes last and isn't sorted to the
    // front.
    QCOMPARE(savedBreaks(path(QStringLiteral("rows.xml"))), (QList<int>{3, 6, 0}));
}

void TestXmlReportGeometry::paginateTemplate()
{
    // The print-form road over the order template: every page holds at most a page of
    // rows, and every page after the first starts with the repeated column header.
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(report.printableHeight > 0);
    // A low page makes the 60 details spread over several pages.
    report.printableHeight = 400;
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#")));
    report.appendBlock();
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#")));
    report.appendBlock();
    for (int i = 1; i <= 60; ++i) {
        QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
        report.appendBlock();
        report.replaceInBlock(QStringLiteral("#n#"), QString::number(i), XmlReport::ReplaceNumber);
        // Every seventh row also gets the flag ReplaceFitHeight, so the height of a detail need
        // not be the same throughout.
        report.replaceInBlock(QStringLiteral("#name#"), QStringLiteral("Работа %1").arg(i),
                              i % 7 ? XmlReport::ReplaceText : XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
        if (report.pageOverflow(true)) {
            report.insertPageBreak();
            QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#")));
            report.appendBlock();
            report.goToLastRow();
        }
    }
    const QString out = path(QStringLiteral("paged.xml"));
    QVERIFY(report.save(out));

    // The saved file is loaded into a second report and its rows are measured afresh, so the check
    // doesn't rely on the page counter of the first.
    XmlReport saved;
    QVERIFY(saved.load(out));
    QList<int> heights;
    QStringList first;
    while (saved.nextRow()) {
        heights << saved.currentRowHeight(false);
        first << XmlReport::cellData(saved.currentRow.firstChildElement(QStringLiteral("Cell")));
    }
    const QList<int> breaks = savedBreaks(out);
    // With too few breaks the checks of the repeated header below would prove little.
    QVERIFY(breaks.size() >= 3);
    int start = 0;
    // The row count is added as the end of the last page, which has no break. A break is a row
    // number from 1, so it also serves as the index, from 0, of the next page's first row: start
    // is included and b is not.
    for (int b : breaks + QList<int>{heights.size()}) {
        int sum = 0;
        for (int r = start; r < b; ++r)
            sum += heights[r];
        QVERIFY2(sum <= 400, qPrintable(QStringLiteral("page ending at %1 is %2 pixels").arg(b).arg(sum)));
        // The first page is left out because it begins with the report header, not with the column
        // header.
        if (start > 0)
            QCOMPARE(first[start], QStringLiteral("№"));
        start = b;
    }
    // One column header was appended before the loop and one after each break, and no other row
    // begins with this text.
    QCOMPARE(first.count(QStringLiteral("№")), breaks.size() + 1);
    QCOMPARE(saved.firstRowBreak().firstChildElement(QStringLiteral("Row")).text().toInt(), breaks.first());
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it for its meta-object code to be built.
QTEST_MAIN(TestXmlReportGeometry)
#include "tst_xmlreport_geometry.moc"
