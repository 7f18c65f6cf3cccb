/*
 * Takes an UPDATE statement apart into its head, table, set columns and condition, so that it can
 * be compared with other statements or rewritten. parse() accepts only a single plain UPDATE with
 * one WHERE and sets `valid` last, after every check has passed. Keywords and separators count
 * only where topLevelMask() finds them outside quotes and brackets. The comparing methods test
 * `valid` themselves; guarded() and selectStatement() do not, so their caller must.
 */
#include "updatestatement.h"

#include <QRegularExpression>
#include <QVector>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// For every character of the text: true when it stands outside quoted texts ('...'),
// quoted names ("...") and brackets. False in `balanced` when a quote or bracket stays open.
QVector<bool> topLevelMask(const QString &text, bool *balanced)
{
    // Quotes and brackets themselves stay false, as does everything inside them. The mask has the
    // same indexes as the text, so later searches must use positions in that same text.
    QVector<bool> top(text.size(), false);
    int depth = 0;
    QChar quote;
    bool sound = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                if (i + 1 < text.size() && text.at(i + 1) == quote)
                    ++i;  // a doubled quote stands for itself
                else
                    quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Going below zero is remembered, because ")(" ends at depth 0 and would otherwise
            // pass as balanced.
            if (--depth < 0)
                sound = false;
        } else {
            top[i] = depth == 0;
        }
    }
    *balanced = sound && quote.isNull() && depth == 0;
    return top;
}

// The position of the keyword standing alone outside quotes and brackets, from `from` on; -1 when none.
int findKeyword(const QString &text, const QVector<bool> &top, const QString &keyword, int from = 0)
{
    const int length = keyword.size();
    for (int i = from; i + length <= text.size(); ++i) {
        // Testing the first character is enough: a keyword has only letters, so no quote or
        // bracket can begin within it. The neighbours are then checked so that WHERE is not found
        // inside a name such as where_used.
        if (!top.at(i) || text.midRef(i, length).compare(keyword, Qt::CaseInsensitive) != 0)
            continue;
        if (i > 0 && isWordCharacter(text.at(i - 1)))
            continue;
        if (i + length < text.size() && isWordCharacter(text.at(i + length)))
            continue;
        return i;
    }
    return -1;
}

// The top-level positions of one character in [from, to).
QVector<int> topLevelPositions(const QString &text, const QVector<bool> &top, QChar c, int from, int to)
{
    QVector<int> found;
    for (int i = from; i < to; ++i) {
        if (top.at(i) && text.at(i) == c)
            found << i;
    }
    return found;
}

// The names of "(a, b, c)", or empty when one is not a plain name.
QStringList bracketedNames(const QString &list)
{
    QStringList names;
    // One bad part empties the whole list, which parse() then refuses as having no columns.
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!isIdentifier(name))
            return QStringList();
        names << name;
    }
    return names;
}

} // namespace

