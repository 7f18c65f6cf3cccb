// The sum table printed as a report built in code: an XML Spreadsheet 2003 workbook
// whose visible columns are laid out on a fine grid of narrow spreadsheet columns in
// proportion to their screen widths, filled from the table's rows and its totals row
// through the block and placeholder road of XmlReport.
#include "qsumtablewidget.h"

#include "busycursor.h"
#include "printoptions.h"
#include "programfolder.h"
#include "reportdispatcher.h"
#include "reportfiles.h"
#include "reportmessages.h"
#include "xmlreport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace {

// addStyle takes a horizontal and then a vertical alignment, and AlignCentre serves for both.
const int AlignLeft = -4131;
const int AlignCentre = -4108;
const int AlignRight = -4152;
const int AlignTop = -4160;
const int AlignBottom = -4107;
const int LineContinuous = 1;
// The borders are a bit mask, 15 for all four; BottomBorder is one of its bits, which lets
// setStyleBorder address the lower line alone.
const int AllBorders = 1 | 2 | 4 | 8;
const int BottomBorder = 8;
const char *const FontName = "Times New Roman";
const char *const PrintArea = "Print_Area";

}  // namespace

// Gives the number of narrow grid columns across the sheet, 0 for a mode not listed. The 147 of
// modes 16 and 17 is also written out in splitIntoParts, so the two have to change together.
int QSumTableWidget::modeGridColumns(int mode)
{
    switch (mode) {
    case 8:
        return 106;
    case 13:
    case 16:
    case 17:
        return 147;
    case 18:
        return 255;
    case 19:
        return 500;
    default:
        return 0;
    }
}

// This size goes to the header and data cells of the table; the titles and signatures have fixed
// sizes in createDefaultStyles.
int QSumTableWidget::modeFontSize(int mode)
{
    if (mode == 8 || mode == 13)
        return 9;
    if (mode >= 16 && mode <= 19)
        return 8;
    return 0;
}

// --- Titles, signatures and block names --------------------------------------------

void QSumTableWidget::clearTitles()
{
    titles = QStringList{QString(), QString(), QString()};
}

// Both lists must keep the same length: setSignature checks the index against signatureNames alone
// and then writes to both.
void QSumTableWidget::clearSignatures()
{
    signatureNames = QStringList{QString(), QString(), QString()};
    signaturePositions = QStringList{QString(), QString(), QString()};
}

// An index outside the list is ignored, so the constructor has to fill blockNames with its six
// slots before initReportBlocks runs.
void QSumTableWidget::setBlockName(int index, QString name)
{
    if (index >= 0 && index < blockNames.size())
        blockNames[index] = name;
}

void QSumTableWidget::setHeaderText(int index, QString text)
{
    if (index >= 0 && index < headerTexts.size())
        headerTexts[index] = text;
}

void QSumTableWidget::setTitle(int index, QString text)
{
    if (index >= 0 && index < titles.size())
        titles[index] = text;
}

void QSumTableWidget::setSignature(int index, QString name, QString position)
{
    if (index < 0 || index >= signatureNames.size())
        return;
    signatureNames[index] = name;
    signaturePositions[index] = position;
}

// The create methods make blocks under these names and the write methods select them by the same
// names, so a name must not change between building the template and filling it.
void QSumTableWidget::initReportBlocks()
{
    setBlockName(UpperTitleBlock, QStringLiteral("#BLOCK#UPPER_TITLE#"));
    setBlockName(ReportHeaderBlock, QStringLiteral("#BLOCK#REPORT_HEADER#"));
    setBlockName(PageHeaderBlock, QStringLiteral("#BLOCK#PAGE_HEADER#"));
    setBlockName(DetailBlock, QStringLiteral("#BLOCK#DETAIL#"));
    setBlockName(ReportFooterBlock, QStringLiteral("#BLOCK#REPORT_FOOTER#"));
    setBlockName(LowerTitleBlock, QStringLiteral("#BLOCK#LOWER_TITLE#"));
}

