// The dBase III reader and writer: the generator's KLADR files as the reader sees them,
// the trimming and code-page conversion of a row, files written here and read back by
// the reader and by Python's dbfread, the stream, and files the reader refuses.
#include "dbffile.h"
#include "kladrtesting.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCodec>
#include <QtTest>

namespace {

QByteArray dos(const QString &text)
{
    return QTextCodec::codecForName("IBM 866")->fromUnicode(text);
}

QString windows(const char *bytes)
{
    return QTextCodec::codecForName("Windows-1251")->toUnicode(bytes);
}

// A row of the given slot sizes with the texts (bytes) in their slots.
QByteArray row(const QList<int> &slotSizes, const QList<QByteArray> &texts)
{
    QByteArray result;
    for (int i = 0; i < slotSizes.size(); ++i) {
        QByteArray slot(slotSizes.at(i), 0);
        slot.replace(0, texts.at(i).size(), texts.at(i));
        result += slot;
    }
    return result;
}

// A file of three fields: NAME C(12), SUM N(8, 2), RATE F(7, 3); rows of 12+1, 8+1, 7+1.
const QList<int> sampleSlots{13, 9, 8};

bool writeSample(const QString &path, const QList<QList<QByteArray>> &rows)
{
    DbfFile file;
    if (!file.setFieldCount(3) || !file.setField(0, "NAME", 'C', 12, 0) || !file.setField(1, "SUM", 'N', 8, 2)
        || !file.setField(2, "RATE", 'F', 7, 3) || !file.createRecords(rows.size()))
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray bytes = row(sampleSlots, rows.at(i));
        if (!file.storeRecord(i, bytes.constData(), bytes.size()))
            return false;
    }
    return file.save(path);
}

} // namespace