UpdateStatement UpdateStatement::parse(const QString &statement)
{
    UpdateStatement result;
    QString text = statement.trimmed();
    // Only one closing semicolon is taken off. Any other at the top level means a second statement
    // and is refused below.
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    bool balanced = false;
    const QVector<bool> top = topLevelMask(text, &balanced);
    if (!balanced || findKeyword(text, top, QStringLiteral("UPDATE")) != 0
        || !topLevelPositions(text, top, QLatin1Char(';'), 0, text.size()).isEmpty())
        return result;

    // The white space after SET belongs to the match, so its end is where the assignments begin.
    static const QRegularExpression tablePart(QStringLiteral("^UPDATE\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s+SET\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch table = tablePart.match(text);
    if (!table.hasMatch())
        return result;
    const int setEnd = table.capturedEnd(0);
    const int where = findKeyword(text, top, QStringLiteral("WHERE"), setEnd);
    // One WHERE of the statement itself; an UPDATE ... FROM (a join) is not a record's.
    if (where < 0 || findKeyword(text, top, QStringLiteral("WHERE"), where + 5) >= 0
        || findKeyword(text, top, QStringLiteral("FROM"), setEnd) >= 0
        || findKeyword(text, top, QStringLiteral("RETURNING"), setEnd) >= 0)
        return result;

    const QString condition = text.mid(where + 5).trimmed();
    const QString assignments = text.mid(setEnd, where - setEnd).trimmed();
    if (condition.isEmpty() || assignments.isEmpty())
        return result;

    QStringList columns;
    // The names in the first brackets are plain, so the first ")" closes them. For "(a, b) = (x,
    // y)" it is at index 5, and the text between is "a, b".
    if (assignments.startsWith(QLatin1Char('('))) {
        // SET (a, b) = (x, y)
        const int close = assignments.indexOf(QLatin1Char(')'));
        if (close < 0 || !assignments.mid(close + 1).trimmed().startsWith(QLatin1Char('=')))
            return result;
        columns = bracketedNames(assignments.mid(1, close - 1));
    } else {
        // SET a = x, b = y
        const int start = setEnd;
        const int end = where;
        // Commas within brackets are not counted: "a = f(1, 2), b = 3" has one separator and gives
        // a and b. The end is added as a last separator so that the loop also handles the final
        // assignment.
        QVector<int> commas = topLevelPositions(text, top, QLatin1Char(','), start, end);
        commas << end;
        int from = start;
        for (int comma : commas) {
            const QVector<int> equals = topLevelPositions(text, top, QLatin1Char('='), from, comma);
            const QString name = equals.isEmpty() ? QString() : text.mid(from, equals.first() - from).trimmed();
            if (!isIdentifier(name))
                return result;
            columns << name;
            from = comma + 1;
        }
    }
    if (columns.isEmpty())
        return result;

    result.valid = true;
    // The head keeps the assigned values and the space before WHERE, which guarded() relies on
    // when it puts its own WHERE right after it.
    result.head = text.left(where);
    result.tableName = table.captured(1);
    result.setColumns = columns;
    result.whereCondition = condition;
    return result;
}

bool UpdateStatement::writesSame(const UpdateStatement &other) const
{
    // The heads are compared exactly, so a different value, letter case or spacing makes them
    // differ.
    return valid && other.valid && head == other.head;
}

bool UpdateStatement::sameRecord(const UpdateStatement &other) const
{
    return valid && other.valid && tableName.compare(other.tableName, Qt::CaseInsensitive) == 0
           && whereCondition.simplified() == other.whereCondition.simplified();
}

namespace {

// A condition as compared with another: white space simplified, a quoted whole number
// written without its quotes.
QString comparableCondition(const QString &condition)
{
    // Makes id = '5' and id = 5 compare as equal. The digits are not changed, so '05' still
    // differs from 5.
    static const QRegularExpression quotedNumber(QStringLiteral("'(-?[0-9]+)'"));
    QString text = condition.simplified();
    text.replace(quotedNumber, QStringLiteral("\\1"));
    return text;
}

} // namespace

QString UpdateStatement::deletionCondition(const QString &deleteStatement) const
{
    if (!valid)
        return QString();
    QString text = deleteStatement.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    bool balanced = false;
    const QVector<bool> top = topLevelMask(text, &balanced);
    if (!balanced || findKeyword(text, top, QStringLiteral("DELETE")) != 0
        || !topLevelPositions(text, top, QLatin1Char(';'), 0, text.size()).isEmpty())
        return QString();
    static const QRegularExpression tablePart(
        QStringLiteral("^DELETE\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s+WHERE\\s"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch table = tablePart.match(text);
    if (!table.hasMatch() || findKeyword(text, top, QStringLiteral("WHERE"), table.capturedEnd(0)) >= 0
        || tableName.compare(table.captured(1), Qt::CaseInsensitive) != 0)
        return QString();
    const QString condition = text.mid(table.capturedEnd(0)).trimmed();
    const QString deleted = comparableCondition(condition);
    const QString updated = comparableCondition(whereCondition);
    // The deletion may be wider than the update: "id = 5" covers "id = 5 AND state = 2". Requiring
    // " AND " after the shared part keeps "id = 5" from matching "id = 55". The condition is
    // returned as the deletion wrote it, not in its compared form.
    if (updated == deleted || updated.startsWith(deleted + QLatin1String(" AND "), Qt::CaseInsensitive))
        return condition;
    return QString();
}

bool UpdateStatement::deletesAnotherRecord(const QString &deleteStatement) const
{
    if (!valid)
        return false;
    // The deletion must consist of one key compared with one whole number, and the update must
    // start with such a comparison. Anything else gives false, so false also covers statements
    // that cannot be judged. An update of id = 7 and a deletion of id = '8' give true.
    static const QRegularExpression deletion(
        QStringLiteral("^\\s*DELETE\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s+WHERE\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s*=\\s*"
                       "('-?[0-9]+'|-?[0-9]+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyFirst(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_.]*)\\s*=\\s*('-?[0-9]+'|-?[0-9]+)(\\s+AND\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch deleted = deletion.match(deleteStatement);
    const QRegularExpressionMatch updated = keyFirst.match(whereCondition.simplified());
    if (!deleted.hasMatch() || !updated.hasMatch() || tableName.compare(deleted.captured(1), Qt::CaseInsensitive) != 0
        || updated.captured(1).compare(deleted.captured(2), Qt::CaseInsensitive) != 0)
        return false;
    return comparableCondition(deleted.captured(3)) != comparableCondition(updated.captured(2));
}

QString UpdateStatement::guarded(const QString &extra) const
{
    // The brackets keep an OR in either condition from reaching into the other. The three texts go
    // in with one arg() call, so a "%2" inside a stored value is not taken for a placeholder.
    return QStringLiteral("%1WHERE (%2) AND (%3)").arg(head, whereCondition, extra);
}

QString UpdateStatement::selectStatement() const
{
    // Reads the columns the update would write, in the order it sets them, from the rows its
    // condition selects.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(setColumns.join(QLatin1String(", ")), tableName, whereCondition);
}
