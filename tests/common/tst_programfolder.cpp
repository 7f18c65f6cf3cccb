// The program folder and the file-name parts that print forms build their names from.
#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Checks on temporary folders how the program folder is set, how the Reports folder below it is
// made, and that cleaned text cannot lead a file name out of that folder. The program folder is
// one setting for the whole process, so a test that depends on it sets it first, and cleanup()
// puts it back to empty text, which stands for the working folder.
class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { setProgramFolder(QString()); }

    void safeFileNamePart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "WO_12.03.2019_15" << "WO_12.03.2019_15";
        QTest::newRow("slash") << "12/3" << "12_3";
        QTest::newRow("backslash and colon") << "a\\b:c" << "a_b_c";
        QTest::newRow("climbing") << "1/../x" << "1_.__x";
        QTest::newRow("only dots") << "../../escaped" << ".__.__escaped";
        // A dot that follows a kept dot becomes an underscore; the third one follows that
        // underscore and stays.
        QTest::newRow("three dots") << "..." << "._.";
        QTest::newRow("cyrillic kept") << "Акт №5" << "Акт__5";
        QTest::newRow("empty") << "" << "";
    }

    void safeFileNamePart()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString part = ::safeFileNamePart(text);
        QCOMPARE(part, expected);
        QVERIFY(!part.contains(QLatin1String("..")));
    }

    void namesStayInsideReports()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        const QString reports = reportsFolder();
        // Nothing has made the folder before this point, so reportsFolder() itself must create it.
        QVERIFY(QFileInfo(reports).isDir());
        QCOMPARE(reports, QDir(dir.path()).filePath("Reports"));
        const QString name = QDir(reports).filePath("report_" + ::safeFileNamePart("../../x") + ".xml");
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(reports).absoluteFilePath());
    }

    void reportsFolderCannotBeMade()
    {
        QTemporaryDir dir;
        // A plain file holding the name "Reports" keeps a folder of that name from being made.
        QFile blocker(QDir(dir.path()).filePath("Reports"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setProgramFolder(dir.path());
        QCOMPARE(reportsFolder(), QString());
    }

    void defaultsToWorkingFolder()
    {
        setProgramFolder(QString());
        QCOMPARE(programFolder(), QDir::currentPath());
        QCOMPARE(programPath("Templates"), QDir(QDir::currentPath()).filePath("Templates"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
