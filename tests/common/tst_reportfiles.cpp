// Report files on a real folder: template lookup, clearing old outputs, new output
// names, the import log file; and the small text utilities beside them.
#include "programfolder.h"
#include "reportfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the report-file functions in a temporary folder that serves as both working folder and
// program folder, so relative and full paths reach the same files. init() enters it before each
// test; cleanup() leaves it, empties it and makes it anew, so no file passes from one test to the
// next. The current folder, the program folder and logFilePath belong to the whole process and are
// reset there too. The month name and Base64 tests need no files.
void touch(const QString &path, const QByteArray &content = QByteArray("x"))
{
    QFile file(path);
    // A failed QVERIFY2 returns from touch() alone: the failure is recorded, but the calling test
    // runs on.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Gives a marker text when the file cannot be opened, so that a missing file is not mistaken for
// an empty one in a comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

} // namespace

class TestReportFiles : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the tests share one path.
    QTemporaryDir m_dir;
    QString m_savedCurrent;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_savedCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        setProgramFolder(m_dir.path());
    }

    void cleanup()
    {
        // The working folder is left before the removal, because Windows does not delete a folder
        // that is some process's current one.
        QDir::setCurrent(m_savedCurrent);
        QDir(m_dir.path()).removeRecursively();
        // QTemporaryDir keeps its path after the removal, but the next init() can only enter a
        // folder that exists.
        QDir().mkpath(m_dir.path());
        logFilePath.clear();
        setProgramFolder(QString());
    }

    // The disk is looked at on each call: the same question gets another answer once the file in
    // Local exists. The folder comes back as it was given, relative or absolute.
    void templatePathPrefersLocalCopy()
    {
        QVERIFY(QDir().mkpath("Templates/Local"));
        touch("Templates/WO.xml");
        QCOMPARE(templatePath("WO.xml", "Templates"), QStringLiteral("Templates/WO.xml"));
        touch("Templates/Local/WO.xml");
        QCOMPARE(templatePath("WO.xml", "Templates"), QStringLiteral("Templates/Local/WO.xml"));
        // A missing template still gives the delivered path, whether or not it exists.
        QCOMPARE(templatePath("WP.xml", "Templates"), QStringLiteral("Templates/WP.xml"));
        // An absolute folder works the same.
        QCOMPARE(templatePath("WO.xml", path("Templates")), path("Templates/Local/WO.xml"));
    }

    void reportsTemplatePathLooksInReports()
    {
        // Neither the file nor the folder exists yet, so this is the fallback path.
        QCOMPARE(reportsTemplatePath("Act.xml"), path("Reports/Act.xml"));
        QVERIFY(QDir().mkpath("Reports/Local"));
        touch("Reports/Local/Act.xml");
        QCOMPARE(reportsTemplatePath("Act.xml"), path("Reports/Local/Act.xml"));
        // "Reports" of the program folder, wherever the working folder has gone since.
        QVERIFY(QDir().mkpath("elsewhere"));
        QVERIFY(QDir::setCurrent(path("elsewhere")));
        QCOMPARE(reportsTemplatePath("Act.xml"), path("Reports/Local/Act.xml"));
    }

    void removeFilesDeletesOnlyMatchingPlainFiles()
    {
        // A folder whose name fits the pattern; it must survive, since only files are to go.
        QVERIFY(QDir().mkpath("Reports/report2.xml"));
        touch("Reports/report1.xml");
        touch("Reports/report1.xlsx");
        // The leading dot puts this name outside report*.xml, which has to match from the first
        // character.
        touch("Reports/.report3.xml");
        touch("Reports/other.xml");
        removeFiles("Reports", {"report*.xml"});
        QVERIFY(!QFile::exists("Reports/report1.xml"));
        QVERIFY(QFile::exists("Reports/report1.xlsx"));
        QVERIFY(QFileInfo("Reports/report2.xml").isDir());
        QVERIFY(QFile::exists("Reports/.report3.xml"));
        QVERIFY(QFile::exists("Reports/other.xml"));

        removeFiles(path("Reports"), {"report*.xml", "report*.xlsx"});
        QVERIFY(!QFile::exists("Reports/report1.xlsx"));
        QVERIFY(QFile::exists("Reports/other.xml"));
    }

    void removeFilesDefaultsToProgramFolder()
    {
        // The program folder now differs from the working folder, and both hold a file of the same
        // name, which shows which of them an empty folder argument means.
        QVERIFY(QDir().mkpath("program"));
        setProgramFolder(path("program"));
        touch("program/report1.xml");
        touch("report1.xml");
        removeFiles(QString(), {"report*.xml"});
        QVERIFY(!QFile::exists("program/report1.xml"));
        QVERIFY(QFile::exists("report1.xml"));
    }

    // QDir lists everything when its list of name filters is empty, so an empty list handed
    // straight on would clear the folder.
    void removeFilesWithoutPatternsDeletesNothing()
    {
        QVERIFY(QDir().mkpath("Reports"));
        touch("Reports/report1.xml");
        removeFiles("Reports", {});
        QVERIFY(QFile::exists("Reports/report1.xml"));
    }

    void removeFilesInMissingFolderDoesNothing()
    {
        // The widest pattern on a folder that is not there: the call must neither fail nor create
        // it.
        removeFiles("NoSuchFolder", {"*"});
        QVERIFY(!QFile::exists("NoSuchFolder"));
    }

    void uniqueFileNameCreatesANewFile()
    {
        const QString first = uniqueFileName(m_dir.path(), "report", "xml");
        // The folder is escaped because a temporary path can hold characters that mean something
        // in an expression, such as a dot.
        const QRegularExpression form(
            "^" + QRegularExpression::escape(m_dir.path()) + "/report\\d+\\.xml$");
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        // The name is taken: the file exists, empty, when the name is handed out.
        QVERIFY(QFileInfo(first).isFile());
        QCOMPARE(QFileInfo(first).size(), 0);

        // An existing file is never handed out again.
        touch(first);
        // The file now holds one byte, so the last check of this test also shows that the second
        // call did not empty it.
        const QString second = uniqueFileName(m_dir.path(), "report", "xml");
        QVERIFY(form.match(second).hasMatch());
        QVERIFY(second != first);
        QCOMPARE(readAll(first), QByteArray("x"));
    }

    void uniqueFileNamesOfOneMomentDiffer()
    {
        // Two programs that start in the same second on one report folder: every call
        // gets a name of its own, also when the caller has not written the file yet.
        QSet<QString> names;
        for (int i = 0; i < 20; ++i)
            names.insert(uniqueFileName(m_dir.path(), "report", "xml"));
        // The set drops repeated names, so 20 entries mean 20 different names; the 20 files on
        // disk show that each name was taken when it was given.
        QCOMPARE(names.size(), 20);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 20);
        QVERIFY(randomName("tmp") != randomName("tmp"));
    }

    void uniqueFileNameInAMissingFolderIsStillGiven()
    {
        // Nothing can be created there: the caller's own write reports the failure.
        const QString name = uniqueFileName(path("missing"), "report", "xml");
        QVERIFY(name.startsWith(path("missing/report")));
        QVERIFY(!QFile::exists(path("missing")));
    }

    void uniqueFileNameDefaultsToProgramFolder()
    {
        const QString name = uniqueFileName(QString(), "rep", "pdf");
        const QRegularExpression form(
            "^" + QRegularExpression::escape(programFolder()) + "/rep\\d+\\.pdf$");
        QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
        QFile::remove(name);
    }

    void randomNameIsPrefixAndDigits()
    {
        QVERIFY(QRegularExpression("^tmp\\d+$").match(randomName("tmp")).hasMatch());
        QVERIFY(QRegularExpression("^\\d+$").match(randomName(QString())).hasMatch());
    }

    // The names are in lower case here, and a month outside 1 to 12 gives empty text in either
    // case.
    void monthNameInBothCases_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("genitive");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << false << "январь";
        QTest::newRow("1 gen") << 1 << true << "января";
        QTest::newRow("5 gen") << 5 << true << "мая";
        QTest::newRow("5") << 5 << false << "май";
        QTest::newRow("8 gen") << 8 << true << "августа";
        QTest::newRow("12") << 12 << false << "декабрь";
        QTest::newRow("12 gen") << 12 << true << "декабря";
        QTest::newRow("13") << 13 << false << "";
        QTest::newRow("0 gen") << 0 << true << "";
        QTest::newRow("-1") << -1 << false << "";
    }

    void monthNameInBothCases()
    {
        QFETCH(int, month);
        QFETCH(bool, genitive);
        QFETCH(QString, expected);
        QCOMPARE(monthName(month, genitive), expected);
    }

    // The text is read as a number, so "03" is month 3 just as "3" is; a word, empty text or 13
    // gives empty text.
    void monthNameOfReadsText_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3") << "3" << "марта";
        QTest::newRow("03") << "03" << "марта";
        QTest::newRow("11") << "11" << "ноября";
        QTest::newRow("word") << "март" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("13") << "13" << "";
    }

    void monthNameOfReadsText()
    {
        QFETCH(QString, month);
        QFETCH(QString, expected);
        QCOMPARE(monthNameOf(month, true), expected);
    }

    void base64Encoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("three") << QByteArray("abc") << QByteArray("YWJj");
        // Two bytes are 16 bits and fill three characters plus one "="; a single byte fills two
        // characters plus two "=".
        QTest::newRow("two") << QByteArray("ab") << QByteArray("YWI=");
        QTest::newRow("one") << QByteArray("a") << QByteArray("YQ==");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // The bits regroup as 111110 111111 111111 111110, that is 62, 63, 63, 62, which reaches
        // the last two characters of the alphabet.
        QTest::newRow("high bytes") << QByteArray("\xfb\xff\xfe", 3) << QByteArray("+//+");
        // 100 bytes make 34 groups, so 136 characters. That is past the 76 at which MIME encoders
        // break lines, so the check for line feeds has something to catch.
        QTest::newRow("long") << QByteArray(100, 'z')
                              << QByteArray(100, 'z').toBase64();
    }

    void base64Encoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        const QByteArray encoded = base64Encode(bytes.constData(), bytes.size());
        QCOMPARE(encoded, text);
        QVERIFY(!encoded.contains('\n'));
        QCOMPARE(base64Decode(encoded), bytes);
    }

    // Decoding ends at the first character outside the alphabet and keeps what came before it:
    // "YWJj ZGVm" gives "abc", not "abcdef". No error is reported.
    void base64DecodingStops_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("at blank") << QByteArray("YWJj ZGVm") << QByteArray("abc");
        QTest::newRow("at equals") << QByteArray("YWI=ZGVm") << QByteArray("ab");
        QTest::newRow("at line feed") << QByteArray("YWJj\nZGVm") << QByteArray("abc");
        // Padding is not required: three characters carry 18 bits, which give two bytes, and the
        // two bits left over are dropped.
        QTest::newRow("two chars") << QByteArray("YWI") << QByteArray("ab");
        QTest::newRow("two of group") << QByteArray("YQ") << QByteArray("a");
        QTest::newRow("invalid first") << QByteArray("*YWJj") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void base64DecodingStops()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(base64Decode(text), bytes);
    }

    void base64AlphabetIsStandard()
    {
        QCOMPARE(base64Chars.size(), 64);
        QCOMPARE(base64Chars.left(3), QByteArray("ABC"));
        // The URL form of Base64 ends in "-" and "_" instead, so this tells the two apart.
        QCOMPARE(base64Chars.right(2), QByteArray("+/"));
    }

    void logFileIsCreatedEmptyInProgramFolder()
    {
        QVERIFY(QDir().mkpath("program"));
        setProgramFolder(path("program"));
        const QString expected = path("program/import.log");
        // Contents of an earlier run, which setLogFile() must empty.
        touch(expected, "old contents\n");
        setLogFile("import.log");
        QCOMPARE(logFilePath, expected);
        QCOMPARE(readAll(expected), QByteArray());

        // An empty path means the file that setLogFile() chose.
        writeLogLine(QString(), "Строка 1");
        writeLogLine(QString(), "line 2");
        // Windows-1251 bytes of "Строка 1".
        QCOMPARE(readAll(expected), QByteArray("\xd1\xf2\xf0\xee\xea\xe0 1\nline 2\n"));
    }

    void writeLogLineToGivenPathAppends()
    {
        touch("log.txt", "first\n");
        writeLogLine(path("log.txt"), "Привет");
        // The short name reaches the same file as the full path above, because init() made the
        // folder current. The earlier line stays, and the new one is written as Windows-1251 with
        // a line feed.
        QCOMPARE(readAll("log.txt"), QByteArray("first\n\xcf\xf0\xe8\xe2\xe5\xf2\n"));
    }

    void writeLogLineWithoutFileWritesNothing()
    {
        // Holds only because cleanup() clears the path that an earlier test may have set.
        QVERIFY(logFilePath.isEmpty());
        writeLogLine(QString(), "lost");
        // The folder is listed as a whole, so a log made under an unexpected name would show too.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        // A path in a missing folder is not created and reports nothing.
        writeLogLine(path("missing/log.txt"), "lost");
        QVERIFY(!QFile::exists(path("missing")));
    }
};

QTEST_GUILESS_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
