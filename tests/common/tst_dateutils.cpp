// Dates and periods written for documents and captions, day and hour differences.
#include "dateutils.h"
#include "decimaltext.h"
#include "russianwords.h"

#include <QtTest>

// Checks the date helpers on the texts they return: quoted dates, month and period captions, month
// numbers, day counts, hour differences and the two-digit join. The month names are filled once in
// initTestCase(), which Qt Test runs before the other slots. Each data-driven slot then fetches a
// row from its _data partner and compares the result, mostly as exact text. Hour differences are
// compared by value as well, with one separate slot holding their exact text form.
class TestDateUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initMonthNames(); }

    void quotedDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // The day is filled up to two digits and the month stands in the genitive. The year is not
        // padded, as the row for 987 shows.
        QTest::newRow("leading zero") << QDate(2019, 3, 5) << "\"05\" Марта 2019 г.";
        QTest::newRow("december") << QDate(2019, 12, 31) << "\"31\" Декабря 2019 г.";
        QTest::newRow("early year") << QDate(987, 1, 1) << "\"01\" Января 987 г.";
        QTest::newRow("invalid") << QDate() << "";
    }

    void quotedDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(quotedDateText(date), expected);
    }

    // Year and month come in as texts. The month is read as a number, so "3" and "03" name the
    // same one, while the year is copied as given: "019" stays "019".
    void monthYearCaptions_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("genitive");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nominative") << "2019" << "3" << false << "Март 2019 г.";
        QTest::newRow("genitive") << "2019" << "3" << true << "Марта 2019 г.";
        QTest::newRow("leading zero") << "2019" << "03" << false << "Март 2019 г.";
        QTest::newRow("year as given") << "019" << "1" << false << "Январь 019 г.";
        // A month outside 1 to 12, a month that is not a number, or an empty part gives an empty
        // caption rather than a partial one.
        QTest::newRow("month 13") << "2019" << "13" << false << "";
        QTest::newRow("month 0") << "2019" << "0" << true << "";
        QTest::newRow("month word") << "2019" << "март" << false << "";
        QTest::newRow("empty year") << "" << "3" << false << "";
        QTest::newRow("empty month") << "2019" << "" << false << "";
    }

    void monthYearCaptions()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(bool, genitive);
        QFETCH(QString, expected);
        QCOMPARE(monthYearCaption(year, month, genitive), expected);
    }

    // A month number is year * 12 + month, with the month from 1 to 12: 2019 * 12 + 1 = 24229.
    void monthNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("genitiveCaption");
        QTest::newRow("january") << 24229 << "2019" << "1" << "Январь 2019 г." << "Января 2019 г.";
        // 24240 divides evenly by 12 (2020 * 12), yet it must come out as month 12 of 2019, not as
        // month 0 of 2020. The number 12 is the same case for year 0.
        QTest::newRow("december") << 24240 << "2019" << "12" << "Декабрь 2019 г." << "Декабря 2019 г.";
        QTest::newRow("next january") << 24241 << "2020" << "1" << "Январь 2020 г." << "Января 2020 г.";
        QTest::newRow("month 12 of year 0") << 12 << "0" << "12" << "Декабрь 0 г." << "Декабря 0 г.";
        // Numbers below 1 name no month: both parts become null strings and the captions stay
        // empty.
        QTest::newRow("zero") << 0 << QString() << QString() << "" << "";
        QTest::newRow("negative") << -5 << QString() << QString() << "" << "";
    }

    void monthNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, caption);
        QFETCH(QString, genitiveCaption);
        // The starting texts show that splitMonthNumber() overwrites both outputs even when the
        // number names no month.
        QString gotYear = "old", gotMonth = "old";
        splitMonthNumber(number, &gotYear, &gotMonth);
        QCOMPARE(gotYear, year);
        QCOMPARE(gotMonth, month);
        // QCOMPARE on strings takes null and empty as equal, so the null state of the year needs
        // its own check.
        QCOMPARE(gotYear.isNull(), year.isNull());
        QCOMPARE(monthNumberCaption(number, false), caption);
        QCOMPARE(monthNumberCaption(number, true), genitiveCaption);
    }

    // The start month is written in the genitive after "С", the end month in the nominative after
    // "по". A period of one month is written with "За" and the nominative.
    void periodCaptions_data()
    {
        QTest::addColumn<QString>("yearFrom");
        QTest::addColumn<QString>("monthFrom");
        QTest::addColumn<QString>("yearTo");
        QTest::addColumn<QString>("monthTo");
        QTest::addColumn<QString>("expected");
        // With both end parts empty the period is the start month alone.
        QTest::newRow("one month, empty end") << "2019" << "1" << "" << "" << "За Январь 2019 г.";
        QTest::newRow("one month, same end") << "2019" << "5" << "2019" << "5" << "За Май 2019 г.";
        QTest::newRow("across years")
            << "2018" << "11" << "2019" << "2" << "С Ноября 2018 г. по Февраль 2019 г.";
        // When both ends fall in the same year, the year is written once, after the end month.
        QTest::newRow("within a year") << "2019" << "3" << "2019" << "6" << "С Марта по Июнь 2019 г.";
        // A missing end part is taken from the start: here the year 2019, in the next row the
        // month 3, which makes the period run from March 2019 to March 2020.
        QTest::newRow("end year only") << "2019" << "3" << "" << "6" << "С Марта по Июнь 2019 г.";
        QTest::newRow("end month only")
            << "2019" << "3" << "2020" << "" << "С Марта 2019 г. по Март 2020 г.";
        // The ends are compared as texts, so "3" and "03" count as different and the caption does
        // not shrink to a single month.
        QTest::newRow("month texts differ") << "2019" << "3" << "2019" << "03" << "С Марта по Март 2019 г.";
        QTest::newRow("empty start year") << "" << "3" << "2019" << "4" << "";
        QTest::newRow("empty start month") << "2019" << "" << "2019" << "4" << "";
        QTest::newRow("month out of range") << "2019" << "13" << "2019" << "4" << "";
        QTest::newRow("end month out of range") << "2019" << "1" << "2019" << "0" << "";
    }

    void periodCaptions()
    {
        QFETCH(QString, yearFrom);
        QFETCH(QString, monthFrom);
        QFETCH(QString, yearTo);
        QFETCH(QString, monthTo);
        QFETCH(QString, expected);
        QCOMPARE(periodCaption(yearFrom, monthFrom, yearTo, monthTo), expected);
    }

    // The count includes both end days: the same day gives 1, and 01.02.2020 to 01.03.2020 is 29
    // days apart and gives 30. Backwards, 365 days apart gives -365 + 1 = -364.
    void dayDifferences_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("count");
        QTest::newRow("same day") << "01.03.2019" << "01.03.2019" << "1";
        QTest::newRow("one day back") << "02.03.2019" << "01.03.2019" << "0";
        QTest::newRow("leap february") << "01.02.2020" << "01.03.2020" << "30";
        QTest::newRow("a year back") << "01.01.2020" << "01.01.2019" << "-364";
        // A date that does not exist still gives a count, while an empty text on either side gives
        // an empty result.
        QTest::newRow("invalid date") << "31.02.2019" << "01.03.2019" << "1";
        QTest::newRow("empty end") << "01.03.2019" << "" << "";
        QTest::newRow("empty start") << "" << "01.03.2019" << "";
    }

    void dayDifferences()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, count);
        QCOMPARE(dayCountText(from, to), count);
        const QDate start = QDate::fromString(from, "dd.MM.yyyy");
        const QDate end = QDate::fromString(to, "dd.MM.yyyy");
        // daysBetween() leaves out the extra day that dayCountText() includes, hence the + 1. Rows
        // with an empty or impossible date are checked through dayCountText() only.
        if (start.isValid() && end.isValid())
            QCOMPARE(daysBetween(start, end) + 1, count.toLongLong());
    }

    void hourDifferences_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("hours");
        QTest::newRow("hour and a half") << QTime(8, 30) << QTime(10, 0) << "1.5";
        QTest::newRow("backwards") << QTime(10, 0) << QTime(8, 30) << "-1.5";
        // Only hours and minutes count: 8:30 to 10:00 is 90 minutes, 90 / 60 = 1.5, though with
        // the seconds the span would be shorter.
        QTest::newRow("seconds ignored") << QTime(8, 30, 59) << QTime(10, 0, 1) << "1.5";
        QTest::newRow("twenty minutes") << QTime(9, 0) << QTime(9, 20) << "0.3333333333333333333";
        QTest::newRow("whole day") << QTime(0, 0) << QTime(23, 59) << "23.9833333333333333333";
        QTest::newRow("same time") << QTime(12, 15) << QTime(12, 15) << "0";
    }

    void hourDifferences()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, hours);
        const QString result = hoursBetween(start, end);
        // Compared as numbers, because the result carries a long tail of digits:
        // "1.5000000000000000000" has to match "1.5". The result is printed when the check fails.
        QVERIFY2(compareNumbers(result, "=", hours), qPrintable(result));
        // The sign is checked in the text too, so a zero difference must not come back with a
        // minus.
        QCOMPARE(result.startsWith('-'), hours.startsWith('-'));
    }

    // Holds the exact text, trailing zeros included, which the comparison by value above would let
    // change unnoticed.
    void hourDifferenceIsLongDivisionText()
    {
        QCOMPARE(hoursBetween(QTime(8, 30), QTime(10, 0)), QStringLiteral("1.5000000000000000000"));
    }

    // Only a tail of one character gets a zero in front; an empty or longer tail is appended
    // unchanged.
    void twoDigitJoin_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one digit") << "2019" << "3" << "201903";
        QTest::newRow("two digits") << "2019" << "12" << "201912";
        QTest::newRow("empty tail") << "2019" << "" << "2019";
        QTest::newRow("three characters") << "2019" << "123" << "2019123";
        // Both parts are plain data even when they look like QString::arg() placeholders: "%1",
        // the added "0" and "%" make "%10%".
        QTest::newRow("placeholder text") << "%1" << "%" << "%10%";
    }

    void twoDigitJoin()
    {
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, expected);
        QCOMPARE(appendTwoDigits(head, tail), expected);
    }
};

QTEST_GUILESS_MAIN(TestDateUtils)
#include "tst_dateutils.moc"
