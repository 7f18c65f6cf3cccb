// The FIAS address record against a real address database (SQLite and PostgreSQL): the
// centre status in the address text, the walk up the register, houses, the house search
// by numbers and the KLADR code.
#include "addresstesting.h"
#include "dialoganswerer.h"

using namespace AddressTest;

namespace {

// In the first four names the final digit is the centre status that fixtureRows() gives the
// object; composeWithCentreStatus() relies on this pairing.
const QString cityCentre0 = QStringLiteral("c1000000-0000-4000-8000-000000000000");
const QString cityCentre1 = QStringLiteral("c1000000-0000-4000-8000-000000000001");
const QString settlement2 = QStringLiteral("c1000000-0000-4000-8000-000000000002");
const QString settlement3 = QStringLiteral("c1000000-0000-4000-8000-000000000003");
const QString cityWithoutArea = QStringLiteral("c1000000-0000-4000-8000-000000000010");
const QString polarStreet = QStringLiteral("c1000000-0000-4000-8000-000000000011");
const QString formerObject = QStringLiteral("c1000000-0000-4000-8000-000000000020");
const QString fiveStructure2 = QStringLiteral("c1000000-0000-4000-8000-000000000030");
const QString sevenB = QStringLiteral("c1000000-0000-4000-8000-000000000031");

// Centres of every status, a city directly under the region with a street, an object
// that exists only in a former version, and two houses that only the later KLADR tries
// find.
QString fixtureRows()
{
    // After the code come the level (4 city, 6 settlement, 7 street), the parent, the name and its
    // type, then 1 for a current version or 0 for a former one, and last the centre status. House
    // rows give the street, number, building and structure. The rows are joined into one script
    // that init() runs in one go.
    return objectRow(cityCentre0, 4, Demo::region, QStringLiteral("Нулевой"), QStringLiteral("г"), 1, 0)
           + objectRow(cityCentre1, 4, Demo::region, QStringLiteral("Первый"), QStringLiteral("г"), 1, 1)
           + objectRow(settlement2, 6, Demo::region, QStringLiteral("Второй"), QStringLiteral("п"), 1, 2)
           + objectRow(settlement3, 6, Demo::region, QStringLiteral("Третий"), QStringLiteral("п"), 1, 3)
           + objectRow(cityWithoutArea, 4, Demo::region, QStringLiteral("Северогорск"), QStringLiteral("г"), 1, 2)
           + objectRow(polarStreet, 7, cityWithoutArea, QStringLiteral("Полярная"), QStringLiteral("ул"))
           + objectRow(formerObject, 7, Demo::town, QStringLiteral("Старая"), QStringLiteral("ул"), 0)
           + houseRow(fiveStructure2, Demo::lenina, QStringLiteral("5"), QString(), QStringLiteral("2"))
           + houseRow(sevenB, Demo::lenina, QStringLiteral("7б"));
}

// Code and name alternate from the region down to the street, and the expected lists in
// setFromObjectGuid_data() use the same order. With ten entries it matches noLevels; a level added
// here needs a larger number there.
QStringList levels(const FiasAddressRecord &r)
{
    return {r.regionCode, r.regionName, r.areaCode,   r.areaName,   r.cityCode,
            r.cityName,   r.settlementCode, r.settlementName, r.streetCode, r.streetName};
}

// Nine entries, the same number as in noHouse. The flat and the room are among them, so a
// comparison with noHouse also demands that these typed parts are gone.
QStringList houseParts(const FiasAddressRecord &r)
{
    return {r.houseCode, r.house, r.building, r.structure, r.houseText, r.flat, r.room, r.postalIndex, r.oktmo};
}

const QStringList noLevels = emptyTexts(10);
const QStringList noHouse = emptyTexts(9);

} // namespace

