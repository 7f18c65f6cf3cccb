// Decimal-text arithmetic: the documented cases, and a few thousand random operands
// checked against an independent model on Python's exact decimal module.
#include "columnfigures.h"
#include "decimaltext.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Checks arithmetic on numbers held as text, comparing the numeric results as text too, so that
// sign, padding and trailing zeros count as much as the value. The tabular checks come in pairs:
// QtTest runs the slot ending in _data first, then the slot of the same name once for each row.
// The last two slots draw operands from seeded generators, collect them as ModelCase records and
// pass them to one helper, which runs each case through the functions and through a Python script
// and counts the differences. The class has no fields, so a slot can run alone or in another
// order.
class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs the slots by name, so a check and its _data slot must be renamed together;
    // otherwise the check's QFETCH finds no rows.
    void add_data();
    void add();
    void subtract_data();
    void subtract();
    void multiply_data();
    void multiply();
    void divide_data();
    void divide();
    void round_data();
    void round();
    void compare_data();
    void compare();
    void isNonZero_data();
    void isNonZero();
    void formatDecimals_data();
    void formatDecimals();
    void columnKeepsFigure_data();
    void columnKeepsFigure();
    void operandLimit();
    void calculateOtherCode();
    void absoluteNumber();
    void randomOperandsAgainstExactModel();
    void longOperandsAgainstExactModel();
};

void TestDecimal::add_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    // A zero second operand returns the first one cleaned but not shortened: the space goes, the
    // comma becomes a point, and the last 0 of 1000.50 stays. Adding 1 to the same number in a
    // later row drops that 0 and gives 1001.5.
    QTest::newRow("zero b keeps a as typed") << QString::fromUtf8("1 000,50") << "0" << "1000.50";
    QTest::newRow("no-break space") << QString::fromUtf8("1\u00a0000,50") << "0.00" << "1000.50";
    QTest::newRow("trailing zeros dropped") << "1000.50" << "1" << "1001.5";
    // The sum is as wide as the fractions added, even when they cancel out: 1.25 + 1.75 is 3.00
    // and not 3.
    QTest::newRow("keeps fraction width") << "1.25" << "1.75" << "3.00";
    QTest::newRow("fraction of one operand") << "1.5" << "2" << "3.5";
    QTest::newRow("empty a") << "" << "5" << "5";
    QTest::newRow("empty b") << "5" << "" << "5";
    // Two empty operands stay empty instead of becoming 0, while one empty operand counts as zero
    // beside a number.
    QTest::newRow("both empty") << "" << "" << "";
    QTest::newRow("carry in front") << "999.9" << "0.1" << "1000.0";
    QTest::newRow("both negative") << "-1.5" << "-2.25" << "-3.75";
    QTest::newRow("negative plus larger") << "-3" << "5.5" << "2.5";
    QTest::newRow("negative plus smaller") << "-3" << "2" << "-1";
    QTest::newRow("positive plus negative") << "2" << "-3" << "-1";
    QTest::newRow("opposites") << "-3" << "3" << "0";
    // A minus on a zero is carried in the text, so a zero can come out signed. Code that tests a
    // result against the string "0" misses this form.
    QTest::newRow("two negative zeros") << "-0.00" << "-0" << "-0";
    QTest::newRow("negative zero plus number") << "-0.00" << "5" << "5.";
    QTest::newRow("negative zero plus fraction") << "-0" << "0.25" << "0.25";
    QTest::newRow("number plus negative zero") << "5.50" << "-0" << "5.50";
    // Text that is no number makes the whole result 0; the readable operand is not returned in its
    // place.
    QTest::newRow("not a number") << "12a" << "1" << "0";
}

void TestDecimal::add()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);
    QCOMPARE(addNumbers(a, b), result);
}

