// velmora-initdb run as an administrator runs it: a database made from a schema folder
// records that folder's level, so that one made from an earlier release's folder is a
// database of that release, which this program then upgrades.
#include "environmentskips.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"
#include "testdb.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Each data row runs the tool as a child process on a new file in a temporary folder, then opens
// that SQLite file and compares the level stored in it with the row's expected level.
class TestInitdbLevel : public QObject
{
    Q_OBJECT

private slots:
    void levelOfTheSchemaFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("level");
        // The older folder's level is a fixed number, while the current one is asked of the
        // program, so raising the schema level leaves this table unchanged.
        QTest::newRow("the last release's folder") << TestDb::lastReleaseSchemaDir() << 13;
        QTest::newRow("this release's folder") << QStringLiteral(VELMORA_SOURCE_DIR "/db") << programSchema().level();
    }

    void levelOfTheSchemaFolder()
    {
        if (TestDb::isPostgres())
            QSKIP("the tool makes its databases the same way on both: the SQLite run tells it");
        QFETCH(QString, folder);
        QFETCH(int, level);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("velmora.db"));
        QProcess initdb;
        initdb.start(QStringLiteral(INITDB_PROGRAM),
                     {QStringLiteral("--schema"), folder, QStringLiteral("--sqlite"), file, QStringLiteral("--demo")});
        // Waits up to two minutes; a tool that could not be started also ends here as false.
        QVERIFY(initdb.waitForFinished(120000));
        QVERIFY2(initdb.exitStatus() == QProcess::NormalExit && initdb.exitCode() == 0,
                 initdb.readAllStandardError().constData());
        // Starts at -1, so a level never filled in cannot pass for 13.
        int stored = -1;
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY2(SchemaLevel::read(db, &stored, &error), qPrintable(error));
            db.close();
        }
        // The block above has destroyed its QSqlDatabase handle by now; Qt warns that a connection
        // is still in use if it is removed while one lives.
        QSqlDatabase::removeDatabase(QStringLiteral("made"));
        QCOMPARE(stored, level);
    }
};

VELMORA_TEST_MAIN(TestInitdbLevel)
#include "tst_db_initdblevel.moc"
