// Workbook loading, sheets, template blocks, placeholders and saving, checked
// through files written and read back as XML.
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace ReportTest;

// Drives XmlReport the way a caller would: load a workbook, select and append blocks, fill
// placeholders, save, then parse the saved file again and compare its texts and attributes. The
// test slots build their own report objects and share only the temporary folder, so one slot does
// not depend on the workbook state of another. Qt Test runs the private slots in declaration
// order. A slot named with _data supplies rows to the slot of the same name, which then runs once
// per row.
class TestXmlReport : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object. File names such as
    // t.xml and blocks.xml are used by several slots, so a slot has to write a file before it
    // reads it.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Loads an inline workbook written to a real file.
    bool loadInline(XmlReport &report, const QString &xml, const QString &name = QStringLiteral("t.xml"))
    {
        // The && keeps load from running on a file that could not be written, which might still be
        // there from an earlier call with the same name. False can therefore mean a failed write
        // as well as a refused workbook.
        return writeFile(path(name), xml) && report.load(path(name));
    }

private slots:
    void fillTemplateAndReadBack();
    void blockMarkers();
    void replaceInRow_data();
    void replaceInRow();
    void replaceInBlockLists();
    void replaceInBlockMatchesRowByRow();
    void loadFailures();
    void templatesBeyondTheLimits_data();
    void templatesBeyondTheLimits();
    void sheetsRemoveAndRename();
    void copiesShareTheWorkbook();
    void placeholderIndex();
    void tableSizeAndPrintArea();
    void saveDeclaresUsedColumnsAndValidTypes();
    void saveOfLongSheetsWritesTheCleanedWorkbook_data();
    void saveOfLongSheetsWritesTheCleanedWorkbook();
    void saveBlocksAndSaveFailures();
};

// Walks through a whole order form: append a block, fill the copy, go on to the next block.
// Filling comes straight after each append because replaceInBlock works on the newest copy. The
// saved file is then checked for encoding, texts, declared sizes, cell types and merges.
void TestXmlReport::fillTemplateAndReadBack()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QCOMPARE(report.sheetName, QStringLiteral("Наряд"));
    // Only the fixed top stays in the sheet; the blocks went to the block store.
    QCOMPARE(report.rowCount(), 1);
    // The block's height is the sum over its three rows, 128 in all; the marker row itself adds
    // nothing.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#REPORT_HEADER#")), 28 + 80 + 20);
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#DETAIL#")), 20);
    // An unknown name yields 0 rather than an error. An existing block without rows gives 0 too,
    // so only selectBlock tells the two apart.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#NONE#")), 0);

    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#")));
    report.appendBlock();
    report.replaceInBlock(QStringLiteral("#number#"), QStringLiteral("17"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#date#"), QStringLiteral("05.03.2024"), XmlReport::ReplaceText);
    // The saved cell reads #QR# followed by this value. Matching is case-sensitive, so filling
    // #qr# leaves the upper-case #QR# mark in the text; #Image# and #image# behave the same way.
    report.replaceInBlock(QStringLiteral("#qr#"), QStringLiteral("ST00012|Name=Велмора"), XmlReport::ReplaceText);
    report.replaceInBlock(QStringLiteral("#image#"), QStringLiteral("logo.png"), XmlReport::ReplaceText);
    // Quotes, an ampersand and angle brackets need escaping in the XML. The text read back must
    // equal this string exactly, neither cut short nor escaped twice.
    report.replaceInBlock(QStringLiteral("#address#"), QStringLiteral("ул. Ленина, 5 & \"Б\" <корп>"),
                          XmlReport::ReplaceText);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#")));
    report.appendBlock();
    // The quantities cover the cases of a numeric replacement: 2.5 is a number, 1,5 has a decimal
    // comma, and the third is empty. The sums add a value with trailing zeros, which must stay
    // 1200.50 in the text, and a negative one.
    const QList<QStringList> lines = {{"1", "Замена стояка", "м", "2.5", "1200.50"},
                                      {"2", "Окраска", "м2", "1,5", "300"},
                                      {"3", "Осмотр", "шт", "", "-7"}};
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    for (const QStringList &line : lines) {
        report.appendBlock();
        report.replaceInBlock(QStringLiteral("#n#"), line[0], XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#name#"), line[1], XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#unit#"), line[2], XmlReport::ReplaceText);
        // ReplaceNumber only allows the cell to become a number. The resulting type depends on the
        // final text, as the type checks further down show.
        report.replaceInBlock(QStringLiteral("#qty#"), line[3], XmlReport::ReplaceNumber);
        report.replaceInBlock(QStringLiteral("#sum#"), line[4], XmlReport::ReplaceNumber);
    }
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#REPORT_FOOTER#")));
    report.appendBlock();
    report.replaceInBlock(QStringLiteral("#total#"), QStringLiteral("1493.5"), XmlReport::ReplaceNumber);
    report.replaceInBlock(QStringLiteral("#master#"), QStringLiteral("Петров П.П."), XmlReport::ReplaceText);

    const QString out = path(QStringLiteral("order.xml"));
    QVERIFY(report.save(out));

    // The encoding named by the template is kept.
    const QByteArray bytes = readBytes(out);
    // Only the first line is decoded, as Latin-1, which is enough because the XML declaration is
    // plain ASCII whatever the encoding of the rest.
    const QString declaration = QString::fromLatin1(bytes.left(bytes.indexOf('\n')));
    QVERIFY2(declaration.contains(QRegularExpression(QStringLiteral("^<\\?xml .*encoding=.windows-1251."))),
             qPrintable(declaration));
    // Searching the raw bytes for the Cyrillic text in windows-1251 proves that the content was
    // really encoded that way. A parsed document would not show the difference.
    QVERIFY(bytes.contains(QTextCodec::codecForName("windows-1251")->fromUnicode(QStringLiteral("Замена стояка"))));
    QVERIFY(bytes.contains("\n    <Styles>"));  // indentation of 4

    const QDomDocument saved = readXml(out);
    const QDomElement table = firstTable(saved);
    // One inner list stands for a row and holds its cell texts. The ten rows are 1 fixed row, 3 of
    // the report header, 1 of the page header, 3 detail copies and 2 of the footer.
    const QList<QStringList> expected = {
        {"ООО «Велмора»"},
        {"Наряд-заказ № 17 от 05.03.2024"},
        {"#QR#ST00012|Name=Велмора", "#Image#logo.png"},
        {"Адрес:", "ул. Ленина, 5 & \"Б\" <корп>"},
        {"№", "Наименование работ", "Ед.", "Кол-во", "Сумма"},
        {"1", "Замена стояка", "м", "2.5", "1200.50"},
        {"2", "Окраска", "м2", "1,5", "300"},
        {"3", "Осмотр", "шт", "", "-7"},
        {"Итого по наряду:", "1493.5"},
        {"Мастер ____________ Петров П.П."},
    };
    QCOMPARE(tableTexts(table), expected);
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("10"));
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("5"));
    // The print area has to follow the table as it grows: ten rows and five columns give R10C5. A
    // range left at the template's size would cut the appended rows off the printout.
    QCOMPARE(saved.elementsByTagName(QStringLiteral("NamedRange")).at(0).toElement().attribute(
                 QStringLiteral("ss:RefersTo")),
             QStringLiteral("=Наряд!R1C1:R10C5"));

    // Types: numbers only where the value is a number.
    const QDomNodeList rows = table.elementsByTagName(QStringLiteral("Row"));
    // Both numbers are zero-based, and the second one counts Data elements, not cells, so a cell
    // without Data would shift it. Row 5 is the first detail line, after the fixed row, three
    // header rows and the page header; cell 3 there is the quantity and cell 4 the sum.
    auto type = [&](int row, int cell) {
        return rows.at(row).toElement().elementsByTagName(QStringLiteral("Data")).at(cell).toElement().attribute(
            QStringLiteral("ss:Type"));
    };
    QCOMPARE(type(5, 3), QStringLiteral("Number"));
    QCOMPARE(type(5, 4), QStringLiteral("Number"));
    QCOMPARE(type(6, 3), QStringLiteral("String"));  // "1,5" is no number for a spreadsheet
    QCOMPARE(type(7, 3), QStringLiteral("String"));  // empty
    QCOMPARE(type(7, 4), QStringLiteral("Number"));
    QCOMPARE(type(5, 1), QStringLiteral("String"));
    // Merges and the explicit column of the template survive the copy.
    QCOMPARE(rows.at(2).toElement().firstChildElement(QStringLiteral("Cell")).attribute(QStringLiteral("ss:MergeDown")),
             QStringLiteral("1"));
    QCOMPARE(rows.at(2).toElement().lastChildElement(QStringLiteral("Cell")).attribute(QStringLiteral("ss:Index")),
             QStringLiteral("4"));
    // No row of the saved sheet keeps a block marker.
    QVERIFY(!QString::fromUtf8(saved.toByteArray()).contains(QStringLiteral("#BLOCK#")));
}

