// The sum table printed as a report built in code: the layout of the columns on
// the grid, the blocks and values of the saved workbook, parts, page breaks, and
// the saved file read back by openpyxl (after the XLSX copy) and LibreOffice.
#include "../report/reporttestutil.h"
#include "dialoganswerer.h"
#include "environmentskips.h"
#include "hostilefiles.h"
#include "printoptions.h"
#include "programfolder.h"
#include "qsumtablewidget.h"
#include "xmlreport.h"

#include <QDate>
#include <QDomDocument>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// QSignalSpy keeps signal arguments as QVariant, so the pointer type carried by the spied signals
// must be known to the metatype system. initTestCase() adds the run-time registration by name that
// spies made from SIGNAL() strings look up.
Q_DECLARE_METATYPE(XmlReport *)

namespace {

// One saved row as "style/span/text" per cell ("" for a row without cells).
QList<QStringList> sheetRows(const QString &file)
{
    // A file that cannot be opened or parsed gives an empty list, not an error. Names are compared
    // with their prefix, as in "ss:StyleID", because the document is read without namespace
    // processing.
    QDomDocument doc;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    const QDomElement table = doc.elementsByTagName(QStringLiteral("Table")).at(0).toElement();
    QList<QStringList> rows;
    for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        // A row without cells still adds an empty list, so an index into the result is the
        // position of the row on the sheet. Tests count on this when they look for the empty row
        // that opens the footer. MergeAcross counts only the extra grid columns, hence the + 1:
        // "48" gives a span of 49.
        QStringList cells;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell")))
            cells << QStringLiteral("%1/%2/%3")
                         .arg(cell.attribute(QStringLiteral("ss:StyleID")))
                         .arg(cell.attribute(QStringLiteral("ss:MergeAcross"), QStringLiteral("0")).toInt() + 1)
                         .arg(cell.firstChildElement(QStringLiteral("Data")).text());
        rows << cells;
    }
    return rows;
}

QStringList texts(const QStringList &cells)
{
    // Takes everything from the third field on, so a text with slashes of its own stays whole:
    // "Style1/2/a/b" gives "a/b".
    QStringList out;
    for (const QString &cell : cells)
        out << cell.section(QLatin1Char('/'), 2);
    return out;
}

QStringList spans(const QStringList &cells)
{
    // The spans stay strings so that a whole row can be compared with one list; a test that adds
    // them up converts them itself.
    QStringList out;
    for (const QString &cell : cells)
        out << cell.section(QLatin1Char('/'), 1, 1);
    return out;
}

// "A" ... "Z", "AA" ... of a 1-based column number.
QString xlsxColumnName(int column)
{
    QString name;
    // There is no zero digit in this numbering, so 1 is taken off before each division. For 28, 27
    // % 26 = 1 gives "B" and 27 / 26 = 1 leaves "A", so the name is "AB"; 26 gives "Z" and ends
    // there. Zero gives an empty name.
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

QString readAll(const QString &file)
{
    // An unreadable file gives an empty string. A check that some text is absent would then pass,
    // so it needs a check beside it that finds something in the same file.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A table of `widths.size()` columns titled "Кол. N" (short enough for their columns), with the given rows written
// as detail rows of a one-level model; column 1 holds amounts with 2 decimals.
void fillTable(QSumTableWidget &table, const QList<int> &widths, const QList<QStringList> &rows)
{
    const int columns = widths.size();
    // Level 0 takes the detail rows and level 1 the totals, which some tests write themselves with
    // outputTotal(1, ...).
    table.totalModel.initLevels(2, columns, 1);
    table.totalModel.setColumnsFlags({1}, QTotalModel::CellSum);
    QStringList titles;
    QList<int> alignments;
    for (int c = 0; c < columns; ++c) {
        titles << QStringLiteral("Кол. %1").arg(c);
        // Three different alignments, so that the column styles can be told apart: in
        // mode13Workbook() columns 0, 1 and 2 come out as ColStyle1, ColStyle3 and ColStyle2.
        alignments << (c == 1 ? 0x82 : c == 2 ? 0x84 : 0x81);
    }
    table.columnsTitle = titles;
    table.columnsWidth = widths;
    table.columnsAlignment = alignments;
    // Sets the printed form of the amounts: "1234.5" is saved as "1 234,50", with a space between
    // thousands and a decimal comma.
    table.setColumnsFormat({1}, 2, 2, true);
    table.setColumnCount(columns);
    table.applyColumnsInfo();
    for (const QStringList &row : rows) {
        // QStringList::value() gives an empty string past the end, so a row may be shorter than
        // the list of widths.
        for (int c = 0; c < columns; ++c)
            table.totalModel.setCell(0, c, row.value(c));
        // OutputCarry takes the amounts on to the next level. readByOpenpyxlAndLibreOffice()
        // depends on it: it writes level 1 without setting a cell and expects 1234.5 + 0.1 as "1
        // 234,60".
        table.outputTotal(0, QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry);
    }
}

// Ten columns of 100 pixels and the given number of rows "v0" ... "v9".
void fillTenColumns(QSumTableWidget &table, int rowCount)
{
    // The widths add up to 1000 pixels, which the fitReportToTable check divides by 7. Column 1 is
    // an amount column, yet its text "v1" is not a number and is expected in the print unchanged.
    QList<int> widths;
    QStringList row;
    for (int c = 0; c < 10; ++c) {
        widths << 100;
        row << QStringLiteral("v%1").arg(c);
    }
    QList<QStringList> rows;
    for (int r = 0; r < rowCount; ++r)
        rows << row;
    fillTable(table, widths, rows);
}

}  // namespace

// Each test fills a table of its own, prints it to XML files and compares rows by index, with the
// first detail row at index 6 in the usual one-part report. The folder `dir` is shared by the
// whole run, so files of earlier tests stay in it: fixed names must differ between tests, and a
// test that lists a folder makes its own temporary one.
class SumTableReportTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QStringList write(QSumTableWidget &table, int mode, int options = 0, const QString &name = QString(),
                      int action = 1)
    {
        // Collects the names that writeSummary() hands to its callback, in the order of the calls.
        // The callback holds a reference to this local list, so it may be called only before
        // writeSummary() returns. An empty list means that nothing was printed; callers that go
        // straight to first() need at least one file.
        QStringList files;
        table.writeSummary(dir.path(), mode, action, options, name,
                           [&files](const QString &file) { files << file; });
        return files;
    }

private slots:
    void initTestCase() { qRegisterMetaType<XmlReport *>(); }
    void mode13Workbook();
    void skippedAndHiddenColumnsGetNoCells();
    void reportWidthsTakeThePlaceOfScreenWidths();
    void checkedRowsAndTheTotalsRow();
    void collapsedGroupPrintsItsTotalOnly();
    void numbersAsNumbers();
    void pageBreaksAndPageNumbers();
    void modeGeometry_data();
    void modeGeometry();
    void partsOfMode16();
    void allPartsInOneReportInMode17();
    void fileNames();
    void callersNameStaysInTheFolder_data();
    void callersNameStaysInTheFolder();
    void relativeFolderIsOneOfTheProgramFolder();
    void failedSaveIsReportedAndNothingIsPrinted_data();
    void failedSaveIsReportedAndNothingIsPrinted();
    void fullDiskKeepsTheEarlierPrint();
    void narrowColumnKeepsAGridColumn();
    void emptyTablePrintsNothing();
    void setters();
    void readByOpenpyxlAndLibreOffice();
    void printRoadWritesPdfAndXlsxCopy();
};