class TestDbfFile : public QObject
{
    Q_OBJECT

private slots:
    void kladrFilesAsTheReaderSeesThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("headerLength");
        QTest::addColumn<int>("recordLength");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("rowSize");
        QTest::addColumn<int>("codeLength");
        QTest::newRow("kladr") << "kladr.dbf" << 289 << 90 << 8 << 97 << 13;
        QTest::newRow("street") << "street.dbf" << 257 << 93 << 7 << 99 << 17;
    }

    void kladrFilesAsTheReaderSeesThem()
    {
        QFETCH(QString, file);
        QFETCH(int, headerLength);
        QFETCH(int, recordLength);
        QFETCH(int, fields);
        QFETCH(int, rowSize);
        QFETCH(int, codeLength);
        KladrTest::Files files;
        QVERIFY(files.valid);
        DbfFile dbf;
        QVERIFY(dbf.open(files.file(file)));
        QCOMPARE(dbf.headerLength(), headerLength);
        QCOMPARE(dbf.recordLength(), recordLength);
        QCOMPARE(dbf.fieldCount(), fields);
        QCOMPARE(dbf.rowSize(), rowSize);
        QCOMPARE(dbf.recordCount(), 7);
        QByteArray name;
        QVERIFY(dbf.fieldName(2, &name));
        QCOMPARE(name, QByteArray("CODE\0\0\0\0\0\0\0", 11));
        char type = 0;
        QVERIFY(dbf.fieldType(2, &type));
        QCOMPARE(type, 'C');
        QCOMPARE(dbf.fieldLength(2), codeLength);
        QVERIFY(!dbf.fieldName(fields, &name));
        QVERIFY(!dbf.fieldType(fields, &type));
        QCOMPARE(type, '\0');
        QCOMPARE(dbf.fieldLength(-1), 0);

        // The second record: NAME, SOCR, CODE in their slots, blanks gone, CP866 now CP1251.
        QByteArray bytes(rowSize, 'x');
        QVERIFY(dbf.readRecord(1, bytes.data(), bytes.size()));
        QCOMPARE(windows(bytes.constData()), file == "kladr.dbf" ? QStringLiteral("Березовский")
                                                                    : QStringLiteral("Ленина"));
        QCOMPARE(windows(bytes.constData() + KladrTables::socrOffset),
                 file == "kladr.dbf" ? QStringLiteral("р-н") : QStringLiteral("ул"));
        QCOMPARE(bytes.at(KladrTables::socrOffset - 1), '\0');
        QVERIFY(!dbf.readRecord(1, bytes.data(), bytes.size() - 1));
        QCOMPARE(bytes.left(rowSize - 1), QByteArray(rowSize - 1, 0));  // cleared, nothing read
        QVERIFY(!dbf.readRecord(7, bytes.data(), rowSize));
    }

    // A character field loses its trailing blanks, a float field its leading ones, a
    // numeric field keeps them; the texts come back in CP1251; the writer right-aligns
    // numbers and writes the header of today.
    void writtenFileReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sample.dbf");
        QVERIFY(writeSample(path, {{dos("Мир"), "12.5", "3.25"}, {dos("Ёлка №5 ё"), "-7", ""}}));

        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray content = raw.readAll();
        const QDate today = QDate::currentDate();
        QCOMPARE(int(static_cast<unsigned char>(content.at(0))), 3);
        QCOMPARE(int(static_cast<unsigned char>(content.at(1))), today.year() - 1900);
        QCOMPARE(int(content.at(2)), today.month());
        QCOMPARE(int(content.at(3)), today.day());
        QCOMPARE(content.at(32 + 3 * 32), '\x0D');
        QCOMPARE(content.mid(32 + 3 * 32 + 1, 28), QByteArray(" ") + dos("Мир") + "         " + "    12.5"
                                                         + "   3.25");
        QCOMPARE(content.right(1), QByteArray("\x1A"));
        QCOMPARE(content.size(), 32 + 3 * 32 + 1 + 2 * 28 + 1);

        DbfFile dbf;
        QVERIFY(dbf.open(path));
        QCOMPARE(dbf.recordCount(), 2);
        QCOMPARE(dbf.languageByte(), 0);
        QByteArray bytes(dbf.rowSize(), '\0');
        QVERIFY(dbf.readRecord(0, bytes.data(), bytes.size()));
        QCOMPARE(bytes, row(sampleSlots, {QByteArray("\xCC\xE8\xF0"), "    12.5", "3.25"}));
        QCOMPARE(windows(bytes.constData()), QStringLiteral("Мир"));
        QVERIFY(dbf.readRecord(1, bytes.data(), bytes.size()));
        QCOMPARE(windows(bytes.constData()), QStringLiteral("Ёлка №5 ё"));
        QCOMPARE(QByteArray(bytes.constData() + 13), QByteArray("      -7"));
        QCOMPARE(QByteArray(bytes.constData() + 22), QByteArray(""));
        QVERIFY(!dbf.isDeleted(0));
    }

    // The Russian letters, Ё, ё and № of CP866 become their CP1251 bytes as Qt's codecs
    // convert them; every other byte (the pseudographics too) stays.
    void dosToWindowsAgreesWithTheCodecs()
    {
        QTextCodec *dosCodec = QTextCodec::codecForName("IBM 866");
        QTextCodec *windowsCodec = QTextCodec::codecForName("Windows-1251");
        QVERIFY(dosCodec && windowsCodec);
        int converted = 0;
        for (int byte = 0; byte < 256; ++byte) {
            char buffer[1] = {char(byte)};
            dosToWindows(buffer, 1);
            const QChar ch = dosCodec->toUnicode(QByteArray(1, char(byte))).at(0);
            const ushort code = ch.unicode();
            if ((code >= 0x410 && code <= 0x44F) || code == 0x401 || code == 0x451 || code == 0x2116) {
                QCOMPARE(QByteArray(buffer, 1), windowsCodec->fromUnicode(QString(ch)));
                ++converted;
            } else {
                QCOMPARE(int(static_cast<unsigned char>(buffer[0])), byte);
            }
        }
        QCOMPARE(converted, 64 + 3);
    }

    // The files written here are read by another reader, Python's dbfread, as stored.
    void dbfreadReadsTheWrittenFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sample.dbf");
        QVERIFY(writeSample(path, {{dos("Мир"), "12.5", "3.25"},
                                   {dos("Ёлка №5"), "-7", "0.125"},
                                   {dos("Ленина ул"), "1234.56", "100"}}));
        const QByteArray json = KladrTest::runPython(
            {"-c", "import dbfread, json, sys\n"
                   "table = dbfread.DBF(sys.argv[1], encoding='cp866')\n"
                   "print(json.dumps([[r['NAME'], r['SUM'], r['RATE']] for r in table]))\n",
             path});
        QVERIFY2(!json.isNull(), "python3-dbfread is needed");
        const QJsonArray records = QJsonDocument::fromJson(json).array();
        QCOMPARE(records.size(), 3);
        DbfFile dbf;
        QVERIFY(dbf.open(path));
        QByteArray bytes(dbf.rowSize(), '\0');
        for (int i = 0; i < 3; ++i) {
            QVERIFY(dbf.readRecord(i, bytes.data(), bytes.size()));
            const QJsonArray fields = records.at(i).toArray();
            QCOMPARE(fields.at(0).toString(), windows(bytes.constData()));
            QCOMPARE(fields.at(1).toDouble(), QByteArray(bytes.constData() + 13).trimmed().toDouble());
            QCOMPARE(fields.at(2).toDouble(), QByteArray(bytes.constData() + 22).toDouble());
        }
    }

    // The stream reads the records one after the other as the whole-file reader does.
    void streamReadsTheRecordsInTurn()
    {
        KladrTest::Files files;
        QVERIFY(files.valid);
        DbfFile whole;
        QVERIFY(whole.open(files.file("street.dbf")));
        DbfFile stream;
        QVERIFY(stream.openStream(files.file("street.dbf"), 4));
        QByteArray expected(99, '\0');
        QByteArray bytes(99, '\0');
        for (int i = 0; i < 7; ++i) {
            QVERIFY(whole.readRecord(i, expected.data(), expected.size()));
            QVERIFY(stream.readNextRecord(bytes.data(), bytes.size()));
            QCOMPARE(bytes, expected);
        }
        QVERIFY(!stream.readNextRecord(bytes.data(), bytes.size()));
        stream.close();
        QVERIFY(stream.openStream(files.file("street.dbf"), 4));
        QVERIFY(stream.readRecords(4));
        QVERIFY(!stream.readRecords(4));  // three are left
        QVERIFY(!stream.readRecords(5));  // more than the buffer
        stream.close();
        QCOMPARE(stream.fieldCount(), 0);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("no records") << QStringList{"--variant", "no-records"};
        QTest::newRow("truncated") << QStringList{"--variant", "truncated"};
    }

    // A file that cannot be read leaves the reader empty.
    void refusedFiles()
    {
        QFETCH(QStringList, options);
        KladrTest::Files files(options);
        QVERIFY(files.valid);
        DbfFile dbf;
        QVERIFY(!dbf.open(files.file("kladr.dbf")));
        QCOMPARE(dbf.fieldCount(), 0);
        QCOMPARE(dbf.recordCount(), 0);
        QVERIFY(!dbf.open(files.file("missing.dbf")));
    }

    // A header that counts more records than the file holds is refused before anything
    // is allocated for them.
    void hugeRecordCountRefused()
    {
        KladrTest::Files files;
        QVERIFY(files.valid);
        QFile file(files.file("kladr.dbf"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(4));
        QVERIFY(file.write(QByteArray("\xFF\xFF\xFF\x7F", 4)) == 4);
        file.close();
        DbfFile dbf;
        QVERIFY(!dbf.open(file.fileName()));
    }

    void writerRefusesWhatDoesNotFit()
    {
        DbfFile dbf;
        QVERIFY(!dbf.setField(0, "NAME", 'C', 10, 0));  // no descriptors yet
        QVERIFY(dbf.setFieldCount(1));
        QVERIFY(!dbf.setField(1, "NAME", 'C', 10, 0));
        QVERIFY(dbf.setField(0, "NAME", 'C', 10, 0));
        QVERIFY(dbf.createRecords(1));
        const QByteArray bytes = row({11}, {"x"});
        QVERIFY(!dbf.storeRecord(0, bytes.constData(), bytes.size() - 1));
        QVERIFY(!dbf.storeRecord(1, bytes.constData(), bytes.size()));
        dbf.addRecordCount();  // counts a record the buffer does not hold
        QTemporaryDir dir;
        QVERIFY(!dbf.save(dir.filePath("x.dbf")));
        QVERIFY(!QFile::exists(dir.filePath("x.dbf")));
    }
};

QTEST_MAIN(TestDbfFile)
#include "tst_dbffile.moc"