// Slots 0 to 2 are the left, middle and right cells of the upper title, 3 to 5 those of the lower
// one. Clearing them first removes texts of an earlier report, and needSetTitles comes last so
// that a listener can replace the defaults. writeSummary calls this for each file it builds.
void QSumTableWidget::setDefaultHeaderTexts()
{
    for (int i = 0; i < headerTexts.size(); ++i)
        headerTexts[i].clear();
    setHeaderText(0, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (reportMode == 16)
        setHeaderText(1, tr("Часть #PartNumber#"));
    setHeaderText(2, tr("Страница #PageNumber#"));
    emit needSetTitles();
}

// --- Layout ---------------------------------------------------------------------------

int QSumTableWidget::reportTableWidth(int flags) const
{
    int width = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if ((flags & 1) && (flags & 2) && reportSkipColumns.contains(c) && hiddenColumns.contains(c))
            continue;
        width += reportColumnWidth(c);
    }
    return width;
}

// A hidden column has width 0, which keeps it out of the layout. Otherwise the list of report
// widths wins as far as it reaches: with {50, 80} column 1 gets 80 and column 2 its width on the
// screen.
int QSumTableWidget::reportColumnWidth(int column) const
{
    if (isColumnHidden(column))
        return 0;
    return column < reportColumnWidths.size() ? reportColumnWidths.at(column) : columnWidth(column);
}

// Positions past the end of the list stand for themselves. A short list must therefore rearrange
// the leading columns among themselves: {1, 0} over four columns gives 1, 0, 2, 3, whereas {2, 0}
// would give column 2 twice.
int QSumTableWidget::reportColumnAt(int position) const
{
    return position < reportColumnOrder.size() ? reportColumnOrder.at(position) : position;
}

// Fills partBounds with pairs of positions, start included and end excluded, so part i lies at 2i
// and 2i + 1. For two parts and six columns of equal width, 294 grid columns give each a share of
// 49; three of them make 147, the fourth goes over, and the bounds become 0, 3, 3, 6.
void QSumTableWidget::splitIntoParts()
{
    partBounds.clear();
    if (!((reportMode == 16 || reportMode == 17) && partCount > 1)) {
        partBounds << 0 << columnCount();
        return;
    }
    ProportionMap widths(0);
    for (int p = 0; p < columnCount(); ++p) {
        const int c = reportColumnAt(p);
        const int width = reportColumnWidth(c);
        if (!reportSkipColumns.contains(c) && width >= 1)
            widths.add({QString::number(p)}, QString::number(width), QString());
    }
    widths.distribute(QString::number(147 * partCount));
    partBounds << 0;
    int sum = 0;
    for (const ProportionMap::Entry &e : widths) {
        const int share = e.second.share.toInt();
        sum += share;
        // The column that goes over the width opens the next part, so its position is both the end
        // of one pair and the start of the next, and its share begins the new sum.
        if (sum > 147) {
            const int k = e.first.value(0).toInt();
            partBounds << k << k;
            sum = share;
        }
    }
    // Shares seldom fill a part exactly, so the walk can open more parts than asked for. Surplus
    // bounds are dropped and the last part takes the remaining columns: with two parts 0, 3, 3, 5,
    // 5 shrinks to 0, 3, 3 before the end is added.
    while (partBounds.size() >= 2 * partCount)
        partBounds.removeLast();
    partBounds << columnCount();
}

// The alignment of the cell in the first row stands for the whole column; without such a cell the
// column is set to the left. The names returned must match the styles that createDefaultStyles
// registers.
QString QSumTableWidget::reportColumnStyle(int column) const
{
    QString style = QStringLiteral("ColStyle1");
    if (rowCount() > 0 && item(0, column)) {
        const int alignment = item(0, column)->textAlignment();
        if (alignment & Qt::AlignRight)
            style = QStringLiteral("ColStyle3");
        else if (alignment & Qt::AlignHCenter)
            style = QStringLiteral("ColStyle2");
    }
    if (reportWrapColumns.contains(column))
        style += QStringLiteral("Wrap");
    return style;
}

// --- Building the workbook --------------------------------------------------------

void QSumTableWidget::buildReportTemplate(XmlReport *report)
{
    const int g = createDefaultStyles(report);
    createTitleBlock(report, true, g);
    createReportHeaderBlock(report, g);
    setUpTable(report, g);
    createReportFooterBlock(report);
    createTitleBlock(report, false, g);
    report->setPageMargins(2, 1, 0.7f, 0.7f);
    if (reportMode != 8)
        report->setOrientation(true);
}