void SumTableReportTest::mode13Workbook()
{
    QSumTableWidget table;
    fillTable(table, {100, 100, 200}, {{"Кровля", "1234.5", "м2"}, {"Окна", "10", "шт"}});
    table.setTitle(0, QStringLiteral("Журнал заявок"));
    table.setTitle(1, QStringLiteral("за март"));
    table.setSignature(0, QStringLiteral("Иванов И.И."), QStringLiteral("Инженер"));
    // The spies have to be connected before the print, since the signals come while write() runs.
    // Each is expected once for a one-page report.
    QSignalSpy setUp(&table, SIGNAL(afterSetUpTable(XmlReport*,int)));
    QSignalSpy header(&table, SIGNAL(beforePrintHeader(XmlReport*)));
    QSignalSpy footer(&table, SIGNAL(afterPrintFooter(XmlReport*)));
    QSignalSpy titles(&table, SIGNAL(needSetTitles()));
    const QStringList files = write(table, 13);
    QCOMPARE(files.size(), 1);
    QCOMPARE(setUp.count(), 1);
    // The second argument of afterSetUpTable is the number of grid columns, 147 in mode 13.
    QCOMPARE(setUp.at(0).at(1).toInt(), 147);
    QCOMPARE(header.count(), 1);
    QCOMPARE(footer.count(), 1);
    QCOMPARE(titles.count(), 1);

    // 36.75, 36.75 and 73.5 round to 37, 37, 74; the surplus unit comes off the first
    QCOMPARE(table.reportLayout.count(), 3);
    // 147 grid columns shared over 400 pixels give 36.75 for each 100. The rounded weights add up
    // to 148, one too many, and the layout must fill the grid exactly: 36 + 37 + 74 = 147.
    QCOMPARE(table.reportLayout.at(0).second.weight, QStringLiteral("36"));
    QCOMPARE(table.reportLayout.at(2).second.weight, QStringLiteral("74"));

    const QList<QStringList> rows = sheetRows(files.first());
    // The terms follow the sheet from top to bottom: the page header, three titles with an empty
    // row, the column headings, two detail rows, six rows with the signatures, and the page
    // footer.
    QCOMPARE(rows.size(), 1 + 4 + 1 + 2 + 6 + 1);
    // The three header cells share the grid equally, 3 * 49 = 147. The page number has already
    // taken the place of its placeholder.
    QCOMPARE(rows.at(0),
             (QStringList{"HeaderStyle1/49/" + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                          "HeaderStyle2/49/", "HeaderStyle3/49/Страница 1"}));
    QCOMPARE(rows.at(1), QStringList{"Style2/147/Журнал заявок"});
    QCOMPARE(rows.at(2), QStringList{"Style2/147/за март"});
    // The third title was not set but keeps its row, so the rows below do not move with the number
    // of titles in use.
    QCOMPARE(rows.at(3), QStringList{"Style3/147/"});
    QCOMPARE(rows.at(4), QStringList());
    QCOMPARE(rows.at(5), (QStringList{"Style6/36/Кол. 0", "Style6/37/Кол. 1", "Style6/74/Кол. 2"}));
    QCOMPARE(rows.at(6), (QStringList{"ColStyle1/36/Кровля", "ColStyle3/37/1 234,50", "ColStyle2/74/м2"}));
    QCOMPARE(texts(rows.at(7)), (QStringList{"Окна", "10,00", "шт"}));
    QCOMPARE(rows.at(8), QStringList());
    // The position is printed first and the name last, although setSignature() takes them the
    // other way round. The empty cell of 30 between them is framed by two gaps of 2 grid columns.
    QCOMPARE(rows.at(9), (QStringList{"Style5/30/Инженер", "Style1/2/", "Style5/30/", "Style1/2/",
                                      "Style5/30/Иванов И.И."}));
    // A signature that was not set keeps its row and its five cells, only without text.
    QCOMPARE(texts(rows.at(11)), (QStringList{"", "", "", "", ""}));
    QCOMPARE(rows.at(14), (QStringList{"HeaderStyle1/49/", "HeaderStyle2/49/", "HeaderStyle3/49/"}));

    const QString xml = readAll(files.first());
    QVERIFY(xml.contains(QStringLiteral("<x:Layout x:Orientation=\"Landscape\"/>"))
            || xml.contains(QStringLiteral("x:Orientation=\"Landscape\"")));
    QVERIFY(xml.contains(QStringLiteral("ss:FontName=\"Times New Roman\"")));
    QVERIFY(xml.contains(QStringLiteral("ss:ID=\"ColStyle3Wrap\"")));
    // Texts between # signs, such as "#PageNumber#", are placeholders to be filled in during the
    // print. None of the column or header ones may reach the saved file.
    QVERIFY(!xml.contains(QStringLiteral("#Col")));
    QVERIFY(!xml.contains(QStringLiteral("#Header")));
}

