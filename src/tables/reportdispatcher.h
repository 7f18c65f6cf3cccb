#pragma once
// Sends a filled report file to its output: the printer, the print preview or a PDF
// file through the report renderer, or the spreadsheet program, and leaves an XLSX
// copy beside it when asked to.
#include "printoptions.h"

#include <QString>

// Actions 1 and 2 go to the renderer (preview for 2, PDF with OptionSavePdf), then
// the XLSX copy is written when OptionSaveXlsx is set. Actions 3 and 4 write the XLSX
// copy first when asked and hand the spreadsheet program that copy, or the report
// itself when no copy was written (4 shows, 3 prints). Nothing happens for an empty
// file name, a null record or any other action. A document that does not reach its
// output (no printer, a printer that refuses it or stops on the way, a PDF that cannot
// be written, the spreadsheet program missing or failing) is told to the user by the
// road it took, naming its file, and so is an XLSX copy asked for that cannot be written;
// the callers need say nothing. A PDF asked for that was not written leaves nothing
// behind: no XLSX copy is written and the report file itself is removed. Whether it
// reached its output (a printed document: every page; false for nothing to do).
bool printReportFile(QString fileName, PrintOptions *options);

// The same for a caller that keeps its file name.
bool printXmlReport(const QString &fileName, PrintOptions *options);

// Name of the XLSX copy of a report: a final ".xml" (any case) becomes ".xlsx"; any
// other name gets ".xlsx" appended, so the copy never replaces the report.
QString xlsxCopyName(const QString &reportFileName);

// Writes the XLSX copy of the report under copyName; true when it was written, else
// why not in `fault` (filefaults.h words) when that is given.
bool writeXlsxCopy(const QString &reportFileName, const QString &copyName, QString *fault = nullptr);
