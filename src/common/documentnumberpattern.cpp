/*
 * Cuts a number pattern once, on construction, into up to three pairs of literal text and field,
 * plus a literal tail. compose() and shape() then walk these pairs in order without changing them:
 * the one fills in a date and leaves a gap for the counter, the other builds a regular expression
 * that captures the fields. Both take the first counter run as the counter and later runs as text,
 * so the field rules of the two have to change together.
 */
#include "documentnumberpattern.h"

namespace {

bool isFieldLetter(QChar c)
{
    switch (c.unicode()) {
    case 'Y': case 'y': case 'M': case 'm': case 'N': case 'n':
        return true;
    default:
        return false;
    }
}

bool isCounter(QChar c)
{
    return c == QLatin1Char('N') || c == QLatin1Char('n');
}

// The text as a regular expression of itself: a character that is no letter or digit
// escaped, as both Qt's and PostgreSQL's expressions read it.
QString literalRegex(const QString &text)
{
    QString regex;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber())
            regex += QLatin1Char('\\');
        regex += c;
    }
    return regex;
}

} // namespace

// Field letters count wherever they stand, even inside a word: "Nr-yy" is read as the counter N,
// the literal "r-" and the year yy.
DocumentNumberPattern::DocumentNumberPattern(const QString &pattern)
{
    int pos = 0;
    const int length = pattern.size();
    while (m_pairs.size() < 3 && pos < length) {
        Pair pair;
        while (pos < length && !isFieldLetter(pattern.at(pos)))
            pair.literal += pattern.at(pos++);
        if (pos < length) {
            pair.field = pattern.at(pos);
            // The run ends at a change of case too: "Yy" is two year fields of length 1, not one
            // of length 2.
            while (pos < length && pattern.at(pos) == pair.field) {
                ++pair.runLength;
                ++pos;
            }
        }
        m_pairs.append(pair);
    }
    // With fewer than three pairs the loop has used up the whole pattern, any closing text being
    // the literal of a pair without a field, so no tail is left.
    if (m_pairs.size() == 3)
        m_tail = pattern.mid(pos);
}

DocumentNumberPattern::Composed DocumentNumberPattern::compose(const QDate &date) const
{
    Composed result;
    bool counterFound = false;
    for (const Pair &pair : m_pairs) {
        // Text goes before the counter until that is met and after it from then on: "N/M/Y" for 9
        // December 2026 gives "" and "/12/2026".
        QString &target = counterFound ? result.afterCounter : result.beforeCounter;
        target += pair.literal;
        const QChar field = pair.field.toUpper();
        if (field == QLatin1Char('Y')) {
            target += date.toString(pair.runLength == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        } else if (field == QLatin1Char('M')) {
            target += date.toString(pair.runLength == 2 ? QStringLiteral("MM") : QStringLiteral("M"));
        } else if (isCounter(pair.field)) {
            if (counterFound) {
                target += QString(pair.runLength, pair.field);
            } else {
                counterFound = true;
                result.counterWidth = pair.runLength;
            }
        }
    }
    (counterFound ? result.afterCounter : result.beforeCounter) += m_tail;
    return result;
}

DocumentNumberPattern::Shape DocumentNumberPattern::shape() const
{
    // Groups are numbered in the order of the pattern: "N/M/Y" gives
    // ^([0-9]+)\/([0-9]{1,2})\/([0-9]{4})$ with counter group 1, month group 2 and year group 3.
    Shape result;
    result.regex = QStringLiteral("^");
    int group = 0;
    for (const Pair &pair : m_pairs) {
        result.regex += literalRegex(pair.literal);
        const QChar field = pair.field.toUpper();
        if (field == QLatin1Char('Y')) {
            result.regex += pair.runLength == 2 ? QStringLiteral("([0-9]{2})") : QStringLiteral("([0-9]{4})");
            result.yearGroup = ++group;
        } else if (field == QLatin1Char('M')) {
            result.regex += pair.runLength == 2 ? QStringLiteral("([0-9]{2})") : QStringLiteral("([0-9]{1,2})");
            result.monthGroup = ++group;
        } else if (isCounter(pair.field)) {
            if (result.counterGroup) {
                result.regex += literalRegex(QString(pair.runLength, pair.field));
            } else {
                // The run's length sets no limit here, because a counter can outgrow it: "nnn"
                // also makes 1000.
                result.regex += QStringLiteral("([0-9]+)");
                result.counterGroup = ++group;
            }
        }
    }
    result.regex += literalRegex(m_tail);
    // A pattern without a counter has it after everything else.
    if (!result.counterGroup) {
        result.regex += QStringLiteral("([0-9]+)");
        result.counterGroup = ++group;
    }
    result.regex += QLatin1Char('$');
    return result;
}