// Pins down how marker rows cut a sheet into named blocks, what selecting an empty, odd or
// repeated name does, and where appended copies land when nothing is left in the table.
void TestXmlReport::blockMarkers()
{
    // %1 takes the text and %2 the row attributes. The two-argument form of arg fills both in one
    // pass, so a percent sign inside the text would not be taken for a place marker.
    const QString row = QStringLiteral("<Row%2><Cell><Data ss:Type=\"String\">%1</Data></Cell></Row>");
    auto r = [&](const QString &text, const QString &attrs = QString()) { return row.arg(text, attrs); };

    // Marker in the first row; a marker directly followed by another; words around a marker;
    // a name used twice.
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(
                                   r("#BLOCK#A#") + r("a1", " ss:Height=\"30\"") + r("a2")
                                   + r("#BLOCK#EMPTY#") + r("перед #BLOCK#B# после") + r("b1")
                                   + r("#BLOCK#A#") + r("second a")))));
    // The very first row is a marker, so every row of the sheet belongs to some block and the
    // table starts out empty.
    QCOMPARE(report.rowCount(), 0);
    // The sum stands for a1 and a2: a height of 30 counts as 40, which is 30 * 4 / 3, and the row
    // without a height counts as 17. The row under the second marker of the same name is not
    // added.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#A#")), 40 + 17);
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#EMPTY#")), 0);
    // A block without rows still exists and can be selected, although its height of 0 looks like
    // that of a missing one.
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#EMPTY#")));
    // The key of a block is the full text of its marker cell, so the bare marker does not find a
    // block whose marker has words around it.
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#B#")));
    QVERIFY(report.selectBlock(QStringLiteral("перед #BLOCK#B# после")));
    // An empty name names no block.
    QVERIFY(!report.selectBlock(QString()));
    QCOMPARE(report.blockHeight(QString()), 0);

    // The first append into an empty table lands at the top; the second follows it.
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#A#")));
    report.appendBlock();
    // blockStartRow is the row before the newest copy, not the copy's first row. It is null here
    // because the copy begins at the top of the table, and a walk over the copy then starts with
    // the first row.
    QVERIFY(report.blockStartRow.isNull());
    // The replacement touches the appended copy and not the stored block: the next append brings
    // a1 and a2 again, as the expected list shows.
    report.replaceInBlock(QStringLiteral("a"), QStringLiteral("x"), XmlReport::ReplaceText);
    report.appendBlock();
    // Two copies of two rows each leave the cursor on row 4, the last appended row, counted from
    // one.
    QCOMPARE(report.currentRowNumber(), 4);
    QVERIFY(report.selectBlock(QStringLiteral("перед #BLOCK#B# после")));
    report.appendBlock();
    QVERIFY(report.save(path(QStringLiteral("blocks.xml"))));
    // The row "second a" is missing here because the first block with a repeated name is the one
    // that selectBlock finds.
    const QList<QStringList> expected = {{"x1"}, {"x2"}, {"a1"}, {"a2"}, {"b1"}};
    QCOMPARE(tableTexts(firstTable(readXml(path(QStringLiteral("blocks.xml"))))), expected);

    // Without markers every row stays and no block exists.
    XmlReport plain;
    QVERIFY(loadInline(plain, workbookXml(sheetXml(r("one") + r("two")))));
    QCOMPARE(plain.rowCount(), 2);
    QVERIFY(!plain.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    // With nothing selected, appendBlock leaves the sheet as it is, so a report whose template
    // lacks a block can still be filled.
    plain.appendBlock();
    QCOMPARE(plain.rowCount(), 2);
}

