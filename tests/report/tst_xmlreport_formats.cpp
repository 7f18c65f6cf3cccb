// Cell formats: style lookup, the readers of alignment, font, borders and fill,
// cell placement, growing rows to fit their text and the cell-index helpers.
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTest;
using namespace ReportFormat;

namespace {
const char *const Styles = R"(
<Style ss:ID="Default"><Font ss:FontName="Arial Cyr" x:CharSet="204" ss:Size="10"/></Style>
<Style ss:ID="sRow"><Alignment ss:Horizontal="Right"/></Style>
<Style ss:ID="sTable"><Alignment ss:Horizontal="Center"/></Style>
<Style ss:ID="sBare"/>
<Style ss:ID="sBold"><Font ss:Bold="1"/></Style>
<Style ss:ID="sFull">
 <Alignment ss:Horizontal="CenterAcrossSelection" ss:Vertical="Top" ss:WrapText="1" ss:ShrinkToFit="1" ss:Rotate="90"/>
 <Borders>
  <Border ss:Position="Left" ss:LineStyle="Dot" ss:Weight="2" ss:Color="#000080"/>
  <Border ss:Position="Bottom" ss:LineStyle="Wavy"/>
 </Borders>
 <Font ss:FontName="Times New Roman" x:CharSet="204" ss:Size="8.5" ss:Color="#FF0000" ss:Italic="1"
  ss:StrikeThrough="1" ss:Underline="Double"/>
 <Interior ss:Color="#C0C0C0" ss:Pattern="Solid"/>
</Style>
<Style ss:ID="sOdd"><Alignment ss:Horizontal="Justify" ss:Vertical="Distributed"/><Interior/></Style>
<Style ss:ID="sWrap"><Alignment ss:Vertical="Top" ss:WrapText="1"/><Font ss:FontName="Arial Cyr" ss:Size="10"/></Style>
)";
} // namespace

class TestXmlReportFormats : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    XmlReport report;
    QDomElement row(int number) const
    {
        QDomElement r = report.tableElement.firstChildElement(QStringLiteral("Row"));
        for (int i = 1; i < number; ++i)
            r = r.nextSiblingElement(QStringLiteral("Row"));
        return r;
    }
    QDomElement cell(int rowNumber, int cellNumber) const
    {
        QDomElement c = row(rowNumber).firstChildElement(QStringLiteral("Cell"));
        for (int i = 1; i < cellNumber; ++i)
            c = c.nextSiblingElement(QStringLiteral("Cell"));
        return c;
    }

private slots:
    void initTestCase();
    void styleLookup();
    void readAlignment();
    void readFont();
    void readBorderAndInterior();
    void colorAttribute_data();
    void colorAttribute();
    void numberTexts_data();
    void numberTexts();
    void cellPlacement();
    void fitRowHeight();
    void fontSubstitution();
    void repeatBlockCells();
};

void TestXmlReportFormats::initTestCase()
{
    // Row 1: a cell without style in a styled row, a cell with an unknown style.
    // Row 2: A (MergeAcross 2), B (Index 6), C. Row 3: cells in columns 3, 512 and 513.
    // Row 4 (30 points): a wrapping cell of 64 pixels and a cell without own style.
    const QString rows = QStringLiteral(
        "<Row ss:StyleID=\"sRow\"><Cell><Data ss:Type=\"String\">a</Data></Cell>"
        "<Cell ss:StyleID=\"sMissing\"/><Cell ss:StyleID=\"sFull\"/></Row>"
        "<Row><Cell ss:MergeAcross=\"2\"/><Cell ss:Index=\"6\"/><Cell/></Row>"
        "<Row><Cell ss:Index=\"3\" ss:MergeAcross=\"1\"/><Cell ss:Index=\"512\" ss:MergeAcross=\"3\"/>"
        "<Cell ss:Index=\"520\"/></Row>"
        "<Row ss:Height=\"30\" ss:StyleID=\"sWrap\"><Cell ss:StyleID=\"sWrap\"/><Cell/></Row>"
        "<Row><Cell/></Row>");
    const QString file = dir.filePath(QStringLiteral("formats.xml"));
    QVERIFY(writeFile(file, workbookXml(sheetXml(rows, QStringLiteral("ss:StyleID=\"sTable\"")),
                                        QString::fromUtf8(Styles))));
    QVERIFY(report.load(file));
}

