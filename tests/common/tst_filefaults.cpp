// Why a file cannot be read or written, told in Russian by the kind of the fault: each
// fault made for real on a file of the test, the words it gets, and never the system's
// English text.
#include "filefaults.h"
#include "hostilefiles.h"
#include "unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace HostileFiles;

// Provokes one real file fault per data row and checks the Russian words that FileFaults::reason()
// finds for it. The branches of reasons() each make a QFile fail and hand it over with the kind of
// access that was tried; they leave the system's text and the reason for the checks they share at
// the end. The objects that cause a fault live only inside their branch, so the reason is asked
// for while the fault still holds.
class TestFileFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void reasons_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing file") << "missing file" << "такого файла нет. Проверьте, не удалён";
        // %1 becomes the path of the temporary folder in reasons(), since that path is not known
        // in advance.
        QTest::newRow("missing folder") << "missing folder" << "папки «%1/нет» нет";
        QTest::newRow("folder read as a file") << "folder" << "это папка, а не файл";
        QTest::newRow("no right to read") << "unreadable" << "нет прав на чтение этого файла";
        QTest::newRow("no right to write into the folder") << "closed folder"
                                                           << "нет прав на запись в папку «%1/закрыта»";
        QTest::newRow("full device") << "full device" << "на диске не хватает места";
        // Worded as a guess ("вероятно"), unlike the full device above, where the lack of space is
        // stated outright.
        QTest::newRow("file beyond the size the disk allows") << "size limit" << "вероятно, не хватает места";
        QTest::newRow("name taken") << "exists" << "файл с таким именем уже есть";
    }

    void reasons()
    {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        // replace() leaves rows without %1 alone, where arg() would print a warning about the
        // missing place.
        words.replace(QStringLiteral("%1"), dir.path());
        QString systemText;
        QString reason;
        if (fault == QLatin1String("missing file") || fault == QLatin1String("folder")) {
            // "." is the temporary folder itself, so the open fails on a folder; the other name is
            // never created.
            QFile file(dir.filePath(fault == QLatin1String("folder") ? QStringLiteral(".") : QStringLiteral("нет.xml")));
            QVERIFY(!file.open(QIODevice::ReadOnly));
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Read);
        } else if (fault == QLatin1String("missing folder")) {
            // The folder "нет" is not made, so the file cannot be created in it.
            QFile file(dir.filePath(QStringLiteral("нет/log.txt")));
            QVERIFY(!file.open(QIODevice::WriteOnly));
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Write);
        } else if (fault == QLatin1String("unreadable")) {
            UnreadableFile unreadable(dir.filePath(QStringLiteral("закрыт.xml")), "<a/>");
            // Without the fault in place the open below would succeed and say nothing about the
            // wording, so readiness is checked first.
            QVERIFY2(unreadable.isReady(), qPrintable(unreadable.error()));
            QFile file(unreadable.path());
            QVERIFY(!file.open(QIODevice::ReadOnly));
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Read);
        } else if (fault == QLatin1String("closed folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("закрыта")));
            // The folder's files may be read, but none may be made in it.
            UnreadableFile rightsAside(dir.filePath(QStringLiteral("другой.xml")), "<a/>");
            QVERIFY2(rightsAside.isReady(), qPrintable(rightsAside.error()));
            // Read and execute without write: the folder can be listed and entered, but creating
            // log.txt in it is refused.
            QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("закрыта")),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile file(dir.filePath(QStringLiteral("закрыта/log.txt")));
            QVERIFY(!file.open(QIODevice::WriteOnly));
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Write);
        } else if (fault == QLatin1String("full device") || fault == QLatin1String("size limit")) {
            const bool limited = fault == QLatin1String("size limit");
            // 256 bytes against the 4096 written below make the write run into the limit. The
            // full-device case leaves the size unlimited so that only the device fails.
            FileSizeLimit limit(limited ? 256 : RLIM_INFINITY);
            QVERIFY(limit.active);
            // /dev/full is a Linux device that can be opened but refuses each write for lack of
            // space.
            QFile file(limited ? dir.filePath(QStringLiteral("большой.txt")) : QStringLiteral("/dev/full"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
            // write() may only fill QFile's buffer, so the fault is sure to show when the data is
            // pushed out, and the error text is read after that.
            QVERIFY(!file.flush());
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Write);
        } else if (fault == QLatin1String("exists")) {
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("есть.txt")), "1"));
            QFile file(dir.filePath(QStringLiteral("есть.txt")));
            // NewOnly refuses an existing file; WriteOnly alone would open it and empty it.
            QVERIFY(!file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            systemText = file.errorString();
            reason = FileFaults::reason(file, FileFaults::Access::Write);
        }
        // A fault that matches no branch leaves the reason empty and fails here, before at(0) is
        // reached below.
        QVERIFY2(reason.contains(words), qPrintable(reason));
        // Every string contains the empty one, so an empty system text would fail the next check
        // whatever the reason says.
        QVERIFY(!systemText.isEmpty());
        QVERIFY2(!reason.contains(systemText), qPrintable(reason));
        // A clause that follows a colon and takes the caller's final point.
        QVERIFY2(reason.at(0).isLower() && !reason.endsWith(QLatin1Char('.')), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