void TestXmlReport::replaceInRow_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("flags");
    // True is expected only where "first only" really replaced something and the caller can stop
    // looking. An ordinary replacement returns false even though the text changed, so the result
    // must not be read as "something was replaced".
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("types");

    // Two cells with the placeholder twice in the first one, to tell apart the first occurrence
    // and the first cell.
    const QString two = QStringLiteral("<Cell><Data ss:Type=\"String\">#p# и #p#</Data></Cell>"
                                       "<Cell><Data ss:Type=\"String\">#p#</Data></Cell>");
    QTest::newRow("twice in one text and in two cells")
        << two << "5" << 4 << false << QStringList{"5 и 5", "5"} << QStringList{"String", "String"};
    // "First only" means the first matching cell, not the first match in its text: both
    // occurrences in cell one become 5, while cell two keeps #p#.
    QTest::newRow("first only")
        << two << "5" << 2 << true << QStringList{"5 и 5", "#p#"} << QStringList{"String", "String"};
    // The cell was declared a String and turns into a Number because the flag allows it and the
    // whole text is numeric.
    QTest::newRow("number")
        << QStringLiteral("<Cell><Data ss:Type=\"String\">#p#</Data></Cell>") << "-12.75" << 1 << false
        << QStringList{"-12.75"} << QStringList{"Number"};
    QTest::newRow("number flag on text")
        << QStringLiteral("<Cell><Data ss:Type=\"String\">#p#</Data></Cell>") << "12 шт" << 1 << false
        << QStringList{"12 шт"} << QStringList{"String"};
    // The type is judged by the whole cell text after the replacement. The value 7 alone is
    // numeric, but №7 is not, so the Number set in the template has to go.
    QTest::newRow("number flag on text around a number")
        << QStringLiteral("<Cell><Data ss:Type=\"Number\">№#p#</Data></Cell>") << "7" << 1 << false
        << QStringList{"№7"} << QStringList{"String"};
    // An empty text is no number, so a cell declared Number must become a String once its
    // placeholder is replaced by nothing.
    QTest::newRow("empty value")
        << QStringLiteral("<Cell><Data ss:Type=\"Number\">#p#</Data></Cell>") << "" << 4 << false
        << QStringList{""} << QStringList{"String"};
    // A cell without the placeholder keeps both its text and its type, and "first only" reports
    // false because nothing was found.
    QTest::newRow("absent placeholder")
        << QStringLiteral("<Cell><Data ss:Type=\"Number\">1</Data></Cell>") << "x" << 2 << false
        << QStringList{"1"} << QStringList{"Number"};
    // A pasted text may carry control characters that no XML file can hold; the report
    // must still load again.
    QTest::newRow("characters XML cannot hold")
        << QStringLiteral("<Cell><Data ss:Type=\"String\">#p#</Data></Cell>")
        << QStringLiteral("a\x0b" "b\x01\tc") + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("d") << 4 << false
        << QStringList{"ab\tcd"} << QStringList{"String"};
    QTest::newRow("case-sensitive")
        << QStringLiteral("<Cell><Data ss:Type=\"String\">#P#</Data></Cell>") << "x" << 4 << false
        << QStringList{"#P#"} << QStringList{"String"};
}