void TestXmlReportFormats::styleLookup()
{
    QCOMPARE(report.findStyle(QStringLiteral("sBold")).attribute(QStringLiteral("ss:ID")), QStringLiteral("sBold"));
    QVERIFY(report.findStyle(QStringLiteral("sbold")).isNull());
    // The row's style governs the drawing, not the cell's own style.
    QCOMPARE(report.cellStyle(cell(1, 1)).attribute(QStringLiteral("ss:ID")), QStringLiteral("sRow"));
    QVERIFY(report.cellOwnStyle(cell(1, 1)).isNull());
    // An unknown ID gives no style; neither the row's nor "Default" stands in.
    QVERIFY(report.cellStyle(cell(1, 2)).isNull());
    QVERIFY(report.cellOwnStyle(cell(1, 2)).isNull());
    // A cell in a row without style falls back to the table's.
    QCOMPARE(report.cellStyle(cell(2, 1)).attribute(QStringLiteral("ss:ID")), QStringLiteral("sTable"));
    QVERIFY(report.cellStyle(QDomElement()).isNull());
    QVERIFY(!report.findStyleBorder(report.findStyle(QStringLiteral("sFull")), 1).isNull());
    QVERIFY(report.findStyleBorder(report.findStyle(QStringLiteral("sFull")), 2).isNull());
    QVERIFY(report.findStyleBorder(report.findStyle(QStringLiteral("sFull")), 0).isNull());
}

void TestXmlReportFormats::readAlignment()
{
    CellAlignment a;
    QVERIFY(report.readAlignment(report.findStyle(QStringLiteral("sFull")), &a));
    QCOMPARE(a.horizontal, int(AlignCenter));
    QCOMPARE(a.vertical, int(AlignTop));
    QVERIFY(a.wrapText);
    QVERIFY(a.shrinkToFit);
    QCOMPARE(a.rotate, 90);

    // Texts outside the table read as left and bottom.
    QVERIFY(report.readAlignment(report.findStyle(QStringLiteral("sOdd")), &a));
    QCOMPARE(a.horizontal, int(AlignLeft));
    QCOMPARE(a.vertical, int(AlignBottom));
    QVERIFY(!a.wrapText);

    a.horizontal = 1;
    QVERIFY(!report.readAlignment(report.findStyle(QStringLiteral("sBare")), &a));
    QCOMPARE(a.horizontal, int(AlignLeft));
    QCOMPARE(a.rotate, 0);
    a.horizontal = 1;
    QVERIFY(!report.readAlignment(QDomElement(), &a));
    QCOMPARE(a.horizontal, 1);  // untouched
    QVERIFY(!report.readAlignment(report.findStyle(QStringLiteral("sFull")), nullptr));
}

