// The files the program writes are for their owner only, read back with stat: the
// report names drawn, the log files, a save through QSaveFile and a replacement written
// by another writer. A replacement takes its name only when committed: otherwise, and
// when the name cannot be taken, an earlier file stays as it was and nothing is left
// beside it; a write onto a full disk makes the save fail the same way.
#include "hostilefiles.h"
#include "privatefiles.h"
#include "programfolder.h"
#include "reportfiles.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace HostileFiles;

class TestPrivateFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // A file that others may read, as the process umask makes them.
    void earlier(const QString &name, const QByteArray &content)
    {
        QVERIFY(writeBytes(path(name), content));
        QVERIFY(QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void cleanup()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        logFilePath.clear();
        setProgramFolder(QString());
    }

    // Every way of making a file: 0600, whatever the umask and an earlier file allow.
    void createdForTheOwnerOnly_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("unique report name") << "unique report name";
        QTest::newRow("log file made anew") << "log file made anew";
        QTest::newRow("log file emptied") << "log file emptied";
        QTest::newRow("log line into a new file") << "log line into a new file";
        QTest::newRow("save file over an earlier one") << "save file over an earlier one";
        QTest::newRow("replacement over an earlier one") << "replacement over an earlier one";
    }

    void createdForTheOwnerOnly()
    {
        QFETCH(QString, way);
        const mode_t previousMask = ::umask(022);
        QString file;
        if (way == QLatin1String("unique report name")) {
            file = uniqueFileName(dir.path(), QStringLiteral("report"), QStringLiteral("xml"));
        } else if (way.startsWith(QLatin1String("log file"))) {
            setProgramFolder(dir.path());
            file = path(QStringLiteral("import.log"));
            if (way.endsWith(QLatin1String("emptied")))
                earlier(QStringLiteral("import.log"), "old");
            setLogFile(QStringLiteral("import.log"));
            QCOMPARE(readBytes(file), QByteArray());
        } else if (way == QLatin1String("log line into a new file")) {
            file = path(QStringLiteral("lines.txt"));
            writeLogLine(file, QStringLiteral("Строка"));
            QCOMPARE(readBytes(file), QByteArray("\xd1\xf2\xf0\xee\xea\xe0\n"));
        } else if (way == QLatin1String("save file over an earlier one")) {
            file = path(QStringLiteral("saved.xml"));
            earlier(QStringLiteral("saved.xml"), "old");
            QSaveFile save(file);
            QVERIFY(PrivateFiles::open(&save));
            save.write("new");
            QVERIFY(save.commit());
            QCOMPARE(readBytes(file), QByteArray("new"));
        } else {
            file = path(QStringLiteral("copy.xlsx"));
            earlier(QStringLiteral("copy.xlsx"), "old");
            PrivateFiles::Replacement replacement(file);
            QVERIFY(replacement.isReady());
            QCOMPARE(permissionBits(replacement.temporaryName()), 0600);
            QVERIFY(writeBytes(replacement.temporaryName(), "new"));
            QVERIFY(replacement.commit());
            QCOMPARE(readBytes(file), QByteArray("new"));
        }
        ::umask(previousMask);
        QCOMPARE(permissionBits(file), 0600);
        QCOMPARE(files(), QStringList{QFileInfo(file).fileName()});
    }

    // Not committed, or a name that cannot be taken (a directory is in the way): the
    // earlier file or directory stays, and nothing is left beside it.
    void replacementNotTaken_data()
    {
        QTest::addColumn<bool>("directoryInTheWay");
        QTest::newRow("not committed") << false;
        QTest::newRow("directory in the way") << true;
    }

    void replacementNotTaken()
    {
        QFETCH(bool, directoryInTheWay);
        const QString file = path(QStringLiteral("print.pdf"));
        if (directoryInTheWay)
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        else
            earlier(QStringLiteral("print.pdf"), "earlier print");
        {
            PrivateFiles::Replacement replacement(file);
            QVERIFY(replacement.isReady());
            QVERIFY(writeBytes(replacement.temporaryName(), "partial"));
            if (directoryInTheWay) {
                QString error;
                QVERIFY(!replacement.commit(&error));
                QVERIFY(!error.isEmpty());
            }
        }
        if (directoryInTheWay)
            QVERIFY(QFileInfo(file + QStringLiteral("/inside")).isDir());
        else
            QCOMPARE(readBytes(file), QByteArray("earlier print"));
        QCOMPARE(files(), QStringList{"print.pdf"});
    }

    // A folder that takes no file: nothing to write into, and the commit says why.
    void replacementInAMissingFolder()
    {
        PrivateFiles::Replacement replacement(path(QStringLiteral("missing/print.pdf")));
        QVERIFY(!replacement.isReady());
        QString error;
        QVERIFY(!replacement.commit(&error));
        QVERIFY(error.contains(QStringLiteral("print.pdf")));
    }

    // A save whose writing fails as on a full disk is not committed: the earlier file
    // stays whole and no temporary file is left.
    void saveOntoAFullDisk()
    {
        const QString file = path(QStringLiteral("report.xml"));
        earlier(QStringLiteral("report.xml"), "earlier report");
        bool committed = true;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.active);
            QSaveFile save(file);
            QVERIFY(PrivateFiles::open(&save));
            // In pieces, as the writers write: the buffered file finds the short write.
            for (int i = 0; i < 64; ++i)
                save.write(QByteArray(1024, 'x'));
            committed = save.commit();
        }
        QVERIFY(!committed);
        QCOMPARE(readBytes(file), QByteArray("earlier report"));
        QCOMPARE(files(), QStringList{"report.xml"});
    }

    // createNew takes no file that exists; openForAppend appends to one.
    void newAndAppended()
    {
        const QString file = path(QStringLiteral("log.txt"));
        earlier(QStringLiteral("log.txt"), "first\n");
        QFile again(file);
        QVERIFY(!PrivateFiles::createNew(&again));
        QCOMPARE(readBytes(file), QByteArray("first\n"));
        QFile appended(file);
        QVERIFY(PrivateFiles::openForAppend(&appended));
        appended.write("second\n");
        appended.close();
        QCOMPARE(readBytes(file), QByteArray("first\nsecond\n"));
    }
};

QTEST_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