// Runs one data row against a sheet with a single row, first without a cursor and then with it,
// and checks the result through the saved file.
void TestXmlReport::replaceInRow()
{
    QFETCH(QString, cells);
    QFETCH(QString, value);
    QFETCH(int, flags);
    QFETCH(bool, result);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, types);

    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(QStringLiteral("<Row>%1</Row>").arg(cells)))));
    // Before the first nextRow there is no current row, so the call has to return false and change
    // nothing. A replacement made here would leave no placeholder for the real call, and the
    // "first only" row would then miss its expected true.
    QVERIFY(!report.replaceInRow(QStringLiteral("#p#"), value, flags));  // no cursor yet
    QVERIFY(report.nextRow());
    QCOMPARE(report.replaceInRow(QStringLiteral("#p#"), value, flags), result);
    // An empty placeholder would match everywhere in a text. It is refused, and the comparison of
    // the saved texts below shows that nothing was inserted.
    QVERIFY(!report.replaceInRow(QString(), value, flags));
    QVERIFY(report.save(path(QStringLiteral("replaced.xml"))));

    const QDomDocument saved = readXml(path(QStringLiteral("replaced.xml")));
    // value(0) gives an empty list when the table has no rows, so the comparison fails normally
    // instead of stopping on an index out of range.
    QCOMPARE(tableTexts(firstTable(saved)).value(0), texts);
    QStringList savedTypes;
    const QDomNodeList data = saved.elementsByTagName(QStringLiteral("Data"));
    for (int i = 0; i < data.count(); ++i)
        savedTypes << data.at(i).toElement().attribute(QStringLiteral("ss:Type"));
    QCOMPARE(savedTypes, types);
}

void TestXmlReport::replaceInBlockLists()
{
    XmlReport report;
    // #b# occurs in both rows of the block, and in the second it touches #c# without a gap, so the
    // search must not take ##  for a border of its own.
    QVERIFY(loadInline(report, workbookXml(sheetXml(QStringLiteral(
        "<Row><Cell><Data ss:Type=\"String\">#BLOCK#D#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#a#</Data></Cell><Cell><Data ss:Type=\"String\">#b#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#b##c#</Data></Cell></Row>")))));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    report.appendBlock();
    // Extra placeholders without values are ignored.
    report.replaceInBlock(QStringList{"#a#", "#b#", "#c#"}, QStringList{"1", "2"}, XmlReport::ReplaceNumber);
    QVERIFY(report.save(path(QStringLiteral("lists.xml"))));
    const QList<QStringList> expected = {{"1", "2"}, {"2#c#"}};
    QCOMPARE(tableTexts(firstTable(readXml(path(QStringLiteral("lists.xml"))))), expected);
}

// Uses the row-by-row walk as the yardstick for replaceInBlock. Both roads get the same template,
// steps and flags, and their texts and types must come out equal.
void TestXmlReport::replaceInBlockMatchesRowByRow()
{
    // The block road and a walk with replaceInRow over the same copies give the same sheet,
    // also when a value brings in another placeholder, with mixed content and "first only".
    const QString xml = workbookXml(sheetXml(QStringLiteral(
        "<Row><Cell><Data ss:Type=\"String\">#BLOCK#D#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#a# и #a#</Data></Cell><Cell><Data ss:Type=\"String\">#b#</Data></Cell>"
        "<Cell/><Cell><Data ss:Type=\"String\"/></Cell><Cell><Data ss:Type=\"String\">#a#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#b#<Font>#a#</Font></Data></Cell><Cell><Data ss:Type=\"String\">#c#</Data></Cell></Row>")));
    // The order matters. The first step writes #c# where #a# stood, and the third turns it into x,
    // so a list of matches taken before the first step would miss it. The last step finds only
    // those #a# that "first only" left behind.
    const QList<QPair<QString, QString>> steps = {{"#a#", "#c#"}, {"#b#", "12"}, {"#c#", "x"}, {"#a#", "y"}};
    QList<QList<QStringList>> results;
    for (int road = 0; road < 2; ++road) {
        XmlReport report;
        QVERIFY(loadInline(report, xml, QStringLiteral("road%1.xml").arg(road)));
        QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
        for (int copy = 0; copy < 2; ++copy) {
            report.appendBlock();
            // The first copy replaces everywhere and the second only the first match in a row, so
            // both modes are compared on one sheet, one below the other.
            const int flags = copy == 0 ? XmlReport::ReplaceNumber : XmlReport::ReplaceFirstOnly;
            for (const auto &step : steps) {
                if (road == 0) {
                    report.replaceInBlock(step.first, step.second, flags);
                } else {
                    // The cursor goes back to the row before the copy, since nextRow steps forward
                    // before each replacement. This is needed for each step because the previous
                    // walk left the cursor on the copy's last row.
                    report.currentRow = report.blockStartRow;
                    // Two is the number of rows in the block. The result of replaceInRow is not
                    // used to stop, so with "first only" each row gets its own first replacement,
                    // and replaceInBlock has to do the same.
                    for (int r = 0; r < 2 && report.nextRow(); ++r)
                        report.replaceInRow(step.first, step.second, flags);
                }
            }
        }
        QVERIFY(report.save(path(QStringLiteral("road%1.xml").arg(road))));
        const QDomDocument saved = readXml(path(QStringLiteral("road%1.xml").arg(road)));
        QList<QStringList> texts = tableTexts(firstTable(saved));
        QStringList types;
        const QDomNodeList data = saved.elementsByTagName(QStringLiteral("Data"));
        for (int i = 0; i < data.count(); ++i)
            types << data.at(i).toElement().attribute(QStringLiteral("ss:Type"));
        // The types go in as one more list after the four rows, so a single comparison of the two
        // roads covers texts and types.
        texts << types;
        results << texts;
    }
    QCOMPARE(results[0], results[1]);
    // First row of the first copy: #a# becomes #c# and then x in both cells that held it. The cell
    // without Data and the one with an empty Data both read as an empty text. Index 2 below is the
    // first row of the second copy, where the last cell kept #a# until the final step made it y.
    QCOMPARE(results[0][0], (QStringList{"x и x", "12", "", "", "x"}));
    QCOMPARE(results[0][2], (QStringList{"x и x", "12", "", "", "y"}));  // first only
}