int QSumTableWidget::createDefaultStyles(XmlReport *report)
{
    const int size = modeFontSize(reportMode);
    int g = modeGridColumns(reportMode);
    // Here the grid follows the table instead of the mode: a table width of 1400 gives 200 grid
    // columns.
    if (reportMode == 17 && fitReportToTable)
        g = reportTableWidth(2) / 7;
    const QString font = QLatin1String(FontName);
    report->newWorkbook(tr("Лист1"), 100, g);
    report->addStyle(QStringLiteral("Style1"), AlignLeft, AlignBottom, false, false, 0, 0, 0, font, 9, 0);
    report->addStyle(QStringLiteral("Style2"), AlignCentre, AlignCentre, false, false, 0, 0, 0, font, 9, 1);
    report->addStyle(QStringLiteral("Style3"), AlignCentre, AlignCentre, true, false, 0, 0, 0, font, 9, 0);
    report->addStyle(QStringLiteral("Style4"), AlignCentre, AlignTop, true, false, AllBorders, LineContinuous, 0,
                     font, size, 0);
    report->addStyle(QStringLiteral("Style5"), AlignLeft, AlignTop, false, false, BottomBorder, LineContinuous, 0,
                     font, 9, 0);
    report->addStyle(QStringLiteral("Style6"), AlignCentre, AlignTop, true, false, AllBorders, LineContinuous, 0,
                     font, size, 0);
    report->setStyleBorder(report->findStyle(QStringLiteral("Style6")), BottomBorder, LineContinuous, 2);
    const int horizontal[3] = {AlignLeft, AlignCentre, AlignRight};
    // The remainder repeats left, centre and right, so ColStyle1 and ColStyle4 are both
    // left-aligned. These six wrap as wrapCells says, while the Wrap variants below wrap
    // regardless of it.
    for (int i = 0; i < 6; ++i)
        report->addStyle(QStringLiteral("ColStyle%1").arg(i + 1), horizontal[i % 3], AlignCentre, wrapCells, false,
                         AllBorders, LineContinuous, 0, font, size, 0);
    for (int i = 0; i < 3; ++i)
        report->addStyle(QStringLiteral("ColStyle%1Wrap").arg(i + 1), horizontal[i], AlignCentre, true, false,
                         AllBorders, LineContinuous, 0, font, size, 0);
    for (int i = 4; i <= 6; ++i)
        report->setStyleBorder(report->findStyle(QStringLiteral("ColStyle%1").arg(i)), BottomBorder,
                               LineContinuous, 2);
    for (int i = 0; i < 3; ++i)
        report->addStyle(QStringLiteral("HeaderStyle%1").arg(i + 1), horizontal[i], AlignCentre, false, false, 0, 0,
                         0, font, 8, 0);
    report->addColumn(6, g - 1);
    return g;
}

// The span counts grid columns, but addBlockCell takes the number of further columns merged in: a
// span of 30 passes 29, and a span of 1 passes 0. The text and the name go to the cell just added,
// so the calls must stay in this order.
static void addCell(XmlReport *report, int span, const QString &style, const QString &text, bool withText = true)
{
    report->addBlockCell(0, span - 1, style);
    if (withText)
        report->setBlockCellText(text);
    report->setBlockCellName(QLatin1String(PrintArea));
}

void QSumTableWidget::createTitleBlock(XmlReport *report, bool upper, int g)
{
    if (!report->newBlock(blockNames.value(upper ? UpperTitleBlock : LowerTitleBlock)))
        return;
    const int first = upper ? 0 : 3;
    const int third = g / 3;
    report->addBlockRow();
    addCell(report, third, QStringLiteral("HeaderStyle1"), headerTexts.value(first));
    addCell(report, third, QStringLiteral("HeaderStyle2"), headerTexts.value(first + 1));
    // The last cell takes what the integer division leaves over: a grid of 106 is split into 35,
    // 35 and 36.
    addCell(report, g - 2 * third, QStringLiteral("HeaderStyle3"), headerTexts.value(first + 2));
}

void QSumTableWidget::createReportHeaderBlock(XmlReport *report, int g)
{
    if (!report->newBlock(blockNames.value(ReportHeaderBlock)))
        return;
    report->addBlockRow();
    addCell(report, g, QStringLiteral("Style2"), QStringLiteral("#Title#"));
    report->addBlockRow();
    addCell(report, g, QStringLiteral("Style2"), QStringLiteral("#SubTitle#"));
    report->addBlockRow();
    addCell(report, g, QStringLiteral("Style3"), QStringLiteral("#DetailTitle#"));
    // A row without cells separates the titles from the table.
    report->addBlockRow();
}

