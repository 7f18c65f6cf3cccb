// Money amounts written out in words: roubles in words, kopecks in digits.
#include "amountinwords.h"

#include <QtTest>

// Feeds amount texts to amountInWords() and compares the whole returned string, capital letter and
// trailing space included. Qt Test fills the rows of a slot from the slot of the same name with
// _data, so column names and types there must agree with the QFETCH lines. The rows go from whole
// amounts through kopecks and signs to texts that must be refused with an empty result. The
// conversions run without filling the word tables first; only the last slot calls
// initNumberWords() itself and looks into the shared tables.
class TestAmountInWords : public QObject
{
    Q_OBJECT
private slots:
    // Whole amounts. The noun follows the last digits of the number: 1 gives "рубль", 2 "рубля", 5
    // "рублей", and 21 goes back to "рубль". The expected texts here end with a space, which is
    // part of the result.
    void amounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1234.56") << "1234.56" << "Одна тысяча двести тридцать четыре рубля 56 копеек ";
        QTest::newRow("1") << "1" << "Один рубль ";
        QTest::newRow("2") << "2" << "Два рубля ";
        QTest::newRow("5") << "5" << "Пять рублей ";
        QTest::newRow("10") << "10" << "Десять рублей ";
        // From 11 to 19 the last digit does not choose the form: 11 ends in 1 but takes "рублей",
        // unlike 21 and 101.
        QTest::newRow("11") << "11" << "Одиннадцать рублей ";
        QTest::newRow("19") << "19" << "Девятнадцать рублей ";
        QTest::newRow("20") << "20" << "Двадцать рублей ";
        QTest::newRow("21") << "21" << "Двадцать один рубль ";
        QTest::newRow("44") << "44" << "Сорок четыре рубля ";
        QTest::newRow("100") << "100" << "Сто рублей ";
        QTest::newRow("101") << "101" << "Сто один рубль ";
        QTest::newRow("999") << "999" << "Девятьсот девяносто девять рублей ";
        QTest::newRow("1000") << "1000" << "Одна тысяча рублей ";
        // A blank between digit groups is skipped, so this reads as 2000.
        QTest::newRow("2 000") << "2 000" << "Две тысячи рублей ";
        QTest::newRow("5000") << "5000" << "Пять тысяч рублей ";
        QTest::newRow("11000") << "11000" << "Одиннадцать тысяч рублей ";
        QTest::newRow("20000") << "20000" << "Двадцать тысяч рублей ";
        QTest::newRow("21000") << "21000" << "Двадцать одна тысяча рублей ";
        // Thousands are feminine and roubles masculine, so one amount needs both unit tables: 42
        // gives "две тысячи", the final 1 gives "один рубль".
        QTest::newRow("42001") << "42001" << "Сорок две тысячи один рубль ";
        QTest::newRow("100000") << "100000" << "Сто тысяч рублей ";
        QTest::newRow("305000") << "305000" << "Триста пять тысяч рублей ";
        // A group of three zeros adds no word: no "тысяч" stands between the million and the
        // roubles.
        QTest::newRow("1000000") << "1000000" << "Один миллион рублей ";
        QTest::newRow("1100000") << "1100000" << "Один миллион сто тысяч рублей ";
        QTest::newRow("2000000") << "2000000" << "Два миллиона рублей ";
        QTest::newRow("13000000") << "13000000" << "Тринадцать миллионов рублей ";
        QTest::newRow("20000000") << "20000000" << "Двадцать миллионов рублей ";
        QTest::newRow("100000000") << "100000000" << "Сто миллионов рублей ";
        QTest::newRow("1000000000") << "1000000000" << "Один миллиард рублей ";
        QTest::newRow("3000000000") << "3000000000" << "Три миллиарда рублей ";
        QTest::newRow("all groups")
            << "999 999 999 999"
            << "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
               "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей ";
        // Only the last twelve digits count. Here they are all zeros, so no number word is left
        // and the noun itself gets the capital letter; in the next row they come to 1.
        QTest::newRow("beyond twelve digits") << "1000000000000" << "Рублей ";
        QTest::newRow("thirteenth digit ignored") << "2000000000001" << "Один рубль ";
        QTest::newRow("leading zeros") << "007" << "Семь рублей ";
    }

    void amounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(amountInWords(amount), expected);
    }

    // Fractions of a rouble. Whether the result ends with a space depends on the last kopeck
    // digit: "50 копеек" has none, "12 копеек " has one, so the expected texts must not be evened
    // out.
    void kopecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // A single fraction digit means tenths: 5 is filled up to 50 kopecks. The comma separates
        // as the point does.
        QTest::newRow("one fraction digit, comma") << "5,5" << "Пять рублей 50 копеек";
        QTest::newRow("01") << "1.01" << "Один рубль 01 копейка ";
        QTest::newRow("02") << "1.02" << "Один рубль 02 копейки ";
        QTest::newRow("12") << "1.12" << "Один рубль 12 копеек ";
        QTest::newRow("21") << "1.21" << "Один рубль 21 копейка ";
        // Longer fractions are neither rounded nor cut; the ending follows their last digits, so
        // 234 takes "копейки" as 4 does.
        QTest::newRow("three digits kept") << "1.234" << "Один рубль 234 копейки ";
        // Only a fraction of exactly two zeros is left out. One zero, three zeros or a bare
        // separator still write the kopecks, as the rows below show.
        QTest::newRow("exact 00 suppressed") << "12.00" << "Двенадцать рублей ";
        QTest::newRow("no fraction") << "12" << "Двенадцать рублей ";
        QTest::newRow("0 is written") << "12.0" << "Двенадцать рублей 00 копеек";
        QTest::newRow("000 is written") << "12.000" << "Двенадцать рублей 000 копеек";
        QTest::newRow("empty fraction") << "12." << "Двенадцать рублей 00 копеек";
    }

    void kopecks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(amountInWords(amount), expected);
    }

    void zeroAndSign_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // Zero roubles get no number word, although the unit table holds "ноль " at index 0.
        QTest::newRow("0") << "0" << "Рублей ";
        QTest::newRow("0.50") << "0.50" << "Рублей 50 копеек";
        QTest::newRow("-3") << "-3" << "Минус три рубля ";
        // A minus without digits is accepted and treated as a negative zero, not refused.
        QTest::newRow("lone minus") << "-" << "Минус рублей ";
        QTest::newRow("negative with kopecks") << "-1 000,25" << "Минус одна тысяча рублей 25 копеек ";
        QTest::newRow("fraction only") << ".05" << "Рублей 05 копеек ";
        // The escape takes exactly four hex digits, so the text is 1, a no-break space and 000.
        QTest::newRow("no-break space") << QString("1\u00a0000") << "Одна тысяча рублей ";
    }

    void zeroAndSign()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(amountInWords(amount), expected);
    }

    // There is no column for the expected text, since all these rows must give an empty string.
    void rejectedInput_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "12a";
        QTest::newRow("minus inside") << "1-2";
        QTest::newRow("two separators") << "1.2.3";
        // Blanks are allowed between the digits of the roubles but not after the separator.
        QTest::newRow("blank in kopecks") << "1.2 5";
        QTest::newRow("plus sign") << "+5";
    }

    void rejectedInput()
    {
        QFETCH(QString, amount);
        // QString compares a null and an empty string as equal, so either passes here.
        QCOMPARE(amountInWords(amount), QString());
    }

    void tablesAreFilledOnce()
    {
        // The second call must leave the tables as they are; if it appended again, they would hold
        // 20 entries instead of 10.
        initNumberWords();
        initNumberWords();
        for (const QStringList *table : {&numberUnits, &numberUnitsFeminine, &numberTeens,
                                         &numberTens, &numberHundreds, &kopeckEndings,
                                         &roubleEndings, &thousandEndings, &millionEndings})
            QCOMPARE(table->size(), 10);
        QCOMPARE(numberUnits.at(0), QStringLiteral("ноль "));
        QVERIFY(numberUnitsFeminine.at(0).isEmpty());
        // The endings for 0 and 5 differ only in the trailing space, which is why "50 копеек" ends
        // without one and "25 копеек " with one.
        QCOMPARE(kopeckEndings.at(0), QStringLiteral("ек"));
        QCOMPARE(kopeckEndings.at(5), QStringLiteral("ек "));
        QCOMPARE(millionEndings.at(1), QStringLiteral(" "));
    }
};

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
