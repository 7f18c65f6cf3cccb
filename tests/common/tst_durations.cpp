// Durations of the order journal, time-of-day typing, calendar days of new documents
// and the layout helpers of tables and number fields.
#include "calendardays.h"
#include "displaylayout.h"
#include "durations.h"

#include <QtTest>

using IntList = QList<int>;

// Checks small helpers that turn text, dates or widths into what a window shows, with tables of
// rows wherever many inputs matter. Each _data slot fills the rows that the slot of the same name
// then fetches and compares, one at a time. Several rows fix what happens to input that makes no
// sense, such as month 13 or unreadable text: the helpers answer with a fixed value. The date
// table passes its own current day, so its results do not depend on the clock.
class TestDurations : public QObject
{
    Q_OBJECT

private slots:
    void durationSum_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        QTest::newRow("minutes") << "04:05" << "03:07" << "07:12";
        QTest::newRow("day carry") << "23:50" << "00:15" << "1 д 00:05";
        // A month is carried at 31 days. Here 30 + 1 days and 23 + 1 hours make 32 days, which is
        // 1 month and 1 day.
        QTest::newRow("month carry past 30 days") << "30 д 23:00" << "1 д 01:00" << "1 мес 1 д 00:00";
        // One minute sets off the whole chain: 24:00 becomes a day, 31 days a month and 12 months
        // a year. Parts that end at zero are left out, but the time is always written.
        QTest::newRow("year carry") << "11 мес 30 д 23:59" << "00:01" << "1 г 00:00";
        QTest::newRow("months kept") << "2 мес 04:05" << "1 д 00:00" << "2 мес 1 д 04:05";
        QTest::newRow("all parts") << "1 г 2 мес 3 д 04:05" << "00:00" << "1 г 2 мес 3 д 04:05";
        QTest::newRow("empty total") << "" << "3 д 01:00" << "3 д 01:00";
        QTest::newRow("empty value") << "3 д 01:00" << "" << "3 д 01:00";
        // Unreadable text on either side spoils the sum, which then stays "--" as further values
        // are added; empty text simply counts as nothing.
        QTest::newRow("unreadable total") << "--" << "00:05" << "--";
        QTest::newRow("unreadable value") << "00:05" << "--" << "--";
        QTest::newRow("bad year") << "1x г 00:10" << "00:05" << "--";
        QTest::newRow("many days") << "12 д 10:00" << "15 д 20:30" << "28 д 06:30";
        QTest::newRow("years add up") << "2 г 00:00" << "3 г 1 мес 00:00" << "5 г 1 мес 00:00";
    }

    void durationSum()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        QCOMPARE(durationText(a, b), result);
    }

    void timeOfDay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("1") << "1" << "1";
        // The colon is added as soon as the hour is complete, so the result can be longer than
        // what was typed.
        QTest::newRow("12") << "12" << "12:";
        QTest::newRow("123") << "123" << "12:";
        // What cannot continue a valid time is cut from the end: no minute starts with 6, so 12:6
        // goes back to "12:", and 24 goes back to 2.
        QTest::newRow("12:6") << "12:6" << "12:";
        QTest::newRow("12:59") << "12:59" << "12:59";
        QTest::newRow("12:590") << "12:590" << "12:59";
        QTest::newRow("24") << "24" << "2";
        QTest::newRow("25:00") << "25:00" << "2";
        QTest::newRow("9") << "9" << "";
        QTest::newRow("23:") << "23:" << "23:";
        QTest::newRow("empty") << "" << "";
    }

    void timeOfDay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QCOMPARE(checkTimeOfDay(typed), result);
    }

    void lastDay()
    {
        QCOMPARE(lastDayOfMonth(2, 2024), 29);
        QCOMPARE(lastDayOfMonth(2, 2023), 28);
        QCOMPARE(lastDayOfMonth(12, 2019), 31);
        // A month outside 1 to 12 gives 0, which callers have to tell from a real day.
        QCOMPARE(lastDayOfMonth(13, 2019), 0);
        QCOMPARE(lastDayOfMonth(0, 2019), 0);
    }

    void defaultDate_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QDate>("result");
        // The current month gives the day itself, an earlier month its last day and a later month
        // its first day, all measured from 15 April 2019.
        QTest::newRow("current month") << "2019" << "4" << QDate(2019, 4, 15);
        QTest::newRow("current month, two digits") << "2019" << "04" << QDate(2019, 4, 15);
        QTest::newRow("earlier month") << "2019" << "3" << QDate(2019, 3, 31);
        QTest::newRow("later month") << "2019" << "5" << QDate(2019, 5, 1);
        QTest::newRow("earlier year") << "2018" << "12" << QDate(2018, 12, 31);
        QTest::newRow("later year") << "2020" << "1" << QDate(2020, 1, 1);
        QTest::newRow("february") << "2018" << "2" << QDate(2018, 2, 28);
        // A month or year that cannot be used gives a null date.
        QTest::newRow("month 13") << "2019" << "13" << QDate();
        QTest::newRow("not a number") << "abc" << "4" << QDate();
    }

    void defaultDate()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QDate, result);
        QCOMPARE(defaultDocumentDate(year, month, QDate(2019, 4, 15)), result);
    }

    void defaultDateToday()
    {
        const QDate today = QDate::currentDate();
        // Without a third argument the helper takes the current date as its reference.
        QCOMPARE(defaultDocumentDate(QString::number(today.year()), QString::number(today.month())), today);
    }

    void firstWorkday()
    {
        // The result is a day of the month: a Saturday the 1st moves to the 3rd, a Sunday the 1st
        // to the 2nd.
        QCOMPARE(firstWorkingDay(6, 2019), 3);   // 1 June 2019 is a Saturday
        QCOMPARE(firstWorkingDay(9, 2019), 2);   // 1 September 2019 is a Sunday
        QCOMPARE(firstWorkingDay(4, 2019), 1);   // 1 April 2019 is a Monday
        QCOMPARE(firstWorkingDay(11, 2019), 1);  // 1 November 2019 is a Friday
        QCOMPARE(firstWorkingDay(13, 2019), 1);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        QTest::newRow("trailing zeros") << "12.3400" << 2;
        QTest::newRow("comma") << "12,5" << 1;
        QTest::newRow("only zeros") << "12.0000" << 0;
        // No separator gives 1, the same as empty text, whereas a fraction of zeros only gives 0.
        QTest::newRow("no separator") << "12" << 1;
        QTest::newRow("separator first") << ",5" << 0;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("zeros in integer part") << "100.000" << 0;
    }

    void decimals()
    {
        QFETCH(QString, number);
        QFETCH(int, result);
        QCOMPARE(decimalPlaces(number), result);
    }

    void columnWidths_data()
    {
        QTest::addColumn<IntList>("widths");
        QTest::addColumn<IntList>("fixed");
        QTest::addColumn<IntList>("kept");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("reserved");
        QTest::addColumn<IntList>("result");
        // The room is 1025 - 25 = 1000. The fixed column takes 100, and the other 900 are shared
        // 200 to 100, giving 600 and 300.
        QTest::newRow("scaled") << IntList{100, 200, 100} << IntList{0} << IntList{} << 1025 << 25
                                << IntList{100, 600, 300};
        // The kept column stays at 100 but is not taken off the room, so the middle one gets all
        // 900.
        QTest::newRow("kept column takes nothing") << IntList{100, 200, 100} << IntList{0} << IntList{2} << 1025 << 25
                                                   << IntList{100, 900, 100};
        // Column 1 is both fixed and kept, so it is not subtracted either: 1075 is shared over a
        // sum of 571, and 159 * 1075 / 571 = 299.3 is cut to 299.
        QTest::newRow("fixed and kept") << IntList{5, 5, 159, 100, 104, 104, 104} << IntList{1} << IntList{0, 1}
                                        << 1100 << 25 << IntList{5, 5, 299, 188, 195, 195, 195};
        QTest::newRow("no room") << IntList{100, 200} << IntList{} << IntList{} << 25 << 25 << IntList{100, 200};
        QTest::newRow("zero width scaled") << IntList{0, 100, 100} << IntList{} << IntList{} << 410 << 10
                                           << IntList{1, 200, 200};
        // A width never comes out as 0 when there is room; it is raised to 1.
        QTest::newRow("zero-width fixed column") << IntList{0, 100} << IntList{0} << IntList{} << 310 << 10
                                                 << IntList{1, 300};
        // The widths to scale add up to 0 here, a sum that cannot be divided by.
        QTest::newRow("only zero-width scalable columns") << IntList{0, 0, 50} << IntList{2} << IntList{} << 310 << 10
                                                          << IntList{1, 1, 50};
        // Fixed columns are not shrunk: 500 exceeds the room of 300, and the other column falls to
        // 1.
        QTest::newRow("fixed wider than the room") << IntList{500, 100} << IntList{0} << IntList{} << 310 << 10
                                                   << IntList{500, 1};
    }

    void columnWidths()
    {
        QFETCH(IntList, widths);
        QFETCH(IntList, fixed);
        QFETCH(IntList, kept);
        QFETCH(int, available);
        QFETCH(int, reserved);
        QFETCH(IntList, result);
        QCOMPARE(distributeColumnWidths(widths, fixed, kept, available, reserved), result);
    }
};

QTEST_GUILESS_MAIN(TestDurations)
#include "tst_durations.moc"
