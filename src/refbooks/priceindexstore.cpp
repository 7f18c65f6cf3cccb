#include "priceindexstore.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"
#include "transactionlock.h"
#include "windowmessage.h"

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
    // A failure told where it happened (a new key) leaves no words here.
    if (text.isEmpty())
        return false;
    WindowMessage::critical(parent, QObject::tr("Ошибка"), text, QMessageBox::Ok);
    return false;
}

// What another user did meanwhile to the value of `typed` at `startDate`, as the refusal
// tells it: its stored value is `stored` ("" when it has no row) and `dateStored` says
// whether any value of the date is left.
QString changedMeanwhileText(const TypedValue &typed, const QDate &startDate, const QString &stored,
                             bool dateStored)
{
    const QString date = startDate.toString(QStringLiteral("dd.MM.yyyy"));
    const QString index = typed.name.isEmpty() ? typed.type : typed.name;
    const bool loaded = !typed.loaded.isEmpty() && compareNumbers(typed.loaded, QStringLiteral("!="), QStringLiteral("0"));
    QString what;
    if (stored.isEmpty() && !dateStored)
        what = QObject::tr("индексы с %1 удалил другой пользователь").arg(date);
    else if (stored.isEmpty())
        what = QObject::tr("индекс «%1» с %2 удалил другой пользователь").arg(index, date);
    else if (!loaded)
        what = QObject::tr("индекс «%1» с %2 добавил другой пользователь").arg(index, date);
    else
        what = QObject::tr("индекс «%1» с %2 изменил другой пользователь").arg(index, date);
    return QObject::tr("Значения индексов не сохранены: %1. Обновите список.").arg(what);
}

// Whether any value of the date is stored; true when it cannot be told.
bool dateStored(const QString &dateLiteral)
{
    QSqlQuery query(mainDatabase);
    return !query.exec(QStringLiteral("SELECT 1 FROM %1ZV_Index_Price WHERE start_date = %2").arg(tablePrefix, dateLiteral))
           || query.next();
}

// Writes one value; false with the text to tell in `failure`.
bool writeIndex(const TypedValue &typed, const QDate &startDate, QString *failure)
{
    const QString &value = typed.value;
    const QString &type = typed.type;
    if (!isPlainDecimal(value)) {
        *failure = QObject::tr("Значение индекса \"%1\" не является числом.").arg(value);
        return false;
    }
    if (!isIndexType(type)) {
        *failure = QObject::tr("Тип индекса \"%1\" не является числом.").arg(type);
        return false;
    }
    if (!startDate.isValid()) {
        *failure = QObject::tr("Не задана дата начала использования индекса.");
        return false;
    }

    // The stored row stays as read until the transaction ends (PostgreSQL locks it; the
    // SQLite writer holds the whole file).
    const QString date = DbDialect::dateLiteral(startDate);
    QSqlQuery current(mainDatabase);
    if (!current.exec(QStringLiteral("SELECT koef_key, koef_value FROM %3ZV_Index_Price WHERE koef_type = %2 AND "
                                     "start_date = %1%4")
                          .arg(date, type, tablePrefix,
                               DbDialect::isSqlite(mainDatabase) ? QString() : QStringLiteral(" FOR UPDATE")))) {
        *failure = failureText(current.lastError());
        return false;
    }
    const bool found = current.next();
    const QString key = found ? variantText(current.value(0)) : QString();
    const QString stored = found ? variantText(current.value(1)) : QString();
    if (!typed.loaded.isNull()
        && !compareNumbers(stored.isEmpty() ? QStringLiteral("0") : stored, QStringLiteral("="),
                           typed.loaded.isEmpty() ? QStringLiteral("0") : typed.loaded)) {
        *failure = changedMeanwhileText(typed, startDate, stored, !stored.isEmpty() || dateStored(date));
        return false;
    }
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
        // A key that could not be taken has been told: nothing is sent.
        if (newKey.isEmpty())
            return false;
        statement = QStringLiteral("INSERT INTO ZV_Index_Price (koef_key, koef_value, start_date, koef_type) "
                                   "VALUES (%1, %2, %3, %4)")
                        .arg(newKey, value, date, type);
    }
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        // The table keeps one row per type and date: a row that another user stored
        // for the pair after the look-up above refuses the new one.
        *failure = key.isEmpty() && isDuplicateKey(query.lastError())
                       ? changedMeanwhileText({value, type, QString(), typed.name}, startDate, value, true)
                       : failureText(query.lastError());
        return false;
    }
    return true;
}

} // namespace

bool lockStartDate(QWidget *parent, const QDate &startDate)
{
    return lockForTransaction(parent, QStringLiteral("price indexes of ") + startDate.toString(Qt::ISODate));
}

bool saveIndex(QWidget *parent, const QString &value, const QDate &startDate, const QString &type)
{
    QString failure;
    return writeIndex({value, type}, startDate, &failure) || refuse(parent, failure);
}

bool saveAll(QWidget *parent, const QList<TypedValue> &values, const QDate &startDate)
{
    // Begun as every writer begins: on SQLite another user's save in progress is waited
    // for. On PostgreSQL the lock of the date keeps the look-up of a pair and the row
    // written for it together: a second user saving the date meanwhile waits, then
    // finds the row the first one stored (a row that does not exist yet cannot be
    // locked). A lost server connection is opened again and the user told to repeat.
    if (!MainTransaction::begin(parent))
        return false;
    if (!lockStartDate(parent, startDate)) {
        MainTransaction::rollback(parent);
        return false;
    }
    for (const TypedValue &typed : values) {
        QString failure;
        if (!writeIndex(typed, startDate, &failure)) {
            // Told once the transaction is over, so that no lock waits for the user; a
            // lost server connection is told (and opened again) in place of the failure.
            mainDatabase.rollback();
            if (!recoverLostConnection(parent))
                refuse(parent, failure);
            return false;
        }
    }
    return MainTransaction::commit(parent);
}

} // namespace PriceIndexStore
