#pragma once
// The print form of a work order: the template "WO.xml" filled with the order's head,
// its jobs with their fact values and a totals line, and its materials, machines and
// personnel with their fact quantities, prices and sums and a total, written as an XML
// Spreadsheet 2003 file into "Reports".
#include <QString>

class QStandardItemModel;

// The two lists of the form.
enum WorkOrderList {
    WorkOrderJobs = 0,      // "JOBS": 12 columns
    WorkOrderMaterials = 1  // "MATERIALS": 8 columns
};

// Writes the report of the order and returns the written file's path; with `pageBreaks`
// the two lists are spread over pages, each continued page under the list's heading
// again. An empty result (after a message), and no file written, when no order is given,
// the template cannot be read, the order cannot be read or another user deleted it (told
// as such), a list of it cannot be read, or the file cannot be written.
QString printWorkOrder(const QString &orderKey, bool pageBreaks);

// One list of the order as display texts: a running number, then the list's columns;
// the last row is the totals row. The jobs are the order's fact lines with their amounts
// in kopecks as the order's documents print them (orderprintedjobs.h), so the act of a
// line prints what its work order prints; the materials (also one whose element is gone
// from the book, marked «нет в списке») of a fact line add up to the cost of materials
// printed for the line, and each total is the sum of the printed lines. A failing query
// is shown ("Ошибка"); the jobs list is then empty, the materials list keeps the rows
// read. Nothing happens for a null model.
void workOrderPrintData(QStandardItemModel *model, const QString &orderKey, int list);
