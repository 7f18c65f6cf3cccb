#pragma once
// The two file steps every print form shares: its template read from "Templates" (a copy
// in "Templates/Local" wins; loadPrintTemplate, printfiles.h) and the filled report
// written into "Reports" (made when missing) under a name of the form's prefix and a part
// taken from the document.
#include "printfiles.h"

#include <QString>

class XmlReport;

// Writes the report as "<Reports>/<prefix><namePart>.xml", the name part made fit for a
// file name (no folder, no ".."), and returns the file's path; a report that cannot be
// written is told (savePrintedReport) and gives "".
QString savePrintReport(XmlReport &report, const QString &prefix, const QString &namePart);
