#pragma once
// The two file steps of every printed document: its template read from "Templates" (a
// copy in "Templates/Local" wins) and the filled report written. A failure is told once,
// in Russian, naming the file, why (filefaults.h) and what to do; nothing is written then.
#include <QString>

class QWidget;
class XmlReport;

// The template file of the name as the program reads it.
QString printTemplatePath(const QString &fileName);

// Loads the template into the report; a template that is missing (or its folder), may
// not be read or is damaged is told ("Ошибка открытия файла") and gives false.
bool loadPrintTemplate(XmlReport &report, const QString &fileName);

// Writes the report as XML under the path, making its folder when missing; a report that
// cannot be written (a full disk, a folder that takes no file) is told ("Ошибка сохранения
// файла") and gives false, an earlier file of the name kept as it was.
bool savePrintedReport(XmlReport &report, const QString &path, QWidget *parent = nullptr);
