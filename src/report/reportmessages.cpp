/*
 * Builds the Russian sentences for failed saving, loading, printing and showing of reports, and
 * puts them in boxes through WindowMessage. Apart from the box for a report file that does not
 * open, each box takes its wording from a separate text function, so the wording can be had
 * without opening a window. No state is kept between calls: file name, reason, gender and outcome
 * all come in as arguments.
 */
#include "reportmessages.h"

#include "windowmessage.h"

#include <QDir>
#include <QMessageBox>

namespace {

// A clause of reasons gets the sentence's point.
QString withReason(QString text, const QString &reason)
{
    // Without a reason the text stays as it is, with no point at its end. The reason should come
    // without a final point, since one is added here: "текст" and "нет места" give "текст: нет
    // места."
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason + QLatin1Char('.');
    return text;
}

} // namespace

QString reportNotSavedText(const QString &fileName, const QString &reason)
{
    QString text = QStringLiteral("Не удалось сохранить файл отчёта");
    // The quotes belong to the name, so a call without a name leaves no empty pair of them in the
    // sentence.
    if (!fileName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(QDir::toNativeSeparators(fileName));
    return withReason(text, reason);
}

void showReportNotSaved(QWidget *parent, const QString &fileName, const QString &reason)
{
    WindowMessage::critical(parent, QStringLiteral("Ошибка сохранения файла"), reportNotSavedText(fileName, reason),
                            QMessageBox::Ok);
}

QString templateNotLoadedText(const QString &fileName, const QString &reason)
{
    return withReason(
        QStringLiteral("Не открывается шаблон печатной формы \"%1\"").arg(QDir::toNativeSeparators(fileName)), reason);
}

void showTemplateNotLoaded(QWidget *parent, const QString &fileName, const QString &reason)
{
    WindowMessage::critical(parent, QStringLiteral("Ошибка открытия файла"), templateNotLoadedText(fileName, reason),
                            QMessageBox::Ok);
}

void showReportNotLoaded(QWidget *parent, const QString &fileName, const QString &reason)
{
    WindowMessage::critical(
        parent, QStringLiteral("Ошибка открытия файла"),
        withReason(QStringLiteral("Не открывается файл отчёта \"%1\"").arg(QDir::toNativeSeparators(fileName)), reason),
        QMessageBox::Ok);
}

QString printedRecordGoneText(const QString &document, DocumentGender gender)
{
    // Two whole sentences, because the gender changes both the participle and the pronoun. The
    // document's kind opens the sentence, so it must come in the nominative and with a capital
    // letter.
    return gender == DocumentGender::Feminine
               ? QStringLiteral("%1 не напечатана: её удалил другой пользователь. Обновите список.").arg(document)
               : QStringLiteral("%1 не напечатан: его удалил другой пользователь. Обновите список.").arg(document);
}

void showPrintedRecordGone(QWidget *parent, const QString &document, DocumentGender gender)
{
    WindowMessage::warning(parent, document, printedRecordGoneText(document, gender));
}

QString documentOutcomeTitle(DocumentOutcome outcome)
{
    return outcome == DocumentOutcome::NotShown ? QStringLiteral("Ошибка просмотра") : QStringLiteral("Ошибка печати");
}

QString documentOutcomeText(const QString &document, DocumentOutcome outcome, const QString &reason)
{
    QString what;
    // There is no default branch: a new DocumentOutcome value needs its own case here, or the
    // sentence is left without its predicate.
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
    // Both values go into one arg() call, which fills the places in a single pass: a file named
    // "a%2.pdf" keeps its "%2". Two chained calls would put the outcome inside the name.
    QString text = QStringLiteral("Документ \"%1\" %2.").arg(QDir::toNativeSeparators(document), what);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

void showDocumentOutcome(QWidget *parent, const QString &document, DocumentOutcome outcome, const QString &reason)
{
    WindowMessage::critical(parent, documentOutcomeTitle(outcome), documentOutcomeText(document, outcome, reason),
                            QMessageBox::Ok);
}