void SumTableReportTest::skippedAndHiddenColumnsGetNoCells()
{
    QSumTableWidget table;
    fillTable(table, {100, 100, 100, 100}, {{"a", "1", "c", "d"}});
    // Two separate ways to leave a column out are tried together: the report's own skip list and a
    // column hidden on screen. Neither the heading row nor the detail row may keep a cell for
    // them.
    table.reportSkipColumns = {0};
    table.hideColumn(2);
    const QStringList files = write(table, 13);
    const QList<QStringList> rows = sheetRows(files.first());
    QCOMPARE(texts(rows.at(5)), (QStringList{"Кол. 1", "Кол. 3"}));
    QCOMPARE(texts(rows.at(6)), (QStringList{"1,00", "d"}));
    // The two columns left are equally wide: 73.5 each rounds to 74 and 74, one more than 147, and
    // the surplus comes off the first.
    QCOMPARE(spans(rows.at(6)), (QStringList{"73", "74"}));

    // a printing order other than the table's
    table.reportSkipColumns.clear();
    // The same table is printed again, so the hidden column has to be shown first; otherwise it
    // would be missing from the new order as well.
    table.showColumn(2);
    // The list holds table column numbers in the order of printing. Headings and values must both
    // follow it, and column 1 keeps its amount format at its new place.
    table.reportColumnOrder = {3, 2, 1, 0};
    const QList<QStringList> ordered = sheetRows(write(table, 13).first());
    QCOMPARE(texts(ordered.at(5)), (QStringList{"Кол. 3", "Кол. 2", "Кол. 1", "Кол. 0"}));
    QCOMPARE(texts(ordered.at(6)), (QStringList{"d", "c", "1,00", "a"}));
}

void SumTableReportTest::reportWidthsTakeThePlaceOfScreenWidths()
{
    QSumTableWidget table;
    fillTable(table, {100, 100, 200}, {{"a", "1", "c"}});
    // 147 grid columns shared 2 : 1 : 1 whatever the screen shows: 73.5, 36.75 and
    // 36.75 round to 74, 37, 37; the surplus unit comes off the first
    table.reportColumnWidths = {200, 100, 100};
    QCOMPARE(spans(sheetRows(write(table, 13).first()).at(6)), (QStringList{"73", "37", "37"}));
    // a column beyond the list keeps its width on screen: 300, 100, 200
    table.reportColumnWidths = {300};
    // Of 600 pixels in all, the shares are 73.5, 24.5 and 49, which round to 74, 25 and 49. That
    // is 148, so the first gives one up.
    QCOMPARE(spans(sheetRows(write(table, 13).first()).at(6)), (QStringList{"73", "25", "49"}));
    // a hidden column is not printed, whatever its report width
    table.reportColumnWidths = {200, 100, 100};
    table.hideColumn(2);
    const QList<QStringList> rows = sheetRows(write(table, 13).first());
    QCOMPARE(texts(rows.at(6)), (QStringList{"a", "1,00"}));
    // With the third column gone the other two share the grid 2 : 1, which is 98 and 49 exactly,
    // so there is nothing to take off.
    QCOMPARE(spans(rows.at(6)), (QStringList{"98", "49"}));
}