void TestDecimal::subtract_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    QTest::newRow("negative result") << "3" << "5" << "-2";
    // Equal operands leave a zero as wide as their fraction: 5.5 - 5.5 is 0.0.
    QTest::newRow("equal keeps fraction") << "5.5" << "5.5" << "0.0";
    QTest::newRow("negative fraction") << "0.3" << "0.5" << "-0.2";
    QTest::newRow("negative minus positive") << "-2" << "3" << "-5";
    QTest::newRow("positive minus negative") << "2" << "-3" << "5";
    QTest::newRow("negative minus negative") << "-2" << "-3" << "1";
    QTest::newRow("negative minus larger negative") << "-5" << "-3" << "-2";
    QTest::newRow("zero b keeps a") << "7.10" << "0" << "7.10";
    // The empty first operand is taken as zero, so the second comes back with its sign turned.
    QTest::newRow("empty a") << "" << "4.5" << "-4.5";
    QTest::newRow("borrow across point") << "10" << "0.01" << "9.99";
}

void TestDecimal::subtract()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);
    QCOMPARE(subtractNumbers(a, b), result);
}

void TestDecimal::multiply_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("result");
    // The half is decided on the decimal digits. The nearest binary double to 1.005 lies slightly
    // below it, so arithmetic in doubles would tend to give 1.00 here.
    QTest::newRow("half up") << "1.005" << "1" << 2 << "1.01";
    QTest::newRow("half away from zero") << "-1.005" << "1" << 2 << "-1.01";
    QTest::newRow("padded places") << "2" << "3" << 2 << "6.00";
    // A plain zero or empty operand gives a bare 0 without the requested places, whereas -0 times
    // 7 below is padded and keeps its sign as -0.00.
    QTest::newRow("zero a") << "0.00" << "7" << 2 << "0";
    QTest::newRow("zero b") << "7" << "0" << 2 << "0";
    QTest::newRow("empty a") << "" << "7" << 2 << "0";
    QTest::newRow("negative zero a") << "-0" << "7" << 2 << "-0.00";
    QTest::newRow("negative tiny product") << "-0.001" << "2" << 2 << "-0.00";
    // With no places to keep, the sign of a product that rounds to zero is dropped; with two
    // places the row above keeps it.
    QTest::newRow("tiny product no places") << "-0.001" << "2" << 0 << "0";
    QTest::newRow("only the first cut digit counts") << "0.2449" << "1" << 2 << "0.24";
    // The exact product is 2.0049996, and six places make it 2.005000. Rounding that text again to
    // two places would give 2.01, while the exact product rounds to 2.00, so the number of
    // rounding steps changes the amount.
    QTest::newRow("six places then two") << "2" << "1.0024998" << 6 << "2.005000";
    QTest::newRow("carry to new digit") << "9.996" << "1" << 2 << "10.00";
    QTest::newRow("no places") << "2.5" << "1" << 0 << "3";
    QTest::newRow("two negatives") << "-1.5" << "-1.5" << 3 << "2.250";
    QTest::newRow("comma and spaces") << QString::fromUtf8("1 234,5") << "2" << 1 << "2469.0";
}

void TestDecimal::multiply()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimals);
    QFETCH(QString, result);
    QCOMPARE(multiplyNumbers(a, b, decimals), result);
}

void TestDecimal::divide_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    // Division by zero is no error: a divisor of 0, -0.00 or empty text gives 0, so a caller
    // cannot tell it from the result alone. Only when both operands are empty is the result empty.
    QTest::newRow("by zero") << "5" << "0" << "0";
    QTest::newRow("by negative zero") << "5" << "-0.00" << "0";
    QTest::newRow("by empty") << "5" << "" << "0";
    // Quotients are not trimmed, so their zeros are part of the expected text. Nor is the number
    // of places the same in each row: 1 / 300 carries more of them than -1 / 3.
    QTest::newRow("by fraction") << "2" << "0.5" << "4.0000000000000000000";
    QTest::newRow("negative third") << "-1" << "3" << "-0.3333333333333333333";
    QTest::newRow("truncated") << "5" << "7" << "0.7142857142857142857";
    QTest::newRow("small divisor") << "1" << "0.003" << "333.3333333333333333333";
    QTest::newRow("zero dividend") << "0" << "5" << "0.000000000000000000000";
    QTest::newRow("exact") << "10" << "4" << "2.5000000000000000000";
    // Shows that the quotient is cut and not rounded: the next digit of 100 / 7 would be 8, yet
    // the last digit stays 2.
    QTest::newRow("integer part") << "100" << "7" << "14.2857142857142857142";
    QTest::newRow("longer divisor") << "1" << "300" << "0.0033333333333333333333";
    QTest::newRow("negative zero dividend") << "-0" << "5" << "-0.000000000000000000000";
    QTest::newRow("both empty") << "" << "" << "";
    // Both operands have more digits than a double or a 64-bit integer can hold, so a shortcut
    // through either type would fail here.
    QTest::newRow("long operands")
        << "123456789012345678901234567890.5" << "98765432109876543210.25"
        << "1249999988.6093750001517187499";
}

