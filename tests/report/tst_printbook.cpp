// The compact copy of a saved report that printing reads (PrintBook) against the
// workbook loaded as a DOM (XmlReport): the same sheets, rows after the expansion of
// indexes and spans, cells with their columns, merges, heights, styles and the texts
// they show (a number in its style's format), the same page setup, and the same files
// refused.
#include "foldertold.h"
#include "printbook.h"
#include "printreport.h"
#include "reportdom.h"
#include "reportnumberformat.h"
#include "reporttestutil.h"
#include "sheetgeometry.h"
#include "xmlreport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// These styles go only into the workbooks of the agreement test. The money and whole-number styles
// alone carry a number format, so a number drawn with any of the others shows what a style without
// a format gives. The id "nope" used further down is left out here on purpose.
const QString Styles = QStringLiteral(
    "<Style ss:ID=\"Default\"><Font ss:FontName=\"Arial\" ss:Size=\"10\"/></Style>"
    "<Style ss:ID=\"sTable\"><Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/></Style>"
    "<Style ss:ID=\"sRow\"><Font ss:FontName=\"Arial\" ss:Bold=\"1\"/></Style>"
    "<Style ss:ID=\"sCell\"><Borders><Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" "
    "ss:Weight=\"2\"/></Borders></Style>"
    "<Style ss:ID=\"sMoney\"><NumberFormat ss:Format=\"#,##0.00\"/></Style>"
    "<Style ss:ID=\"sWhole\"><NumberFormat ss:Format=\"0\"/></Style>");

// Attributes and text go in as they stand, so a text must already be escaped for XML. Both are
// replaced in one pass, and a percent sign with a digit in the attributes is not taken for the
// text's place.
QString cell(const QString &attributes, const QString &text)
{
    return QStringLiteral("<Cell %1><Data ss:Type=\"String\">%2</Data></Cell>").arg(attributes, text);
}

// The style id a cell is drawn with: its own, else its row's, else its table's.
QString drawnStyleId(const QDomElement &table, const QDomElement &row, const QDomElement &cellElement)
{
    const QString attribute = QStringLiteral("ss:StyleID");
    // The order of this list is the precedence. An empty attribute counts as a missing one, but an
    // id that names no style still wins over the row's and the table's.
    for (const QDomElement &e : {cellElement, row, table}) {
        if (!e.attribute(attribute).isEmpty())
            return e.attribute(attribute);
    }
    return QString();
}

} // namespace

// Qt Test runs each test slot once for every row of the slot with the same name and "_data". The
// data rows hold only input, and for refusals a flag. What a sheet should contain is worked out
// from the DOM while the test runs, so a new case needs no expected values.
class TestPrintBook : public QObject
{
    Q_OBJECT

private slots:
    void readerAgreesWithTheDom_data();
    void readerAgreesWithTheDom();
    void refusedLikeTheDom_data();
    void refusedLikeTheDom();

private:
    QTemporaryDir work;
};

