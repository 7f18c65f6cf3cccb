#include "printformtable.h"

#include "xmlreport.h"

PrintFormTable::PrintFormTable(XmlReport &report, const QString &continuationHeader, bool pageBreaks)
    : report(report), continuationHeader(continuationHeader), pageBreaks(pageBreaks)
{
}

void PrintFormTable::beginHeader()
{
    if (!pageBreaks)
        return;
    report.goToLastRow();
    // What stands above the table is counted now, so that the next check measures the
    // table's own rows and a break it makes lands no higher than the table's header.
    if (report.pageOverflow(true)) {
        report.insertPageBreak();
        report.goToLastRow();
    }
    rowAboveHeader = report.currentRowNumber();
}

void PrintFormTable::appendDetails(const QString &detailBlock, int lines, const std::function<void(int)> &fillLine)
{
    if (!report.selectBlock(detailBlock))
        return;
    for (int line = 0; line < lines; ++line) {
        report.appendBlock();
        fillLine(line);
        checkPage();
        report.selectBlock(detailBlock);
    }
}

void PrintFormTable::checkPage()
{
    if (!pageBreaks || !report.pageOverflow(true))
        return;
    // The break goes in front of the rows that did not fit; writing goes on below them.
    const bool withinTable = report.currentRowNumber() > rowAboveHeader;
    report.insertPageBreak();
    if (withinTable && report.selectBlock(continuationHeader))
        report.appendBlock();
    report.goToLastRow();
}
