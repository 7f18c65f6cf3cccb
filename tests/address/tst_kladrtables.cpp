// The KLADR classifier over the generator's files: loading (and the files it refuses),
// the searches by code and by name and the postal index.
#include "kladrtesting.h"
#include "programfolder.h"

#include <QtTest>

using namespace KladrTest;

// Checks KladrTables by loading generated classifier files into fresh table objects and comparing
// row counts, codes, names and messages with literal expectations. The loading tests use damaged,
// altered or missing files and check what a refusal leaves behind; the search tests use the demo
// town. A slot ending in _data fills the table from which Qt Test runs the slot of the same name,
// once per row. Searches give a row number, or -1 on a miss, and write their results into byte
// arrays, so text passes through kladrBytes going in and kladrText coming out.
class TestKladrTables : public QObject
{
    Q_OBJECT

private slots:
    // Takes one object through empty, loaded and cleared, so that clear() is seen to undo a load
    // that really took place.
    void loadsTheDemoTown()
    {
        KladrTables tables;
        QVERIFY(!tables.isLoaded());
        QCOMPARE(listed(tables, 0, QString()), QStringList());  // empty: nothing is found
        KLADR_LOAD_DEMO(tables);
        QVERIFY(tables.isLoaded());
        QCOMPARE(tables.kladrCount(), 7);
        QCOMPARE(tables.streetCount(), 7);
        // The row itself gives the bare name, while a search returns the same street with its
        // abbreviation, "Лесная ул".
        QCOMPARE(kladrText(tables.streetRow(0)), QStringLiteral("Лесная"));
        tables.clear();
        QVERIFY(!tables.isLoaded());
        QCOMPARE(tables.kladrCount(), 0);
        // After clear() even row 0 is out of range, and asking for it must give null.
        QVERIFY(!tables.kladrRow(0));
    }

    // Two files by three variants make six rows, with names such as "truncated street".
    void refusedFiles_data()
    {
        QTest::addColumn<QStringList>("options");
        for (const char *file : {"kladr", "street"}) {
            // The file's name has to stay last in the option list: refusedFiles() takes
            // options.last() and adds ".dbf" to get the path it expects in the message.
            for (const char *variant : {"record-length", "no-records", "truncated"})
                QTest::addRow("%s %s", variant, file) << QStringList{"--variant", variant, "--file", file};
        }
    }

    // Either file refused: the classifier stays empty, the rows of the other one too, and
    // why is kept for the user once: the damaged file named, what to do, where the files
    // are read from.
    void refusedFiles()
    {
        QFETCH(QStringList, options);
        Files files(options);
        QVERIFY(files.valid);
        KladrTables tables;
        QVERIFY(!tables.load(files.path()));
        QVERIFY(!tables.isLoaded());
        QCOMPARE(tables.kladrCount(), 0);
        QCOMPARE(tables.streetCount(), 0);
        // A search on the empty classifier is an ordinary miss, and it accepts null for both
        // outputs.
        QCOMPARE(tables.findByCode(0, false, 0, "", nullptr, nullptr), -1);
        const QString file = files.file(options.last() + QStringLiteral(".dbf"));
        // Reading the untold fault uses it up: this first call returns the text, the second one
        // below returns an empty string, while fault() goes on returning it. Another untoldFault()
        // call before this line would leave nothing to compare.
        const QString fault = tables.untoldFault();
        QVERIFY2(fault.startsWith(QStringLiteral("Классификатор адресов КЛАДР не прочитан, списки адреса пусты. "
                                                 "Файл «%1»: файл повреждён (")
                                      .arg(file)),
                 qPrintable(fault));
        QVERIFY2(fault.contains(QStringLiteral("Замените его исправной копией")), qPrintable(fault));
        QVERIFY2(fault.contains(QStringLiteral("из папки «%1»").arg(files.path())), qPrintable(fault));
        QCOMPARE(tables.fault(), fault);
        QCOMPARE(tables.untoldFault(), QString());
        // Loaded again from sound files, it has nothing to tell.
        Files sound;
        // The same object is used again on purpose: a refused load must not block a later good
        // one, and the good one must wipe the old message.
        QVERIFY(tables.load(sound.path()));
        QCOMPARE(tables.fault(), QString());
    }