void TestXmlReportFormats::readFont()
{
    CellFont f;
    QVERIFY(report.readFont(report.findStyle(QStringLiteral("sFull")), &f));
    QCOMPARE(f.name, QStringLiteral("Times New Roman"));
    QCOMPARE(f.charSet, 204);
    QCOMPARE(f.size, 8.5);  // a fractional size is read as it stands
    QCOMPARE(f.flags, FontItalic | FontStrikeThrough | FontUnderline);
    QCOMPARE(f.color, 0xFFFF0000u);

    // Only "ss:Bold": empty name, charset 1, size 10, opaque black.
    QVERIFY(report.readFont(report.findStyle(QStringLiteral("sBold")), &f));
    QCOMPARE(f.name, QString());
    QCOMPARE(f.charSet, 1);
    QCOMPARE(f.size, 10.0);
    QCOMPARE(f.flags, int(FontBold));
    QCOMPARE(f.color, 0xFF000000u);

    // A style without font takes the font of "Default".
    QVERIFY(report.readFont(report.findStyle(QStringLiteral("sBare")), &f));
    QCOMPARE(f.name, QStringLiteral("Arial Cyr"));
    QCOMPARE(f.charSet, 204);

    // Without a "Default" font the record keeps the defaults and the result is false.
    XmlReport bare;
    bare.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    bare.stylesElement.removeChild(bare.stylesElement.firstChild());
    bare.addStyle(QStringLiteral("s1"), AlignLeft, AlignBottom, false, false, 0, 0, 0, QString(), 0, 0);
    bare.findStyle(QStringLiteral("s1")).removeChild(bare.findStyle(QStringLiteral("s1")).firstChildElement(QStringLiteral("Font")));
    QVERIFY(!bare.readFont(bare.findStyle(QStringLiteral("s1")), &f));
    QCOMPARE(f.name, QStringLiteral("Arial Cyr"));
    QCOMPARE(f.charSet, 1);
    QCOMPARE(f.size, 10.0);
    QCOMPARE(f.flags, 0);
    QCOMPARE(f.color, 0u);
}

void TestXmlReportFormats::readBorderAndInterior()
{
    const QDomElement full = report.findStyle(QStringLiteral("sFull"));
    CellBorder b;
    QVERIFY(report.readBorder(full, BorderLeft, &b));
    QCOMPARE(b.lineStyle, int(LineDot));
    QCOMPARE(b.weight, 2);
    QCOMPARE(b.color, 0xFF000080u);
    QVERIFY(report.readBorder(full, BorderBottom, &b));  // an unknown line style still reads
    QCOMPARE(b.lineStyle, 0);
    QCOMPARE(b.weight, 0);
    QVERIFY(!report.readBorder(full, BorderTop, &b));
    QVERIFY(!report.readBorder(full, 3, &b));
    QCOMPARE(b.position, 3);
    QCOMPARE(b.lineStyle, 0);
    b.position = 7;
    QVERIFY(!report.readBorder(full, 0, &b));
    QCOMPARE(b.position, 7);
    QVERIFY(!report.readBorder(report.findStyle(QStringLiteral("sBare")), BorderLeft, &b));

    quint32 color = 0;
    QVERIFY(report.readInterior(full, &color));
    QCOMPARE(color, 0xFFC0C0C0u);
    QVERIFY(report.readInterior(report.findStyle(QStringLiteral("sOdd")), &color));  // no colour: white
    QCOMPARE(color, 0xFFFFFFFFu);
    color = 1;
    QVERIFY(!report.readInterior(report.findStyle(QStringLiteral("sBare")), &color));
    QCOMPARE(color, 0xFFFFFFFFu);
    QVERIFY(!report.readInterior(full, nullptr));
}

void TestXmlReportFormats::colorAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("color");
    QTest::newRow("red") << "#FF0000" << 0xFFFF0000u;
    QTest::newRow("navy") << "#000080" << 0xFF000080u;
    QTest::newRow("lower case") << "#c0c0c0" << 0xFFC0C0C0u;
    QTest::newRow("bad pair") << "#GG8000" << 0xFF008000u;
    QTest::newRow("short") << "#FF" << 0xFFFF0000u;
    QTest::newRow("empty") << "" << 0x12345678u;
}

void TestXmlReportFormats::colorAttribute()
{
    QFETCH(QString, text);
    QFETCH(quint32, color);
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("Font"));
    e.setAttribute(QStringLiteral("ss:Color"), text);
    QCOMPARE(XmlReport::colorAttribute(e, QStringLiteral("ss:Color"), 0x12345678u), color);
    QCOMPARE(XmlReport::colorAttribute(QDomElement(), QStringLiteral("ss:Color"), 7u), 7u);
}