// Separates two kinds of failure: a path that cannot be opened leaves the loaded workbook alone,
// while a file that opens but does not parse replaces it with nothing.
void TestXmlReport::loadFailures()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(!report.load(QString()));
    QVERIFY(!report.load(path(QStringLiteral("missing.xml"))));
    QCOMPARE(report.sheetName, QStringLiteral("Наряд"));  // unchanged
    QVERIFY(!report.document.isNull());

    // Neither tag is closed, so the file can be read but not parsed.
    QVERIFY(writeFile(path(QStringLiteral("broken.xml")), QStringLiteral("<Workbook><Worksheet>")));
    QVERIFY(!report.load(path(QStringLiteral("broken.xml"))));
    // The order form had a Styles element. Its absence shows that the old workbook is gone and
    // must not be used after such a failure.
    QVERIFY(report.document.elementsByTagName(QStringLiteral("Styles")).isEmpty());

    // Plain XML that is no workbook loads; nothing is selected.
    QVERIFY(writeFile(path(QStringLiteral("plain.xml")), QStringLiteral("<doc><p>текст</p></doc>")));
    QVERIFY(report.load(path(QStringLiteral("plain.xml"))));
    QCOMPARE(report.document.documentElement().firstChildElement().text(), QStringLiteral("текст"));
    QVERIFY(report.workbookElement.isNull());
    QVERIFY(report.tableElement.isNull());
    // Without a table there is no row to step to, so nextRow returns false and a loop over the
    // rows simply ends.
    QVERIFY(!report.nextRow());
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#")));  // the store was emptied
}

// Pairs a workbook text with whether it may load. The rows cover nesting depth, the number of rows
// a span stands for, and positions whose sums leave the sheet or the range of int.
void TestXmlReport::templatesBeyondTheLimits_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("loads");
    // Builds a document whose depth is exactly the given number of levels, with one letter in the
    // middle.
    const auto nested = [](int levels) {
        return QStringLiteral("<a>").repeated(levels) + QStringLiteral("x") + QStringLiteral("</a>").repeated(levels);
    };
    const auto oneRow = [](const QString &rowAttributes, const QString &cells) {
        return workbookXml(sheetXml(QStringLiteral("<Row%1>%2</Row>").arg(rowAttributes, cells)));
    };
    const QString cell = QStringLiteral("<Cell><Data ss:Type=\"String\">x</Data></Cell>");
    // Deep enough to exhaust the parser's stack (an 8 MiB main thread).
    QTest::newRow("nested 100,000 levels") << nested(100000) << false;
    QTest::newRow("nested 5,000 levels") << nested(5000) << false;
    QTest::newRow("nested 250 levels") << nested(250) << true;
    // The real depth is 251, the outer element plus 250. Counting the 300 tags in the comment, the
    // CDATA part or the processing instruction would go far beyond that. The attribute values hold
    // > and />, which must not be taken for the end of a tag, and the 300 closed siblings must not
    // add up.
    QTest::newRow("tags inside comments, CDATA and values do not nest")
        << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE a [<!ELEMENT a ANY>]><a>")
               + QStringLiteral("<!-- %1 -->").arg(QStringLiteral("<b>").repeated(300))
               + QStringLiteral("<![CDATA[%1]]>").arg(QStringLiteral("<b>").repeated(300))
               + QStringLiteral("<?pi <b><b>?>") + QStringLiteral("<c v=\">>\" w='/>'/>").repeated(300)
               + nested(250) + QStringLiteral("</a>")
        << true;
    QTest::newRow("row spanned over 70,000 rows") << oneRow(QStringLiteral(" ss:Span=\"70000\""), cell.repeated(50))
                                                  << false;
    QTest::newRow("row spanned over 1,000 rows") << oneRow(QStringLiteral(" ss:Span=\"1000\""), cell) << true;
    // 1048576 is a valid row number in a spreadsheet, but the loader's own limit is lower.
    QTest::newRow("row index at the last row of a sheet")
        << oneRow(QStringLiteral(" ss:Index=\"1048576\""), cell) << false;
    QTest::newRow("row index near 2^31") << oneRow(QStringLiteral(" ss:Index=\"2147483647\""), cell) << false;
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and pass for a valid first
    // row, so the number has to be checked before it is narrowed.
    QTest::newRow("row index beyond int") << oneRow(QStringLiteral(" ss:Index=\"4294967297\""), cell) << false;
    QTest::newRow("row span near 2^31") << oneRow(QStringLiteral(" ss:Span=\"2147483647\""), cell) << false;
    // The index fits in an int, but adding the merge of 5 does not, so the sum needs a wider type
    // or a check beforehand.
    QTest::newRow("cell index near 2^31")
        << oneRow(QString(), QStringLiteral("<Cell ss:Index=\"2147483647\" ss:MergeAcross=\"5\"/>")) << false;
    // 3 + 2147483646 exceeds the largest int by 2, although both values fit on their own.
    QTest::newRow("merge across near 2^31")
        << oneRow(QString(), QStringLiteral("<Cell ss:Index=\"3\" ss:MergeAcross=\"2147483646\"/>")) << false;
    // The merge ends in column 16380 + 5 = 16385, one past the last column, 16384.
    QTest::newRow("merge across past the last column")
        << oneRow(QString(), QStringLiteral("<Cell ss:Index=\"16380\" ss:MergeAcross=\"5\"/>")) << false;
    QTest::newRow("merge down near 2^31")
        << oneRow(QString(), QStringLiteral("<Cell ss:MergeDown=\"2147483647\"/>")) << false;
    QTest::newRow("negative merge") << oneRow(QString(), QStringLiteral("<Cell ss:MergeAcross=\"-1\"/>")) << false;
    QTest::newRow("column span near 2^31")
        << workbookXml(sheetXml(QStringLiteral("<Column ss:Index=\"2\" ss:Span=\"2147483647\"/>"))) << false;
    // Both sums end exactly on the last column: 3 + 16381 and 2 + 16382 are 16384. Together with
    // the row above that ends on 16385, this fixes the column limit to the exact number.
    QTest::newRow("positions that fit")
        << workbookXml(sheetXml(QStringLiteral("<Column ss:Index=\"3\" ss:Span=\"16381\"/>"
                                               "<Row ss:Index=\"4\"><Cell ss:Index=\"2\" ss:MergeAcross=\"16382\" "
                                               "ss:MergeDown=\"2\"/></Row>")))
        << true;
}

