#pragma once
// The spreadsheet program that a saved report is handed to for printing or showing.
// The operations follow the automation road of the report dispatcher (open a workbook,
// activate a sheet, show it maximised, print it with copies and pages, quit); the work
// is done by LibreOffice Calc: showing opens the file in Calc for the user, printing
// runs LibreOffice headless on the default printer. Every failed step shows one
// critical box (automationerror.h) and makes its operation return false.
#include <QString>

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
    // Makes the named worksheet the one that is shown and printed.
    bool activateSheet(const QString &name);
    // -4137 maximised, -4140 minimised, -4143 normal; kept for the window that
    // setVisible opens.
    bool setWindowState(int state);
    // true: opens the workbook in Calc for the user (detached; it stays open).
    bool setVisible(bool visible);
    // Prints the current sheet's workbook on the default printer; pages 1 to 32767
    // mean the whole document.
    bool printOut(int copies, int fromPage, int toPage);
    // Ends the session; the headless print jobs have already ended by themselves.
    bool quit();

    // What the operations hand to the office program: the workbook, or the one-sheet
    // copy made by activateSheet.
    QString documentFile() const { return sheetFile; }

private:
    QString writeSheetCopy(const QString &name);
    void removeSheetCopy();

    QString application;    // full path of the office program
    QString workbook;       // the opened file
    QString sheetFile;      // the file that shows and prints the current sheet
    QString sheetCopy;      // a one-sheet copy written by activateSheet, if any
    bool hasSheet = false;  // a current sheet exists
    bool keepCopy = false;  // the copy is shown by a detached program: leave it
    int windowState = -4143;
};

// The road of the report dispatcher's actions 3 (print, preview false) and 4 (show,
// preview true). fileName and sheet as 8-bit texts of the local code page.
void printWithExcel(const char *fileName, bool preview, int copies, const char *sheet,
                    int fromPage, int toPage);
void printWithExcel(const QString &fileName, bool preview, int copies, const QString &sheet,
                    int fromPage, int toPage);
