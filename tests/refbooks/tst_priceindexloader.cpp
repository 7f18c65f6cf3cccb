// Reading of price-index files: the start date of the file name and the lines of
// value, type and ";" — comments skipped, malformed lines reported.
#include "priceindexloader.h"

#include <QtTest>

// Checks the two static functions of the loader on text alone, with no files or database.
// startDateOfName() must find a date in a path, and parse() must turn file content into entries
// while reporting the numbers of malformed lines through its second argument. Each _data slot
// fills the table for the slot of the same name, which runs once per row.
class TestPriceIndexLoader : public QObject
{
    Q_OBJECT

private slots:
    // The date is the eight digits right before a four-character extension, dot included; whatever
    // stands before them is ignored. An invalid QDate means that no date was found.
    void startDateOfName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << "/data/20190101.txt" << QDate(2019, 1, 1);
        QTest::newRow("prefix in name") << "C:/Индексы/index_20241231.txt" << QDate(2024, 12, 31);
        QTest::newRow("other four-character extension") << "20200229.csv" << QDate(2020, 2, 29);
        // Eight digits are not enough, they must also name a real day; 29 February 2020 above
        // passes because 2020 is a leap year.
        QTest::newRow("no such day") << "/data/20190230.txt" << QDate();
        QTest::newRow("no date") << "/data/indexes.txt" << QDate();
        // The extension is five characters here, so the eight characters before the last four are
        // "0190101.", which is no date.
        QTest::newRow("longer extension") << "/data/20190101.text" << QDate();
        QTest::newRow("too short") << "1.txt" << QDate();
        // Eight characters again, but one is a sign, which a plain number conversion would accept.
        QTest::newRow("signed digits") << "/data/+2019011.txt" << QDate();
    }

    void startDateOfName()
    {
        QFETCH(QString, path);
        QFETCH(QDate, date);
        QCOMPARE(PriceIndexLoader::startDateOfName(path), date);
    }

    // Entries are written as line:value:type. Lines count from 1 and skipped ones count too, so
    // the value under the heading line gets number 2. A decimal comma comes out as a point.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("badLines");
        QTest::newRow("documented example") << QByteArray("Индекс;;\n1,052;20000;\n0,98;20001;\n")
                                            << QStringList{"2:1.052:20000"} << QList<int>{};
        QTest::newRow("crlf, point, trailing text") << QByteArray("8.41;20000;МКД кирпич\r\n9,1;20004;\r\n")
                                                    << QStringList{"1:8.41:20000", "2:9.1:20004"} << QList<int>{};
        QTest::newRow("last line without end") << QByteArray("7;20003;") << QStringList{"1:7:20003"} << QList<int>{};
        // A line that does not begin with a digit, be it blank, indented, negative or text, is
        // passed over without being reported. The malformed lines in the rows below all begin with
        // a digit.
        QTest::newRow("comments and blanks") << QByteArray("\n  \n-1;20000;\n 5;20000;\n# итог\n")
                                             << QStringList{} << QList<int>{};
        QTest::newRow("type without second semicolon") << QByteArray("3,5;20002\n") << QStringList{"1:3.5:20002"}
                                                       << QList<int>{};
        QTest::newRow("value without type") << QByteArray("1,2\n2,5;20000;\n") << QStringList{"2:2.5:20000"}
                                            << QList<int>{1};
        QTest::newRow("value that is no number") << QByteArray("1,2,3;20000;\n1x;20001;\n") << QStringList{}
                                                 << QList<int>{1, 2};
        // A type with anything after its digits is rejected whole, not cut down to the leading
        // number.
        QTest::newRow("type that is no number")
            << QByteArray("1,2;20000 OR 1=1;\n1,3;;\n") << QStringList{} << QList<int>{1, 2};
        // The length is given because the constructor would otherwise stop at the NUL: 10
        // characters before it, the NUL, 7 of "garbage" and the line end make 19.
        QTest::newRow("nul ends the line") << QByteArray("4,5;20000;\0garbage\n", 19) << QStringList{"1:4.5:20000"}
                                           << QList<int>{};
    }

    void parse()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, badLines);
        QList<int> bad;
        QStringList found;
        for (const PriceIndexLoader::Entry &entry : PriceIndexLoader::parse(content, &bad))
            found << QStringLiteral("%1:%2:%3").arg(entry.lineNumber).arg(entry.value, entry.type);
        QCOMPARE(found, entries);
        QCOMPARE(bad, badLines);
    }
};

QTEST_GUILESS_MAIN(TestPriceIndexLoader)
#include "tst_priceindexloader.moc"
