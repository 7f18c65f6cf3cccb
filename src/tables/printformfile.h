#pragma once
// The two file steps every print form shares: its template read from "Templates" (a copy
// in "Templates/Local" wins) and the filled report written into "Reports" (made when
// missing) under a name of the form's prefix and a part taken from the document.
#include <QString>

class XmlReport;

// Loads the template into the report; a missing or unreadable template is told ("Ошибка
// открытия файла" / "Не найден файл шаблона") and gives false.
bool loadPrintTemplate(XmlReport &report, const QString &fileName);

// Writes the report as "<Reports>/<prefix><namePart>.xml", the name part made fit for a
// file name (no folder, no ".."), and returns the file's path; a report that cannot be
// written is told ("Ошибка записи файла") and gives "".
QString savePrintReport(XmlReport &report, const QString &prefix, const QString &namePart);