void TestPrintBook::readerAgreesWithTheDom_data()
{
    QTest::addColumn<QString>("sheets");
    // The first place takes the row's attributes, which must begin with a space because the
    // template has none before them. The second takes the cells.
    const QString r = QStringLiteral("<Row%1>%2</Row>");
    QTest::newRow("explicit, default and odd heights")
        << ReportTest::sheetXml(r.arg(QStringLiteral(" ss:Height=\"30\""), cell(QString(), QStringLiteral("a")))
                                    + r.arg(QString(), cell(QString(), QStringLiteral("b")))
                                    + r.arg(QStringLiteral(" ss:Height=\"9.9\""), cell(QString(), QStringLiteral("c"))),
                                QStringLiteral("ss:DefaultRowHeight=\"20.25\""));
    // The default height is no number, and neither row has a height of its own. The cell merges
    // down over both, so its height depends on the fallback twice.
    QTest::newRow("unusable default height: the standard one")
        << ReportTest::sheetXml(r.arg(QString(), cell(QStringLiteral("ss:MergeDown=\"1\""), QStringLiteral("a")))
                                    + r.arg(QString(), QString()),
                                QStringLiteral("ss:DefaultRowHeight=\"x\""));
    // Index 4 after row 1 leaves rows 2 and 3 empty. The last row asks for index 2, which is
    // already passed; where it lands is not stated here, only that both readers must put it in the
    // same place.
    QTest::newRow("indexed rows leave empty rows before them")
        << ReportTest::sheetXml(r.arg(QString(), cell(QString(), QStringLiteral("1")))
                                + r.arg(QStringLiteral(" ss:Index=\"4\" ss:Height=\"15\""), cell(QString(), QStringLiteral("4")))
                                + r.arg(QStringLiteral(" ss:Index=\"2\""), cell(QString(), QStringLiteral("low index"))));
    // A span of 2 makes rows 1 to 3, so "after" is row 4. The merge over three more rows ends
    // exactly there when counted from row 1, and runs past the table when counted from a copy.
    QTest::newRow("a spanned row stands for its copies")
        << ReportTest::sheetXml(r.arg(QStringLiteral(" ss:Span=\"2\" ss:Height=\"18\""),
                                      cell(QStringLiteral("ss:MergeDown=\"3\""), QStringLiteral("spanned")))
                                + r.arg(QString(), cell(QString(), QStringLiteral("after"))));
    // The span of 5 would fill rows 1 to 6, but the next row claims index 4, so the copies stop at
    // row 3. That row and its own copy take rows 4 and 5, and index 9 leaves 6 to 8 empty.
    QTest::newRow("a spanned row before an indexed one is copied up to the index")
        << ReportTest::sheetXml(r.arg(QStringLiteral(" ss:Span=\"5\" ss:Height=\"21\""), cell(QString(), QStringLiteral("s")))
                                + r.arg(QStringLiteral(" ss:Index=\"4\" ss:Span=\"1\""), cell(QString(), QStringLiteral("i")))
                                + r.arg(QStringLiteral(" ss:Index=\"9\""), cell(QString(), QStringLiteral("j"))));
    // The second column element covers columns 3 to 5 and leaves column 2 to the default width. In
    // the first row the cells cover columns 2 to 4, then 5, then 6 and 7, then 510 to 515. The
    // table has two rows, so both downward merges ask for more rows than there are.
    QTest::newRow("cells placed by index and merges, merged down past the table's end")
        << ReportTest::sheetXml(
               QStringLiteral("<Column ss:Width=\"30\"/><Column ss:Index=\"3\" ss:Span=\"2\" ss:Width=\"75.5\"/>"
                              "<Column/><Column ss:Index=\"600\"/>")
                   + r.arg(QStringLiteral(" ss:Height=\"40\""),
                           cell(QStringLiteral("ss:Index=\"2\" ss:MergeAcross=\"2\""), QStringLiteral("b-d"))
                               + cell(QString(), QStringLiteral("e"))
                               + cell(QStringLiteral("ss:MergeDown=\"2\" ss:MergeAcross=\"1\""), QStringLiteral("f-g"))
                               + cell(QStringLiteral("ss:Index=\"510\" ss:MergeAcross=\"5\""), QStringLiteral("wide")))
                   + r.arg(QString(), cell(QStringLiteral("ss:MergeDown=\"4\""), QStringLiteral("down"))),
               QStringLiteral("ss:DefaultColumnWidth=\"60\""));
    // The cell with the unknown id stands in a styled row, and must not fall back to that row's
    // style in one reader and not in the other. The second row has no style, so its cell takes the
    // table's.
    QTest::newRow("styles of the cell, the row and the table")
        << ReportTest::sheetXml(r.arg(QStringLiteral(" ss:StyleID=\"sRow\""),
                                      cell(QString(), QStringLiteral("row")) + cell(QStringLiteral("ss:StyleID=\"sCell\""),
                                                                                    QStringLiteral("own"))
                                          + cell(QStringLiteral("ss:StyleID=\"nope\""), QStringLiteral("unknown")))
                                    + r.arg(QString(), cell(QString(), QStringLiteral("table"))),
                                QStringLiteral("ss:StyleID=\"sTable\""));
    // Covers two data elements in one cell, the first prefixed and with nested markup, then blanks
    // only, entities, character references, CDATA and a cell without data. Blanks and line feeds
    // count, since the texts are compared exactly.
    QTest::newRow("rich and spaced texts")
        << ReportTest::sheetXml(r.arg(QString(),
                                      QStringLiteral("<Cell><ss:Data ss:Type=\"String\"><B>Жирный</B> <I>курсив</I></ss:Data>"
                                                     "<Data>второй Data</Data></Cell>"
                                                     "<Cell><Data>  </Data></Cell><Cell><Data>&lt;a &amp; b&gt;</Data></Cell>"
                                                     "<Cell><Data>&amp; &amp;&#10;&#32;</Data></Cell>"
                                                     "<Cell><Data><![CDATA[<cdata>]]></Data></Cell><Cell/>")));
    // Index 3 also leaves an empty row before the first block. A block row kept by only one reader
    // shows up as a difference in the row count.
    QTest::newRow("template blocks are not part of the report")
        << ReportTest::sheetXml(r.arg(QString(), cell(QString(), QStringLiteral("head")))
                                + r.arg(QStringLiteral(" ss:Index=\"3\""), cell(QString(), QStringLiteral("#BLOCK#body")))
                                + r.arg(QString(), cell(QString(), QStringLiteral("block row")))
                                + r.arg(QString(), cell(QString(), QStringLiteral("#BLOCK#tail"))));
    const QString number = QStringLiteral("<Cell %1><Data ss:Type=\"Number\">%2</Data></Cell>");
    // The first cell's own style beats the row's, giving two decimals; the second takes the row's
    // whole-number format, so 11.5 shows as 12. The third is a text and stays 16775.8 despite its
    // money style. The second row's numbers are drawn with styles that have no format.
    QTest::newRow("number cells show their figures in the formats of the styles they are drawn with")
        << ReportTest::sheetXml(r.arg(QStringLiteral(" ss:StyleID=\"sWhole\""),
                                      number.arg(QStringLiteral("ss:StyleID=\"sMoney\""), QStringLiteral("126801.2"))
                                          + number.arg(QString(), QStringLiteral("11.5"))
                                          + cell(QStringLiteral("ss:StyleID=\"sMoney\""), QStringLiteral("16775.8")))
                                    + r.arg(QString(), number.arg(QString(), QStringLiteral("2.50"))
                                                           + number.arg(QStringLiteral("ss:StyleID=\"sCell\""),
                                                                        QStringLiteral("3.25"))),
                                QStringLiteral("ss:StyleID=\"sTable\""));
    // The places are orientation, left margin and paper size; the other three margins differ from
    // each other, so that a swapped pair is noticed.
    const QString options = QStringLiteral(
        "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup><Layout x:Orientation=\"%1\"/>"
        "<PageMargins x:Left=\"%2\" x:Right=\"0.3\" x:Top=\"1\" x:Bottom=\"0.25\"/></PageSetup>"
        "<Print><PaperSizeIndex>%3</PaperSizeIndex></Print></WorksheetOptions>");
    // Sheet B has a page setup with an empty left margin but no table. Sheet C has no page setup,
    // so both readers must fall back to the same values, and it has a second table after the
    // first.
    QTest::newRow("several sheets with their page setups, one without a table")
        << QStringLiteral("<Worksheet ss:Name=\"A\"><Table>%1</Table>%2</Worksheet>"
                          "<Worksheet ss:Name=\"B\">%3</Worksheet>"
                          "<Worksheet ss:Name=\"C\"><Table ss:DefaultColumnWidth=\"10\">%4</Table>"
                          "<Table>%5</Table></Worksheet>")
               .arg(r.arg(QString(), cell(QString(), QStringLiteral("A1"))),
                    options.arg(QStringLiteral("Landscape"), QStringLiteral("0.75"), QStringLiteral("27")),
                    options.arg(QStringLiteral("Portrait"), QString(), QStringLiteral("9")),
                    r.arg(QString(), cell(QString(), QStringLiteral("C1"))),
                    r.arg(QString(), cell(QString(), QStringLiteral("second table"))));
}

