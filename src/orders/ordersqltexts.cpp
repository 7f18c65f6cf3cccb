/*
 * Joins column and value lists into INSERT and UPDATE texts, pairing them by position, so both
 * lists need the same length and order.
 */
#include "ordersqltexts.h"

#include "database.h"

namespace OrderSqlTexts {

namespace {

const QLatin1String separator(", ");

} // namespace

QString insertStatement(const QString &table, const QStringList &columns, const QStringList &values)
{
    return QLatin1String("INSERT INTO ") + table + QLatin1String(" (") + columns.join(separator)
        + QLatin1String(") VALUES (") + values.join(separator) + QLatin1Char(')');
}

QString updateStatement(const QString &table, const QStringList &columns, const QStringList &values,
                        const QString &condition)
{
    // Columns a, b with values 1, NULL give "SET (a, b) = (1, NULL)"; the condition goes in as it
    // stands, without escaping.
    return QLatin1String("UPDATE ") + table + QLatin1String(" SET (") + columns.join(separator)
        + QLatin1String(") = (") + values.join(separator) + QLatin1String(") WHERE ") + condition;
}

QStringList literals(const QStringList &texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString &text : texts)
        result << sqlValue(text);
    return result;
}

} // namespace OrderSqlTexts
