// The import log file: made for its owner only with the run's entries, and, when its
// writing fails (a full device, or a disk full as the size limit makes it), the failure
// is told once in a message box, the incomplete file removed, while the run and the
// window's log go on.
#include "dialoganswerer.h"
#include "hostilefiles.h"
#include "importlog.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace HostileFiles;

class TestImportLog : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void writtenForTheOwnerOnly()
    {
        QPlainTextEdit screen;
        DialogAnswerer answerer;
        const QString file = dir.filePath(QStringLiteral("log_1.txt"));
        {
            ImportLog log(&screen, 22);
            log.startFile(file);
            log.line(QStringLiteral("Добавляем вид работ"));
            log.indentedEntry(QStringLiteral("ОШИБКА"));
            log.checkpoint();
            log.finish();
        }
        QCOMPARE(permissionBits(file), 0600);
        const QString text = QString::fromUtf8(readBytes(file));
        QVERIFY2(text.startsWith(QStringLiteral("Начата загрузка ")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nДобавляем вид работ\n") + QString(22, QLatin1Char(' ')) + "ОШИБКА\n"));
        QVERIFY(text.endsWith(QStringLiteral("Произошло ошибок: 0")));
        QCOMPARE(answerer.titles, QStringList());
    }

    void failedWriteIsTold_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("reason");
        // The device is there before the run: its log is not made.
        QTest::newRow("full device") << "/dev/full" << "под этим именем уже есть файл.";
        QTest::newRow("disk full") << "limit"
                                   << "запись на диск не удалась: на нём, вероятно, не хватает места, или он "
                                      "отключён. Освободите место на диске, проверьте его и повторите.";
    }

    void failedWriteIsTold()
    {
        QFETCH(QString, device);
        QFETCH(QString, reason);
        const bool limited = device == QLatin1String("limit");
        const QString file = limited ? dir.filePath(QStringLiteral("log_2.txt")) : device;
        QPlainTextEdit screen;
        DialogAnswerer answerer;
        {
            FileSizeLimit limit(limited ? 256 : RLIM_INFINITY);
            QVERIFY(limit.active);
            ImportLog log(&screen, 22);
            log.startFile(file);
            for (int i = 0; i < 50; ++i) {
                log.line(QStringLiteral("Добавляем вид работ: номер = %1").arg(i));
                log.checkpoint();
            }
            log.countError();
            log.finish();
        }
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("Не удалось записать журнал загрузки в файл \"%1\"")
                                                     .arg(file)),
                 qPrintable(answerer.texts.first()));
        // Why, in Russian.
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("\": ") + reason), qPrintable(answerer.texts.first()));
        // No incomplete file made by the run is left (the device is not the run's).
        QCOMPARE(QFile::exists(file), !limited);
        QCOMPARE(answerer.texts.first().contains(QStringLiteral("неполный файл удалён")), limited);
        // The window's log holds the whole run.
        QVERIFY(screen.toPlainText().contains(QStringLiteral("Добавляем вид работ: номер = 49")));
        QVERIFY(screen.toPlainText().endsWith(QStringLiteral("Произошло ошибок: 1")));
    }
};

QTEST_MAIN(TestImportLog)
#include "tst_importlog.moc"