void TestPrintBook::readerAgreesWithTheDom()
{
    QFETCH(QString, sheets);
    const QString file = work.filePath(QStringLiteral("book.xml"));
    QVERIFY(ReportTest::writeFile(file, ReportTest::workbookXml(sheets, Styles)));

    XmlReport dom;
    QVERIFY(dom.load(file));
    PrintBook book;
    QVERIFY(book.load(file));
    // Styles are compared by their index in this list, so the compact copy has to number them in
    // the same order.
    ReportDrawStyles domStyles;
    domStyles.read(dom);

    const QList<QDomElement> worksheets = ReportDom::worksheets(dom.workbookElement);
    QCOMPARE(book.sheets().size(), worksheets.size());
    for (int s = 0; s < worksheets.size(); ++s) {
        const PrintSheet &sheet = book.sheets().at(s);
        // The DOM report holds one current sheet, and its name, table, widths, page setup and row
        // cursor all refer to it. This has to come before the comparisons below. The sheet is
        // chosen by name, so names within one case must differ.
        dom.setCurrentSheet(worksheets.at(s).attribute(QStringLiteral("ss:Name")));
        QCOMPARE(sheet.name, dom.sheetName);
        QCOMPARE(sheet.hasTable, !dom.tableElement.isNull());
        QCOMPARE(sheet.columnWidths, dom.columnWidths);
        QCOMPARE(sheet.defaultRowHeight, dom.tableDefaultRowHeight(true));
        QCOMPARE(sheet.landscape, dom.isLandscape());
        QCOMPARE(sheet.paperSizeIndex, dom.paperSizeIndex());
        float margins[4];
        dom.pageMargins(&margins[0], &margins[1], &margins[2], &margins[3]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sheet.margins[i], margins[i]);

        // Stands in for each row whose stored height is 0 when the heights of merged rows are
        // added up below.
        const int fallback = SheetGeometry::usableDefaultRowHeight(sheet.defaultRowHeight, dom.rowPointsPerPixel);
        int r = 0;
        dom.resetCursor();
        while (dom.nextRow()) {
            const QDomElement row = dom.currentRow;
            // Checked before the row is taken, since reading past the end of the list would abort
            // the run instead of failing this case.
            QVERIFY2(r < sheet.rows.size(), qPrintable(QStringLiteral("row %1").arg(r + 1)));
            const PrintRow &printRow = sheet.rows.at(r);
            QCOMPARE(printRow.height, dom.rowHeight(row, true));
            QCOMPARE(printRow.cellCount, ReportDom::countChildren(row, ReportDom::CellTag));
            // The cells of all rows lie in one list, and a row knows only its first cell and their
            // count. The count was compared just above, so stepping along with the DOM's cells
            // does not run into the next row.
            int c = printRow.firstCell;
            for (QDomElement e = row.firstChildElement(ReportDom::CellTag); !e.isNull();
                 e = e.nextSiblingElement(ReportDom::CellTag), ++c) {
                const PrintCell &printCell = sheet.cells.at(c);
                const QString where = QStringLiteral("row %1 cell %2").arg(r + 1).arg(XmlReport::cellData(e));
                // A number cell shows its figure in the number format of its drawn style.
                const QString styleId = drawnStyleId(dom.tableElement, row, e);
                // A cell without data, or whose data has no type, gives an empty string here and
                // so counts as text.
                const bool number = e.firstChildElement(QStringLiteral("Data")).attribute(QStringLiteral("ss:Type"))
                                    == QLatin1String("Number");
                const QString shown = number ? ReportNumberFormat::displayText(
                                                   XmlReport::cellData(e),
                                                   XmlReport::readNumberFormat(dom.findStyle(styleId)))
                                             : XmlReport::cellData(e);
                QVERIFY2(printCell.number == number, qPrintable(where));
                QVERIFY2(printCell.text == shown, qPrintable(where + " text " + printCell.text));
                QVERIFY2(printCell.column == dom.cellColumn(e, true), qPrintable(where));
                // A missing merge attribute converts to 0, which makes the last column the cell's
                // own.
                QVERIFY2(printCell.lastColumn
                             == printCell.column + e.attribute(ReportDom::MergeAcrossAttr).toInt(),
                         qPrintable(where));
                // The height it is drawn with, over the rows it merges down.
                int height = 0;
                // The merge is cut at the last row of the table. In a table of two rows, a cell in
                // the second one (r = 1) merged down by 4 would reach 5, but only row 1 is added.
                for (int d = r; d <= qMin(r + printCell.mergeDown, sheet.rows.size() - 1); ++d)
                    height += sheet.rows.at(d).height != 0 ? sheet.rows.at(d).height : fallback;
                QVERIFY2(height == dom.cellHeight(e, true, sheet.defaultRowHeight), qPrintable(where));
                QVERIFY2(printCell.style == domStyles.indexOf(drawnStyleId(dom.tableElement, row, e)), qPrintable(where));
            }
            ++r;
        }
        // The check inside the loop finds rows missing from the compact copy; this one finds rows
        // it has too many.
        QCOMPARE(sheet.rows.size(), r);
    }
}

