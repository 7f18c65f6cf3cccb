#include "sqlquerywithlog.h"

bool operationLogEnabled = false;

QSqlQueryWithLog::QSqlQueryWithLog(QSqlDatabase db)
    : QSqlQuery(db)
{
}

QSqlQueryWithLog::QSqlQueryWithLog(const QString &query, QSqlDatabase db)
    : QSqlQuery(query, db)
{
}

bool QSqlQueryWithLog::exec(const QString &query)
{
    if (operationLogEnabled && !logging(query))
        return false;
    return QSqlQuery::exec(normalizeUpdate(query));
}

QString QSqlQueryWithLog::simplifyOutsideQuotes(const QString &query)
{
    QString result;
    result.reserve(query.size());
    bool inQuotes = false;
    bool pendingSpace = false;
    for (const QChar c : query) {
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        if (!inQuotes && c.isSpace()) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !result.isEmpty())
            result += QLatin1Char(' ');
        pendingSpace = false;
        result += c;
    }
    return result;
}

namespace {

// Replaces every case-insensitive occurrence of `from` outside single quotes.
QString replaceOutsideQuotes(const QString &text, const QString &from, const QString &to)
{
    QString result;
    result.reserve(text.size() + 8);
    bool inQuotes = false;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (!inQuotes && text.midRef(i, from.size()).compare(from, Qt::CaseInsensitive) == 0) {
            result += to;
            i += from.size();
            continue;
        }
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        result += c;
        ++i;
    }
    return result;
}

} // namespace

QString QSqlQueryWithLog::normalizeStatement(const QString &query)
{
    QString s = simplifyOutsideQuotes(query);
    s = replaceOutsideQuotes(s, QStringLiteral("VALUES("), QStringLiteral("VALUES ("));
    s = replaceOutsideQuotes(s, QStringLiteral("SET("), QStringLiteral("SET ("));
    s = replaceOutsideQuotes(s, QStringLiteral(")="), QStringLiteral(") ="));
    s = replaceOutsideQuotes(s, QStringLiteral("=("), QStringLiteral("= ("));
    return s;
}

QString QSqlQueryWithLog::normalizeUpdate(const QString &query)
{
    if (query.left(6).toUpper() != QLatin1String("UPDATE"))
        return query;
    const QString s = normalizeStatement(query);
    const int p = s.indexOf(QLatin1String("SET ("), 0, Qt::CaseInsensitive);
    const int columnsEnd = s.indexOf(QLatin1String(") ="));
    const int valuesStart = s.indexOf(QLatin1String("= ("));
    if (p < 0 || s.indexOf(QLatin1String(") = (")) < 0 || columnsEnd < p || valuesStart < 0)
        return query;
    const int lastParen = s.lastIndexOf(QLatin1Char(')'));

    QString result = s.left(p + 4);
    const QStringList columns = s.mid(p + 5, columnsEnd - (p + 5)).split(QLatin1Char(','));
    QStringList values;
    splitOutsideQuotes(s.mid(valuesStart + 3, lastParen - (valuesStart + 3)), &values);
    for (int i = 0; i < columns.size(); ++i) {
        const QString value = i < values.size() ? values.at(i) : QStringLiteral("NULL");
        result += columns.at(i) + QLatin1String(" = ") + value + QLatin1String(", ");
    }
    result.chop(2);
    result += QLatin1Char(' ');
    result += s.mid(lastParen + 1);
    return result;
}

void QSqlQueryWithLog::splitOutsideQuotes(const QString &text, QStringList *out)
{
    if (!out)
        return;
    out->clear();
    bool inQuotes = false;
    QString piece;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) {
            inQuotes = !inQuotes;
            piece += c;
        } else if (c == QLatin1Char(',') && !inQuotes) {
            out->append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    out->append(piece);
}