void TestDecimal::divide()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);
    QCOMPARE(divideNumbers(a, b), result);
}

void TestDecimal::round_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("result");
    // Unlike addition, which can return empty text, rounding turns an empty number into a padded
    // zero.
    QTest::newRow("empty") << "" << 2 << "0.00";
    QTest::newRow("comma half") << "2,5" << 0 << "3";
    // Halves move away from zero, so -2.5 goes to -3 just as 2.5 goes to 3.
    QTest::newRow("negative half") << "-2.5" << 0 << "-3";
    QTest::newRow("carry") << "9.999" << 2 << "10.00";
    // -0.004 keeps its minus at two places and loses it at none, in step with the rows for
    // multiplication.
    QTest::newRow("negative zero kept") << "-0.004" << 2 << "-0.00";
    QTest::newRow("negative zero dropped") << "-0.004" << 0 << "0";
    QTest::newRow("integer") << "12" << 0 << "12";
    QTest::newRow("leading zeros") << "007.50" << 1 << "7.5";
    QTest::newRow("point first") << ".5" << 0 << "1";
    // Only the first dropped digit decides. For 0.2449 it is a 4, giving 0.24; rounding digit by
    // digit from the end would pass through 0.245 and reach 0.25.
    QTest::newRow("below half") << "0.2449" << 2 << "0.24";
    QTest::newRow("half") << "0.245" << 2 << "0.25";
    QTest::newRow("to new digit") << "0.6" << 0 << "1";
    QTest::newRow("one place carry") << "9.96" << 1 << "10.0";
    QTest::newRow("padding") << "3.1" << 4 << "3.1000";
    QTest::newRow("negative zero padded") << "-0" << 2 << "-0.00";
}

void TestDecimal::round()
{
    QFETCH(QString, number);
    QFETCH(int, decimals);
    QFETCH(QString, result);
    QCOMPARE(roundNumber(number, decimals), result);
}

void TestDecimal::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("result");
    QTest::newRow("equal spelled differently") << QString::fromUtf8("1 000") << "=" << "1000.000" << true;
    // The sign is compared even on a zero, so -0 is below 0 and not equal to it, although an empty
    // text does equal 0.
    QTest::newRow("negative zero below zero") << "-0" << "<" << "0" << true;
    // An operator the function does not know yields false and no error, so a misspelt one looks
    // like a comparison that failed.
    QTest::newRow("unknown operator") << "1" << "<>" << "2" << false;
    QTest::newRow("empty equals zero") << "" << "=" << "0" << true;
    QTest::newRow("less") << "1.09" << "<" << "1.1" << true;
    QTest::newRow("less or equal") << "1.1" << "<=" << "1.10" << true;
    QTest::newRow("greater negative") << "-1" << ">" << "-2" << true;
    QTest::newRow("greater or equal") << "-2" << ">=" << "-1" << false;
    QTest::newRow("not equal") << "0,5" << "!=" << "0.5" << false;
    QTest::newRow("by magnitude, negative a") << "-10" << "<" << "3" << true;
    QTest::newRow("by magnitude, negative b") << "1" << ">" << "-30" << true;
    QTest::newRow("longer integer") << "100" << ">" << "99.999" << true;
}

