#pragma once
// What the report benchmarks' templates share: the opening of an XML Spreadsheet 2003
// workbook up to its "Default" style, inside the still open "Styles" element.
#include <QString>

inline QString benchWorkbookOpening()
{
    return QStringLiteral(
        "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
        "<Styles><Style ss:ID=\"Default\"><Font ss:FontName=\"Arial Cyr\" ss:Size=\"10\"/></Style>");
}
