#pragma once
// The page breaks a print form writes around one of its tables (its header blocks, a
// detail block per line and a total block), so that a page the form breaks repeats only
// the header of the table that the page continues.
//
// The rows above the table are measured before its header is written: a table whose
// header and first line no longer fit on the page begins the next page, under its own
// header and without a repeated one. A line or the total that no longer fits goes onto
// the next page below the table's continuation header.
#include <QString>

#include <functional>

class XmlReport;

class PrintFormTable
{
public:
    // `continuationHeader`: the block repeated at the top of a page that goes on with the
    // table; with `pageBreaks` false nothing is measured and no page is broken.
    PrintFormTable(XmlReport &report, const QString &continuationHeader, bool pageBreaks);

    // Before the first of the table's header blocks.
    void beginHeader();

    // Appends the detail block once for each of `lines` lines, fills each copy through
    // `fillLine` and checks the page after it. Nothing happens when the block is missing.
    void appendDetails(const QString &detailBlock, int lines, const std::function<void(int)> &fillLine);

    // After a block of the table has been appended and filled (a line, the total): when
    // it overflows the page, the page breaks in front of it, with the continuation header
    // on top unless the break falls above the table's header. The block to write next
    // has to be selected again afterwards.
    void checkPage();

private:
    XmlReport &report;
    const QString continuationHeader;
    const bool pageBreaks;
    int rowAboveHeader = 0;  // 1-based; a break after it leaves the whole table below
};
