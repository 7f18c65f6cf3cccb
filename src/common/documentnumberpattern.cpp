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

} // namespace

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
            while (pos < length && pattern.at(pos) == pair.field) {
                ++pair.runLength;
                ++pos;
            }
        }
        m_pairs.append(pair);
    }
    if (m_pairs.size() == 3)
        m_tail = pattern.mid(pos);
}

DocumentNumberPattern::Composed DocumentNumberPattern::compose(const QDate &date) const
{
    Composed result;
    bool counterFound = false;
    for (const Pair &pair : m_pairs) {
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