void TestDecimal::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, op);
    QFETCH(QString, b);
    QFETCH(bool, result);
    QCOMPARE(compareNumbers(a, op, b), result);
}

void TestDecimal::isNonZero_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("result");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("comma zero") << "0,00" << false;
    QTest::newRow("negative zero") << "-0.00" << true;
    QTest::newRow("number") << "0.01" << true;
}

void TestDecimal::isNonZero()
{
    QFETCH(QString, number);
    QFETCH(bool, result);
    // The leading :: is needed because the slot has the same name: without it the lookup stops at
    // the member, which takes no arguments, and the call does not compile.
    QCOMPARE(::isNonZero(number), result);
}

// Whether a NUMERIC column keeps a figure: rounded to its decimals first, at most its digits
// before the point, either sign; texts of another form are judged by the exact comparison.
void TestDecimal::columnKeepsFigure_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty is NULL") << "" << 6 << 2 << true;
    QTest::newRow("largest") << "9999.99" << 6 << 2 << true;
    QTest::newRow("largest, negative") << "-9999.99" << 6 << 2 << true;
    // Precision 6 with scale 2 leaves four digits before the point. 9999.995 rounds to 10000.00,
    // which needs five, while 9999.994999 in the next row rounds to 9999.99 and fits.
    QTest::newRow("rounds up past the largest") << "9999.995" << 6 << 2 << false;
    QTest::newRow("rounds down to the largest") << "9999.994999" << 6 << 2 << true;
    QTest::newRow("one digit too many") << "10000" << 6 << 2 << false;
    QTest::newRow("leading zeros do not count") << "-000123.456789" << 6 << 2 << true;
    QTest::newRow("fewer digits, rounds to a new one") << "999.999" << 6 << 2 << true;
    QTest::newRow("no digits before the point") << ".5" << 4 << 4 << true;
    // With precision equal to scale no digit is left before the point, so 0.99996, which rounds to
    // 1.0000, is refused while .5 is kept.
    QTest::newRow("only decimals, rounds to 1") << "0.99996" << 4 << 4 << false;
    QTest::newRow("huge") << "966559999999999.034" << 15 << 4 << false;
}

void TestDecimal::columnKeepsFigure()
{
    QFETCH(QString, number);
    QFETCH(int, precision);
    QFETCH(int, scale);
    QFETCH(bool, kept);
    QCOMPARE(ColumnFigures::fits(number, ColumnFigures::numeric(precision, scale)), kept);
    // The refusal text must be empty exactly when the figure fits, so the yes-or-no check and the
    // message shown for it cannot drift apart.
    QCOMPARE(ColumnFigures::refusal(QStringLiteral("«Сумма»"), number, ColumnFigures::numeric(precision, scale)).isEmpty(),
             kept);
}

void TestDecimal::formatDecimals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("minDecimals");
    QTest::addColumn<int>("maxDecimals");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("result");
    // Zeros at the end are dropped only down to the minimum number of decimals and added up to it:
    // with 0 to 3 decimals 12.3400 becomes 12.34, and with 2 to 4 decimals 12 becomes 12.00.
    QTest::newRow("trailing zeros") << "12.3400" << 0 << 3 << false << "12.34";
    QTest::newRow("separator dropped") << "12.000" << 0 << 2 << false << "12";
    QTest::newRow("padded") << "12" << 2 << 4 << false << "12.00";
    QTest::newRow("padded fraction") << "12.3" << 2 << 4 << false << "12.30";
    // Digits beyond the maximum are cut, so 1.23999 shows as 1.23. A caller who wants a rounded
    // figure has to round it before formatting.
    QTest::newRow("cut not rounded") << "1.23999" << 0 << 2 << false << "1.23";
    QTest::newRow("comma kept") << "-1234,5" << 2 << 2 << true << QString::fromUtf8("-1 234,50");
    // The minus is not counted as a digit when grouping; otherwise -123 would get a space after
    // its sign.
    QTest::newRow("no group after minus") << "-123" << 0 << 0 << true << "-123";
    QTest::newRow("group") << "1234" << 0 << 0 << true << "1 234";
    QTest::newRow("group millions") << "-1234567.891" << 0 << 2 << true << "-1 234 567.89";
    QTest::newRow("empty") << "" << 2 << 2 << true << "";
}

