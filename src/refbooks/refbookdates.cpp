/*
 * Turns a query's value into a QDate, the text shown from it and shown text into a literal, and
 * checks a typed date before a save.
 */
#include "refbookdates.h"

#include "dbconnection.h"
#include "qdatelineedit.h"
#include "windowmessage.h"

#include <QMessageBox>

namespace RefBookDates {

QDate storedDate(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.userType() == QMetaType::QDate || value.userType() == QMetaType::QDateTime)
        return value.toDate();
    // Ten characters hold the date alone: "2019-01-01T00:00:00" becomes "2019-01-01", which the
    // ISO pattern below accepts.
    const QString text = value.toString().trimmed().left(10);
    const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QString shownText(const QVariant &value)
{
    // An invalid date formats as an empty string, so text that is no date also shows as "".
    return storedDate(value).toString(QStringLiteral("dd.MM.yyyy"));
}

QString literalOfShown(const QString &shown)
{
    return DbDialect::dateLiteral(QDate::fromString(shown, QStringLiteral("dd.MM.yyyy")));
}

bool typedDateExists(QDateLineEdit *field)
{
    const QString typed = field->text().trimmed();
    if (typed.isEmpty())
        return true;
    const QString date = QDateLineEdit::normalizedDate(typed);
    if (!date.isEmpty()) {
        // Compared with the untrimmed text, so " 01.01.2019" loses its space too, while a field
        // already in form isn't set again.
        if (date != field->text())
            field->setText(date);
        return true;
    }
    // The message first: the field takes the focus back once it is read.
    WindowMessage::critical(field, QObject::tr("Ошибка ввода"), QDateLineEdit::dateRefusal(typed), QMessageBox::Ok);
    field->setFocus();
    return false;
}

} // namespace RefBookDates