void QSumTableWidget::createReportFooterBlock(XmlReport *report)
{
    if (!report->newBlock(blockNames.value(ReportFooterBlock)))
        return;
    // Each signature is an empty row followed by a row with position, a blank underlined field and
    // name, divided by narrow gaps. The spans add up to 94 grid columns, which fits the narrowest
    // grid of modeGridColumns, 106.
    for (int k = 1; k <= 3; ++k) {
        report->addBlockRow();
        report->addBlockRow();
        addCell(report, 30, QStringLiteral("Style5"), QStringLiteral("#Prof%1#").arg(k));
        addCell(report, 2, QStringLiteral("Style1"), QString(), false);
        addCell(report, 30, QStringLiteral("Style5"), QString(), false);
        addCell(report, 2, QStringLiteral("Style1"), QString(), false);
        addCell(report, 30, QStringLiteral("Style5"), QStringLiteral("#Name%1#").arg(k));
    }
}

// Lays out the header and detail rows from partBounds, so splitIntoParts has to run first. Each
// part is stretched over the full grid width g. Layouts are gathered in reportLayout in the order
// of the placeholders, which is how the write methods later find the column behind a number.
void QSumTableWidget::setUpTable(XmlReport *report, int g)
{
    emit beforeSetUpTable(report, g);
    reportLayout.reset(0);
    if (partBounds.size() > 1) {
        int firstPart = currentPart - 1;
        int lastPart = currentPart - 1;
        // Mode 17 stacks all parts in one sheet, so a table row takes one sheet row per part. In
        // the other modes a sheet holds the current part alone.
        if (reportMode == 17) {
            firstPart = 0;
            lastPart = partCount - 1;
        }
        report->newBlock(blockNames.value(PageHeaderBlock));
        report->newBlock(blockNames.value(DetailBlock));
        int index = 0;
        for (int part = firstPart; part <= lastPart; ++part) {
            if (2 * part + 1 >= partBounds.size())
                break;  // fewer parts than asked for: nothing left to lay out
            ProportionMap layout(0);
            for (int p = partBounds.at(2 * part); p < partBounds.at(2 * part + 1); ++p) {
                const int c = reportColumnAt(p);
                const int width = reportColumnWidth(c);
                if (reportSkipColumns.contains(c) || width <= 0)
                    continue;
                layout.add({QString::number(c)}, QString::number(width), QString());
            }
            layout.distribute(QString::number(g));
            // A very narrow column keeps a grid column of its own: a share of 0 would
            // be a cell merged across -1 columns, which no spreadsheet program reads.
            layout.giveEachAtLeast(QStringLiteral("1"));
            for (const ProportionMap::Entry &e : layout)
                reportLayout.add(e.first, e.second.share, QString());
            createPageHeaderBlock(report, index, layout, part == lastPart);
            // The numbering runs on across parts: with parts of three and four columns the
            // placeholders are 0 to 2 and 3 to 6. The header uses the same starting index, so it
            // must be built before index moves on.
            index = createDetailBlock(report, index, layout, part == lastPart);
        }
    }
    emit afterSetUpTable(report, g);
}

void QSumTableWidget::createPageHeaderBlock(XmlReport *report, int firstIndex, const ProportionMap &layout,
                                            bool lastPart)
{
    if (!report->selectBlock(blockNames.value(PageHeaderBlock)))
        return;
    report->addBlockRow();
    int j = 0;
    for (const ProportionMap::Entry &e : layout) {
        // The header rows of stacked parts form one block, and the style with the changed bottom
        // border goes to its last row.
        addCell(report, e.second.share.toInt(), lastPart ? QStringLiteral("Style6") : QStringLiteral("Style4"),
                QStringLiteral("#Header%1#").arg(firstIndex + j));
        ++j;
    }
}

int QSumTableWidget::createDetailBlock(XmlReport *report, int firstIndex, const ProportionMap &layout, bool)
{
    if (!report->selectBlock(blockNames.value(DetailBlock)))
        return firstIndex;
    report->addBlockRow();
    int j = 0;
    for (const ProportionMap::Entry &e : layout) {
        const int column = e.first.value(0).toInt();
        addCell(report, e.second.share.toInt(), reportColumnStyle(column), QStringLiteral("#Col%1#").arg(firstIndex + j));
        ++j;
    }
    return firstIndex + j;
}

// --- Filling ----------------------------------------------------------------------

