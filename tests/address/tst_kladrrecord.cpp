// The KLADR address record: codes turned into level names and postal index through the
// classifier of the demo town, and the one-line text in its forms.
#include "addressrecord.h"
#include "kladrtesting.h"

#include <QtTest>

using namespace KladrTest;

namespace {

AddressRecord textRecord(const QString &code, const QString &house, const QString &building,
                         const QString &flat, const QString &room)
{
    AddressRecord record;
    record.code = code;
    record.regionName = QStringLiteral("Московская обл");
    record.areaName = QStringLiteral("Одинцовский р-н");
    record.cityName = QStringLiteral("Москва г");
    record.streetName = QStringLiteral("Тверская ул");
    record.house = house;
    record.building = building;
    record.flat = flat;
    record.room = room;
    return record;
}

} // namespace

class TestKladrRecord : public QObject
{
    Q_OBJECT

private slots:
    void streetCodeNamesEveryLevel()
    {
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QStringLiteral("5"), QString());
        QCOMPARE(record.code, Demo::lenina);
        QCOMPARE(record.regionName, QStringLiteral("Северная обл"));
        QCOMPARE(record.areaName, QStringLiteral("Березовский р-н"));
        QCOMPARE(record.cityName, QStringLiteral("Березовск г"));
        QCOMPARE(record.settlementName, QString());
        QCOMPARE(record.streetName, QStringLiteral("Ленина ул"));
        QCOMPARE(record.postalIndex, QStringLiteral("165300"));
        // The town is the centre of its area and the area the first of its region.
        QCOMPARE(record.centreFlags(), 3);
        QCOMPARE(record.addressText(0), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 5"));
        QCOMPARE(record.addressText(AddressRecord::shortForm), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 5"));

        record.setCode(Demo::lesnaya, false, 4);
        QCOMPARE(record.settlementName, QStringLiteral("Сосновка д"));
        QCOMPARE(record.cityName, QString());
        QCOMPARE(record.streetName, QStringLiteral("Лесная ул"));
        QCOMPARE(record.postalIndex, QStringLiteral("165310"));
        QCOMPARE(record.centreFlags(), 0);
        QCOMPARE(record.addressText(0),
                 QStringLiteral("Северная обл, Березовский р-н, Сосновка д, Лесная ул, д. 12, кв. 5"));
    }

    // The stored code again changes nothing unless forced; a street of the same
    // settlement keeps the upper names and looks up only the street and its index.
    void sameCodeForceAndSameParent()
    {
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        AddressRecord record(&tables);
        record.setCode(Demo::lenina, false, 4);
        record.streetName = QStringLiteral("changed");
        record.regionName = QStringLiteral("kept");
        record.setCode(Demo::lenina, false, 4);
        QCOMPARE(record.streetName, QStringLiteral("changed"));
        record.setCode(Demo::lenina, true, 4);
        QCOMPARE(record.streetName, QStringLiteral("Ленина ул"));
        QCOMPARE(record.regionName, QStringLiteral("kept"));

        // A historical street code (actuality "01") has the same settlement as well.
        record.setCode(Demo::ogorodnaya, false, 4);
        QCOMPARE(record.regionName, QStringLiteral("kept"));
        QCOMPARE(record.streetName, QStringLiteral("Огородная ул"));
        QCOMPARE(record.postalIndex, QStringLiteral("165303"));

        record.setCode(Demo::lesnaya, false, 4);  // another settlement: everything anew
        QCOMPARE(record.regionName, QStringLiteral("Северная обл"));
    }

    // A locality code names its levels but no street.
    void localityCodeNamesNoStreet()
    {
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        AddressRecord record(&tables);
        record.setCode(Demo::lenina, false, 4);
        record.setCode(Demo::town, false, 4);
        QCOMPARE(record.cityName, QStringLiteral("Березовск г"));
        QCOMPARE(record.streetName, QString());
        QCOMPARE(record.code, Demo::town);
        record.setCode(Demo::village, false, 3);
        QCOMPARE(record.settlementName, QStringLiteral("Сосновка д"));
        QCOMPARE(record.postalIndex, QStringLiteral("165310"));
    }

    // No code: nothing of the former object stays; the house parts do.
    void emptyCodeClearsTheObject()
    {
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        record.setCode(QString(), false, 4);
        QCOMPARE(record.code, QString());
        QCOMPARE(record.postalIndex, QString());
        QCOMPARE(record.regionName + record.areaName + record.cityName + record.streetName, QString());
        QCOMPARE(record.house, QStringLiteral("12"));
    }

    // Without a classifier (or with an empty one) a code is stored with empty names, and
    // an empty code (all the dialog can offer then) keeps the stored object.
    void emptyClassifier()
    {
        KladrTables empty;
        AddressRecord record(&empty);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("5"), QString());
        QCOMPARE(record.code, Demo::lenina);
        QCOMPARE(record.addressText(AddressRecord::shortForm), QStringLiteral("д. 12, корп. 1, кв. 5"));
        record.postalIndex = QStringLiteral("165300");
        record.streetName = QStringLiteral("Ленина ул");
        record.setCode(QString(), false, 4);
        QCOMPARE(record.code, Demo::lenina);
        QCOMPARE(record.postalIndex, QStringLiteral("165300"));
        QCOMPARE(record.streetName, QStringLiteral("Ленина ул"));
        AddressRecord none(nullptr);
        none.setCode(Demo::lenina, false, 4);
        QCOMPARE(none.code, QString());
        none.code = Demo::mira;
        none.setCode(QString(), false, 4);
        QCOMPARE(none.code, Demo::mira);
    }