    void tooLargeForMemory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("kladr") << "kladr.dbf";
        QTest::newRow("street") << "street.dbf";
    }

    // A file that really holds as many records as its header counts, but whose rows
    // would not fit one block of memory, is refused before a row is read (here a
    // sparse file of some 2 GB: nothing of it is on the disk).
    void tooLargeForMemory()
    {
        QFETCH(QString, file);
        Files files;
        QVERIFY(files.valid);
        QFile dbf(files.file(file));
        QVERIFY(dbf.open(QIODevice::ReadWrite));
        // Twelve bytes reach just far enough: the record count is at offset 4, the header length
        // at 8 and the record length at 10.
        const QByteArray header = dbf.read(12);
        // The low byte comes first, so bytes 0x41 0x01 would give 65 + 256 = 321. The quint8 casts
        // keep a byte of 0x80 or more from turning negative where char is signed.
        const qint64 headerLength = quint8(header.at(8)) | quint8(header.at(9)) << 8;
        const qint64 recordLength = quint8(header.at(10)) | quint8(header.at(11)) << 8;
        const quint32 records = 23000000;
        QVERIFY(dbf.seek(4));
        // Overwrites only the four count bytes, as they lie in memory: 23000000 is 0x015EF3C0,
        // stored as C0 F3 5E 01 on a little-endian machine.
        QVERIFY(dbf.write(QByteArray(reinterpret_cast<const char *>(&records), 4)) == 4);
        // The file must be as long as its new header promises, or it could be refused as truncated
        // instead of as too large. recordLength is qint64, so the product is computed in 64 bits
        // and does not wrap.
        QVERIFY(dbf.resize(headerLength + records * recordLength + 1));
        dbf.close();
        KladrTables tables;
        QVERIFY(!tables.load(files.path()));
        QVERIFY(!tables.isLoaded());
        QCOMPARE(tables.kladrCount(), 0);
        QCOMPARE(tables.streetCount(), 0);
    }

    // No files, or no folder: nothing loaded, and told so, naming what is missing.
    void missingFolderLoadsNothing()
    {
        QTemporaryDir empty;
        KladrTables tables;
        // Here the folder exists but holds no files, so the message names the first missing file;
        // the nonexistent folder below gets a message about the folder itself.
        QVERIFY(!tables.load(empty.path()));
        QVERIFY2(tables.fault().contains(QStringLiteral("Файл «%1»: такого файла нет. Скопируйте его на место")
                                             .arg(empty.filePath("kladr.dbf"))),
                 qPrintable(tables.fault()));
        QVERIFY(!tables.load(empty.filePath("none")));
        QVERIFY(!tables.isLoaded());
        QVERIFY2(tables.fault().contains(QStringLiteral("папки «%1» нет").arg(empty.filePath("none"))),
                 qPrintable(tables.fault()));
        // clear() drops the message as well as the rows.
        tables.clear();
        QCOMPARE(tables.fault(), QString());
    }

    // A record flagged deleted is no object: the first of each file is left out.
    void deletedRecordsSkipped()
    {
        for (const char *file : {"kladr", "street"}) {
            Files files({"--variant", "deleted", "--file", file});
            QVERIFY(files.valid);
            KladrTables tables;
            QVERIFY(tables.load(files.path()));
            // Wrapped in QByteArray to compare the characters; == on two plain char pointers would
            // compare addresses.
            const bool kladr = QByteArray(file) == "kladr";
            QCOMPARE(tables.kladrCount(), kladr ? 6 : 7);
            QCOMPARE(tables.streetCount(), kladr ? 7 : 6);
            // With the first record gone the second moves up to row 0: "Березовский" in place of
            // the region, "Ленина" in place of "Лесная".
            QCOMPARE(kladrText(kladr ? tables.kladrRow(0) : tables.streetRow(0)),
                     kladr ? QStringLiteral("Березовский") : QStringLiteral("Ленина"));
        }
    }

    // A language byte other than 0: the texts are taken as they are (here CP1251 already).
    void languageByteKeepsTheTexts()
    {
        Files files({"--variant", "language", "--file", "kladr"});
        QVERIFY(files.valid);
        KladrTables tables;
        QVERIFY(tables.load(files.path()));
        // Only the kladr file is altered, so the areas come from the changed file and the street
        // below from the ordinary one, and both must read correctly after one load.
        QCOMPARE(listed(tables, 1, Demo::region), QStringList({"Березовский р-н", "Заречный р-н"}));
        QCOMPARE(listed(tables, 4, Demo::village), QStringList({"Лесная ул"}));
    }

    // Loaded once, the classifier keeps its rows whatever a later load names.
    void secondLoadKeepsTheData()
    {
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        QTemporaryDir empty;
        // The empty folder that a fresh object refuses gives true here, because the rows are
        // already in place. The count of 7 at the end is still the demo town's.
        QVERIFY(tables.load(empty.path()));
        Files historical({"--variant", "historical"});
        QVERIFY(tables.load(historical.path()));
        QCOMPARE(tables.kladrCount(), 7);
    }

    // Levels run from 0 for regions through areas, cities and settlements to 4 for streets. With
    // fullCode false the code names the parent whose objects are listed; with true it names the
    // object itself.
    void findByCode_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fullCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("regions over zeros") << 0 << false << "0000000000000"
                                            << QStringList{"Северная обл", "Москва г"};
        QTest::newRow("a region itself") << 0 << true << Demo::moscow << QStringList{"Москва г"};
        QTest::newRow("areas of one region") << 1 << false << Demo::region
                                             << QStringList{"Березовский р-н", "Заречный р-н"};
        QTest::newRow("an area itself") << 1 << true << Demo::otherArea << QStringList{"Заречный р-н"};
        QTest::newRow("cities of an area") << 2 << false << Demo::area << QStringList{"Березовск г"};
        QTest::newRow("cities of a region without areas") << 2 << false << Demo::moscow << QStringList();
        QTest::newRow("settlements of an area") << 3 << false << Demo::area << QStringList{"Сосновка д"};
        QTest::newRow("settlements of a city") << 3 << false << Demo::town << QStringList();
        QTest::newRow("streets of the town") << 4 << false << Demo::town
                                             << QStringList{"Ленина ул", "Советская ул", "Мира пр-кт",
                                                            "Садовая ул", "Огородная ул"};
        // A whole street code works as a parent too: only its settlement part counts, so the
        // streets of that settlement are listed.
        QTest::newRow("streets of a street's settlement") << 4 << false << Demo::lesnaya
                                                          << QStringList{"Лесная ул"};
        QTest::newRow("a street itself") << 4 << true << Demo::ogorodnaya << QStringList{"Огородная ул"};
        QTest::newRow("no street by a cut street code") << 4 << true << Demo::sadovaya.left(15) << QStringList();
        QTest::newRow("no street by a locality code") << 4 << true << Demo::town << QStringList();
    }

    void findByCode()
    {
        QFETCH(int, level);
        QFETCH(bool, fullCode);
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        QStringList names;
        QByteArray foundCode;
        QByteArray name;
        // Each search starts one row after the last hit; starting at i again would find the same
        // row forever. The -1 of a miss ends the loop.
        for (int i = tables.findByCode(level, fullCode, 0, kladrBytes(code), &foundCode, &name); i >= 0;
             i = tables.findByCode(level, fullCode, i + 1, kladrBytes(code), &foundCode, &name)) {
            names << kladrText(name);
            QVERIFY(foundCode.size() == 13 || foundCode.size() == 17);
        }
        // The lists are compared in order, so the expected names must stand in the order of the
        // rows.
        QCOMPARE(names, found);
        QVERIFY(name.isEmpty());  // the miss that ended the listing cleared the outputs
    }

    // A settlement code of another actuality than "00" finds that record alone; one
    // ending in "00" compares 11 digits, so the first record of the settlement wins.
    void settlementActuality()
    {
        Files files({"--variant", "historical"});
        QVERIFY(files.valid);
        KladrTables tables;
        QVERIFY(tables.load(files.path()));
        QByteArray code;
        QByteArray name;
        QVERIFY(tables.findByCode(3, true, 0, "3500100000151", &code, &name) >= 0);
        QCOMPARE(code, QByteArray("3500100000151"));
        QCOMPARE(kladrText(name), QStringLiteral("Сосновая д"));
        // Only 35001000001 is compared here, so the record ending in 51 is returned although 00
        // was asked for. The 11-digit code below gives the same result.
        QVERIFY(tables.findByCode(3, true, 0, "3500100000100", &code, &name) >= 0);
        QCOMPARE(code, QByteArray("3500100000151"));
        QVERIFY(tables.findByCode(3, true, 0, "35001000001", &code, &name) >= 0);
        QCOMPARE(code, QByteArray("3500100000151"));
        QCOMPARE(tables.findByCode(3, true, 0, "3500100000152", &code, &name), -1);
        const QByteArray untouched("keep");
        code = untouched;
        // An empty code returns before the outputs are touched, unlike an ordinary miss, which
        // clears them.
        QCOMPARE(tables.findByCode(3, true, 0, QByteArray(), &code, &name), -1);
        QCOMPARE(code, untouched);
    }

    // A name matches by its beginning and without regard to case, and may run on into the
    // abbreviation, as "СЕВЕРНАЯ О" does.
    void findByName_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");  // empty: nothing
        QTest::newRow("region, lower case") << 0 << QString() << "моск" << Demo::moscow;
        QTest::newRow("region, with its abbreviation") << 0 << QString() << "СЕВЕРНАЯ О" << Demo::region;
        QTest::newRow("area under its region") << 1 << Demo::region << "зареч" << Demo::otherArea;
        QTest::newRow("area under another region") << 1 << Demo::moscow << "зареч" << QString();
        // The letter ё is not taken for е, so this does not find "Березовск".
        QTest::newRow("city under its area") << 2 << Demo::area << "берёз" << QString();
        QTest::newRow("city") << 2 << Demo::area << "Березовск" << Demo::town;
        QTest::newRow("settlement") << 3 << Demo::area << "сосн" << Demo::village;
        QTest::newRow("no object by an empty name") << 1 << Demo::region << "" << QString();
        QTest::newRow("street") << 4 << Demo::town << "сад" << Demo::sadovaya;
        // An empty name fits any street, unlike an object of the upper levels. "Лесная" is row 0
        // but belongs to the village, so the town's first is "Ленина".
        QTest::newRow("the first street by an empty name") << 4 << Demo::town << "" << Demo::lenina;
        QTest::newRow("street of another settlement") << 4 << Demo::village << "лен" << QString();
    }

    void findByName()
    {
        QFETCH(int, level);
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(QString, found);
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        // One array serves both ways: it carries the parent's code in and the found code out. On a
        // miss it must still hold the parent.
        QByteArray code = kladrBytes(parent);
        const int index = tables.findByName(level, 0, name.isNull() ? QStringLiteral("") : name, &code);
        QCOMPARE(index >= 0, !found.isEmpty());
        QCOMPARE(kladrText(code), found.isEmpty() ? parent : found);
    }

    // The found flag and the index are separate because an object may exist without an index: the
    // region gives true with an empty text, an unknown street false.
    void postalIndex_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("index");
        QTest::newRow("street") << 4 << Demo::sovetskaya << true << "165301";
        QTest::newRow("city") << 2 << Demo::town << true << "165300";
        QTest::newRow("region without an index") << 0 << Demo::region << true << "";
        QTest::newRow("a city code at the street level") << 4 << Demo::town << false << "";
        QTest::newRow("unknown street") << 4 << "35001001000009900" << false << "";
    }

    void postalIndex()
    {
        QFETCH(int, level);
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, index);
        KladrTables tables;
        KLADR_LOAD_DEMO(tables);
        // Starts non-empty so that a miss is seen to clear the output.
        QByteArray out("x");
        QCOMPARE(tables.postalIndex(level, kladrBytes(code), &out, 10), found);
        QCOMPARE(kladrText(out), index);
        // An empty code counts as success with an empty index, not as an unknown object.
        QVERIFY(tables.postalIndex(level, QByteArray(), &out, 10));
        QVERIFY(out.isEmpty());
        // The last argument is a size with one place kept back: 4 cuts "165300" to "165", while 10
        // leaves room for all six digits.
        QVERIFY(tables.postalIndex(4, kladrBytes(Demo::lenina), &out, 4));
        QCOMPARE(out, QByteArray("165"));
    }

    // An empty setting means the KLADR folder beside the program, a relative path is taken from
    // the program's folder, and an absolute one stays as it is.
    void folderOfTheSetting()
    {
        QCOMPARE(kladrFolder(QString()), programPath(QStringLiteral("KLADR")));
        QCOMPARE(kladrFolder(QStringLiteral("data/kladr")), QDir(programFolder()).filePath("data/kladr"));
        QCOMPARE(kladrFolder(QStringLiteral("/srv/kladr")), QStringLiteral("/srv/kladr"));
    }
};

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in a
// .cpp file, not in a header.
QTEST_MAIN(TestKladrTables)
#include "tst_kladrtables.moc"
