#pragma once
// The print form of an inspection sheet: the template "WS.xml" filled with the sheet's head
// and one line for every structural element of the sheet's house (inspected or not),
// written as an XML Spreadsheet 2003 file into "Reports".
#include <QString>

class QStandardItemModel;

// Writes the report of the sheet and returns the written file's path; with `pageBreaks`
// the lines are spread over pages, each continued page under the column headings again.
// An empty result (after a message) when the template cannot be read, the sheet or its
// lines cannot be read or another user deleted it (nothing is written then), or the file
// cannot be written.
QString printInspectionSheet(const QString &sheetKey, bool pageBreaks);

// The printed lines of the sheet: number, element, material, defect, wear, volume, unit,
// cost and comment, as display texts, ordered by element and material. Nothing happens for
// a null model; a failing query is shown, leaves the rows read so far and gives false.
bool inspectionSheetPrintData(QStandardItemModel *model, const QString &sheetKey);
