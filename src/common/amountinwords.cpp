/*
 * Writes an amount out by working on its text, never on a floating-point number. The integer
 * digits are consumed from the right: two digits for the roubles, one for the hundreds, then two
 * and one again for thousands, millions and milliards. Each helper cuts its digits off the shared
 * string and puts its words in front of the result, so the order of the calls is the order of the
 * digits. The word tables are globals, filled on first use.
 */
#include "amountinwords.h"

#include <QRegularExpression>

QStringList numberUnits;
QStringList numberUnitsFeminine;
QStringList numberTeens;
QStringList numberTens;
QStringList numberHundreds;
QStringList kopeckEndings;
QStringList roubleEndings;
QStringList thousandEndings;
QStringList millionEndings;

void initNumberWords()
{
    numberUnits = QStringList{
        QStringLiteral("ноль "), QStringLiteral("один "), QStringLiteral("два "),
        QStringLiteral("три "), QStringLiteral("четыре "), QStringLiteral("пять "),
        QStringLiteral("шесть "), QStringLiteral("семь "), QStringLiteral("восемь "),
        QStringLiteral("девять ")};
    // Thousands are feminine in Russian, so 1 and 2 differ from the table above: "одна тысяча",
    // "две тысячи".
    numberUnitsFeminine = QStringList{
        QString(), QStringLiteral("одна "), QStringLiteral("две "),
        QStringLiteral("три "), QStringLiteral("четыре "), QStringLiteral("пять "),
        QStringLiteral("шесть "), QStringLiteral("семь "), QStringLiteral("восемь "),
        QStringLiteral("девять ")};
    numberTeens = QStringList{
        QStringLiteral("десять "), QStringLiteral("одиннадцать "),
        QStringLiteral("двенадцать "), QStringLiteral("тринадцать "),
        QStringLiteral("четырнадцать "), QStringLiteral("пятнадцать "),
        QStringLiteral("шестнадцать "), QStringLiteral("семнадцать "),
        QStringLiteral("восемнадцать "), QStringLiteral("девятнадцать ")};
    numberTens = QStringList{
        QString(), QStringLiteral("десять "), QStringLiteral("двадцать "),
        QStringLiteral("тридцать "), QStringLiteral("сорок "), QStringLiteral("пятьдесят "),
        QStringLiteral("шестьдесят "), QStringLiteral("семьдесят "),
        QStringLiteral("восемьдесят "), QStringLiteral("девяносто ")};
    numberHundreds = QStringList{
        QString(), QStringLiteral("сто "), QStringLiteral("двести "),
        QStringLiteral("триста "), QStringLiteral("четыреста "), QStringLiteral("пятьсот "),
        QStringLiteral("шестьсот "), QStringLiteral("семьсот "),
        QStringLiteral("восемьсот "), QStringLiteral("девятьсот ")};

    // Form index 0 and 5 to 9: genitive plural; 1: nominative singular;
    // 2 to 4: genitive singular.
    auto endings = [](const QString &plural, const QString &one, const QString &few) {
        return QStringList{plural, one, few, few, few, plural, plural, plural, plural, plural};
    };
    kopeckEndings = endings(QStringLiteral("ек "), QStringLiteral("йка "), QStringLiteral("йки "));
    // Form 0 loses its blank: "20" ends as "20 копеек" with nothing after it, while "56" ends with
    // a blank.
    kopeckEndings[0] = QStringLiteral("ек");
    // With the stem "рубл", 1 gives "рубль", 3 "рубля" and 7 "рублей".
    roubleEndings = endings(QStringLiteral("ей "), QStringLiteral("ь "), QStringLiteral("я "));
    thousandEndings = endings(QStringLiteral(" "), QStringLiteral("а "), QStringLiteral("и "));
    millionEndings = endings(QStringLiteral("ов "), QStringLiteral(" "), QStringLiteral("а "));
}