void QSumTableWidget::fillReport(XmlReport *report)
{
    pageNumber = 0;
    report->setPageStartHeight(report->blockHeight(blockNames.value(LowerTitleBlock)));
    writeTitle(report, true);
    writeReportHeader(report);
    writePageHeader(report);
    writeDetail(report);
    writeReportFooter(report);
    writeTitle(report, false);
}

void QSumTableWidget::writeTitle(XmlReport *report, bool upper)
{
    if (!report->selectBlock(blockNames.value(upper ? UpperTitleBlock : LowerTitleBlock)))
        return;
    report->appendBlock();
    // The part and page placeholders are filled in for the upper title alone, and pageNumber rises
    // there, so it counts upper titles written: the first page gets 1.
    if (!upper)
        return;
    report->replaceInBlock(QStringLiteral("#PartNumber#"), QString::number(currentPart), XmlReport::ReplaceText);
    ++pageNumber;
    report->replaceInBlock(QStringLiteral("#PageNumber#"), QString::number(pageNumber), XmlReport::ReplaceText);
}

void QSumTableWidget::writeReportHeader(XmlReport *report)
{
    if (!report->selectBlock(blockNames.value(ReportHeaderBlock)))
        return;
    report->appendBlock();
    const int flags = XmlReport::ReplaceText | XmlReport::ReplaceFitHeight;
    // A title that is not set is replaced by empty text, so its placeholder does not appear in the
    // report.
    report->replaceInBlock(QStringLiteral("#Title#"), titles.value(0), flags);
    report->replaceInBlock(QStringLiteral("#SubTitle#"), titles.value(1), flags);
    report->replaceInBlock(QStringLiteral("#DetailTitle#"), titles.value(2), flags);
}

