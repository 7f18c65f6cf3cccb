// Names of backup files and the decision whether a backup of a moment is due.
#include "databasebackup.h"

#include <QtTest>

// Checks two pure decisions of the backup code with tables of cases: the name a backup file gets,
// and whether a backup is due. Qt Test runs each slot once for every row of its _data partner, and
// QFETCH reads the columns by name. The moment of the backup and the existence of the file are
// passed in as plain values, so the cases need neither a clock, a disk nor a database.
class TestBackupNames : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("timeStamp");
        QTest::addColumn<QString>("name");
        QTest::newRow("folder with separator") << "D:\\Backup\\" << "before" << false << "D:\\Backup\\work_2024-03-15_before.backup";
        // The path is put before the name as it stands, with no separator added: "D:\Backup" and
        // "work_" join to "D:\Backupwork_". Whoever sets a folder has to end it with a separator.
        QTest::newRow("path without separator") << "D:\\Backup" << "after" << false << "D:\\Backupwork_2024-03-15_after.backup";
        QTest::newRow("working directory") << "" << "after" << false << "work_2024-03-15_after.backup";
        QTest::newRow("moment keeps its case") << "b/" << "Before" << false << "b/work_2024-03-15_Before.backup";
        QTest::newRow("no moment") << "b/" << "" << false << "b/work_2024-03-15.backup";
        QTest::newRow("time stamp") << "b/" << "" << true << "b/work_2024-03-15-09.05.07.042.backup";
    }

    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, moment);
        QFETCH(bool, timeStamp);
        QFETCH(QString, name);
        // Single digits and 42 ms show the padding: the time stamp row expects 09.05.07.042.
        const QDateTime now(QDate(2024, 3, 15), QTime(9, 5, 7, 42));
        QCOMPARE(backupFileName(path, QStringLiteral("work"), moment, timeStamp, now), name);
    }

    void due_data()
    {
        QTest::addColumn<QString>("autoUnload");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("due");
        QTest::newRow("first start of the day") << "1" << "before" << false << true;
        QTest::newRow("second start of the day") << "1" << "before" << true << false;
        QTest::newRow("before in capitals") << "1" << "BEFORE" << true << false;
        QTest::newRow("after replaces") << "1" << "after" << true << true;
        QTest::newRow("after in another case") << "1" << "After" << false << true;
        QTest::newRow("other moment") << "1" << "noon" << false << false;
        // An empty moment is due even with AutoUnload "0" and a file already there, so neither
        // column may be tested before it.
        QTest::newRow("empty moment always") << "0" << "" << true << true;
        QTest::newRow("AutoUnload 0") << "0" << "after" << false << false;
        QTest::newRow("AutoUnload empty") << "" << "before" << false << false;
        QTest::newRow("AutoUnload with a blank") << "1 " << "after" << false << false;
    }

    void due()
    {
        QFETCH(QString, autoUnload);
        QFETCH(QString, moment);
        QFETCH(bool, exists);
        QFETCH(bool, due);
        QCOMPARE(backupDue(autoUnload, moment, exists), due);
    }
};

QTEST_GUILESS_MAIN(TestBackupNames)
#include "tst_backupnames.moc"