void SumTableReportTest::checkedRowsAndTheTotalsRow()
{
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"1", "5"}, {"0", "7"}, {"1", "9"}});
    // The check column is named only after fillTable() has written its rows, which is why the rows
    // are removed and written again below. A row with "1" is marked and one with "0" is not;
    // checkTextHidden keeps these digits out of the printed cells.
    table.setCheckColumns({0});
    table.checkTextHidden = true;
    table.totalModel.clearLevel(0);
    // re-write the rows so that the check marks are set by the fill
    table.setRowCount(0);
    for (const QStringList &row : QList<QStringList>{{"1", "5"}, {"0", "7"}, {"1", "9"}}) {
        table.totalModel.setCell(0, 0, row.at(0));
        table.totalModel.setCell(0, 1, row.at(1));
        // Written without OutputCarry, so nothing is added to level 1 and the totals row is filled
        // by hand below.
        table.outputTotal(0, QSumTableWidget::OutputWriteRow);
    }
    table.setTotalRowVisible(true);
    table.totalModel.setCell(1, 0, QStringLiteral("0"));
    // 21 is 5 + 7 + 9: the amount of the unmarked row is in the total although that row itself is
    // not printed.
    table.totalModel.setCell(1, 1, QStringLiteral("21"));
    table.outputTotal(1, QSumTableWidget::OutputWriteRow);
    const QList<QStringList> rows = sheetRows(write(table, 13).first());
    // two marked rows, then the totals row although its mark is clear
    QCOMPARE(texts(rows.at(6)), (QStringList{"", "5,00"}));
    QCOMPARE(texts(rows.at(7)), (QStringList{"", "9,00"}));
    QCOMPARE(texts(rows.at(8)), (QStringList{"", "21,00"}));
    QCOMPARE(rows.at(9), QStringList());  // the footer begins

    table.totalRowNotPrinted = true;
    const QList<QStringList> withoutTotal = sheetRows(write(table, 13).first());
    // Without the totals row the empty row that opens the footer moves up from index 9 to 8.
    QCOMPARE(withoutTotal.at(8), QStringList());
}

void SumTableReportTest::collapsedGroupPrintsItsTotalOnly()
{
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"x", "1"}, {"y", "2"}});
    // A row hidden in the widget must be left out of the print too. Row 7 is then already the
    // empty row before the signatures.
    table.setRowHidden(1, true);
    const QList<QStringList> rows = sheetRows(write(table, 13).first());
    QCOMPARE(texts(rows.at(6)), (QStringList{"x", "1,00"}));
    QCOMPARE(rows.at(7), QStringList());
}

void SumTableReportTest::numbersAsNumbers()
{
    QSumTableWidget table;
    fillTable(table, {100, 100, 100}, {{"1 234.50", "1234.5", "a.b c"}});
    // Option 4 switches numbersAsNumbers on. The amount loses its thousands space, "1234,50" in
    // place of "1 234,50", while the texts of the ordinary columns stay as they are, even one that
    // looks like a number.
    const QList<QStringList> rows = sheetRows(write(table, 13, 4).first());
    QCOMPARE(texts(rows.at(6)), (QStringList{"1 234.50", "1234,50", "a.b c"}));
    QVERIFY(table.numbersAsNumbers);
}

void SumTableReportTest::pageBreaksAndPageNumbers()
{
    QSumTableWidget table;
    QList<QStringList> many;
    for (int i = 0; i < 120; ++i)
        many << QStringList{QStringLiteral("Строка %1").arg(i), QString::number(i)};
    // 120 rows are more than one page holds, which the checks for a row break and a second page
    // number need.
    fillTable(table, {200, 100}, many);

    const QString paged = readAll(write(table, 13).first());
    QVERIFY(paged.contains(QStringLiteral("<RowBreak>")));
    QVERIFY(paged.contains(QStringLiteral("Страница 2")));
    // every new page repeats the column headers
    QVERIFY(paged.count(QStringLiteral(">Кол. 0<")) >= 2);
    // The ">" ties the count to the start of a cell text, so it finds one page caption for each
    // page. pageNumber is left at the last page after the print and must agree with it.
    QCOMPARE(table.pageNumber, paged.count(QStringLiteral(">Страница ")) );

    // Option 1 turns the page breaks off. The same table is used again, so this also shows that
    // pageNumber starts afresh and does not go on from the print before.
    const QString flat = readAll(write(table, 13, 1).first());
    QVERIFY(!flat.contains(QStringLiteral("RowBreak")));
    QVERIFY(!flat.contains(QStringLiteral("Страница 2")));
    QCOMPARE(table.pageNumber, 1);
    QCOMPARE(flat.count(QStringLiteral(">Кол. 0<")), 1);
}

void SumTableReportTest::modeGeometry_data()
{
    // For each mode: the number of grid columns, the orientation and the font size of the detail
    // cells.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("grid");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("fontSize");
    QTest::newRow("8") << 8 << 106 << false << "9";
    QTest::newRow("13") << 13 << 147 << true << "9";
    QTest::newRow("18") << 18 << 255 << true << "8";
    QTest::newRow("19") << 19 << 500 << true << "8";
}

