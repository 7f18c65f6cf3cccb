#pragma once
// The choices of the print dialog, carried from the dialog to the report dispatcher
// and to the reports that tables print of themselves.
#include <QString>

// What to do with a filled report.
enum PrintAction {
    ActionNone = 0,       // nothing (the dialog was cancelled)
    ActionPrint = 1,      // print
    ActionPreview = 2,    // print preview
    ActionExcelPrint = 3, // print in the spreadsheet program
    ActionExcelShow = 4   // show in the spreadsheet program
};

// Option keys, one bit each.
enum PrintOptionKey {
    OptionNoPageBreaks = 1,     // fill the report without horizontal page breaks
    OptionSaveXlsx = 2,         // leave an XLSX copy beside the report
    OptionNumbersAsNumbers = 4, // numbers become numeric cells (sum-table report)
    OptionWrapText = 8,         // wrap texts in columns (order journal)
    OptionSavePdf = 16,         // the renderer writes a PDF file
    OptionNoOpenPdf = 32        // ... without opening it
};

// Show flags of the print dialog.
enum PrintShowFlag {
    ShowCopies = 1,
    ShowPages = 2,
    ShowFormType = 4,
    ShowOptions = 8,
    FormTypeOptional = 16 // with ShowFormType: the form type is not required
};

// One record per print slot; the members start with the defaults every caller sets.
struct PrintOptions
{
    int action = ActionNone;
    int copies = 1;
    int fromPage = 1;
    int toPage = 32767; // 32767 stands for the end of the report
    int formType = 0;   // code of the chosen form type; 0 none
    int options = 0;    // OR of the keys of the marked options
    QString sheet;      // worksheet handed to the renderer and the spreadsheet program

    // Back to the defaults above.
    void reset() { *this = PrintOptions(); }
};
