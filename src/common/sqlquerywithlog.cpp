#include "sqlquerywithlog.h"

#include "maintransaction.h"

#include <QVector>

bool operationLogEnabled = false;

namespace {

// For each character: true when it belongs to a single-quoted value (quotes included).
// A doubled quote inside a value closes and reopens it, so it stays inside.
QVector<bool> quotedMask(const QString &text)
{
    QVector<bool> mask(text.size(), false);
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\'')) {
            mask[i] = true;
            inQuotes = !inQuotes;
        } else {
            mask[i] = inQuotes;
        }
    }
    return mask;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// First case-insensitive occurrence outside quoted values; a needle that begins or ends
// with a letter must not be part of a longer word ("SET" is not found in "asset").
int indexOutside(const QString &text, const QVector<bool> &mask, const QString &needle, int from)
{
    const bool wordBefore = isWordChar(needle.at(0));
    const bool wordAfter = isWordChar(needle.at(needle.size() - 1));
    for (int i = text.indexOf(needle, qMax(from, 0), Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(needle, i + 1, Qt::CaseInsensitive)) {
        const int end = i + needle.size();
        if (mask.at(i) || (wordBefore && i > 0 && isWordChar(text.at(i - 1)))
            || (wordAfter && end < text.size() && isWordChar(text.at(end))))
            continue;
        return i;
    }
    return -1;
}

// The bracket that closes the one opened just before `from`, outside quoted values; -1
// when it stays open. A WHERE that ends in a bracket of its own is not taken for values.
int closingBracket(const QString &text, const QVector<bool> &mask, int from)
{
    int depth = 1;
    for (int i = qMax(from, 0); i < text.size(); ++i) {
        if (mask.at(i))
            continue;
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// Replaces every case-insensitive occurrence of `from` outside single quotes.
QString replaceOutsideQuotes(const QString &text, const QString &from, const QString &to)
{
    const QVector<bool> mask = quotedMask(text);
    QString result;
    result.reserve(text.size() + 8);
    int i = 0;
    while (i < text.size()) {
        if (!mask.at(i) && text.midRef(i, from.size()).compare(from, Qt::CaseInsensitive) == 0) {
            result += to;
            i += from.size();
            continue;
        }
        result += text.at(i);
        ++i;
    }
    return result;
}

// True when the word SET outside quoted values is followed (after blanks) by "(".
bool hasRowValueSet(const QString &text)
{
    bool inQuotes = false;
    const int size = text.size();
    for (int i = 0; i + 3 <= size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes || (c != QLatin1Char('S') && c != QLatin1Char('s')))
            continue;
        if (text.midRef(i, 3).compare(QLatin1String("SET"), Qt::CaseInsensitive) != 0
            || (i > 0 && isWordChar(text.at(i - 1))) || (i + 3 < size && isWordChar(text.at(i + 3))))
            continue;
        int next = i + 3;
        while (next < size && text.at(next).isSpace())
            ++next;
        return next < size && text.at(next) == QLatin1Char('(');
    }
    return false;
}

} // namespace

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
    if (QSqlQuery::exec(normalizeUpdate(query)))
        return true;
    noteFailedStatement(*this);
    return false;
}

QString QSqlQueryWithLog::simplifyOutsideQuotes(const QString &query)
{
    QString result;
    result.reserve(query.size());
    bool inQuotes = false;
    bool pendingSpace = false;
    for (const QChar c : query) {
        if (!inQuotes && c.isSpace()) {
            pendingSpace = true;
            continue;
        }
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        if (pendingSpace && !result.isEmpty())
            result += QLatin1Char(' ');
        pendingSpace = false;
        result += c;
    }
    return result;
}

QString QSqlQueryWithLog::normalizeStatement(const QString &query)
{
    QString s = simplifyOutsideQuotes(query);
    s = replaceOutsideQuotes(s, QStringLiteral("VALUES("), QStringLiteral("VALUES ("));
    s = replaceOutsideQuotes(s, QStringLiteral("SET("), QStringLiteral("SET ("));
    s = replaceOutsideQuotes(s, QStringLiteral(")="), QStringLiteral(") ="));
    s = replaceOutsideQuotes(s, QStringLiteral("=("), QStringLiteral("= ("));
    return s;
}

int QSqlQueryWithLog::indexOutsideQuotes(const QString &text, const QString &needle, int from)
{
    return indexOutside(text, quotedMask(text), needle, from);
}

QString QSqlQueryWithLog::unquoted(const QString &piece)
{
    QString result;
    result.reserve(piece.size());
    bool inQuotes = false;
    for (int i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        if (c != QLatin1Char('\'')) {
            result += c;
        } else if (inQuotes && i + 1 < piece.size() && piece.at(i + 1) == QLatin1Char('\'')) {
            result += c;  // a doubled quote inside a value is one quote of the text
            ++i;
        } else {
            inQuotes = !inQuotes;
        }
    }
    return result;
}

bool QSqlQueryWithLog::splitRowValueUpdate(const QString &s, RowValueParts *parts)
{
    const QVector<bool> mask = quotedMask(s);
    const int p = indexOutside(s, mask, QStringLiteral("SET ("), 0);
    if (p < 0 || indexOutside(s, mask, QStringLiteral(") = ("), 0) < 0)
        return false;
    const int columnsEnd = indexOutside(s, mask, QStringLiteral(") ="), 0);
    const int valuesStart = indexOutside(s, mask, QStringLiteral("= ("), 0) + 3;
    const int lastParen = closingBracket(s, mask, valuesStart);
    if (columnsEnd < p + 5 || lastParen < 0 || valuesStart > lastParen)
        return false;
    parts->head = s.left(p + 4);
    parts->columns = s.mid(p + 5, columnsEnd - (p + 5)).split(QLatin1Char(','));
    splitOutsideQuotes(s.mid(valuesStart, lastParen - valuesStart), &parts->values);
    parts->tail = s.mid(lastParen + 1);
    return true;
}

QString QSqlQueryWithLog::normalizeUpdate(const QString &query)
{
    // Only the row-value form ("SET (") is rewritten; an UPDATE that assigns its columns
    // one by one goes as written, without taking the statement apart.
    if (!query.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) || !hasRowValueSet(query))
        return query;
    RowValueParts parts;
    if (!splitRowValueUpdate(normalizeStatement(query), &parts))
        return query;
    // Fewer values than columns: the rewrite has nothing to assign to the last columns,
    // so the statement goes to the database as written and the database reports it.
    if (parts.values.size() < parts.columns.size())
        return query;

    QString result = parts.head;
    for (int i = 0; i < parts.columns.size(); ++i)
        result += parts.columns.at(i) + QLatin1String(" = ") + parts.values.at(i) + QLatin1String(", ");
    result.chop(2);
    result += QLatin1Char(' ');
    result += parts.tail;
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