void SumTableReportTest::modeGeometry()
{
    QFETCH(int, mode);
    QFETCH(int, grid);
    QFETCH(bool, landscape);
    QFETCH(QString, fontSize);
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"a", "1"}});
    const QString file = write(table, mode).first();
    XmlReport report;
    QVERIFY(report.load(file));
    QCOMPARE(report.isLandscape(), landscape);
    QCOMPARE(report.columnCount(), grid);
    const QList<QStringList> rows = sheetRows(file);
    // The first title is a single cell across the whole grid, so its span gives the grid width a
    // second time, apart from columnCount().
    QCOMPARE(spans(rows.at(1)), QStringList{QString::number(grid)});
    int sum = 0;
    for (const QString &span : spans(rows.at(6)))
        sum += span.toInt();
    // Whatever the rounding does, the spans of a detail row must fill the grid with neither a gap
    // nor an overrun.
    QCOMPARE(sum, grid);
    const QDomElement style = report.findStyle(QStringLiteral("ColStyle1"));
    QCOMPARE(style.firstChildElement(QStringLiteral("Font")).attribute(QStringLiteral("ss:Size")), fontSize);
    float left, right, top, bottom;
    report.pageMargins(&left, &right, &top, &bottom);
    // The margins are floats, so they are compared as whole hundredths: 2.00 on the left and 0.70
    // at the top.
    QCOMPARE(qRound(left * 100), 200);
    QCOMPARE(qRound(top * 100), 70);
}

void SumTableReportTest::partsOfMode16()
{
    QSumTableWidget table;
    fillTenColumns(table, 1);
    table.partCount = 2;
    const QStringList files = write(table, 16);
    // The bounds are pairs of a first column and the column after the last: part 1 has columns 0
    // to 3 and part 2 has columns 4 to 9.
    QCOMPARE(table.partBounds, (QList<int>{0, 4, 4, 10}));
    QCOMPARE(files.size(), 2);
    const QList<QStringList> first = sheetRows(files.at(0));
    const QList<QStringList> second = sheetRows(files.at(1));
    QCOMPARE(texts(first.at(0)).at(1), QStringLiteral("Часть 1"));
    QCOMPARE(texts(second.at(0)).at(1), QStringLiteral("Часть 2"));
    // Each part is spread over the full 147 columns by itself. Four equal columns get 36.75 each,
    // and 4 * 37 is one too many, so only the first is cut.
    QCOMPARE(spans(first.at(5)), (QStringList{"36", "37", "37", "37"}));
    QCOMPARE(texts(first.at(6)), (QStringList{"v0", "v1", "v2", "v3"}));
    // Six equal columns get 24.5 each, and 6 * 25 = 150 is three too many. The surplus is taken
    // one unit at a time from the first three columns, not all from the first.
    QCOMPARE(spans(second.at(5)), (QStringList{"24", "24", "24", "25", "25", "25"}));
    QCOMPARE(texts(second.at(5)).first(), QStringLiteral("Кол. 4"));
    QCOMPARE(texts(second.at(6)), (QStringList{"v4", "v5", "v6", "v7", "v8", "v9"}));
    const QString xml = readAll(files.at(0));
    QVERIFY(xml.contains(QStringLiteral("ss:Size=\"8\"")));

    // outside modes 16 and 17 the part count falls back to one
    table.partCount = 2;
    QCOMPARE(write(table, 13).size(), 1);
    QCOMPARE(table.partCount, 1);
    // The print itself sets partCount back to 1, and the single part then covers all ten columns.
    // A caller that wants parts again must set the count anew.
    QCOMPARE(table.partBounds, (QList<int>{0, 10}));
}

void SumTableReportTest::allPartsInOneReportInMode17()
{
    QSumTableWidget table;
    fillTenColumns(table, 2);
    table.partCount = 2;
    const QStringList files = write(table, 17);
    // Mode 17 puts the parts below each other in one file, where mode 16 writes a file for each
    // part.
    QCOMPARE(files.size(), 1);
    const QList<QStringList> rows = sheetRows(files.first());
    // one header row and one detail row per part; the last part's header is "Style6"
    QCOMPARE(rows.at(5).first().section(QLatin1Char('/'), 0, 0), QStringLiteral("Style4"));
    QCOMPARE(rows.at(6).first().section(QLatin1Char('/'), 0, 0), QStringLiteral("Style6"));
    QCOMPARE(texts(rows.at(6)).first(), QStringLiteral("Кол. 4"));
    QCOMPARE(texts(rows.at(7)), (QStringList{"v0", "v1", "v2", "v3"}));
    QCOMPARE(texts(rows.at(8)), (QStringList{"v4", "v5", "v6", "v7", "v8", "v9"}));
    // The parts of one table row stay together: row 9 starts the second table row only after both
    // parts of the first have been written.
    QCOMPARE(texts(rows.at(9)), (QStringList{"v0", "v1", "v2", "v3"}));
    QCOMPARE(texts(rows.at(0)).at(1), QString());  // no part caption in mode 17

    // the grid may follow the table's width: 1000 pixels / 7
    table.fitReportToTable = true;
    XmlReport report;
    QVERIFY(report.load(write(table, 17).first()));
    // 1000 / 7 is 142.86, and the result is cut down to 142, not rounded to 143.
    QCOMPARE(report.columnCount(), 142);
}

