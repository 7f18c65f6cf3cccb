#include "priceindexstore.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>
#include <QObject>
#include <QRegularExpression>
#include <QSqlError>

namespace PriceIndexStore {

bool isPlainDecimal(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,20}(\\.[0-9]{1,20})?$"));
    return pattern.match(value).hasMatch();
}

bool isIndexType(const QString &type)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}$"));
    return pattern.match(type).hasMatch();
}

const QStringList &shownTypes()
{
    static const QStringList types{QStringLiteral("20000"), QStringLiteral("20001"), QStringLiteral("20002"),
                                   QStringLiteral("20003"), QStringLiteral("20004")};
    return types;
}

bool fitsValueField(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{0,4}0*)?$"));
    return pattern.match(value).hasMatch();
}

namespace {

bool refuse(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QObject::tr("Ошибка"), text, QMessageBox::Ok);
    return false;
}

} // namespace

bool saveIndex(QWidget *parent, const QString &value, const QDate &startDate, const QString &type)
{
    if (!isPlainDecimal(value))
        return refuse(parent, QObject::tr("Значение индекса \"%1\" не является числом.").arg(value));
    if (!isIndexType(type))
        return refuse(parent, QObject::tr("Тип индекса \"%1\" не является числом.").arg(type));
    if (!startDate.isValid())
        return refuse(parent, QObject::tr("Не задана дата начала использования индекса."));

    const QString date = DbDialect::dateLiteral(startDate);
    const QString key = selectText(
        QStringLiteral("SELECT koef_key FROM %3ZV_Index_Price WHERE koef_type = %2 AND start_date = %1")
            .arg(date, type, tablePrefix));
    const bool positive = compareNumbers(value, QStringLiteral(">"), QStringLiteral("0"));
    QString statement;
    if (!key.isEmpty()) {
        statement = positive ? QStringLiteral("UPDATE ZV_Index_Price SET koef_value = %2 WHERE koef_key = %1")
                                   .arg(key, value)
                             : QStringLiteral("DELETE FROM %2ZV_Index_Price WHERE koef_key = %1").arg(key, tablePrefix);
    } else {
        if (!positive)
            return true;
        const QString newKey =
            nextKeyValue(QStringLiteral("SELECT MAX(koef_key) FROM %1ZV_Index_Price").arg(tablePrefix));
        statement = QStringLiteral("INSERT INTO ZV_Index_Price (koef_key, koef_value, start_date, koef_type) "
                                   "VALUES (%1, %2, %3, %4)")
                        .arg(newKey, value, date, type);
    }
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement))
        return refuse(parent, query.lastError().text());
    return true;
}

bool saveAll(QWidget *parent, const QList<TypedValue> &values, const QDate &startDate)
{
    // A connection whose server went away is opened again (and the user told to
    // repeat the save) instead of failing every later save.
    if (!mainDatabase.transaction()) {
        const QString error = mainDatabase.lastError().text();
        return recoverLostConnection(parent) ? false : refuse(parent, error);
    }
    for (const TypedValue &typed : values) {
        if (!saveIndex(parent, typed.value, startDate, typed.type)) {
            mainDatabase.rollback();
            recoverLostConnection(parent);
            return false;
        }
    }
    if (!mainDatabase.commit()) {
        const QString error = mainDatabase.lastError().text();
        mainDatabase.rollback();
        return recoverLostConnection(parent) ? false : refuse(parent, error);
    }
    return true;
}

} // namespace PriceIndexStore