namespace {

int digitAt(const QString &text, int index)
{
    // The index must lie inside the text, and the character must be a digit, since digitValue
    // gives -1 for others; amountInWords checks the digits beforehand.
    return text.at(index).digitValue();
}

// Takes the last two digits of the integer digits (padded with "0" on the left)
// and drops them.
QString takeGroup(QString &digits)
{
    // "1234" gives "34" and leaves "12"; "7" gives "07" and an empty text gives "00", both leaving
    // nothing.
    const QString group = digits.right(2).rightJustified(2, QLatin1Char('0'));
    digits.chop(2);
    return group;
}

// Puts the hundreds word of the last remaining digit in front and drops it;
// false when no digit remains.
bool prependHundreds(QString &digits, QString &result)
{
    // The result tells whether a digit was there, not whether a word was added: a 0 adds none but
    // still returns true, so the higher groups are reached.
    if (digits.isEmpty())
        return false;
    const int h = digitAt(digits, digits.size() - 1);
    if (h != 0)
        result.prepend(numberHundreds.at(h));
    digits.chop(1);
    return true;
}

// The thousands, millions or billions group: the group text in front, or for a
// group "00" the bare plural stem when the hundreds digit before it is not zero.
void prependGroup(QString &digits, QString &result, const QString &stem,
                  const QStringList &units, const QStringList &stemEndings)
{
    const QString group = takeGroup(digits);
    const int t = digitAt(group, 0);
    const int u = digitAt(group, 1);
    if (t == 0 && u == 0) {
        // For 500000 the group is "00" and the digit before it 5, so "тысяч " is put in and
        // "пятьсот " follows in front. For 5000000 that digit is 0 and no thousands are named. The
        // digits may also have run out, as after the hundreds of 234.
        if (!digits.isEmpty() && digits.at(digits.size() - 1) != QLatin1Char('0'))
            result.prepend(stem + stemEndings.at(9));
    } else if (t == 1) {
        // 10 to 19 take the plural whatever the last digit: "одиннадцать тысяч", not "тысяча".
        result.prepend(numberTeens.at(u) + stem + stemEndings.at(9));
    } else if (t == 0) {
        result.prepend(units.at(u) + stem + stemEndings.at(u));
    } else {
        // A unit of 0 must add no word, as entry 0 of numberUnits is "ноль ": 20 gives "двадцать
        // миллионов ".
        const QString unitWord = u == 0 ? QString() : units.at(u);
        result.prepend(numberTens.at(t) + unitWord + stem + stemEndings.at(u));
    }
}

QString kopecksText(const QString &fraction)
{
    if (fraction == QStringLiteral("00"))
        return QString();
    // A single digit counts as tens of kopecks: "5" becomes "50".
    const QString digits = fraction.leftJustified(2, QLatin1Char('0'));
    // Form 9 keeps 11 to 14 in the plural: "11 копеек", where the last digit alone would give
    // "копейка".
    const int form = digits.at(0) == QLatin1Char('1') ? 9 : digitAt(digits, 1);
    return QStringLiteral("%1 %2").arg(digits, QStringLiteral("копе")) + kopeckEndings.at(form);
}

QString roublesText(const QString &group)
{
    const QString stem = QStringLiteral("рубл");
    const int t = digitAt(group, 0);
    const int u = digitAt(group, 1);
    // The currency word is needed even without tens and units, because higher words go in front of
    // it: 500 gives "пятьсот рублей".
    if (t == 0 && u == 0)
        return stem + roubleEndings.at(9);
    if (t == 1)
        return numberTeens.at(u) + stem + roubleEndings.at(9);
    if (t == 0)
        return numberUnits.at(u) + stem + roubleEndings.at(u);
    if (u == 0)
        return numberTens.at(t) + stem + roubleEndings.at(0);
    return numberTens.at(t) + numberUnits.at(u) + stem + roubleEndings.at(u);
}

} // namespace

QString amountInWords(const QString &amount)
{
    if (amount.isEmpty())
        return QString();
    if (numberUnits.isEmpty())
        initNumberWords();

    QString text = amount;
    // The sign is taken off before the digit check, which would refuse it, and comes back as a
    // word at the end.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    text.replace(QLatin1Char(','), QLatin1Char('.'));

    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    QString digits = parts.at(0);
    digits.remove(QLatin1Char(' '));
    digits.remove(QChar(0x00A0));
    const QString fraction = parts.size() > 1 ? parts.at(1) : QStringLiteral("00");

    static const QRegularExpression onlyDigits(QStringLiteral("^[0-9]*$"));
    // A second separator refuses the amount: "1,234.56" has three parts once the comma is a point.
    if (parts.size() > 2 || !onlyDigits.match(digits).hasMatch()
        || !onlyDigits.match(fraction).hasMatch())
        return QString();

    // The result grows from its end to its front. For 1234.56 it is "56 копеек ", then "тридцать
    // четыре рубля ", "двести " and "одна тысяча " are put before it; the next prependHundreds
    // finds no digit and ends the chain.
    QString result = kopecksText(fraction);
    result.prepend(roublesText(takeGroup(digits)));
    if (prependHundreds(digits, result)) {
        prependGroup(digits, result, QStringLiteral("тысяч"), numberUnitsFeminine,
                     thousandEndings);
        if (prependHundreds(digits, result)) {
            prependGroup(digits, result, QStringLiteral("миллион"), numberUnits,
                         millionEndings);
            if (prependHundreds(digits, result)) {
                // "миллиард" declines like "миллион", so both use the same endings.
                prependGroup(digits, result, QStringLiteral("миллиард"), numberUnits,
                             millionEndings);
                prependHundreds(digits, result);
            }
        }
    }

    if (negative)
        result.prepend(QStringLiteral("минус "));
    // The result cannot be empty here, as roublesText gives at least the currency word.
    return result.at(0).toUpper() + result.mid(1);
}
