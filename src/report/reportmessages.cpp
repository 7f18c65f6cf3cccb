#include "reportmessages.h"

#include <QMessageBox>

void showReportNotSaved(QWidget *parent, const QString &fileName)
{
    QString text = QStringLiteral("Не удалось сохранить файл отчёта");
    if (!fileName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(fileName);
    QMessageBox::critical(parent, QStringLiteral("Ошибка сохранения файла"), text, QMessageBox::Ok);
}