void TestXmlReportFormats::numberTexts_data()
{
    // What a spreadsheet reads as a number: plain decimals are taken without converting
    // them, everything else as QString::toDouble reads it (finite, no blanks around).
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("integer") << "1234" << true;
    QTest::newRow("negative fraction") << "-12.75" << true;
    QTest::newRow("zero padded") << "007" << true;
    QTest::newRow("long") << "-1234567890123456789012345.123456789" << true;
    QTest::newRow("300 digits") << QString(300, QLatin1Char('9')) << true;
    QTest::newRow("309 digits, beyond a double") << QString(309, QLatin1Char('9')) << false;
    QTest::newRow("trailing point") << "1." << true;
    QTest::newRow("leading point") << "-.5" << true;
    QTest::newRow("plus sign") << "+5" << true;
    QTest::newRow("exponent") << "1e3" << true;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("two points") << "1..2" << false;
    QTest::newRow("decimal comma") << "1,5" << false;
    QTest::newRow("blank around") << " 1" << false;
    QTest::newRow("unit") << "12 шт" << false;
    QTest::newRow("infinity") << "inf" << false;
    QTest::newRow("empty") << "" << false;
}

void TestXmlReportFormats::numberTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(isNumberText(text), number);
}

void TestXmlReportFormats::cellPlacement()
{
    QCOMPARE(report.cellColumn(cell(2, 1), true), 1);
    QCOMPARE(report.cellColumn(cell(2, 2), true), 6);
    QCOMPARE(report.cellColumn(cell(2, 3), true), 7);
    QCOMPARE(report.cellColumn(cell(2, 2), false), 4);
    QCOMPARE(report.cellColumn(QDomElement(), true), 0);

    QCOMPARE(report.cellLeft(cell(3, 1)), 128);
    QCOMPARE(report.cellWidth(cell(3, 1)), 128);
    QCOMPARE(report.cellRight(cell(3, 1)), 256);
    QCOMPARE(report.cellWidth(cell(3, 2)), 64);  // columns past 512 add nothing
    QCOMPARE(report.cellWidth(cell(3, 3)), 0);
    QCOMPARE(report.cellLeft(cell(3, 3)), 512 * 64);
    QCOMPARE(report.spanWidth(cell(2, 1), 2), 192);
    QCOMPARE(report.spanWidth(QDomElement(), 1), 0);

    // Heights of cells for drawing: merged down over rows 4 and 5.
    QDomElement merged = cell(4, 1);
    merged.setAttribute(QStringLiteral("ss:MergeDown"), 1);
    QCOMPARE(report.cellHeight(merged, true, 0), 40 + 17);
    QCOMPARE(report.cellHeight(merged, false, 0), 40 + 17);
    merged.removeAttribute(QStringLiteral("ss:MergeDown"));
    QCOMPARE(report.cellHeight(cell(5, 1), true, 25), 25);
    QCOMPARE(report.cellHeight(QDomElement(), true, 25), 0);
    QCOMPARE(XmlReport::cellData(cell(1, 1)), QStringLiteral("a"));
    QCOMPARE(XmlReport::cellData(cell(1, 2)), QString());
}

