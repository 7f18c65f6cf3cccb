// The texts of the FIAS address record that need no address database: the short and
// padded address forms, the house text, the house number variants and the joined codes.
#include "addresstesting.h"

using namespace AddressTest;

// Checks the text and code helpers of FiasAddressRecord on records built in memory, comparing
// results with exact strings. Qt Test calls a slot's _data function first, then runs the slot once
// per row, and QFETCH reads the columns by name and type. The slots share no state. Options and
// part masks are passed as raw bits, so renumbering a flag breaks these rows.
class TestFiasText : public QObject
{
    Q_OBJECT

private slots:
    void composeWithoutLookup_data()
    {
        QTest::addColumn<QString>("fields");  // "example", or "flat", "room", "none"
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short form") << "example" << 3 << "Одинцово г, Молодежная ул, д. 12а, корп. 1, кв. 5";
        // Without 0x02 the city is left out, and 0x20 keeps the empty structure, hence the two
        // commas between 1 and 5.
        QTest::newRow("0x39") << "example" << 0x39 << "Молодежная ул,12а,1,,5";
        // 0x04 adds the padding. The house takes 20 characters: digits zero-filled on the left to
        // 10, then the letter zero-filled on the right to 10, so 12а gives 0000000012 and
        // а000000000.
        QTest::newRow("0x3D padded")
            << "example" << 0x3D << "Молодежная ул,0000000012а000000000,00000000а1,0000000000,0000000005";
        QTest::newRow("0x41 no flat") << "example" << 0x41 << "Молодежная ул, д. 12а, корп. 1";
        QTest::newRow("padded number without letter") << "number" << 0x0D << "00000000120000000000";
        QTest::newRow("flat only") << "flat" << 3 << "кв. 5";
        QTest::newRow("room only") << "room" << 3 << "комн. 2";
        // 0x20 keeps the five parts from street to flat with their labels, though all are empty;
        // 0x1D below lacks that bit and gives an empty string.
        QTest::newRow("empty, 0x20") << "none" << 0x21 << ", д. , корп. , стр. , кв. ";
        QTest::newRow("empty, short form") << "none" << 3 << "";
        QTest::newRow("empty, padded") << "none" << 0x1D << "";
    }

    void composeWithoutLookup()
    {
        QFETCH(QString, fields);
        QFETCH(int, options);
        QFETCH(QString, expected);
        FiasAddressRecord record;
        // "none" matches no branch and leaves the record as constructed.
        if (fields == QLatin1String("example"))
            record = exampleRecord();
        else if (fields == QLatin1String("flat"))
            record.flat = QStringLiteral("5");
        else if (fields == QLatin1String("room"))
            record.room = QStringLiteral("2");
        else if (fields == QLatin1String("number"))
            record.house = QStringLiteral("12");
        QCOMPARE(FiasAddressRecord::composeAddressText(record, options), expected);
    }