void TestXmlReport::templatesBeyondTheLimits()
{
    QFETCH(QString, xml);
    QFETCH(bool, loads);
    XmlReport report;
    QCOMPARE(loadInline(report, xml), loads);
    // A refused file is taken like an unreadable one: nothing of it is kept.
    if (!loads)
        QVERIFY(report.document.documentElement().isNull());
}

// Follows the selected sheet through renaming and removal, where each call also changes which
// sheet is current.
void TestXmlReport::sheetsRemoveAndRename()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("three_sheets.xml"))));
    QCOMPARE(report.sheetName, QStringLiteral("Смета"));

    QVERIFY(report.renameSheet(QStringLiteral("Акт"), QStringLiteral("Акт №1")));
    // renameSheet makes the sheet it found the current one, and sheetName still holds the name it
    // was searched by. Later calls have to use the new name, as the removal below does.
    QCOMPARE(report.sheetName, QStringLiteral("Акт"));
    QVERIFY(!report.renameSheet(QStringLiteral("акт"), QStringLiteral("x")));  // names are case-sensitive

    QVERIFY(!report.removeCurrentSheet(QStringLiteral("Нет такого")));
    QVERIFY(report.removeCurrentSheet(QStringLiteral("Акт №1")));
    // After a removal the first remaining sheet is selected, so the report is not left pointing at
    // an element that is no longer in the workbook.
    QCOMPARE(report.sheetName, QStringLiteral("Смета"));
    QVERIFY(report.removeCurrentSheet(QString()));  // the first one
    QCOMPARE(report.sheetName, QStringLiteral("Справка"));
    QVERIFY(report.save(path(QStringLiteral("sheets.xml"))));

    QStringList names;
    const QDomNodeList sheets = readXml(path(QStringLiteral("sheets.xml"))).elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.count(); ++i)
        names << sheets.at(i).toElement().attribute(QStringLiteral("ss:Name"));
    QCOMPARE(names, (QStringList{"Справка", "Без параметров"}));

    // Choosing an unknown sheet drops the selection instead of keeping the previous one, so a
    // caller that ignores this fills nothing rather than the wrong sheet.
    report.setCurrentSheet(QStringLiteral("Нет такого"));
    QVERIFY(report.worksheetElement.isNull());
    QVERIFY(report.tableElement.isNull());
    QVERIFY(!report.nextRow());
}

// QDom objects are handles to a shared tree, so copying a report does not copy its workbook. Only
// the plain members, such as the selection and the column widths, are separate.
void TestXmlReport::copiesShareTheWorkbook()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    XmlReport copy = report;
    QVERIFY(copy.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    copy.appendBlock();
    copy.appendBlock();
    // One fixed row plus the two copies appended through the other object.
    QCOMPARE(report.rowCount(), 3);  // the original sees the copy's rows
    QVERIFY(report.currentBlock.isNull());  // while its own selection is its own
    // Writing to the copied container detaches it, so the original keeps its own widths.
    copy.columnWidths[0] = 1;
    QVERIFY(report.columnWidths[0] != 1);
}

