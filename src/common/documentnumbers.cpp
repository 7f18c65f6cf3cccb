/*
 * Finds the next number for a new document and builds the keys that put document numbers in order.
 * For a new number, the stored numbers of a period are read from the database, the greatest
 * counter is picked in C++ and one is added, all on digit texts. The sort keys exist twice, as C++
 * functions and as SQL expressions, and both forms have to give the same text for the same number.
 * The pattern in setting 78 steers both halves: without one, numbering and sorting fall back to
 * their plain variants.
 */
#include "documentnumbers.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "documentnumberpattern.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Accepts ASCII digits only. An empty text is refused, which lets the callers use an empty
// "greatest so far" to mean that nothing has been found yet.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString documentPeriodCondition(const QString &dateColumn, const QString &period, const QDate &date)
{
    if (period == QLatin1String("year"))
        return QStringLiteral(" substr(cast(%1 as text), 1, 4) = '%2'").arg(dateColumn, QString::number(date.year()));
    // The month is compared as the two characters from position 6 of the date's text, so it needs
    // its zero: March 2026 is compared with '2026' and '03'.
    if (period == QLatin1String("month"))
        return QStringLiteral(" substr(cast(%1 as text), 1, 4) = '%2' AND substr(cast(%1 as text), 6, 2) = '%3'")
            .arg(dateColumn, QString::number(date.year()),
                 QString::number(date.month()).rightJustified(2, QLatin1Char('0')));
    // A single day, written as the database stores dates.
    return QStringLiteral("%1 = %2").arg(dateColumn, DbDialect::dateLiteral(date));
}

QString nextDocumentNumber(const QString &table, const QString &numberColumn, const QString &dateColumn,
                           const QString &period, const QDate &date)
{
    const QString pattern = adjustmentValue(QStringLiteral("78"), QString());
    if (pattern.isEmpty())
        return nextPlainDocumentNumber(table, numberColumn, dateColumn, period, date);

    // Composing for `date` fixes everything but the counter; only the lengths of the two pieces
    // are needed to cut the counter out of the stored numbers.
    const DocumentNumberPattern::Composed pieces = DocumentNumberPattern(pattern).compose(date);
    const int before = pieces.beforeCounter.size();
    const int fixed = before + pieces.afterCounter.size();
    // The counter text of a stored number lies between the fixed pieces.
    const QString statement =
        QStringLiteral("SELECT substr(cast(%1 as text), %2, length(cast(%1 as text)) - %3) FROM %4 WHERE %5 "
                       "AND length(cast(%1 as text)) > %3")
            .arg(numberColumn, QString::number(before + 1), QString::number(fixed), table,
                 documentPeriodCondition(dateColumn, period, date));
    QSqlQuery query(mainDatabase);
    QString greatest;
    if (execRead(query, statement)) {
        while (query.next()) {
            // The greatest is chosen here and not by MAX in SQL, which would compare texts and put
            // "9" above "10".
            const QString counter = query.value(0).toString();
            if (isWholeNumber(counter)
                && (greatest.isEmpty() || compareNumbers(counter, QStringLiteral(">"), greatest)))
                greatest = counter;
        }
    } else {
        errorMessage(nullptr, query);
    }
    QString counter = greatest.isEmpty() ? QStringLiteral("1") : addNumbers(greatest, QStringLiteral("1"));
    // Padding only widens: with "nnn" 18 becomes 018, while 1000 keeps its four digits.
    if (pieces.counterWidth > 1 && pieces.counterWidth > counter.size())
        counter = counter.rightJustified(pieces.counterWidth, QLatin1Char('0'));
    return pieces.beforeCounter + counter + pieces.afterCounter;
}

QString nextPlainDocumentNumber(const QString &table, const QString &numberColumn, const QString &dateColumn,
                                const QString &period, const QDate &date)
{
    QSqlQuery query(mainDatabase);
    QString result;
    if (execRead(query, QStringLiteral("SELECT %1 FROM %4%2 WHERE %3")
                            .arg(numberColumn, table, documentPeriodCondition(dateColumn, period, date), tablePrefix))) {
        QString bestLead;
        QString bestNumber;
        while (query.next()) {
            const QString number = query.value(0).toString();
            const int dash = number.indexOf(QLatin1Char('-'));
            // "15-A" has the lead "15". A number such as "15/2", or one that starts with the dash,
            // has no whole number as its lead and is skipped.
            const QString lead = (dash < 0 ? number : number.left(dash)).trimmed();
            if (!isWholeNumber(lead))
                continue;
            // Equal leads are decided by the whole text, so the result doesn't depend on the order
            // of the rows: "15-A" and "15-B" give "16-B".
            const bool greater = bestLead.isEmpty() || compareNumbers(lead, QStringLiteral(">"), bestLead)
                                 || (compareNumbers(lead, QStringLiteral("="), bestLead) && number > bestNumber);
            if (greater) {
                bestLead = lead;
                bestNumber = number;
            }
        }
        if (bestLead.isEmpty()) {
            result = QStringLiteral("1");
        } else {
            const int dash = bestNumber.indexOf(QLatin1Char('-'));
            result = addNumbers(bestLead, QStringLiteral("1")) + (dash < 0 ? QString() : bestNumber.mid(dash));
        }
    }
    errorMessage(nullptr, query);
    return result;
}