    void houseText_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all three") << "12" << "1" << "2" << "12 корп. 1 стр. 2";
        QTest::newRow("structure") << "12" << "" << "2" << "12 стр. 2";
        QTest::newRow("building alone") << "" << "1" << "" << "корп. 1";
        QTest::newRow("house alone") << "12" << "" << "" << "12";
        QTest::newRow("none") << "" << "" << "" << "";
    }

    // Without codes the postal lookup reads nothing: the record keeps empty index and OKTMO.
    void houseText()
    {
        QFETCH(QString, house);
        QFETCH(QString, building);
        QFETCH(QString, structure);
        QFETCH(QString, expected);
        FiasAddressRecord record;
        record.house = house;
        record.building = building;
        record.structure = structure;
        // A leftover value, so the test fails if the lookup returns without clearing the index.
        record.postalIndex = QStringLiteral("stale");
        record.lookupPostalCodeAndOktmo();
        QCOMPARE(record.houseText, expected);
        QCOMPARE(record.postalIndex, QString());
        QCOMPARE(record.oktmo, QString());
    }

    void houseNumberVariants_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("expected");
        const QStringList twelveA{"12А", "12а", "12-А", "12-а"};
        QTest::newRow("12а") << "12а" << twelveA;
        QTest::newRow("12-А") << "12-А" << twelveA;
        QTest::newRow("12/1") << "12/1" << QStringList{"12/1"};
        QTest::newRow("latin letter") << "12b" << QStringList{"12b"};
        // Ё (U+0401) lies outside the contiguous А to я block of Unicode; the number comes back
        // unchanged.
        QTest::newRow("Ё is no letter here") << "12Ё" << QStringList{"12Ё"};
        // The blank stays with the digits, so the hyphen lands after it.
        QTest::newRow("blank") << "12 а" << QStringList{"12 А", "12 а", "12- А", "12- а"};
        QTest::newRow("empty") << "" << QStringList{""};
    }

    void houseNumberVariants()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, expected);
        QCOMPARE(FiasAddressRecord::houseNumberVariants(number), expected);
    }

    void joinedParts()
    {
        FiasAddressRecord record = exampleRecord();
        record.regionCode = QStringLiteral("R");
        record.houseCode = QStringLiteral("H");
        record.room = QStringLiteral("2");
        QCOMPARE(FiasAddressRecord::joinParts(record, 0x001 | 0x040, QStringLiteral(";")), QStringLiteral("R;12а"));
        // Eleven bits give eleven parts in bit order, and empty ones keep their place: the house
        // code H, bit 0x020, comes sixth.
        QCOMPARE(FiasAddressRecord::joinParts(record, 0x7FF, QStringLiteral(" | ")),
                 QStringLiteral("R |  |  |  |  | H | 12а | 1 |  | 5 | 2"));
        QCOMPARE(FiasAddressRecord::joinParts(record, 0, QStringLiteral(";")), QString());

        record.structure = QStringLiteral("с");
        // Eight variants: both letters upper or lower case together, building or structure first,
        // joined directly or by hyphens. Their order is checked too.
        QCOMPARE(FiasAddressRecord::fullHouseNumberVariants(record),
                 (QStringList{"12А1С", "12АС1", "12а1с", "12ас1", "12А-1-С", "12А-С-1", "12а-1-с", "12а-с-1"}));
    }

    void recordBasics()
    {
        FiasAddressRecord record = exampleRecord();
        QVERIFY(!record.hasCode());
        QCOMPARE(record.lowestLevelCode(), QString());
        record.regionCode = QStringLiteral("R");
        record.cityCode = QStringLiteral("C");
        QCOMPARE(record.lowestLevelCode(), QStringLiteral("C"));
        QVERIFY(record.hasCode());
        QStringList filter{QStringLiteral("S")};
        record.streetFilter = &filter;
        // The filter pointer survives clear(), unlike the codes and the house.
        record.clear();
        QVERIFY(!record.hasCode());
        QCOMPARE(record.house, QString());
        QCOMPARE(record.streetFilter, &filter);
        // A house code alone satisfies hasCode(), yet lowestLevelCode() stays empty, so the first
        // does not promise the second.
        record.houseCode = QStringLiteral("H");
        QVERIFY(record.hasCode());
        QCOMPARE(record.lowestLevelCode(), QString());

        // One value of the first argument can accept several of the second: 4 takes both 7 and 91.
        QVERIFY(FiasAddressRecord::levelMatches(4, 7) && FiasAddressRecord::levelMatches(4, 91));
        QVERIFY(FiasAddressRecord::levelMatches(2, 4) && !FiasAddressRecord::levelMatches(2, 5));
        QVERIFY(!FiasAddressRecord::levelMatches(5, 7));
    }
};

// This main creates no application object, so code under test here must not need one.
QTEST_APPLESS_MAIN(TestFiasText)
#include "tst_fiastext.moc"