void TestPrintBook::refusedLikeTheDom_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("refused");
    // Takes the content of a table and wraps it into a whole workbook without styles.
    const auto sheet = [](const QString &table) {
        return ReportTest::workbookXml(ReportTest::sheetXml(table));
    };
    // Well formed, with 300 elements inside each other, so that only the depth can be the reason
    // for refusing it.
    QString deep = QStringLiteral("<x>").repeated(300) + QStringLiteral("</x>").repeated(300);
    // Column 16384 is the last one allowed, and a merge that runs past the table's rows but stays
    // within the sheet is accepted.
    QTest::newRow("a sound report") << sheet(QStringLiteral("<Row ss:Index=\"100\"><Cell ss:Index=\"16384\" ss:MergeDown=\"5\"/></Row>"))
                                    << false;
    // Both loaders succeed here although there is nothing to print, which is why the test below
    // asks for more than a successful load before it expects a PDF.
    QTest::newRow("no workbook: read, nothing to draw") << QStringLiteral("<Other><Worksheet/></Other>") << false;
    QTest::newRow("does not parse") << QStringLiteral("<Workbook><Worksheet>") << true;
    QTest::newRow("not closed at the end") << sheet(QString()).chopped(12) << true;
    QTest::newRow("nests too deeply") << sheet(QStringLiteral("<Row><Cell><Data>%1</Data></Cell></Row>").arg(deep))
                                      << true;
    QTest::newRow("row beyond the sheet") << sheet(QStringLiteral("<Row ss:Index=\"1048577\"/>")) << true;
    // A sheet ends at row 1048576, and 1048570 + 7 is 1048577, one too many. The merges below
    // overstep by one in the same way: 16380 + 5 is column 16385, and 1048575 + 2 is row 1048577.
    QTest::newRow("row span beyond the sheet")
        << sheet(QStringLiteral("<Row ss:Index=\"1048570\" ss:Span=\"7\"/>")) << true;
    QTest::newRow("cell beyond the last column") << sheet(QStringLiteral("<Row><Cell ss:Index=\"16385\"/></Row>")) << true;
    QTest::newRow("merge across beyond the last column")
        << sheet(QStringLiteral("<Row><Cell ss:Index=\"16380\" ss:MergeAcross=\"5\"/></Row>")) << true;
    QTest::newRow("merge down beyond the last row")
        << sheet(QStringLiteral("<Row ss:Index=\"1048575\"><Cell ss:MergeDown=\"2\"/></Row>")) << true;
    QTest::newRow("negative merge") << sheet(QStringLiteral("<Row><Cell ss:MergeDown=\"-1\"/></Row>")) << true;
    // An unreadable span refuses the file, unlike an unreadable default row height, which is
    // replaced by the standard one.
    QTest::newRow("column span no number") << sheet(QStringLiteral("<Column ss:Span=\"x\"/>")) << true;
    // Row 1 is followed by row 70000, so 69998 empty rows would have to be put in between, far
    // fewer than a sheet may have.
    QTest::newRow("expansion adds too many rows")
        << sheet(QStringLiteral("<Row/><Row ss:Index=\"70000\"/>")) << true;
    // The limit holds for every table read, even where the first table of the sheet is empty.
    QTest::newRow("too many rows in the second table of a sheet")
        << ReportTest::workbookXml(
               QStringLiteral("<Worksheet ss:Name=\"A\"><Table/><Table><Row ss:Span=\"70000\"/></Table></Worksheet>"))
        << true;
}

