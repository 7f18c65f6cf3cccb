#pragma once
// Statements of the order lines and job lines built from lists of columns and of values,
// so that every value is put in once (no placeholder inside a value is ever filled).
// The values are SQL already: literals made by sqlValue, or keys.
#include <QString>
#include <QStringList>

namespace OrderSqlTexts {

// "INSERT INTO <table> (<columns>) VALUES (<values>)"
QString insertStatement(const QString &table, const QStringList &columns, const QStringList &values);

// "UPDATE <table> SET (<columns>) = (<values>) WHERE <condition>", the row-value form that
// QSqlQueryWithLog writes out for the database.
QString updateStatement(const QString &table, const QStringList &columns, const QStringList &values,
                        const QString &condition);

// sqlValue of every text: NULL for an empty one, else the quoted text.
QStringList literals(const QStringList &texts);

} // namespace OrderSqlTexts
