#pragma once
// The message boxes that the report roads show over their own failures.
#include <QString>

class QWidget;

// The critical box "Ошибка сохранения файла": "Не удалось сохранить файл отчёта",
// followed by the file name in quotes when one is given, and by a colon and the reason
// (filefaults.h: why, and what to do) when one is known.
void showReportNotSaved(QWidget *parent, const QString &fileName = QString(), const QString &reason = QString());
// Its text.
QString reportNotSavedText(const QString &fileName, const QString &reason);

// The critical box "Ошибка открытия файла": "Не открывается шаблон печатной формы" with
// the template's file in quotes, a colon and the reason (why, and what to do).
void showTemplateNotLoaded(QWidget *parent, const QString &fileName, const QString &reason);
QString templateNotLoadedText(const QString &fileName, const QString &reason);
// The same box for a saved report read again: "Не открывается файл отчёта".
void showReportNotLoaded(QWidget *parent, const QString &fileName, const QString &reason);

// The warning box of a document whose record another user deleted before it was printed
// (nothing of it is printed), titled with the document's kind: "Наряд-заказ не напечатан:
// его удалил другой пользователь. Обновите список." ("Смета не напечатана: её удалил…" for
// a kind of feminine gender). Without `parent` it is over the window the user works in.
enum class DocumentGender { Masculine, Feminine };
void showPrintedRecordGone(QWidget *parent, const QString &document, DocumentGender gender);
QString printedRecordGoneText(const QString &document, DocumentGender gender);

// What became of a document that was to go to a printer or be shown.
enum class DocumentOutcome {
    NotPrinted,     // nothing of it was printed
    PartlyPrinted,  // the printer stopped taking its pages on the way
    NotShown,       // the program that was to show it did not
};

// The title of the box: "Ошибка печати", "Ошибка просмотра" for a document not shown.
QString documentOutcomeTitle(DocumentOutcome outcome);

// The text of the box: "Документ "<file>" не напечатан." ("напечатан не полностью.",
// "не показан."), the document named by its file, and on the next line the reason when
// one is known.
QString documentOutcomeText(const QString &document, DocumentOutcome outcome, const QString &reason);

// The critical box with that title and text.
void showDocumentOutcome(QWidget *parent, const QString &document, DocumentOutcome outcome,
                         const QString &reason);
