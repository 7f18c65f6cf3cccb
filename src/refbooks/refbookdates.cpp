#include "refbookdates.h"

#include "dbconnection.h"

namespace RefBookDates {

QDate storedDate(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.userType() == QMetaType::QDate || value.userType() == QMetaType::QDateTime)
        return value.toDate();
    const QString text = value.toString().trimmed().left(10);
    const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QString shownText(const QVariant &value)
{
    return storedDate(value).toString(QStringLiteral("dd.MM.yyyy"));
}

QString literalOfShown(const QString &shown)
{
    return DbDialect::dateLiteral(QDate::fromString(shown, QStringLiteral("dd.MM.yyyy")));
}

} // namespace RefBookDates