void SumTableReportTest::fileNames()
{
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"a", "1"}});
    const QString named = write(table, 13, 0, QStringLiteral("journal")).first();
    // The caller gives the name without an extension; ".xml" is added to it.
    QCOMPARE(named, dir.filePath(QStringLiteral("journal.xml")));
    QVERIFY(QFile::exists(named));
    const QString random = write(table, 13).first();
    // Without a name the file is called "report" with a number after it, and it still goes into
    // the given folder.
    QVERIFY(QRegularExpression(QStringLiteral("/report\\d+\\.xml$")).match(random).hasMatch());
    QVERIFY(random.startsWith(dir.path()));
    // a missing folder is made, one level deep
    QStringList files;
    table.writeSummary(dir.filePath(QStringLiteral("new")), 13, 1, 0, QString(),
                       [&files](const QString &f) { files << f; });
    // value(0) gives an empty name if nothing was printed, so the check fails in the ordinary way
    // where first() would need a filled list.
    QVERIFY(QFile::exists(files.value(0)));
    // the Excel actions measure columns at the standard screen scale
    QVERIFY(!write(table, 13, 0, QString(), 4).isEmpty());
}

void SumTableReportTest::callersNameStaysInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    // Each "/" becomes "_" and each ".." becomes "._". Piece by piece, "../../escaped" gives "._",
    // "_", "._", "_" and "escaped", which join to ".__.__escaped".
    QTest::newRow("climbing two folders") << "../../escaped" << ".__.__escaped.xml";
    QTest::newRow("a sub-folder") << "a/b" << "a_b.xml";
    QTest::newRow("the parent itself") << ".." << "._.xml";
    QTest::newRow("an absolute path") << "/tmp/escaped" << "_tmp_escaped.xml";
}

void SumTableReportTest::callersNameStaysInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QTemporaryDir root;
    // The folder lies two levels below a root that belongs to this test. A name that climbed two
    // folders would land in that root, where the checks below can see it.
    const QString folder = QDir(root.path()).filePath(QStringLiteral("one/two"));
    QVERIFY(QDir().mkpath(folder));
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"a", "1"}});
    QStringList files;
    table.writeSummary(folder, 13, 1, 0, name, [&files](const QString &f) { files << f; });
    QCOMPARE(files, QStringList{QDir(folder).filePath(fileName)});
    QVERIFY(QFileInfo(files.first()).isFile());
    // Hidden files are listed as well, because a changed name may begin with a dot, as
    // ".__.__escaped.xml" does.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    // Nothing was written anywhere above the folder.
    QCOMPARE(QDir(root.filePath(QStringLiteral("one"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Covers the row with an absolute path. It also needs that no other program has left a file of
    // this name there.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.xml")));
}

void SumTableReportTest::relativeFolderIsOneOfTheProgramFolder()
{
    QTemporaryDir program;
    setProgramFolder(program.path());
    QSumTableWidget table;
    fillTable(table, {100, 100}, {{"a", "1"}});
    QStringList files;
    table.writeSummary(QStringLiteral("Reports"), 13, 1, 0, QString(), [&files](const QString &f) { files << f; });
    // The program folder is a setting for the whole process. It is put back before the first
    // check, because a failed QCOMPARE leaves the function at once and later tests would then work
    // with a folder that is already deleted.
    setProgramFolder(QString());
    QCOMPARE(files.size(), 1);
    // "Reports" did not exist before: it is made inside the program folder, not in the current
    // directory of the process.
    QCOMPARE(QFileInfo(files.first()).absolutePath(), QDir(program.path()).filePath(QStringLiteral("Reports")));
    QVERIFY(QFileInfo(files.first()).size() > 0);
}

void SumTableReportTest::failedSaveIsReportedAndNothingIsPrinted_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("blocker");
    // A folder in the way of the named file: an older report of that name must not be
    // taken for this one.
    QTest::newRow("named file cannot be written") << "named" << "journal" << "named/journal.xml";
    // Only one folder level is made: a missing parent leaves nowhere to write.
    QTest::newRow("folder cannot be made") << "missing/deeper" << "" << "";
}

void SumTableReportTest::failedSaveIsReportedAndNothingIsPrinted()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, blocker);
    QTemporaryDir root;
    // mkpath() makes a directory called "journal.xml", and a directory cannot be opened for
    // writing as a file.
    if (!blocker.isEmpty())
        QVERIFY(QDir(root.path()).mkpath(blocker));
    QSumTableWidget table;
    fillTenColumns(table, 3);
    // Made before the print so that it is already there when the error message comes up.
    DialogAnswerer answerer;
    QStringList files;
    table.writeSummary(QDir(root.path()).filePath(folder), 16, 1, 0, name,
                       [&files](const QString &f) { files << f; });
    QCOMPARE(files, QStringList());
    // QTRY_COMPARE lets events run while it waits, so the message may be noted after
    // writeSummary() has returned. The list must hold exactly one title: the failure is told once.
    QTRY_COMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка сохранения файла")});
    QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Не удалось сохранить файл отчёта \"")),
             qPrintable(answerer.texts.first()));
}