// Checks the quicker road for blocks that are appended many times: indexBlock notes which rows of
// the block hold which placeholder, and replaceIndexed visits only those rows in the newest copy.
void TestXmlReport::placeholderIndex()
{
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheetXml(QStringLiteral(
        "<Row><Cell><Data ss:Type=\"String\">#BLOCK#D#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#x#</Data></Cell><Cell><Data ss:Type=\"String\">#x#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">-</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">#x# #y#</Data></Cell></Row>")))));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    for (int i = 1; i <= 2; ++i) {
        report.appendBlock();
        // The call is repeated for each copy on purpose. The second one must find the existing
        // entry, because the index belongs to the block and not to a single copy.
        report.indexBlock(QStringList{"#x#", "#y#", "#absent#"});
        report.replaceIndexed(QStringLiteral("#x#"), QString::number(i), XmlReport::ReplaceText);
        report.replaceIndexed(QStringLiteral("#y#"), QStringLiteral("y"), XmlReport::ReplaceText);
        report.replaceIndexed(QStringLiteral("#absent#"), QStringLiteral("z"), XmlReport::ReplaceText);
    }
    QCOMPARE(report.placeholderIndex.size(), 1);
    // Two of the three names are kept. #absent# occurs in no row, gets no entry, and replacing it
    // does nothing.
    QCOMPARE(report.placeholderIndex[0].placeholders.size(), 2);
    // Rows are offsets from the start of the block, counted from zero. The row with the dash is
    // left out, and since the numbers are relative they hold for later copies as well.
    QCOMPARE(report.placeholderIndex[0].placeholders[0].rows, (QList<int>{0, 2}));

    // With "first only" the indexed road stops after the first row with a replacement.
    report.appendBlock();
    // No indexBlock call comes before this one, so the third copy is filled through the entry made
    // for the first. Only its first cell becomes f; the second cell and the last row keep #x#.
    report.replaceIndexed(QStringLiteral("#x#"), QStringLiteral("f"), XmlReport::ReplaceFirstOnly);
    QVERIFY(report.save(path(QStringLiteral("indexed.xml"))));
    const QList<QStringList> expected = {{"1", "1"}, {"-"}, {"1 y"}, {"2", "2"}, {"-"}, {"2 y"},
                                         {"f", "#x#"}, {"-"}, {"#x# #y#"}};
    QCOMPARE(tableTexts(firstTable(readXml(path(QStringLiteral("indexed.xml"))))), expected);
}

// Sets the table size first as absolute numbers and then as an increase, and checks that the print
// area follows while another named range stays put.
void TestXmlReport::tableSizeAndPrintArea()
{
    const QString names = QStringLiteral(
        "<Worksheet ss:Name=\"Sheet1\"><Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Sheet1!R1C1:R40C9\"/>"
        "<NamedRange ss:Name=\"Other\" ss:RefersTo=\"=Sheet1!R1C1:R2C2\"/></Names>"
        "<Table ss:ExpandedColumnCount=\"9\" ss:ExpandedRowCount=\"40\"/></Worksheet>");
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(names)));
    QVERIFY(report.setTableSize(120, 9, false));
    // The element is a handle into the live document, so the same variable shows the new range
    // after the second call without another search.
    QDomElement area = report.document.elementsByTagName(QStringLiteral("NamedRange")).at(0).toElement();
    QCOMPARE(area.attribute(QStringLiteral("ss:RefersTo")), QStringLiteral("=Sheet1!R1C1:R120C9"));
    // With true the numbers are added to the present size: 120 + 10 rows and 9 + 1 columns give
    // R130C10.
    QVERIFY(report.setTableSize(10, 1, true));
    QCOMPARE(area.attribute(QStringLiteral("ss:RefersTo")), QStringLiteral("=Sheet1!R1C1:R130C10"));
    QCOMPARE(report.expandedRowCount(), 130);
    QCOMPARE(report.columnCount(), 10);
    QCOMPARE(report.document.elementsByTagName(QStringLiteral("NamedRange")).at(1).toElement().attribute(
                 QStringLiteral("ss:RefersTo")),
             QStringLiteral("=Sheet1!R1C1:R2C2"));
}

void TestXmlReport::saveDeclaresUsedColumnsAndValidTypes()
{
    // The selected sheet has no declared column count and uses 7 columns (index 5 plus a
    // merge of 2); a second sheet declares fewer rows and columns than it uses; a template
    // cell says "Number" for a text.
    const QString first = sheetXml(QStringLiteral(
        "<Row><Cell><Data ss:Type=\"String\">a</Data></Cell>"
        "<Cell ss:Index=\"5\" ss:MergeAcross=\"2\"><Data ss:Type=\"Number\">#sum#</Data></Cell></Row>"));
    // The farthest column is 3. The row at index 4 merges down by 2, so the table reaches row 6
    // although it has only two Row elements.
    const QString second = QStringLiteral(
        "<Worksheet ss:Name=\"Два\"><Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">"
        "<Row><Cell ss:Index=\"3\"><Data ss:Type=\"String\">x</Data></Cell></Row>"
        "<Row ss:Index=\"4\"><Cell ss:MergeDown=\"2\"><Data ss:Type=\"Number\">1e3</Data></Cell></Row>"
        "</Table></Worksheet>");
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(first + second)));
    // A table without a declared column count reports 0 here; the used columns are worked out on
    // saving.
    QCOMPARE(report.columnCount(), 0);
    QVERIFY(report.save(path(QStringLiteral("used.xml"))));
    const QDomDocument saved = readXml(path(QStringLiteral("used.xml")));
    const QDomElement t1 = firstTable(saved, 0);
    const QDomElement t2 = firstTable(saved, 1);
    QCOMPARE(t1.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("7"));
    QCOMPARE(t1.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("1"));
    QCOMPARE(t2.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("3"));
    QCOMPARE(t2.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("6"));
    const QDomNodeList data = saved.elementsByTagName(QStringLiteral("Data"));
    // Data elements are counted across both sheets: a, #sum#, x, 1e3. The second holds text and
    // loses its Number type, while 1e3 is numeric in exponent form and keeps it.
    QCOMPARE(data.at(1).toElement().attribute(QStringLiteral("ss:Type")), QStringLiteral("String"));
    QCOMPARE(data.at(3).toElement().attribute(QStringLiteral("ss:Type")), QStringLiteral("Number"));
}

void TestXmlReport::saveOfLongSheetsWritesTheCleanedWorkbook_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("rows");
    // Three rows give the same checks on a small file, so a failure only in the long rows points
    // to the output in pieces and not to the clean-up itself.
    QTest::newRow("first sheet, short") << QStringLiteral("A") << 3;
    QTest::newRow("first sheet, long") << QStringLiteral("A") << 4000;
    QTest::newRow("second sheet, long") << QStringLiteral("B") << 4000;
}

