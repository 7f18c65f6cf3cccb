// The look and the files of the start-up: compiled-in resources, style and translation,
// clearing old report outputs, the colour scheme, the address database name.
#include "programfolder.h"
#include "settingsfile.h"
#include "shelltesting.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Checks the parts of the start-up one by one, against real files in a temporary folder and the
// resources built into the program. Much of what is tested is state of the whole process: the
// style and style sheet of qApp, the program folder, the working folder and the global
// settingsFile. Tests therefore set the state they start from, or put it back. initTestCase runs
// before all other slots and registers the resources that the ":/" paths need.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        registerShellResources();
    }

    void resourcesAreCompiledIn_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {":/images/res/Korvane.png", ":/images/res/logo.png", ":/images/res/down_arrow.png",
                                 ":/img/res/backup_static.png", ":/img/res/restore_static.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void resourcesAreCompiledIn()
    {
        QFETCH(QString, path);
        // A pixmap is null both when the path is missing and when the image cannot be decoded, so
        // this covers the data as well as the name.
        QVERIFY(!QPixmap(path).isNull());
    }

    void windowIconAndTranslationLoad()
    {
        QIcon icon(QStringLiteral(":/images/res/Velmora.ico"));
        QVERIFY(!icon.isNull());
        // An icon made from a file name can be non-null although the file is unreadable; only
        // asking for a pixmap makes Qt read the image.
        QVERIFY(!icon.pixmap(32, 32).isNull());
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/lang/res/qt_ru")));
    }

    void styleTranslationAndStyleSheet()
    {
        setApplicationStyle(*qApp);
        QCOMPARE(qApp->styleSheet(), applicationStyleSheet());
        QVERIFY(qApp->styleSheet().startsWith(QStringLiteral("*[necessary]:focus, QComboBox[necessary]:on {border: 2px groove rgb(180, 100, 100);")));
        // translate returns the source text when no translation is installed, so the Russian word
        // proves that setApplicationStyle installed one.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        qApp->setStyleSheet(QString());  // the style under the style sheet shows again
        QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("plastique"));
    }

    void oldReportOutputsAreDeleted()
    {
        const QString folder = dir.filePath(QStringLiteral("Reports"));
        // A folder whose name looks like a report output: it must stay, because only files are
        // deleted.
        QDir().mkpath(folder + QStringLiteral("/report_folder.xml"));
        // The first two are outputs and go. The others each miss the pattern in one way:
        // "report.txt" by its ending, "other.xml" and "myreport.xml" by how the name begins.
        for (const char *name : {"report1.xml", "report22.xlsx", "report.txt", "other.xml", "myreport.xml"})
            QVERIFY(writeTextFile(folder + QLatin1Char('/') + QLatin1String(name), QStringLiteral("x")));
        removeReportOutputs(folder);
        // Folders are listed too, so that report_folder.xml shows up, and sorting by name makes
        // the order fixed for the comparison.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, QStringList({"myreport.xml", "other.xml", "report.txt", "report_folder.xml"}));
    }

    void reportOutputsOfTheProgramFolderAreDeleted()
    {
        // The start-up clears "Reports" of the program folder, wherever the working
        // folder is.
        const QString program = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program + QStringLiteral("/Reports")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere/Reports"))));
        QVERIFY(writeTextFile(program + QStringLiteral("/Reports/report1.xml"), QStringLiteral("x")));
        QVERIFY(writeTextFile(dir.filePath(QStringLiteral("elsewhere/Reports/report2.xml")), QStringLiteral("x")));
        const QString previous = QDir::currentPath();
        // The working folder has a "Reports" of its own, so a path resolved against it would
        // delete report2.xml and leave report1.xml.
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("elsewhere"))));
        setProgramFolder(program);
        // An empty argument stands for "Reports" in the program folder.
        removeReportOutputs(QString());
        // Both folders are reset before the checks, because a failing QVERIFY leaves the slot at
        // once and the tests after it would run with the changed ones.
        setProgramFolder(QString());
        QDir::setCurrent(previous);
        QVERIFY(!QFile::exists(program + QStringLiteral("/Reports/report1.xml")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("elsewhere/Reports/report2.xml"))));
    }

    void colourScheme()
    {
        qApp->setStyleSheet(applicationStyleSheet());
        // A scheme file that does not exist leaves the present style sheet as it is.
        applyColorScheme(*qApp, dir.filePath(QStringLiteral("missing.qss")));
        QCOMPARE(qApp->styleSheet(), applicationStyleSheet());

        const QString scheme = dir.filePath(QStringLiteral("blue.qss"));
        QFile file(scheme);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length 8 is needed: the literal begins with a zero byte, and without a length
        // QByteArray would take it as empty. The scheme is read as UTF-8 and ends at that zero
        // byte, so "garbage" does not reach the style sheet.
        file.write(QStringLiteral("QWidget { color: синий; }").toUtf8() + QByteArray("\0garbage", 8));
        // Closing flushes the bytes; otherwise applyColorScheme might read an incomplete file.
        file.close();
        applyColorScheme(*qApp, scheme);
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QWidget { color: синий; }"));

        const QString empty = dir.filePath(QStringLiteral("empty.qss"));
        QVERIFY(writeTextFile(empty, QString()));
        // Unlike a missing file, an existing empty one is applied, and it clears the style sheet.
        applyColorScheme(*qApp, empty);
        QCOMPARE(qApp->styleSheet(), QString());
    }

    void missingSettingsFileEndsTheStart()
    {
        QVERIFY(!initApplicationNoLogin(*qApp, dir.filePath(QStringLiteral("no.ini"))));
    }

    // Without a FiasBase key the name depends on the driver: "fias.db" for QSQLITE, "fias" for
    // QPSQL. A FiasBase value takes the place of the default.
    void addressDatabaseName_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::newRow("SQLite default") << "Base=x\n" << "QSQLITE" << "fias.db";
        QTest::newRow("PostgreSQL default") << "Base=x\n" << "QPSQL" << "fias";
        QTest::newRow("named") << "FiasBase=address\n" << "QPSQL" << "address";
    }

    void addressDatabaseName()
    {
        QFETCH(QString, settings);
        QFETCH(QString, driver);
        QFETCH(QString, name);
        const QString ini = dir.filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(writeTextFile(ini, settings));
        // The function under test reads the global settingsFile, so each row loads its own content
        // there first.
        QVERIFY(settingsFile.load(ini));
        // The leading :: is needed because this slot has the same name and would hide the
        // function.
        QCOMPARE(::addressDatabaseName(driver), name);
    }
};

// Pixmaps, styles and style sheets need a full QApplication.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