    // At the street level a code names a street only when it is a street's own code of
    // 17 characters: the search, the postal index and the record read it alike.
    void streetLevelCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("street");  // empty: no street
        QTest::addColumn<QString>("index");
        QTest::newRow("a street") << Demo::sovetskaya << "Советская ул" << "165301";
        QTest::newRow("a historical street") << Demo::ogorodnaya << "Огородная ул" << "165303";
        QTest::newRow("a locality, 13 characters") << Demo::town << "" << "";
        QTest::newRow("a cut street code") << Demo::sadovaya.left(15) << "" << "";
        QTest::newRow("an unknown street") << "35001001000009900" << "" << "";
    }

    void streetLevelCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, street);
        QFETCH(QString, index);
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        QByteArray foundCode;
        QByteArray foundName;
        QCOMPARE(tables.findByCode(4, true, 0, kladrBytes(code), &foundCode, &foundName) >= 0, !street.isEmpty());
        QCOMPARE(kladrText(foundName), street);
        QByteArray foundIndex;
        QCOMPARE(tables.postalIndex(4, kladrBytes(code), &foundIndex, 10), !street.isEmpty());
        QCOMPARE(kladrText(foundIndex), index);
        AddressRecord record(&tables);
        record.setCode(code, false, 4);
        QCOMPARE(record.code, code);
        QCOMPARE(record.streetName, street);
        QCOMPARE(record.postalIndex, index);
    }

    // Level 0 starts from the region's name (and needs a parent code, which it does not
    // use); a higher level starts from the parent. Each lower level is searched only when
    // `level` is above its number: the street only from level 5 on.
    void setCodeFromNames_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("code");
        QTest::newRow("no parent at level 0: nothing") << "" << 0 << "untouched";
        QTest::newRow("level 0: the region only") << Demo::moscow << 0 << Demo::region;
        QTest::newRow("level 1: the parent itself") << Demo::region << 1 << Demo::region;
        QTest::newRow("level 2: the area") << Demo::region << 2 << Demo::area;
        QTest::newRow("level 3: the city") << Demo::region << 3 << Demo::town;
        QTest::newRow("level 4: no street yet") << Demo::region << 4 << Demo::town;
        QTest::newRow("level 5: the street") << Demo::region << 5 << Demo::mira;
        QTest::newRow("level 5 under the village's area") << Demo::area << 5 << Demo::lesnaya;
        QTest::newRow("no parent above level 0: under any") << "" << 3 << Demo::town;
    }

    void setCodeFromNames()
    {
        QFETCH(QString, parent);
        QFETCH(int, level);
        QFETCH(QString, code);
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        AddressRecord record(&tables);
        record.code = QStringLiteral("untouched");
        record.regionName = QStringLiteral("северная");
        record.areaName = QStringLiteral("берез");
        record.cityName = QStringLiteral("березовск");
        record.streetName = QStringLiteral("мира");
        if (parent == Demo::area) {
            record.cityName.clear();
            record.settlementName = QStringLiteral("сосн");
            record.streetName = QStringLiteral("лес");
        }
        record.setCodeFromNames(parent, level);
        QCOMPARE(record.code, code);

        AddressRecord without(nullptr);
        without.code = QStringLiteral("untouched");
        without.regionName = record.regionName;
        without.setCodeFromNames(parent, level);
        QCOMPARE(without.code, QStringLiteral("untouched"));
    }

    void addressText_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << 3 << "7" << "" << "" << "Москва г, Тверская ул, д. 7";
        QTest::newRow("without upper levels") << 1 << "7" << "" << "" << "Тверская ул, д. 7";
        QTest::newRow("full") << 0 << "7" << "" << "2"
                              << "Московская обл, Одинцовский р-н, Москва г, Тверская ул, д. 7, комн. 2";
        QTest::newRow("tight separator") << 0x11 << "7" << "1" << "" << "Тверская ул,д. 7,корп. 1";
        QTest::newRow("sort form") << (0x04 | 0x01) << "12а" << "" << "" << "Тверская ул, д. 0000000012, корп. 000000000а";
        QTest::newRow("sort form, no prefixes") << (0x04 | 0x08 | 0x01) << "12а" << "1" << ""
                                                << "Тверская ул, 0000000012, 00000000а1";
        QTest::newRow("sort form, no prefixes, no building") << (0x04 | 0x08 | 0x01) << "12а" << "" << "3"
                                                             << "Тверская ул, 0000000012, 000000000а, 0000000003";
    }

    void addressText()
    {
        QFETCH(int, options);
        QFETCH(QString, house);
        QFETCH(QString, building);
        QFETCH(QString, room);
        QFETCH(QString, text);
        QCOMPARE(textRecord(QString(), house, building, QString(), room).addressText(options), text);
    }

    // Every empty part with its prefix, the room still left out; an empty record's text
    // otherwise stays empty.
    void emptyParts()
    {
        AddressRecord record;
        QCOMPARE(record.addressText(0x20), QStringLiteral(", д. , корп. , кв. "));
        QCOMPARE(record.addressText(0), QString());
        QCOMPARE(record.addressText(0x10), QString());
    }

    void centreLeavesUpperLevelsOut_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("no centre") << "5002000200000" << 0
                                   << "Московская обл, Одинцовский р-н, Москва г, Тверская ул, д. 7";
        QTest::newRow("centre of its area") << "5002000100000" << 2 << "Московская обл, Москва г, Тверская ул, д. 7";
        QTest::newRow("centre of its region") << "5000100100000" << 3 << "Москва г, Тверская ул, д. 7";
    }

    void centreLeavesUpperLevelsOut()
    {
        QFETCH(QString, code);
        QFETCH(int, flags);
        QFETCH(QString, text);
        const AddressRecord record = textRecord(code, QStringLiteral("7"), QString(), QString(), QString());
        QCOMPARE(record.centreFlags(), flags);
        QCOMPARE(record.addressText(0), text);
    }
};

QTEST_MAIN(TestKladrRecord)
#include "tst_kladrrecord.moc"
