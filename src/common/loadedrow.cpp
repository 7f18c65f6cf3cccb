/*
 * Remembers column values as they were read and turns them into an SQL condition that holds while
 * the row still has them. The values enter through fromRecord() or set() as an ordered list of
 * name and value pairs, and unchangedCondition() joins one columnCondition() per pair, written for
 * the database's dialect. After a guarded statement has touched no row, missingRowState() looks
 * the key up again, and refusalText() gives the words for the resulting state.
 */
#include "loadedrow.h"

#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <cmath>

namespace {

QString qualified(const QString &alias, const QString &column)
{
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

// Seventeen significant digits are enough to tell any two doubles apart; fewer could turn the
// value into its neighbour.
QString exactReal(double value)
{
    return QString::number(value, 'g', 17);
}

// A binary real read back from the database is within a few units of its last digit of
// the literal written with 17 digits; an edit never changes an amount by so little.
QString realCondition(const QString &column, double value)
{
    // The bound is relative to the value, so for zero it would be zero as well; plain equality
    // says the same.
    if (value == 0.0)
        return column + QLatin1String(" = 0");
    // For 1500.25 the bound is about 1.5e-12, so rounding noise passes while an edit to 1500.26 is
    // seen as a change.
    const double bound = std::fabs(value) * 1e-15;
    return QStringLiteral("abs(%1 - (%2)) <= %3").arg(column, exactReal(value), exactReal(bound));
}

QString isoTimestamp(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

LoadedRow LoadedRow::fromQuery(const QSqlQuery &query, const QStringList &columns)
{
    // The query must stand on a row: before the first next() its record has fields but no values,
    // and they would be remembered as NULL.
    return fromRecord(query.record(), columns);
}

LoadedRow LoadedRow::fromRecord(const QSqlRecord &record, const QStringList &columns)
{
    LoadedRow row;
    if (columns.isEmpty()) {
        // Fields that share a name, as in a join, end up as one entry holding the value of the
        // last of them, because set() replaces.
        for (int i = 0; i < record.count(); ++i)
            row.set(record.fieldName(i), record.value(i));
        return row;
    }
    for (const QString &column : columns) {
        // A column the record lacks is left out, so contains() is false for it and the condition
        // does not compare it.
        const int index = record.indexOf(column);
        if (index >= 0)
            row.set(column, record.value(index));
    }
    return row;
}

void LoadedRow::set(const QString &column, const QVariant &value)
{
    // Names match without regard to case: setting "Qty" after "qty" replaces the value but keeps
    // the first spelling and its place in the list.
    for (auto &entry : values) {
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    values.append(qMakePair(column, value));
}

bool LoadedRow::contains(const QString &column) const
{
    for (const auto &entry : values) {
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An absent column gives an invalid QVariant, which is null just as a loaded NULL is; contains()
// tells the two apart.
QVariant LoadedRow::value(const QString &column) const
{
    for (const auto &entry : values) {
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return QVariant();
}

QStringList LoadedRow::columns() const
{
    QStringList names;
    names.reserve(values.size());
    for (const auto &entry : values)
        names << entry.first;
    return names;
}

QString LoadedRow::columnCondition(const QSqlDatabase &db, const QString &column, const QVariant &value)
{
    const bool sqlite = DbDialect::isSqlite(db);
    // This test must come before the switch: a null QVariant still has a type, so a null integer
    // would be compared as 0. In SQL, "= NULL" is never true, hence IS NULL.
    if (value.isNull())
        return column + QLatin1String(" IS NULL");
    switch (value.type()) {
    case QVariant::Double:
        return realCondition(column, value.toDouble());
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return column + QLatin1String(" = ") + value.toString();
    case QVariant::Bool:
        if (sqlite)
            return column + (value.toBool() ? QLatin1String(" = 1") : QLatin1String(" = 0"));
        return column + (value.toBool() ? QLatin1String(" = true") : QLatin1String(" = false"));
    case QVariant::Date:
        return column + QLatin1String(" = ") + sqlQuoted(value.toDate().toString(Qt::ISODate));
    case QVariant::DateTime: {
        // The driver keeps milliseconds; the server may keep microseconds.
        const QDateTime moment = value.toDateTime();
        // SQLite compares these as text, so the form matters: 2024-05-01T08:30:00.000, with the T
        // and three decimals.
        if (sqlite)
            return column + QLatin1String(" = ") + sqlQuoted(moment.toString(Qt::ISODateWithMs));
        // A moment read as 08:30:00.123 may be stored as 08:30:00.123456; the range from .122 to
        // .124 still accepts it, where equality would report a change.
        return QStringLiteral("(%1 >= timestamp %2 - interval '1 millisecond' AND %1 <= timestamp %2 + interval "
                              "'1 millisecond')")
            .arg(column, sqlQuoted(isoTimestamp(moment)));
    }
    case QVariant::Time: {
        const QString text = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        if (sqlite)
            return column + QLatin1String(" = ") + sqlQuoted(value.toTime().toString(Qt::ISODate));
        return QStringLiteral("(%1 >= time %2 - interval '1 millisecond' AND %1 <= time %2 + interval "
                              "'1 millisecond')")
            .arg(column, sqlQuoted(text));
    }
    case QVariant::ByteArray: {
        // Hex digits contain no quote, so the literal needs no escaping: bytes 0A FF become
        // X'0aff' in SQLite and '\x0aff'::bytea in PostgreSQL.
        const QString hex = QString::fromLatin1(value.toByteArray().toHex());
        if (sqlite)
            return column + QLatin1String(" = X'") + hex + QLatin1Char('\'');
        return column + QLatin1String(" = '\\x") + hex + QLatin1String("'::bytea");
    }
    default:
        // Texts, and PostgreSQL's numerics, which the connection reads as their exact text
        // (a text literal takes the column's type in the comparison).
        return column + QLatin1String(" = ") + sqlQuoted(value.toString());
    }
}

QString LoadedRow::unchangedCondition(const QSqlDatabase &db, const QString &alias) const
{
    // An always true condition lets a caller append it after AND without checking for an empty
    // row.
    if (values.isEmpty())
        return QStringLiteral("1 = 1");
    QStringList parts;
    parts.reserve(values.size());
    for (const auto &entry : values)
        parts << columnCondition(db, qualified(alias, entry.first), entry.second);
    // With alias t, a quantity of 5 and a NULL note, this gives "t.qty = 5 AND t.note IS NULL".
    return parts.join(QLatin1String(" AND "));
}

QString LoadedRow::unchangedCondition() const
{
    return unchangedCondition(mainDatabase);
}

StoredRowState missingRowState(const QString &table, const QString &keyCondition, const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!execRead(query, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keyCondition)))
        return StoredRowState::Changed;
    return query.next() ? StoredRowState::Changed : StoredRowState::Deleted;
}

StoredRowState missingRowState(const QString &table, const QString &keyCondition)
{
    return missingRowState(table, keyCondition, mainDatabase);
}

QString changedMeanwhileText()
{
    return QCoreApplication::translate("LoadedRow",
                                       "Запись не сохранена: её изменил другой пользователь. Обновите список.");
}

QString deletedMeanwhileText()
{
    return QCoreApplication::translate("LoadedRow",
                                       "Запись не сохранена: её удалил другой пользователь. Обновите список.");
}

QString refusalText(StoredRowState state)
{
    switch (state) {
    case StoredRowState::Changed:
        return changedMeanwhileText();
    case StoredRowState::Deleted:
        return deletedMeanwhileText();
    case StoredRowState::Failed:
        return QCoreApplication::translate("LoadedRow",
                                           "Запись не сохранена: не удалось проверить её в базе данных. Повторите "
                                           "попытку; если ошибка повторится, обратитесь к администратору.");
    // Leads to the empty string below, so a caller can test isEmpty() to learn that there is
    // nothing to tell.
    case StoredRowState::Unchanged:
        break;
    }
    return QString();
}
