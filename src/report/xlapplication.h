#pragma once
// The spreadsheet program that a saved report is handed to for printing or showing.
// The operations follow the automation road of the report dispatcher (open a workbook,
// activate a sheet, show it maximised, print it with copies and pages, quit); the work
// is done by LibreOffice Calc: showing opens the file in Calc for the user, printing
// runs LibreOffice headless on the default printer. Every failed step shows one
// critical box (automationerror.h) and makes its operation return false; where the
// document is left unprinted or unshown for want of a printer, or because the program
// does not start or ends with an error, the box says so in words, naming the document
// (reportmessages.h).
//
// LibreOffice's import of XML Spreadsheet 2003 reads no page setup (orientation,
// paper, margins, page breaks), so an XML workbook is handed over as an XLSX copy in
// the temporary folder, which carries them (XmlReport::save as XLSX): the pages come
// out as the program draws them itself. Other files are handed over as they are. A copy
// is removed when no longer needed: after printing, when the program that shows it ends
// (unless a window of the program's earlier run holds it open), and at the latest when
// the application ends.
#include "defaultprinter.h"

#include <QString>

#include <memory>

class XmlReport;

class CXlApplication
{
public:
    // Looks the office program up; without it a box tells so and every later
    // operation returns false.
    CXlApplication();
    ~CXlApplication();

    CXlApplication(const CXlApplication &) = delete;
    CXlApplication &operator=(const CXlApplication &) = delete;

    bool isRunning() const { return !application.isEmpty(); }

    // Takes the workbook file; its active sheet becomes the current sheet.
    bool open(const QString &fileName);
    // Makes the named worksheet of an XML workbook the one that is shown and printed
    // (the office program is handed that sheet alone).
    bool activateSheet(const QString &name);
    // -4137 maximised, -4140 minimised, -4143 normal; kept for the window that
    // setVisible opens.
    bool setWindowState(int state);
    // true: opens the workbook in Calc for the user (it stays open, also when the
    // application ends); a program that soon ends with an error is told when it does.
    bool setVisible(bool visible);
    // Prints the current sheet's workbook on the default printer; pages 1 to 32767
    // mean the whole document. Without a default printer a box says so and nothing runs;
    // a run of the program that fails is told, and no further copy is tried.
    bool printOut(int copies, int fromPage, int toPage);
    // Ends the session; the headless print jobs have already ended by themselves.
    bool quit();

    // What the last operation handed to the office program: the workbook itself, or
    // the XLSX copy made of it (of the chosen sheet alone).
    QString documentFile() const { return copyFile.isEmpty() ? workbook : copyFile; }

private:
    QString handOverFile();
    void removeCopy();

    QString application;    // full path of the office program
    QString workbook;       // the opened file
    std::unique_ptr<XmlReport> report;  // the opened file read as an XML workbook, if it is one
    QString sheetName;      // the chosen sheet; empty: every sheet
    QString copyFile;       // the XLSX copy handed over, if any
    bool hasSheet = false;  // a current sheet exists
    bool keepCopy = false;  // the copy is shown by a detached program: leave it
    int windowState = -4143;
};

// Removes the copies still handed to windows of the office program; run when the
// application ends.
void removeShownCopies();

// The road of the report dispatcher's actions 3 (print, preview false) and 4 (show,
// preview true). fileName and sheet as 8-bit texts of the local code page. The print
// road first makes sure there is a default printer (defaultprinter.h). A document that
// is not printed or shown for want of a printer or of the office program, or because
// the program does not start or ends with an error, is told in a box naming its file
// and why; the show road learns of a program ending with an error only after it has
// returned, and tells it then. False when the document did not reach the program
// (printing: was not printed).
bool printWithExcel(const char *fileName, bool preview, int copies, const char *sheet,
                    int fromPage, int toPage);
bool printWithExcel(const QString &fileName, bool preview, int copies, const QString &sheet,
                    int fromPage, int toPage);