void TestDecimal::formatDecimals()
{
    QFETCH(QString, number);
    QFETCH(int, minDecimals);
    QFETCH(int, maxDecimals);
    QFETCH(bool, group);
    QFETCH(QString, result);
    QCOMPARE(::formatDecimals(number, minDecimals, maxDecimals, group), result);
}

void TestDecimal::operandLimit()
{
    // Puts the limit between 127 and 128 characters. The digits are chosen so that adding 1 or
    // subtracting 2 changes only the last one, which keeps the expected texts easy to build.
    const QString longest = QString(126, QLatin1Char('1')) + QLatin1Char('2');  // 127 characters
    const QString tooLong = longest + QLatin1Char('3');                        // 128 characters
    QCOMPARE(addNumbers(longest, QStringLiteral("1")), QString(126, QLatin1Char('1')) + QLatin1Char('3'));
    QCOMPARE(subtractNumbers(longest, QStringLiteral("2")), QString(126, QLatin1Char('1')) + QLatin1Char('0'));
    QCOMPARE(multiplyNumbers(longest, QStringLiteral("1"), 0), longest);
    QCOMPARE(divideNumbers(longest, longest), QStringLiteral("1.0000000000000000000"));
    // An operand that is too long, in either position, makes each of the four operations return 0
    // instead of a shortened or partial result.
    for (int op = 1; op <= 4; ++op) {
        QCOMPARE(calculateNumbers(op, tooLong, QStringLiteral("1"), 2), QStringLiteral("0"));
        QCOMPARE(calculateNumbers(op, QStringLiteral("1"), tooLong, 2), QStringLiteral("0"));
    }
    // Spaces do not count: they are removed first.
    QCOMPARE(addNumbers(QStringLiteral(" ") + longest + QStringLiteral(" "), QStringLiteral("0.0")), longest);
}

void TestDecimal::calculateOtherCode()
{
    // A code other than the four above returns the first operand cleaned: the second operand is
    // ignored, and the 2 places asked for do not pad 1000.5.
    QCOMPARE(calculateNumbers(7, QString::fromUtf8("1 000,5"), QStringLiteral("3"), 2), QStringLiteral("1000.5"));
}

void TestDecimal::absoluteNumber()
{
    // Only the sign is removed; the trailing zero of -12.50 stays.
    QCOMPARE(::absoluteNumber(QStringLiteral("-12.50")), QStringLiteral("12.50"));
    QCOMPARE(::absoluteNumber(QStringLiteral("12")), QStringLiteral("12"));
    QCOMPARE(::absoluteNumber(QString()), QString());
}

