// SQL text pieces: their exact texts (the business queries embed them) and the
// argument order of each template.
#include "appglobals.h"
#include "sqltextbuilders.h"

#include <QtTest>

// Compares the SQL text that the builders return, character by character, so a changed blank also
// fails; no database is opened. The house texts depend on the global tablePrefix, which cleanup()
// empties again after each test, while the small templates are listed in a table as pairs of built
// and expected text.
class TestSqlTextBuilders : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { tablePrefix.clear(); }

    void houseSortJoinText()
    {
        // The query splits a house number at its first non-digit part: for 12А the text without
        // digits is А, found at position 3, so Hleft is 12 and Hright is А. The prefix goes before
        // both uses of the houses table.
        const QString expected = QStringLiteral(
            "(SELECT house_code AS code, case when NoChifr='' then house else case when instr(house, NoChifr) = 0 then house else substr(house, 1, instr(house, NoChifr)-1)end end AS Hleft, case when NoChifr='' then '' else case when instr(house, NoChifr) = 0 then '' else substr(house, instr(house, NoChifr), length(house)-instr(house, NoChifr)+1) end end AS Hright FROM(SELECT house_code, house, replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(house, '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', ''), '7', ''), '8', ''), '9', '') AS NoChifr FROM %1houses) AS DopTab1) AS DopTab ON DopTab.code = H.house_code, (SELECT Hlen, COALESCE(Blen, 0) AS Blen, COALESCE(Slen, 0) AS Slen FROM (SELECT max(length(house)) AS Hlen, max(length(building)) AS Blen, max(length(structure)) AS Slen FROM %1houses) AS LenTab0) LenTab ");
        QCOMPARE(houseSortJoinSql(), expected.arg(QString()));
        tablePrefix = QStringLiteral("base.");
        QCOMPARE(houseSortJoinSql(), expected.arg(tablePrefix));
    }

    void houseSortKeyText()
    {
        QString expected = QStringLiteral(
            "substr(house_name, 1, instr(house_name, 'д. ')) || substr('#', 1, Hlen) || case when Hleft is null then '' else Hleft end || substr('#', 1, Hlen) || case when Hright is null then '' else Hright end || substr('#', 1, Blen) || case when building is null then '' else building end || substr('#', 1, Slen) || case when structure is null then '' else structure end ");
        // "#" stands for a run of 50 blanks, which keeps the expected text readable.
        expected.replace(QLatin1Char('#'), QString(50, QLatin1Char(' ')));
        QCOMPARE(houseSortKeySql(), expected);
    }

    void templates_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("substr") << sqlSubstr("house_name", "5") << "substr(house_name, 1, 5)";
        QTest::newRow("instr puts the text first") << sqlInstr("house_name", "'д.'") << " instr(house_name, 'д.')";
        QTest::newRow("time") << sqlTimeText("t.time_begin") << "substr(cast(t.time_begin as text),  1, 5)";
        // Reorders a date held as year-month-day: 2019-03-05 is shown as 05.03.2019.
        QTest::newRow("date")
            << sqlDateText("d")
            << "substr(cast(d as text), 9, 2)||'.' ||substr(cast(d as text), 6, 2)||'.' || substr(cast(d as text), 1, 4)";
        QTest::newRow("pad left")
            << sqlPadLeft("house", 50, ' ')
            << QString("substr('" + QString(50, ' ') + "', 1, 50-length(house))||house");
        // The filler is always 50 characters long and is cut to what is missing: the value 123
        // gets 20 - 3 = 17 zeros.
        QTest::newRow("pad with zeros")
            << sqlPadLeft("cast(x as text)", 20, '0')
            << QString("substr('" + QString(50, '0') + "', 1, 20-length(cast(x as text)))||cast(x as text)");
        // The amount becomes a whole number of hundredths, padded to 20 characters so that text
        // order follows the amount: 9.00 gives 900 and 12.50 gives 1250, and with the blanks in
        // front 900 sorts first, which it would not as bare text.
        QTest::newRow("amount sort key")
            << sqlAmountSortKey("sum_plan")
            << QString("substr('" + QString(50, ' ')
                       + "', 1, 20-length(cast(cast(round(sum_plan * 100) as bigint) as text)))||"
                         "cast(cast(round(sum_plan * 100) as bigint) as text)");
        QTest::newRow("year") << sqlDatePart("d", "year") << "substr(cast(d as text), 1, 4)";
        QTest::newRow("month") << sqlDatePart("d", "month") << "substr(cast(d as text), 6, 2)";
        QTest::newRow("day") << sqlDatePart("d", "day") << "substr(cast(d as text), 9, 2)";
        // Part names are matched exactly, in lower case; any other name gives empty text.
        QTest::newRow("part in capitals") << sqlDatePart("d", "YEAR") << "";
        QTest::newRow("unknown part") << sqlDatePart("d", "week") << "";
        // An argument holding a placeholder-like text is not substituted again.
        QTest::newRow("arguments filled once") << sqlInstr("col", "'%1'") << " instr(col, '%1')";
    }

    void templates()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestSqlTextBuilders)
#include "tst_sqltextbuilders.moc"