QString documentNumberSortKey(const QString &number)
{
    if (number.isEmpty())
        return QStringLiteral("2");
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // The first character sets the class: 0 for a leading digit, 1 for anything else, 2 for an
    // empty number.
    QString key(isDigit(number.at(0)) ? QStringLiteral("0") : QStringLiteral("1"));
    key.reserve(number.size() + 8);
    for (int i = 0; i < number.size();) {
        if (!isDigit(number.at(i))) {
            key += number.at(i++);
            continue;
        }
        int end = i;
        while (end < number.size() && isDigit(number.at(end)))
            ++end;
        int first = i;
        while (first < end && number.at(first) == QLatin1Char('0'))
            ++first;
        // The count in front makes a longer run sort higher: "3" gives 00013 and "10" gives
        // 000210, which differ first at 1 against 2. Leading zeros don't count, so "007" and "7"
        // share one key.
        key += QString::number(end - first).rightJustified(3, QLatin1Char('0'));
        key += number.midRef(first, end - first);
        i = end;
    }
    return key;
}

QString sqlNumberSortKey(const QString &column)
{
    if (DbDialect::isSqlite())
        return QStringLiteral("number_sort_key(%1)").arg(column);
    // regexp_matches splits the text into runs of digits and of other characters, and the
    // ordinality keeps them in order when they are joined again. An empty or NULL column yields no
    // runs, so COALESCE supplies '' and the key is just '2'. A change here has to be made in
    // documentNumberSortKey as well.
    return QStringLiteral(
               "(case when %1 ~ '^[0-9]' then '0' when %1 IS NULL OR %1 = '' then '2' else '1' end || "
               "COALESCE((SELECT string_agg(case when NSK.part[1] ~ '^[0-9]' then "
               "lpad(cast(length(ltrim(NSK.part[1], '0')) as text), 3, '0') || ltrim(NSK.part[1], '0') "
               "else NSK.part[1] end, '' ORDER BY NSK.n) FROM regexp_matches(%1, '[0-9]+|[^0-9]+', 'g') "
               "WITH ORDINALITY AS NSK(part, n)), '')) COLLATE \"C\"")
        .arg(column);
}

namespace {

// A run of digits as the keys write it: its length in three digits, then the digits
// without their leading zeros.
QString digitsKey(const QString &digits)
{
    // A run of zeros alone becomes "000" with no digits after it, which sorts before every greater
    // value.
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return QString::number(digits.size() - first).rightJustified(3, QLatin1Char('0')) + digits.mid(first);
}

// A pattern with only a counter needs no regrouping, so it's left to the plain key.
bool isDated(const DocumentNumberPattern::Shape &shape)
{
    return shape.yearGroup > 0 || shape.monthGroup > 0;
}

} // namespace

QString documentNumberPatternText()
{
    return adjustmentValue(QStringLiteral("78"), QString());
}

QString documentNumberSortKey(const QString &number, const QString &pattern)
{
    if (pattern.isEmpty())
        return documentNumberSortKey(number);
    // The last pattern's shape is kept: a list's numbers come one after another.
    static QString shapedPattern;
    static DocumentNumberPattern::Shape shape;
    static QRegularExpression regex;
    // The three statics change together. An empty pattern has already returned above, so the first
    // call that gets here always fills them.
    if (pattern != shapedPattern) {
        shapedPattern = pattern;
        shape = DocumentNumberPattern(pattern).shape();
        regex.setPattern(shape.regex);
    }
    const QRegularExpressionMatch match = isDated(shape) ? regex.match(number) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return documentNumberSortKey(number);
    // With "N/M/Y", "2/12/2026" becomes 0, 0042026, 00212 and 0012 joined together. The leading 0
    // puts matching numbers in the class of those that begin with a digit, even if the pattern
    // starts with a letter.
    QString key(QStringLiteral("0"));
    for (const int group : {shape.yearGroup, shape.monthGroup, shape.counterGroup}) {
        if (group > 0)
            key += digitsKey(match.captured(group));
    }
    return key;
}

QString sqlDocumentNumberSortKey(const QString &column)
{
    const QString pattern = documentNumberPatternText();
    const DocumentNumberPattern::Shape shape = DocumentNumberPattern(pattern).shape();
    if (!isDated(shape))
        return sqlNumberSortKey(column);
    if (DbDialect::isSqlite())
        return QStringLiteral("number_sort_key(%1, %2)").arg(column, sqlQuoted(pattern));
    QStringList parts{QStringLiteral("'0'")};
    // Year, month, counter: the same order as in the C++ key, whatever order the groups have in
    // the expression.
    for (const int group : {shape.yearGroup, shape.monthGroup, shape.counterGroup}) {
        if (group <= 0)
            continue;
        const QString digits = QStringLiteral("(regexp_match(%1, %2))[%3]").arg(column, sqlQuoted(shape.regex)).arg(group);
        parts << QStringLiteral("lpad(cast(length(ltrim(%1, '0')) as text), 3, '0') || ltrim(%1, '0')").arg(digits);
    }
    // The CASE is needed because regexp_match gives NULL for a number of another shape, and
    // joining with NULL would make the whole key NULL.
    return QStringLiteral("(case when %1 ~ %2 then %3 else %4 end) COLLATE \"C\"")
        .arg(column, sqlQuoted(shape.regex), parts.join(QStringLiteral(" || ")), sqlNumberSortKey(column));
}
