#ifndef XMLPRINTOPTIONS_H
#define XMLPRINTOPTIONS_H

#include <QString>

// Makes every worksheet of a saved XML Spreadsheet 2003 file ask for A4 paper
// ("PaperSizeIndex" 9 in its print options) and saves the file again in place.
// A file that does not load, or a save that fails, is reported in a message box
// and gives false: the caller must not go on with the file then.
bool setXmlSpreadsheetPrintOptions(const QString &fileName);

#endif // XMLPRINTOPTIONS_H