class TestFiasRecord : public QObject
{
    Q_OBJECT

private slots:
    // The database must be open before the extra rows go in. Both steps are repeated for every
    // data row, so a test may add rows or close the register without affecting the next.
    void init()
    {
        ADDRESS_TESTDB_OPEN(false);
        FIAS_EXEC(fixtureRows());
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    // Status 0 keeps region and area, 1 drops the area, 2 drops the region and 3 drops both. The
    // lowest object decides: in the "status 2" row the city has status 1, which alone would keep
    // the region and drop the area, but the text shows the opposite. An unknown city is treated as
    // status 0.
    void composeWithCentreStatus_data()
    {
        QTest::addColumn<QString>("cityCode");
        QTest::addColumn<QString>("settlementCode");
        QTest::addColumn<QString>("expected");
        const QString tail = QStringLiteral("Молодежная ул, д. 12а, корп. 1, кв. 5");
        QTest::newRow("city, status 0") << cityCentre0 << QString()
                                        << "Московская обл, Одинцовский р-н, Одинцово г, " + tail;
        QTest::newRow("city, status 1") << cityCentre1 << QString() << "Московская обл, Одинцово г, " + tail;
        QTest::newRow("unknown city") << "no-such-code" << QString()
                                      << "Московская обл, Одинцовский р-н, Одинцово г, " + tail;
        QTest::newRow("settlement, status 2")
            << cityCentre1 << settlement2 << "Одинцовский р-н, Одинцово г, Горки п, " + tail;
        QTest::newRow("settlement, status 3") << cityCentre0 << settlement3 << "Одинцово г, Горки п, " + tail;
    }

    void composeWithCentreStatus()
    {
        QFETCH(QString, cityCode);
        QFETCH(QString, settlementCode);
        QFETCH(QString, expected);
        // The names in the text come from this example record; of the fixture objects only the
        // centre status counts. That is why "Одинцово г" appears although the code belongs to a
        // city with another name.
        FiasAddressRecord record = exampleRecord();
        record.cityCode = cityCode;
        record.settlementCode = settlementCode;
        if (!settlementCode.isEmpty())
            record.settlementName = QStringLiteral("Горки п");
        QCOMPARE(FiasAddressRecord::composeAddressText(record, 0), expected);
        // The short form reads nothing and always starts at the city.
        QCOMPARE(FiasAddressRecord::composeAddressText(record, 3),
                 expected.mid(expected.indexOf(QStringLiteral("Одинцово г"))));
    }

    void setFromObjectGuid_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("street of the demo town")
            << Demo::lenina
            << QStringList{Demo::region, "Северная обл", Demo::area, "Березовский р-н", Demo::town, "Березовск г",
                           "", "", Demo::lenina, "Ленина ул"};
        // The parent of this city is the region itself, so the walk up leaves the area code and
        // name empty and does not shift the other levels.
        QTest::newRow("street of a city without area")
            << polarStreet
            << QStringList{Demo::region, "Северная обл", "", "", cityWithoutArea, "Северогорск г", "", "",
                           polarStreet, "Полярная ул"};
        QTest::newRow("village street")
            << Demo::lesnaya
            << QStringList{Demo::region, "Северная обл", Demo::area, "Березовский р-н", "", "", Demo::village,
                           "Сосновка д", Demo::lesnaya, "Лесная ул"};
        QTest::newRow("renamed street: the current name")
            << Demo::sadovaya
            << QStringList{Demo::region, "Северная обл", Demo::area, "Березовский р-н", Demo::town, "Березовск г",
                           "", "", Demo::sadovaya, "Садовая ул"};
        QTest::newRow("unknown code") << "no-such-code" << noLevels;
        // The object has no current version, so nothing is filled in, although objectGuidExists()
        // answers true for the same code.
        QTest::newRow("former version only") << formerObject << noLevels;
    }