namespace {

// Builds one operand from the generator's next draws. The upper bound of each draw is exclusive,
// so bounded(0, 14) gives 0 to 13 digits. Adding, removing or reordering a draw changes all later
// operands of the same seed.
QString randomOperand(QRandomGenerator &random)
{
    const int shape = random.bounded(100);
    if (shape < 4)
        return QString();
    // Zeros in several spellings, signed or made of a lone point, would hardly ever come up by
    // drawing digits, yet they take the special paths seen in the tables.
    if (shape < 8) {
        static const char *const zeros[] = {"0", "-0", "0.00", "-0.0", ".", "00"};
        return QString::fromLatin1(zeros[random.bounded(6)]);
    }
    int integerDigits;
    int fractionDigits;
    if (shape < 80) {  // amounts, quantities and prices
        integerDigits = random.bounded(0, 14);
        fractionDigits = random.bounded(0, 7);
    } else if (shape < 95) {
        integerDigits = random.bounded(0, 40);
        fractionDigits = random.bounded(0, 40);
    } else {  // near the operand limit, sometimes over it
        integerDigits = random.bounded(60, 100);
        fractionDigits = random.bounded(0, 40);
    }
    // With no digits drawn the text can end up empty or as a lone minus, so malformed input
    // reaches both sides as well.
    QString text;
    if (random.bounded(3) == 0)
        text += QLatin1Char('-');
    if (random.bounded(8) == 0)
        text += QLatin1String("00");
    for (int i = 0; i < integerDigits; ++i)
        text += QLatin1Char(char('0' + random.bounded(10)));
    // One time in ten a number without decimals still gets a separator, giving forms such as "12."
    // with nothing after it.
    if (fractionDigits > 0 || random.bounded(10) == 0) {
        text += random.bounded(4) == 0 ? QLatin1Char(',') : QLatin1Char('.');
        for (int i = 0; i < fractionDigits; ++i)
            text += QLatin1Char(char('0' + random.bounded(10)));
        if (random.bounded(5) == 0)
            text += QLatin1String("00");
    }
    // The space goes in after the first character, so it may split the digits (1 23) or follow the
    // minus (- 123).
    if (random.bounded(10) == 0 && text.size() > 2)
        text.insert(1, random.bounded(2) ? QChar(0x00A0) : QChar(' '));
    return text;
}

// One calculation for both sides. The members are filled by position as op, a, b, extra; extra
// holds the decimals for mul and round, the operator for cmp, and an unused 0 for add, sub and
// div.
struct ModelCase
{
    QString op, a, b, extra;
};

// Runs every case through the functions and through the exact model; returns the
// number of differing results (the first ten are logged).
int differencesFromExactModel(const QVector<ModelCase> &cases)
{
    const QString oracle = QStringLiteral(TEST_FIXTURE_DIR "/decimal_oracle.py");
    // The failures on the way return -1 and not 0, so a missing script or interpreter fails the
    // calling check instead of passing it unnoticed.
    if (!QFile::exists(oracle)) {
        qWarning("the exact model is missing");
        return -1;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return -1;
    QFile input(dir.filePath(QStringLiteral("cases.txt")));
    if (!input.open(QIODevice::WriteOnly))
        return -1;
    // One case per line with tabs between its four parts, so no part may contain a tab or a line
    // break. Empty operands still keep their place between two tabs.
    for (const ModelCase &c : cases)
        input.write((c.op + '\t' + c.a + '\t' + c.b + '\t' + c.extra + '\n').toUtf8());
    // Closing writes out the buffered text; without it the script could read an incomplete file.
    input.close();

    QProcess python;
    python.start(QStringLiteral("python3"), {oracle, input.fileName()});
    // The wait also returns false when python3 could not be started, so that case ends here too.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning("the exact model did not finish");
        return -1;
    }
    // Answers are matched to cases by position, so the script has to print one line per case in
    // the same order. A line break at the end leaves one extra empty entry, which is why the check
    // below only rejects too few.
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    if (expected.size() < cases.size())
        return -1;

    int failures = 0;
    for (int i = 0; i < cases.size(); ++i) {
        const ModelCase &c = cases[i];
        QString actual;
        if (c.op == QLatin1String("add"))
            actual = addNumbers(c.a, c.b);
        else if (c.op == QLatin1String("sub"))
            actual = subtractNumbers(c.a, c.b);
        else if (c.op == QLatin1String("mul"))
            actual = multiplyNumbers(c.a, c.b, c.extra.toInt());
        else if (c.op == QLatin1String("div"))
            actual = divideNumbers(c.a, c.b);
        else if (c.op == QLatin1String("round"))
            actual = roundNumber(c.a, c.extra.toInt());
        else
            actual = compareNumbers(c.a, c.extra, c.b) ? QStringLiteral("true") : QStringLiteral("false");
        if (actual != expected[i]) {
            // The count goes on after the tenth message, so the returned number covers all
            // differences.
            if (++failures <= 10)
                qWarning("%s [%s] [%s] %s: got %s, exact model %s", qPrintable(c.op), qPrintable(c.a),
                         qPrintable(c.b), qPrintable(c.extra), qPrintable(actual), qPrintable(expected[i]));
        }
    }
    return failures;
}

// A long operand: 1 to 127 digits (mostly 25 to 40, as the quotients fed into the next
// operation), sometimes with runs of nines and zeros, which put the limb arithmetic at
// its carries, borrows and corrections.
QString longOperand(QRandomGenerator &random)
{
    const int shape = random.bounded(10);
    // At most 125 digits are drawn; with a minus and a point that makes 127 characters, the
    // longest operand the functions accept, so the cases test the arithmetic and not the refusal.
    int digits;
    if (shape < 6)
        digits = random.bounded(25, 41);
    else if (shape < 8)
        digits = random.bounded(1, 25);
    else
        digits = random.bounded(41, 126);
    // Says how many of the digits follow the point. With 5 digits and 2 of them in the fraction,
    // the point goes in before index 3. For 0 that index is never reached and no point is written;
    // for all digits the text starts with the point.
    const int fraction = random.bounded(0, digits + 1);
    const bool runs = random.bounded(3) == 0;
    QString text;
    if (random.bounded(4) == 0)
        text += QLatin1Char('-');
    for (int i = 0; i < digits; ++i) {
        if (i == digits - fraction)
            text += QLatin1Char('.');
        char digit = char('0' + random.bounded(10));
        // In a run only about one digit in eight stays random, and the others are 9 or 0 with
        // equal chance.
        if (runs)
            digit = random.bounded(8) == 0 ? digit : (random.bounded(2) ? '9' : '0');
        text += QLatin1Char(digit);
    }
    if (text.isEmpty() || text == QLatin1String("-"))
        text += QLatin1Char('0');
    return text;
}

} // namespace