// A report of a fixed name written onto a full disk: told, nothing printed, and the
// earlier print of that name stays whole with nothing partial beside it.
void SumTableReportTest::fullDiskKeepsTheEarlierPrint()
{
    QTemporaryDir root;
    const QString earlier = root.filePath(QStringLiteral("journal.xml"));
    QVERIFY(HostileFiles::writeBytes(earlier, "the earlier good print"));
    QSumTableWidget table;
    // Fifty rows of ten cells make a file well over the limit of 2048 bytes set below, so the save
    // has to fail part of the way through.
    fillTenColumns(table, 50);
    DialogAnswerer answerer;
    QStringList files;
    {
        // The limit lives only within these braces, so the checks after them can use files
        // normally. If it did not take effect the save would succeed and the test would show
        // nothing, hence the check of `active`.
        HostileFiles::FileSizeLimit limit(2048);
        QVERIFY(limit.active);
        table.writeSummary(root.path(), 13, 1, 0, QStringLiteral("journal"),
                           [&files](const QString &f) { files << f; });
    }
    QCOMPARE(files, QStringList());
    QTRY_COMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка сохранения файла")});
    // The whole text is compared here, since the message must name the file and give the full disk
    // as the reason.
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Не удалось сохранить файл отчёта \"%1\": на диске не хватает "
                                                        "места. Освободите место на диске и повторите.")
                                             .arg(earlier)});
    QCOMPARE(HostileFiles::readBytes(earlier), QByteArray("the earlier good print"));
    // With hidden files included, a temporary file left behind by the broken save would show up in
    // this list.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"journal.xml"});
}

void SumTableReportTest::narrowColumnKeepsAGridColumn()
{
    // The narrowest column the header allows beside two very wide ones comes out at
    // less than half of one of the 147 grid columns.
    QSumTableWidget table;
    // The middle column has 1 of 40001 pixels, about 0.004 of a grid column, which plain rounding
    // would turn into 0. It has to get one grid column all the same.
    fillTable(table, {20000, 1, 20000}, {{"Кровля", "12.5", "м2"}});
    const QString file = write(table, 13, 0, QStringLiteral("narrow")).first();
    const QList<QStringList> rows = sheetRows(file);
    const QStringList header = rows.at(5);
    const QStringList detail = rows.at(6);
    QCOMPARE(texts(detail), (QStringList{"Кровля", "12,50", "м2"}));
    QStringList addresses;
    int column = 1;
    for (const QString &span : spans(detail)) {
        QVERIFY2(span.toInt() >= 1, qPrintable(spans(detail).join(' ')));
        // Builds the address where each cell starts by adding up the spans before it; index 6 is
        // row 7 of the sheet. Spans of 73, 1 and 73, for example, give A7, BV7 and BW7.
        addresses << QStringLiteral("%1%2").arg(xlsxColumnName(column)).arg(7);
        column += span.toInt();
    }
    // The running column ends one past the last cell, so column - 1 is the sum of the spans.
    QCOMPARE(column - 1, 147);
    QCOMPARE(spans(header), spans(detail));
    // MergeAcross is the span less one, so a column with a span of 0 would be saved as -1.
    QVERIFY(!readAll(file).contains(QStringLiteral("ss:MergeAcross=\"-1\"")));

    // A real reader of the XLSX copy finds each value in a cell of its own.
    XmlReport copy;
    QVERIFY(copy.load(file));
    const QString xlsx = dir.filePath(QStringLiteral("narrow.xlsx"));
    QVERIFY(copy.save(xlsx, true));
    QString error;
    const QJsonObject dump = ReportTest::dumpXlsx(xlsx, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonObject cells = dump.value(QStringLiteral("sheets")).toArray().at(0).toObject()
                                  .value(QStringLiteral("cells")).toObject();
    // A value lost in a merged neighbour is read as an empty string, so the comparison below shows
    // which column is missing.
    QStringList values;
    for (const QString &address : addresses)
        values << cells.value(address).toObject().value(QStringLiteral("value")).toString();
    QCOMPARE(values, (QStringList{"Кровля", "12,50", "м2"}));
}

void SumTableReportTest::emptyTablePrintsNothing()
{
    QSumTableWidget table;
    // The table has columns but no rows. In that case no file is written at all, not even one with
    // headings only.
    table.totalModel.initLevels(1, 2, 1);
    table.setColumnCount(2);
    QVERIFY(write(table, 13).isEmpty());
}

void SumTableReportTest::setters()
{
    QSumTableWidget table;
    QCOMPARE(table.blockNames.at(QSumTableWidget::DetailBlock), QStringLiteral("#BLOCK#DETAIL#"));
    // Numbers outside the range must be ignored: blocks go from 0 to 5, titles and signatures from
    // 0 to 2. The lists may neither grow nor change, as the sizes and contents checked below show.
    table.setBlockName(6, QStringLiteral("x"));
    table.setBlockName(-1, QStringLiteral("x"));
    table.setTitle(3, QStringLiteral("x"));
    table.setHeaderText(-2, QStringLiteral("x"));
    table.setSignature(3, QStringLiteral("x"), QStringLiteral("y"));
    QCOMPARE(table.blockNames.size(), 6);
    QCOMPARE(table.titles, (QStringList{"", "", ""}));
    table.setSignature(2, QStringLiteral("Петров"), QStringLiteral("Мастер"));
    QCOMPARE(table.signatureNames.at(2), QStringLiteral("Петров"));
    QCOMPARE(table.signaturePositions.at(2), QStringLiteral("Мастер"));
    table.clearSignatures();
    QCOMPARE(table.signatureNames.at(2), QString());
    table.setTitle(2, QStringLiteral("t"));
    table.clearTitles();
    QCOMPARE(table.titles.at(2), QString());
    // an owner may change the default header texts in its needSetTitles slot
    connect(&table, &QSumTableWidget::needSetTitles, [&table] { table.setHeaderText(4, QStringLiteral("Подвал")); });
    table.reportMode = 16;
    // The defaults are filled in before needSetTitles is sent, so the text set in the slot stays.
    // Mode 16 is chosen because it has a part caption, and the placeholders are still unfilled
    // here since nothing is printed.
    table.setDefaultHeaderTexts();
    QCOMPARE(table.headerTexts, (QStringList{QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                             "Часть #PartNumber#", "Страница #PageNumber#", "", "Подвал", ""}));
}

void SumTableReportTest::readByOpenpyxlAndLibreOffice()
{
    QSumTableWidget table;
    fillTable(table, {150, 100, 100}, {{"Кровля", "1234.5", "м2"}, {"Окна", "0.1", "шт"}});
    table.setTotalRowVisible(true);
    // Level 1 is written without setting its cells: the total comes from the amounts that
    // fillTable() carried up.
    table.outputTotal(1, QSumTableWidget::OutputWriteRow);
    table.setTitle(0, QStringLiteral("Сводная"));
    const QString file = write(table, 13, 0, QStringLiteral("sum")).first();

    XmlReport copy;
    QVERIFY(copy.load(file));
    const QString xlsx = dir.filePath(QStringLiteral("sum.xlsx"));
    QVERIFY(copy.save(xlsx, true));
    QProcess python;
    // Debian's interpreter, where python3-openpyxl lives, before any other on the path
    python.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                   : QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "print(ws.title)\n"
                                 "for row in ws.iter_rows(values_only=True):\n"
                                 "    vals = [str(v) for v in row if v is not None]\n"
                                 "    if vals: print('|'.join(vals))\n"),
                  xlsx});
    // The limit is two minutes; the default of waitForFinished() is 30 seconds.
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // The script leaves out cells without a value, among them the covered cells of merged ranges,
    // so each printed row is one line of its texts joined by "|".
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Лист1"));
    QVERIFY(lines.contains(QStringLiteral("Сводная")));
    QVERIFY(lines.contains(QStringLiteral("Кол. 0|Кол. 1|Кол. 2")));
    QVERIFY(lines.contains(QStringLiteral("Кровля|1 234,50|м2")));
    QVERIFY(lines.contains(QStringLiteral("Окна|0,10|шт")));
    // The total stands alone on its line because the other cells of the totals row are empty.
    QVERIFY2(lines.contains(QStringLiteral("1 234,60")), qPrintable(lines.join(QLatin1Char('\n'))));

    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The openpyxl checks come first, so they have been made even where the rest is skipped.
    if (soffice.isEmpty())
        SKIP_MISSING("LibreOffice (soffice) is not installed: the PDF conversion is not checked");
    // A profile of its own keeps the conversion apart from an office already running under the
    // same user, which could otherwise take the request over.
    QTemporaryDir profile;
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("pdf")),
                           file});
    QVERIFY(office.waitForFinished(300000));
    // Both output channels were merged, so the message of a failed check also holds what the
    // office wrote to its error output.
    QVERIFY2(office.exitCode() == 0, office.readAll().constData());
    const QFileInfo pdf(dir.filePath(QStringLiteral("pdf/sum.pdf")));
    QVERIFY2(pdf.exists() && pdf.size() > 0, office.readAll().constData());
    QFile head(pdf.filePath());
    QVERIFY(head.open(QIODevice::ReadOnly));
    QVERIFY(head.read(5) == "%PDF-");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf.filePath(), QStringLiteral("-")});
    // pdftotext is optional: where it cannot be started, the content check is left out and the
    // test still passes on the PDF header.
    if (text.waitForStarted() && text.waitForFinished(60000) && text.exitCode() == 0) {
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(content.contains(QStringLiteral("Кровля")), qPrintable(content));
    }
}