void TestXmlReportFormats::fitRowHeight()
{
    // A short text in a row of 30 points leaves it as it is.
    report.fitRowHeight(cell(4, 1), QStringLiteral("Акт"));
    QCOMPARE(row(4).attribute(QStringLiteral("ss:Height")), QStringLiteral("30"));

    // A long text in the 64-pixel cell raises the row, written without trailing zeros.
    const QString text = QStringLiteral("Замена участка трубопровода отопления в подвале дома");
    report.fitRowHeight(cell(4, 1), text);
    const QString height = row(4).attribute(QStringLiteral("ss:Height"));
    QVERIFY2(height.toDouble() > 60, qPrintable(height));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d*[1-9])?$")).match(height).hasMatch(), qPrintable(height));
    // Measured with the screen font and the fit factor: height = text pixels * 1.1 * 0.75.
    CellFont font;
    CellAlignment alignment;
    QVERIFY(report.readFont(report.findStyle(QStringLiteral("sWrap")), &font));
    QVERIFY(report.readAlignment(report.findStyle(QStringLiteral("sWrap")), &alignment));
    const float pixels = XmlReport::textHeight(XmlReport::screenFont(font), alignment, 64, text);
    QCOMPARE(height, ReportFormat::numberText(double(pixels) * double(1.1f) * 0.75));

    // A row is never lowered, and a cell without its own style never grows its row.
    report.fitRowHeight(cell(4, 1), QStringLiteral("А"));
    QCOMPARE(row(4).attribute(QStringLiteral("ss:Height")), height);
    report.fitRowHeight(cell(4, 2), text + text);
    QCOMPARE(row(4).attribute(QStringLiteral("ss:Height")), height);

    // The wide spacing gives a taller row for the same text.
    XmlReport wide = report;
    wide.setRowFitSpacing(true);
    row(4).setAttribute(QStringLiteral("ss:Height"), QStringLiteral("30"));
    wide.fitRowHeight(cell(4, 1), text);
    QVERIFY(row(4).attribute(QStringLiteral("ss:Height")).toDouble() > height.toDouble());
    row(4).setAttribute(QStringLiteral("ss:Height"), QStringLiteral("30"));
}

void TestXmlReportFormats::fontSubstitution()
{
    // The Windows font names of the templates are drawn with the Liberation fonts.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial Cyr"))).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
}

void TestXmlReportFormats::repeatBlockCells()
{
    XmlReport blocks;
    const QString file = dir.filePath(QStringLiteral("repeat.xml"));
    QVERIFY(writeFile(file, workbookXml(sheetXml(QStringLiteral(
        "<Row><Cell><Data ss:Type=\"String\">#BLOCK#D#</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">a</Data></Cell>"
        "<Cell ss:Index=\"3\" ss:MergeAcross=\"1\" ss:MergeDown=\"1\"><Data ss:Type=\"String\">#m#</Data></Cell>"
        "<Cell ss:Index=\"5\"><Data ss:Type=\"String\">z</Data></Cell></Row>"
        "<Row><Cell ss:Index=\"2\"><Data ss:Type=\"String\">b</Data></Cell>"
        "<Cell ss:Index=\"5\"><Data ss:Type=\"String\">y</Data></Cell></Row>")))));
    QVERIFY(blocks.load(file));
    blocks.repeatBlockCells(QStringLiteral("#BLOCK#D#"), QStringLiteral("#m#"), 2);
    QVERIFY(blocks.selectBlock(QStringLiteral("#BLOCK#D#")));
    blocks.appendBlock();
    QVERIFY(blocks.save(file));

    const QDomDocument saved = readXml(file);
    QStringList placed;
    const QDomNodeList rows = saved.elementsByTagName(QStringLiteral("Row"));
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        for (QDomElement c = rows.at(r).firstChildElement(QStringLiteral("Cell")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("Cell")))
            cells << c.attribute(QStringLiteral("ss:Index"), QStringLiteral("-")) + QLatin1Char(':') + c.text();
        placed << cells.join(QLatin1Char(' '));
    }
    // Two copies at columns 3 and 5, the cell itself moved to 7 and the cells after it by 4;
    // in the row it merges down into, cells right of column 3 move too.
    QCOMPARE(placed, (QStringList{"-:a 3:#m# 5:#m# 7:#m# 9:z", "2:b 9:y"}));

    blocks.normalizeCellIndexes(blocks.tableElement);
    QCOMPARE(blocks.tableElement.firstChildElement().firstChildElement().nextSiblingElement().attribute(
                 QStringLiteral("ss:Index")),
             QStringLiteral("3"));
}

QTEST_MAIN(TestXmlReportFormats)
#include "tst_xmlreport_formats.moc"