void TestPrintBook::refusedLikeTheDom()
{
    QFETCH(QString, content);
    QFETCH(bool, refused);
    const QString file = work.filePath(QStringLiteral("refused.xml"));
    QVERIFY(ReportTest::writeFile(file, content));
    XmlReport dom;
    QCOMPARE(dom.load(file), !refused);
    PrintBook book;
    QCOMPARE(book.load(file), !refused);
    // A refusal must leave no sheets behind, including those read before the fault was met.
    if (refused)
        QVERIFY(book.sheets().isEmpty());

    // A refused report draws nothing: no PDF.
    QFile::remove(PrintReport::pdfFileName(file));
    // The PDF of the previous case has the same name and had to be removed first, or the check for
    // its existence would find the old one.
    PrintReport printing;
    // Has to exist before printing starts, so that it records the message told during the run.
    FolderTold told(work.path());
    // One copy of every sheet and page goes into a PDF, without a preview; the last argument keeps
    // the PDF from being opened in the desktop's viewer.
    printing.printFile(file, false, 1, QString(), 0, 0, true, true);
    // A refused file draws nothing, and neither does one that loads but is no workbook; only the
    // sound report draws.
    QCOMPARE(printing.lastRunDrew(), !refused && book.isWorkbook());
    QCOMPARE(QFile::exists(PrintReport::pdfFileName(file)), printing.lastRunDrew());
    // A refused report is told, naming the file and that it is damaged.
    if (refused) {
        QCOMPARE(told.titles, QStringList{"Ошибка открытия файла"});
        // Only the beginning is compared, up to the opening bracket, because the reason that
        // follows differs from case to case. With no message recorded the text is empty and the
        // check fails instead of reading out of range.
        QVERIFY2(told.texts.value(0).startsWith(
                     QStringLiteral("Не открывается файл отчёта \"%1\": файл повреждён (").arg(file)),
                 qPrintable(told.texts.value(0)));
    }
}

QTEST_MAIN(TestPrintBook)
#include "tst_printbook.moc"