void SumTableReportTest::printRoadWritesPdfAndXlsxCopy()
{
    QSumTableWidget table;
    fillTable(table, {150, 100}, {{"Кровля", "12.5"}, {"Окна", "3"}});
    QString name = QStringLiteral("printed");
    // Without options the call must return before it writes anything. The missing file proves this
    // only as long as no other test uses the name "printed" in the shared folder.
    table.printSummary(dir.path(), 13, nullptr, &name);  // no options: nothing at all
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("printed.xml"))));

    PrintOptions options;
    options.action = ActionPrint;
    options.options = OptionSavePdf | OptionNoOpenPdf | OptionSaveXlsx | OptionNoPageBreaks;
    table.printSummary(dir.path(), 13, &options, &name);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("printed.xml"))));
    // The option flag is copied into the table's own field, the one that writeSummary() prints by.
    QVERIFY(table.noPageBreaks);
    const QFileInfo pdf(dir.filePath(QStringLiteral("printed.pdf")));
    QVERIFY(pdf.exists() && pdf.size() > 0);
    // One call leaves the XML, the PDF and the XLSX copy side by side under the same base name.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("printed.xlsx"))).size() > 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf.filePath(), QStringLiteral("-")});
    if (text.waitForStarted() && text.waitForFinished(60000) && text.exitCode() == 0) {
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // "12,50" shows that the amount format reaches the PDF too, not only the saved XML.
        QVERIFY2(content.contains(QStringLiteral("Кровля")) && content.contains(QStringLiteral("12,50")),
                 qPrintable(content));
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included at its end.
VELMORA_TEST_MAIN(SumTableReportTest)
#include "tst_sumtablereport.moc"