    void setFromObjectGuid()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        DialogAnswerer answerer;
        // Starts from a filled record, so any level, house part or index that the call failed to
        // replace or clear would show up in the comparisons.
        FiasAddressRecord record = exampleRecord();
        record.setFromObjectGuid(code);
        QCOMPARE(levels(record), expected);
        QCOMPARE(houseParts(record), noHouse);
        QCOMPARE(answerer.titles, QStringList());
    }

    void setFromHouseGuid()
    {
        FiasAddressRecord record;
        // The flat and the room are passed through from the caller; the number, building, joined
        // house text, index and OKTMO come from the register, as does the chain of levels above
        // the house.
        record.setFromHouseGuid(Demo::house(6), QStringLiteral("5"), QStringLiteral("2"));
        QCOMPARE(levels(record), (QStringList{Demo::region, "Северная обл", Demo::area, "Березовский р-н", Demo::town,
                                              "Березовск г", "", "", Demo::sovetskaya, "Советская ул"}));
        QCOMPARE(houseParts(record), (QStringList{Demo::house(6), "3", "1", "", "3 корп. 1", "5", "2", "165301",
                                                  "11610101"}));

        // A house pulled down before today is not found: the record stays empty.
        record.setFromHouseGuid(Demo::house(3), QStringLiteral("5"), QString());
        // The same record is used again, so this also proves that the earlier address is cleared.
        // The flat "5" of this very call is dropped as well.
        QCOMPARE(levels(record), noLevels);
        QCOMPARE(houseParts(record), noHouse);
        QVERIFY(!record.hasCode());
    }

    void postalCodeOfHouseOrObject()
    {
        FiasAddressRecord record;
        // Without a house code the street supplies the index and the OKTMO.
        record.streetCode = Demo::sovetskaya;
        record.lookupPostalCodeAndOktmo();
        QCOMPARE(record.postalIndex, QStringLiteral("165301"));
        QCOMPARE(record.oktmo, QStringLiteral("11610101"));
        // An ended house gives no index, although its street has one.
        record.houseCode = Demo::house(3);
        // A house code takes precedence over the street and there is no way back to it: the values
        // found a moment ago are emptied, not kept.
        record.lookupPostalCodeAndOktmo();
        QCOMPARE(record.postalIndex, QString());
        QCOMPARE(record.oktmo, QString());
    }

    void objectGuidExists()
    {
        QVERIFY(FiasAddressRecord::objectGuidExists(Demo::town));
        // Existence counts former versions too, while objectName() below returns only a current
        // name, so the same code gives true here and an empty name there.
        QVERIFY(FiasAddressRecord::objectGuidExists(formerObject));
        QVERIFY(!FiasAddressRecord::objectGuidExists(Demo::house(1)));
        // If this text got into the SQL unescaped, its condition would be true for every object
        // and the answer would be true.
        QVERIFY(!FiasAddressRecord::objectGuidExists(QStringLiteral("x' OR '1' = '1")));
        QCOMPARE(FiasAddressRecord::objectName(Demo::sadovaya), QStringLiteral("Садовая ул"));
        QCOMPARE(FiasAddressRecord::objectName(formerObject), QString());

        // An unreachable register answers "exists" without a raw error of the driver: the
        // window that needs the register tells the user once that it is not available.
        DialogAnswerer answerer;
        fiasDatabase.close();
        QVERIFY(!FiasAddressRecord::registerAvailable());
        // The same house code was answered with false above while the register was open, so true
        // can only come from the closed connection.
        QVERIFY(FiasAddressRecord::objectGuidExists(Demo::house(1)));
        // Lets the event loop run for a moment, so a message posted for later would reach the
        // answerer before the titles are checked.
        QTest::qWait(50);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(FiasAddressRecord::objectName(Demo::town), QString());
        FiasAddressRecord record;
        record.cityCode = Demo::town;
        // Without the register the status falls back to 0, the value that leaves no level out of
        // the address text.
        QCOMPARE(FiasAddressRecord::lookupCentStatus(record), 0);
    }

    // The four forms combine an upper or lower case letter with and without a dash.
    void findHouseGuidByRegisterForm_data()
    {
        QTest::addColumn<QString>("registerNumber");
        for (const char *form : {"12А", "12а", "12-А", "12-а"})
            QTest::newRow(form) << QString::fromUtf8(form);
    }

    // A typed «12-а» finds the house whichever way the register writes it.
    void findHouseGuidByRegisterForm()
    {
        QFETCH(QString, registerNumber);
        const QString street = QStringLiteral("c1000000-0000-4000-8000-000000000040");
        const QString houseGuid = QStringLiteral("c1000000-0000-4000-8000-000000000041");
        // A street made for this test alone holds just this one house, so no other number can
        // match by chance.
        FIAS_EXEC(objectRow(street, 7, Demo::town, QStringLiteral("Новая"), QStringLiteral("ул"))
                  + houseRow(houseGuid, street, registerNumber));
        FiasAddressRecord record;
        record.streetCode = street;
        record.house = QStringLiteral("12-а");
        record.findHouseGuid();
        QCOMPARE(record.houseCode, houseGuid);
        // The typed "12-а" is replaced by the register's spelling: in the first data row the
        // record ends up with "12А".
        QCOMPARE(record.house, registerNumber);
    }

    // A house that exists only with a building is not guessed: "3" alone finds nothing, "3" with
    // building "1" finds the house. The rows with quotes must find nothing and raise no database
    // error, and without a street there is nothing to search in.
    void findHouseGuid_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("foundCode");  // "" when nothing is found
        QTest::newRow("house before building") << Demo::lenina << "20" << "" << Demo::house(5);
        QTest::newRow("building required") << Demo::sovetskaya << "3" << "" << "";
        QTest::newRow("with building") << Demo::sovetskaya << "3" << "1" << Demo::house(6);
        QTest::newRow("ended house") << Demo::lenina << "16" << "" << "";
        QTest::newRow("quote in number") << Demo::lenina << "1'2" << "" << "";
        QTest::newRow("quote in building") << Demo::sovetskaya << "3" << "1') OR ('1' = '1" << "";
        QTest::newRow("no object") << "" << "12" << "" << "";
    }

    void findHouseGuid()
    {
        QFETCH(QString, street);
        QFETCH(QString, house);
        QFETCH(QString, building);
        QFETCH(QString, foundCode);
        DialogAnswerer answerer;
        FiasAddressRecord record;
        record.streetCode = street;
        record.house = house;
        record.building = building;
        // A marker that is no real code. A search without a result has to leave the code, number
        // and building as they were, so it must not clear the code before it knows the outcome.
        record.houseCode = QStringLiteral("kept");
        record.findHouseGuid();
        if (foundCode.isEmpty()) {
            QCOMPARE(record.houseCode, QStringLiteral("kept"));
            QCOMPARE(record.house, house);
            QCOMPARE(record.building, building);
        } else {
            QCOMPARE(record.houseCode, foundCode);
        }
        QCOMPARE(answerer.titles, QStringList());
    }

    // The code is cut to the levels it really names. In 35001001000000100 the street digits are
    // 0001, so only the last two digits go and 15 remain. In 35001001000000000 they are 0000, so
    // 11 digits remain and the town is the lowest level. Codes of 15 or 11 digits stay as they
    // are.
    void setFromKladrCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("shortened");
        QTest::addColumn<QString>("lowestCode");
        QTest::addColumn<QStringList>("houseFields");  // code, house, building, structure
        QTest::newRow("street digits 0000: the town")
            << "35001001000000000" << "" << "" << "35001001000" << Demo::town << QStringList{"", "", "", ""};
        QTest::newRow("town, 13 digits")
            << "3500100100000" << "" << "" << "35001001000" << Demo::town << QStringList{"", "", "", ""};
        QTest::newRow("street and house") << "35001001000000100" << "12" << "" << "350010010000001" << Demo::lenina
                                          << QStringList{Demo::house(1), "12", "", ""};
        QTest::newRow("village street, 15 digits") << "350010000010001" << "5" << "" << "350010000010001"
                                                   << Demo::lesnaya << QStringList{Demo::house(9), "5", "", ""};
        QTest::newRow("quotes and dash removed") << "35001001000000400" << "\"8-а\"" << "" << "350010010000004"
                                                 << Demo::sadovaya << QStringList{Demo::house(8), "8а", "", ""};
        // The register has this house with structure 2 and no building. The typed building "2" is
        // tried as a structure too, and the record then takes the register's split, with the
        // building empty.
        QTest::newRow("building as structure") << "35001001000000100" << "5" << "2" << "350010010000001"
                                               << Demo::lenina << QStringList{fiveStructure2, "5", "", "2"};
        // Another try joins the two parts: "7" and "б" become the number "7б", and the building is
        // emptied.
        QTest::newRow("building joined to the house") << "35001001000000100" << "7" << "б" << "350010010000001"
                                                      << Demo::lenina << QStringList{sevenB, "7б", "", ""};
        // When no try succeeds, the street is still filled in and the typed number and building
        // stay, with no house code.
        QTest::newRow("no such house") << "35001001000000100" << "99" << "1" << "350010010000001" << Demo::lenina
                                       << QStringList{"", "99", "1", ""};
        QTest::newRow("unknown code") << "99999999999" << "12" << "" << "99999999999" << ""
                                      << QStringList{"", "12", "", ""};
    }

    void setFromKladrCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, house);
        QFETCH(QString, building);
        QFETCH(QString, shortened);
        QFETCH(QString, lowestCode);
        QFETCH(QStringList, houseFields);
        FiasAddressRecord record;
        // The call shortens the code in the caller's variable, so the first comparison below
        // checks the local itself. Pass a copy if the full code is needed afterwards.
        record.setFromKladrCode(code, house, building, QStringLiteral("5"), QString());
        QCOMPARE(code, shortened);
        QCOMPARE(record.lowestLevelCode(), lowestCode);
        QCOMPARE((QStringList{record.houseCode, record.house, record.building, record.structure}), houseFields);
        // The flat is kept in every row, even when neither the object nor the house is found.
        QCOMPARE(record.flat, QStringLiteral("5"));
        if (!lowestCode.isEmpty())
            QCOMPARE(record.regionCode, Demo::region);
    }
};

// As a Q_OBJECT class defined in a .cpp, the test needs its moc file included after the
// definition, which the next line does.
VELMORA_TEST_MAIN(TestFiasRecord)
#include "tst_db_fiasrecord.moc"