void QSumTableWidget::writePageHeader(XmlReport *report)
{
    emit beforePrintHeader(report);
    if (report->selectBlock(blockNames.value(PageHeaderBlock))) {
        report->appendBlock();
        int n = 0;
        for (const ProportionMap::Entry &e : reportLayout) {
            const int column = e.first.value(0).toInt();
            if (QTableWidgetItem *header = horizontalHeaderItem(column))
                report->replaceInBlock(QStringLiteral("#Header%1#").arg(n), header->text(),
                                       XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
            // The counter moves on even for a column without a header item, since it has to stay
            // in step with the numbers given by createPageHeaderBlock.
            ++n;
        }
    }
    emit afterPrintHeader(report);
}

// Appends the detail block once for each printed row and then fills its placeholders. The visible
// total is an extra last turn of the loop: with ten table rows r runs to 10, and that turn reads
// row 0 of totalTable and skips the tests for hidden and unchecked rows.
void QSumTableWidget::writeDetail(XmlReport *report)
{
    if (!report->selectBlock(blockNames.value(DetailBlock)))
        return;
    int rows = rowCount();
    const bool withTotal = isTotalRowVisible() && !totalRowNotPrinted;
    if (withTotal)
        ++rows;
    for (int r = 0; r < rows; ++r) {
        const bool totalRow = withTotal && r == rows - 1;
        if (!totalRow) {
            if (isRowHidden(r))
                continue;
            if (hasCheckColumns) {
                // With several check columns the first one decides whether a row is printed; a row
                // without an item there is left out.
                QTableWidgetItem *mark = item(r, checkColumns.first());
                if (!mark || mark->checkState() != Qt::Checked)
                    continue;
            }
        }
        report->appendBlock();
        int n = 0;
        for (const ProportionMap::Entry &e : reportLayout) {
            const int column = e.first.value(0).toInt();
            QTableWidgetItem *cell = totalRow ? totalTable->item(0, column) : item(r, column);
            if (cell) {
                QString text = cell->text();
                // Columns with a format lose their grouping spaces and get a decimal comma: "1
                // 234.50" becomes "1234,50".
                if (numbersAsNumbers && columnsFormat.find({QVariant(column)}) != columnsFormat.rows.end()) {
                    text.remove(QLatin1Char(' '));
                    text.replace(QLatin1Char('.'), QLatin1Char(','));
                }
                // A column that wraps (its style does whatever the option says) makes its
                // row as high as its text.
                const int flags = reportWrapColumns.contains(column)
                                      ? XmlReport::ReplaceText | XmlReport::ReplaceFitHeight
                                      : XmlReport::ReplaceText;
                report->replaceInBlock(QStringLiteral("#Col%1#").arg(n), text, flags);
            }
            ++n;
        }
        if (!noPageBreaks && report->pageOverflow(true)) {
            // The new page selects and appends other blocks, so the position is moved to the end
            // and the detail block selected again; otherwise the next turn would append a title or
            // header block.
            newPage(report);
            writePageHeader(report);
            report->goToLastRow();
            report->selectBlock(blockNames.value(DetailBlock));
        }
    }
    report->goToLastRow();
}

void QSumTableWidget::writeReportFooter(XmlReport *report)
{
    emit beforePrintFooter(report);
    if (report->selectBlock(blockNames.value(ReportFooterBlock))) {
        report->appendBlock();
        for (int k = 1; k <= 3; ++k) {
            report->replaceInBlock(QStringLiteral("#Prof%1#").arg(k), signaturePositions.value(k - 1),
                                   XmlReport::ReplaceText);
            report->replaceInBlock(QStringLiteral("#Name%1#").arg(k), signatureNames.value(k - 1),
                                   XmlReport::ReplaceText);
        }
        // The signatures are appended first and measured afterwards, since their height counts
        // towards the page.
        if (!noPageBreaks && report->pageOverflow(false)) {
            newPage(report);
            report->goToLastRow();
        }
    }
    emit afterPrintFooter(report);
}

// Closes the page with its lower title before the break and opens the next with the upper one,
// which also raises the page number. The column headers are left to the caller, because the footer
// does not need them.
void QSumTableWidget::newPage(XmlReport *report)
{
    writeTitle(report, false);
    report->insertPageBreak();
    writeTitle(report, true);
}

// --- The whole road ----------------------------------------------------------------

void QSumTableWidget::writeSummary(const QString &folder, int mode, int action, int optionBits,
                                   const QString &fileName,
                                   const std::function<void(const QString &)> &output)
{
    // An empty table produces no file and does not call output. The mode must be stored before
    // splitIntoParts, which reads it, and modes outside 16 to 19 are held to a single part.
    if (rowCount() == 0)
        return;
    reportMode = mode;
    if (mode < 16 || mode > 19 || partCount < 1)
        partCount = 1;
    splitIntoParts();
    // Mode 16 writes one file for each part, so three parts give three files; modes 17 to 19 write
    // one.
    const int reports = (mode >= 17 && mode <= 19) ? 1 : partCount;
    currentPart = 1;
    noPageBreaks = optionBits & 1;
    numbersAsNumbers = optionBits & 4;
    // A relative folder lies in the program folder; the caller's name is cleaned so that
    // the file stays inside it.
    const QString outputFolder = programPath(folder);
    const QString namePart = safeFileNamePart(fileName);
    for (currentPart = 1; currentPart <= reports; ++currentPart) {
        const bool newName = namePart.isEmpty();
        QString file;
        QString fault;
        bool saved = false;
        {
            const BusyCursor busy;
            XmlReport report;
            report.setScreenScale(action == 3 || action == 4);
            setDefaultHeaderTexts();
            buildReportTemplate(&report);
            fillReport(&report);
            // mkdir makes one level, so the parent of the output folder has to exist; if it does
            // not, the save has no folder to write to.
            if (!QFileInfo::exists(outputFolder))
                QDir().mkdir(outputFolder);
            file = newName ? uniqueFileName(outputFolder, QStringLiteral("report"), QStringLiteral("xml"))
                           : QStringLiteral("%1/%2.xml").arg(outputFolder, namePart);
            saved = report.save(file, false);
            fault = report.fileFault();
        }
        // An empty file is removed only under a name chosen here; one lying under the caller's
        // name is left alone. The first failure ends the remaining parts too.
        if (!saved) {
            // Whatever lies under that name is not this report: nothing goes to print.
            if (newName && QFileInfo(file).isFile() && QFileInfo(file).size() == 0)
                QFile::remove(file);
            showReportNotSaved(this, file, fault);
            break;
        }
        if (output)
            output(file);
    }
    // A completed loop leaves currentPart one past the end: after three files it is 4 and goes
    // back to 3. After a failed save it stays on the part that failed.
    currentPart = qMin(currentPart, reports);
}

void QSumTableWidget::printSummary(QString folder, int mode, PrintOptions *options, QString *fileName)
{
    // A null options pointer stops the printing before a file is written. The lambda may hold the
    // pointer because output is called inside writeSummary and not kept. A null fileName leads to
    // a newly made name.
    if (!options)
        return;
    writeSummary(folder, mode, options->action, options->options, fileName ? *fileName : QString(),
                 [options](const QString &file) { printXmlReport(file, options); });
}
