#pragma once
// The printed documents of completed work: the act ("АКТ ВЫПОЛНЕННЫХ РАБОТ") of the
// fact lines of the acts criteria, from the template "ActsReport.xml" (or
// "ActsReport_color.xml"), and the workbook "ActsEstimates.xml" for the spreadsheet
// program with the act and the estimate ("СМЕТА ЗАТРАТ РАБОЧИХ-СТРОИТЕЛЕЙ ПО ОБЪЕКТАМ")
// of all lines, an act and an estimate sheet for each group of call reasons and for the
// reasons in no group, and a check sheet. The workbook is saved into "Reports" of the program folder.
//
// The blocks of a template carry the number of their page in their names, because the
// blocks of every sheet selected end up in one store: page 1 the act ("Acts" or "общ"),
// 2 the estimate ("смет"), 3 and 4 the act and the estimate of one group (the template
// sheets " (акт)" and " (смет)", copied onto a new sheet per group and removed before
// the save), 9 the check sheet ("проверка").
#include <QString>
#include <QStringList>

class XmlReport;

// Whether both periods ("yyyymm") name a year and a month, as the acts need; else the
// warning "Укажите год и месяц …" is shown and false.
bool actsPeriodsFit(const QString &periodFrom, const QString &periodTo);

// Builds and saves the act (estimates false; the colour template with colour) or the
// acts-and-estimates workbook (estimates true: the act and the estimate of every line,
// then those of each group of call reasons and of the reasons in no group, each on sheets
// of their own, and the check sheet) and returns the saved file's path. Both
// periods must be a four-digit year with a month, else a warning and an empty result;
// an empty result also after a message when the template, what the act shows or the
// groups of reasons cannot be read (nothing is written then), or the file cannot be
// written. With pageBreaks the detail is broken into pages, each continued
// page under the page header again.
QString printActsReport(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                        const QString &reasonKey, const QString &expenditureCode, const QString &jobKey,
                        bool collapseReasons, bool colour, bool estimates, bool pageBreaks);

// Fills one page (1 to 4) into its own copy of the loaded report: nothing at all when no
// fact line matches. groupName names the new sheet of pages 3 and 4; estimates chooses
// the sheet of page 1.
void fillActsReport(XmlReport report, int page, const QString &periodFrom, const QString &periodTo,
                    const QString &houseCode, const QString &reasonKey, const QString &expenditureCode,
                    const QString &jobKey, bool collapseReasons, bool estimates, bool pageBreaks,
                    const QString &groupName);

// "<Reports>/Acts<_rem|_tech><_Full>_<from>[-<to>].xml": "_rem" for an expenditure item
// whose name speaks of repair, "_tech" for another item, nothing without one; "_Full"
// for the workbook. The same criteria give the same name. "Reports" is made when the
// report is saved.
QString actsReportFileName(const QString &periodFrom, const QString &periodTo, const QString &expenditureCode,
                           bool estimates);

// Fills the check sheet (page 9): its first header, then its third with a house
// criterion, else its second.
void fillCheckSheet(XmlReport report, const QString &houseCode);

// The part of a group's sheet names ("<part> (акт)", "<part> (смет)"): the group's whole
// name, the characters a sheet name cannot hold (: \ / ? * [ ]) made "_", the group's key
// for an empty name, and " 2", " 3" ... after a part that `taken` already holds (in any
// case); a name that would make a sheet name longer than 31 characters is cut and ends
// in "…". The part is added to `taken`.
QString actsGroupSheetPart(const QString &groupName, const QString &groupKey, QStringList *taken);