// The declared sizes sit in start tags written before the rows that decide them, on
// sheets far longer than the writer's pieces of output: the file must hold the workbook
// as it stands after the clean-up, ranges and table counts included.
void TestXmlReport::saveOfLongSheetsWritesTheCleanedWorkbook()
{
    QFETCH(QString, selected);
    QFETCH(int, rows);
    QString body;
    for (int r = 0; r < rows; ++r) {
        // Each row uses five columns: one cell, then one at column 2 that merges three more. The
        // second cell calls itself a Number but holds text, so the clean-up has work to do in
        // every row.
        body += QStringLiteral("<Row><Cell><Data ss:Type=\"Number\">%1</Data></Cell>"
                               "<Cell ss:MergeAcross=\"3\"><Data ss:Type=\"Number\">строка %1 &amp; &lt;</Data></Cell></Row>")
                    .arg(r);
    }
    // Both sheets declare 2 rows and 2 columns, fewer than they use with three or more rows, so
    // correct numbers in the saved file can only come from the clean-up. The name and the body are
    // filled in one pass.
    const auto sheet = [&](const QString &name) {
        return QStringLiteral("<Worksheet ss:Name=\"%1\"><Names>"
                              "<NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=%1!R1C1:R2C2\"/>"
                              "<NamedRange ss:Name=\"Other\" ss:RefersTo=\"=%1!R1C1:R2C2\"/></Names>"
                              "<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"2\">%2</Table></Worksheet>")
            .arg(name, body);
    };
    XmlReport report;
    QVERIFY(loadInline(report, workbookXml(sheet(QStringLiteral("A")) + sheet(QStringLiteral("B")))));
    report.setCurrentSheet(selected);
    QVERIFY(report.save(path(QStringLiteral("long.xml"))));

    // What was written is the workbook held in memory after the save.
    const QByteArray written = readBytes(path(QStringLiteral("long.xml")));
    // Saving also corrects the document in memory, so a byte comparison with its own
    // serialisation, at the same indentation of 4, shows whether anything was lost or written in
    // its old state.
    QCOMPARE(written, report.document.toByteArray(4));

    const QDomDocument saved = readXml(path(QStringLiteral("long.xml")));
    for (int s = 0; s < 2; ++s) {
        const QDomElement table = firstTable(saved, s);
        QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("5"));
        QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedRowCount")), QString::number(rows));
        const QDomElement ranges = table.parentNode().firstChildElement(QStringLiteral("Names"));
        // Table counts are corrected on both sheets, but the print area is rewritten only on the
        // selected one. With A selected and 4000 rows, A gets R4000C5 and B keeps R2C2.
        const bool isSelected = s == (selected == QLatin1String("A") ? 0 : 1);
        const QString name = s == 0 ? QStringLiteral("A") : QStringLiteral("B");
        QCOMPARE(ranges.firstChildElement().attribute(QStringLiteral("ss:RefersTo")),
                 isSelected ? QStringLiteral("=%1!R1C1:R%2C5").arg(name).arg(rows)
                            : QStringLiteral("=%1!R1C1:R2C2").arg(name));
        QCOMPARE(ranges.lastChildElement().attribute(QStringLiteral("ss:RefersTo")),
                 QStringLiteral("=%1!R1C1:R2C2").arg(name));
        // The last row is the farthest from the start tags and the last to be written, so its
        // types show that the clean-up and the output both reached the end of the sheet.
        const QDomElement lastRow = table.lastChildElement(QStringLiteral("Row"));
        QCOMPARE(lastRow.firstChildElement().firstChildElement().attribute(QStringLiteral("ss:Type")),
                 QStringLiteral("Number"));
        QCOMPARE(lastRow.lastChildElement().firstChildElement().attribute(QStringLiteral("ss:Type")),
                 QStringLiteral("String"));
    }
}

void TestXmlReport::saveBlocksAndSaveFailures()
{
    XmlReport report;
    QVERIFY(report.load(fixture(QStringLiteral("order_form.xml"))));
    QVERIFY(report.saveBlocks(path(QStringLiteral("blocks.xml"))));
    const QString blocks = QString::fromUtf8(readBytes(path(QStringLiteral("blocks.xml"))));
    // The block name stands as the tag name, and an XML name cannot start with #. The file is
    // therefore read as plain text here and not through readXml.
    QVERIFY(blocks.contains(QStringLiteral("<#BLOCK#DETAIL# Height=\"20\">")));
    QVERIFY(blocks.contains(QStringLiteral("#name#")));

    QVERIFY(!report.save(QString()));
    QVERIFY(!report.save(dir.path()));  // a folder does not open as a file
    QVERIFY(!report.saveBlocks(QString()));
    QVERIFY(!report.saveBlocks(dir.path()));

    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    // Clearing the store also has to drop the selection, otherwise appendBlock could go on copying
    // a block that the store no longer holds.
    report.clearBlocks();
    QVERIFY(report.currentBlockName.isEmpty());
    QVERIFY(report.currentBlock.isNull());
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
}

// Supplies main and runs the slots. The moc file is included below because the Q_OBJECT class is
// declared in a .cpp file, and its generated code needs to see that declaration.
QTEST_MAIN(TestXmlReport)
#include "tst_xmlreport.moc"
