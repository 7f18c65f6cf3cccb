#pragma once
// The message boxes that the report roads show over their own failures.
#include <QString>

class QWidget;

// The critical box "Ошибка сохранения файла": "Не удалось сохранить файл отчёта",
// followed by the file name in quotes when one is given.
void showReportNotSaved(QWidget *parent, const QString &fileName = QString());
