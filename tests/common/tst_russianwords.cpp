// The month lists of the whole run and dates written with the month name.
#include "russianwords.h"

#include <QtTest>

// Checks the nominative and genitive month lists, the lookup of one entry, and dates in which the
// month number is replaced by its name. The lists are shared by the whole process: initTestCase()
// fills them once, before the first test, and the tests then read them.
class TestRussianWords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initMonthNames(); }

    void monthListsHoldTwelveCapitalisedNames()
    {
        QCOMPARE(monthNames,
                 QStringList({"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль",
                              "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"}));
        QCOMPARE(monthNamesGenitive,
                 QStringList({"Января", "Февраля", "Марта", "Апреля", "Мая", "Июня", "Июля",
                              "Августа", "Сентября", "Октября", "Ноября", "Декабря"}));
    }

    // The lists were already filled in initTestCase(), so a fill that appended instead of
    // replacing would leave 24 entries.
    void repeatedFillKeepsTwelveEntries()
    {
        initMonthNames();
        QCOMPARE(monthNames.size(), 12);
        QCOMPARE(monthNamesGenitive.size(), 12);
    }

    // Months count from 1, so month 12 is the entry at index 11. A month outside the list, or an
    // empty list, gives null text.
    void listEntryIsRangeChecked()
    {
        QCOMPARE(monthListEntry(monthNames, 1), QStringLiteral("Январь"));
        QCOMPARE(monthListEntry(monthNamesGenitive, 12), QStringLiteral("Декабря"));
        QVERIFY(monthListEntry(monthNames, 0).isNull());
        QVERIFY(monthListEntry(monthNames, 13).isNull());
        QVERIFY(monthListEntry(QStringList(), 3).isNull());
    }

    void datesWithMonthName_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("march") << "05.03.2019" << "05 Марта 2019 г.";
        QTest::newRow("december keeps zero") << "01.12.2019" << "01 Декабря 2019 г.";
        QTest::newRow("january") << "31.01.2020" << "31 Января 2020 г.";
        QTest::newRow("month 13") << "01.13.2019" << "";
        QTest::newRow("month 00") << "01.00.2019" << "";
        // Only day.month.year with dots is read; other forms give empty text.
        QTest::newRow("iso form") << "2019-03-05" << "";
        QTest::newRow("no year") << "05.03" << "";
    }

    void datesWithMonthName()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(dateWithMonthName(date), expected);
    }

    void emptyDateGivesNullText()
    {
        // isNull() is stricter than QCOMPARE, which takes null and empty text as equal.
        QVERIFY(dateWithMonthName(QString()).isNull());
        QVERIFY(dateWithMonthName(QStringLiteral("")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestRussianWords)
#include "tst_russianwords.moc"
