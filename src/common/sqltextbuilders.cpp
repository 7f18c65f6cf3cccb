/*
 * Composes fragments of SQL as text for larger statements: the join and key that sort houses, sort
 * keys of amounts and dates, and display texts of dates, times and numbers. Arguments go into the
 * templates unchanged, so they must be SQL expressions, not values. The larger builders are made
 * of the smaller ones. fillPlaceholders and likeEscaped work on the text itself.
 */
#include "sqltextbuilders.h"

#include "appglobals.h"
#include "dbconnection.h"

namespace {

const QString &fiftyBlanks()
{
    static const QString blanks(50, QLatin1Char(' '));
    return blanks;
}

} // namespace

// The caller's query must supply the join keyword before this text and the alias H. NoChifr is the
// house number without its digits, and the number is split where that text is found: "12а" gives
// Hleft "12" and Hright "а". When the other characters do not stand together, as in "1а2б", "аб"
// is not found and the whole number stays in Hleft. LenTab adds one row with the greatest lengths.
QString houseSortJoinSql()
{
    return QStringLiteral(
               "(SELECT house_code AS code, case when NoChifr='' then house else case when instr(house, "
               "NoChifr) = 0 then house else substr(house, 1, instr(house, NoChifr)-1)end end AS Hleft, "
               "case when NoChifr='' then '' else case when instr(house, NoChifr) = 0 then '' else "
               "substr(house, instr(house, NoChifr), length(house)-instr(house, NoChifr)+1) end end AS "
               "Hright FROM(SELECT house_code, house, replace(replace(replace(replace(replace(replace("
               "replace(replace(replace(replace(house, '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), "
               "'5', ''), '6', ''), '7', ''), '8', ''), '9', '') AS NoChifr FROM %1houses) AS DopTab1) "
               "AS DopTab ON DopTab.code = H.house_code, (SELECT Hlen, COALESCE(Blen, 0) AS Blen, "
               "COALESCE(Slen, 0) AS Slen FROM (SELECT max(length(house)) AS Hlen, max(length(building)) "
               "AS Blen, max(length(structure)) AS Slen FROM %1houses) AS LenTab0) LenTab ")
        .arg(tablePrefix);
}

// Needs the columns that houseSortJoinSql brings in (Hleft, Hright and the three lengths). Each
// nullable piece is replaced by '' because one NULL would make the whole concatenated key NULL.
QString houseSortKeySql()
{
    const QString gap = QLatin1Char('\'') + fiftyBlanks() + QLatin1Char('\'');
    return QStringLiteral("substr(house_name, 1, instr(house_name, 'д. ')) || substr(%1, 1, Hlen) || "
                          "case when Hleft is null then '' else Hleft end || substr(%1, 1, Hlen) || "
                          "case when Hright is null then '' else Hright end || substr(%1, 1, Blen) || "
                          "case when building is null then '' else building end || substr(%1, 1, Slen) || "
                          "case when structure is null then '' else structure end ")
        .arg(gap);
}

QString sqlSubstr(const QString &text, const QString &length)
{
    return QStringLiteral("substr(%1, 1, %2)").arg(text, length);
}

QString sqlInstr(const QString &text, const QString &part)
{
    return QStringLiteral(" instr(%2, %1)").arg(part, text);
}

QString sqlTimeText(const QString &column)
{
    return QStringLiteral("substr(cast(%1 as text),  1, 5)").arg(column);
}

// Relies on the year-month-day text of a date: "2024-03-07" becomes "07.03.2024".
QString sqlDateText(const QString &column)
{
    return QStringLiteral("substr(cast(%1 as text), 9, 2)||'.' ||substr(cast(%1 as text), 6, 2)||'.' || "
                          "substr(cast(%1 as text), 1, 4)")
        .arg(column);
}

QString sqlDateTimeText(const QString &dateColumn, const QString &timeColumn)
{
    return QStringLiteral("case when %1 IS NULL OR %1 = '' then %2 else %2 || ' ' || %3 end")
        .arg(timeColumn, sqlDateText(dateColumn), sqlTimeText(timeColumn));
}

// Zeros are trimmed only when there is a point, or "100" would become "1"; "12.50" gives "12.5",
// and "3.00" loses its point too.
QString sqlNumberText(const QString &expr)
{
    if (DbDialect::isSqlite())
        return QStringLiteral("number_text(%1)").arg(expr);
    // A numeric's text without the zeros that its scale adds to the fraction.
    return QStringLiteral("case when strpos(cast(%1 as text), '.') > 0 then rtrim(rtrim(cast(%1 as text), '0'), '.') "
                          "else cast(%1 as text) end")
        .arg(expr);
}

QString sqlNumberCommaText(const QString &expr)
{
    return QStringLiteral("replace(%1, '.', ',')").arg(sqlNumberText(expr));
}

// The width may be at most 50, the number of fill characters in the literal: for width 20, a text
// of 5 characters gets 15 in front.
QString sqlPadLeft(const QString &expr, int width, char fill)
{
    return QStringLiteral("substr('%1', 1, %2-length(%3))||%3")
        .arg(QString(50, QLatin1Char(fill)), QString::number(width), expr);
}

// Amounts become whole hundredths of equal width, so that for amounts from zero up text order is
// number order: 1234.5 gives "123450" after 14 blanks.
QString sqlAmountSortKey(const QString &column)
{
    return sqlPadLeft(QStringLiteral("cast(cast(round(%1 * 100) as bigint) as text)").arg(column), 20, ' ');
}

QString sqlDateSortKey(const QString &column)
{
    return QStringLiteral("replace(substr(cast(%1 as text), 1, 10), '-', '')").arg(column);
}

QString sqlDatePart(const QString &column, const QString &part)
{
    if (part == QLatin1String("year"))
        return QStringLiteral("substr(cast(%1 as text), 1, 4)").arg(column);
    if (part == QLatin1String("month"))
        return QStringLiteral("substr(cast(%1 as text), 6, 2)").arg(column);
    if (part == QLatin1String("day"))
        return QStringLiteral("substr(cast(%1 as text), 9, 2)").arg(column);
    return QString();
}

// Fills %1, %2 and so on in one pass, so a "%1" inside an inserted value is never filled in turn.
// A number takes digits only while it stays within the count of values: with 3 values "%12" is the
// first value followed by "2", with 12 it is the twelfth. "%0" and numbers beyond the list stay as
// written.
QString fillPlaceholders(const QString &text, const QStringList &values)
{
    QString result;
    result.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%')) {
            int end = i + 1;
            int number = 0;
            while (end < text.size() && text.at(end).isDigit()
                   && number * 10 + text.at(end).digitValue() <= values.size()) {
                number = number * 10 + text.at(end).digitValue();
                ++end;
            }
            if (number >= 1) {
                result += values.at(number - 1);
                // Steps back by one because the loop's own increment follows.
                i = end - 1;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}

// The backslash is escaped as well, so one in the text is not taken for an escape. SQLite's LIKE
// has no default escape character and needs an ESCAPE clause naming the backslash.
QString likeEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return escaped;
}