// Spreads 6000 cases evenly over six operations, 1000 each. The fixed seed repeats the same
// operands on each run, so a reported difference can be reproduced.
void TestDecimal::randomOperandsAgainstExactModel()
{
    QRandomGenerator random(20240611);
    static const char *const operators[] = {"<", "<=", "=", ">", ">=", "!="};

    using Case = ModelCase;
    QVector<Case> cases;
    for (int i = 0; i < 6000; ++i) {
        const QString a = randomOperand(random);
        // One time in ten both operands are the same text, which random drawing would seldom give;
        // this exercises equality, differences of zero and quotients of one.
        const QString b = random.bounded(10) == 0 ? a : randomOperand(random);
        switch (i % 6) {
        case 0: cases.append({QStringLiteral("add"), a, b, QStringLiteral("0")}); break;
        case 1: cases.append({QStringLiteral("sub"), a, b, QStringLiteral("0")}); break;
        case 2: cases.append({QStringLiteral("mul"), a, b, QString::number(random.bounded(0, 7))}); break;
        case 3: cases.append({QStringLiteral("div"), a, b, QStringLiteral("0")}); break;
        case 4: cases.append({QStringLiteral("round"), a, QString(), QString::number(random.bounded(0, 7))}); break;
        default:
            cases.append({QStringLiteral("cmp"), a, b, QString::fromLatin1(operators[random.bounded(6)])});
            break;
        }
    }

    QCOMPARE(differencesFromExactModel(cases), 0);
}

// Covers only the four operations, 1000 cases each, with products of up to 24 places; rounding and
// comparing are left to the check above.
void TestDecimal::longOperandsAgainstExactModel()
{
    QRandomGenerator random(20261212);
    QVector<ModelCase> cases;
    for (int i = 0; i < 4000; ++i) {
        const QString a = longOperand(random);
        const QString b = longOperand(random);
        switch (i % 4) {
        case 0: cases.append({QStringLiteral("add"), a, b, QStringLiteral("0")}); break;
        case 1: cases.append({QStringLiteral("sub"), a, b, QStringLiteral("0")}); break;
        case 2: cases.append({QStringLiteral("mul"), a, b, QString::number(random.bounded(0, 25))}); break;
        default: cases.append({QStringLiteral("div"), a, b, QStringLiteral("0")}); break;
        }
    }
    QCOMPARE(differencesFromExactModel(cases), 0);
}

// Needs no window system, as the guiless main creates only a core application. The .moc file is
// included at the end because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
