#include "reportmessages.h"

#include <QDir>
#include <QMessageBox>

void showReportNotSaved(QWidget *parent, const QString &fileName)
{
    QString text = QStringLiteral("Не удалось сохранить файл отчёта");
    if (!fileName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(fileName);
    QMessageBox::critical(parent, QStringLiteral("Ошибка сохранения файла"), text, QMessageBox::Ok);
}

QString documentOutcomeTitle(DocumentOutcome outcome)
{
    return outcome == DocumentOutcome::NotShown ? QStringLiteral("Ошибка просмотра") : QStringLiteral("Ошибка печати");
}

QString documentOutcomeText(const QString &document, DocumentOutcome outcome, const QString &reason)
{
    QString what;
    switch (outcome) {
    case DocumentOutcome::NotPrinted:
        what = QStringLiteral("не напечатан");
        break;
    case DocumentOutcome::PartlyPrinted:
        what = QStringLiteral("напечатан не полностью");
        break;
    case DocumentOutcome::NotShown:
        what = QStringLiteral("не показан");
        break;
    }
    QString text = QStringLiteral("Документ \"%1\" %2.").arg(QDir::toNativeSeparators(document), what);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

void showDocumentOutcome(QWidget *parent, const QString &document, DocumentOutcome outcome, const QString &reason)
{
    QMessageBox::critical(parent, documentOutcomeTitle(outcome), documentOutcomeText(document, outcome, reason),
                          QMessageBox::Ok);
}
