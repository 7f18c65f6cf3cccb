// The demo requests in the status window: their current statuses with executors and
// durations, the status offered next, and the demo's scanned act opened from the folder
// where scripts/run puts it.
#include "statusfixtures.h"

#include "cuttexts.h"
#include "desktopwidth.h"
#include "documentopener.h"
#include "programfolder.h"

#include <QTemporaryDir>

using StatusFixture::StatusWindow;

class TestOrderStatusDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QList<QUrl> opened;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        setProgramFolder(folder.path());
        DocumentOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void cleanupTestCase()
    {
        DocumentOpener::setHandler(nullptr);
        setProgramFolder(QString());
    }

    void init() { TESTDB_OPEN_DEMO(); }

    void cleanup() { TestDb::closeMain(); }

    void demoRequests_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("completed") << "6" << "30026" << QStringList()
                                   << QStringList{"принята|8|07.12.2026 12:20|||",
                                                  "завершена|103|07.12.2026 14:45|||Кровельная бригада",
                                                  "в работе|102|07.12.2026 13:00|07.12.2026 14:45|01:45|Кровельная бригада",
                                                  "назначен исполнитель|101|07.12.2026 12:35|||Кровельная бригада"};
        QTest::newRow("back in work") << "10" << "30024" << QStringList{"выполнение приостановлено", "завершена"}
                                      << QStringList{"принята|11|11.12.2026 16:30|||",
                                                     "в работе|107|14.12.2026 10:00|||Малярная бригада",
                                                     "выполнение приостановлено|106|12.12.2026 11:00|||Малярная бригада",
                                                     "в работе|105|12.12.2026 09:00|12.12.2026 11:00|02:00|Малярная бригада",
                                                     "назначен исполнитель|104|11.12.2026 17:00|||Малярная бригада"};
        QTest::newRow("refused") << "12" << "30027" << QStringList()
                                 << QStringList{"принята|12|15.12.2026 18:10|||",
                                                "отказ в исполнении|109|16.12.2026 10:00|||Маляр: Кузнецова Мария Ивановна",
                                                "назначен исполнитель|108|16.12.2026 08:30|||Маляр: Кузнецова Мария Ивановна"};
    }

    void demoRequests()
    {
        QFETCH(QString, order);
        QFETCH(QString, current);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, list);
        StatusWindow window(order);
        QCOMPARE(window.status()->cmbCurrentStatus->currentCode(), current);
        QCOMPARE(window.items("cmbNewStatus"), offered);
        QCOMPARE(window.list(), list);
    }

    // The status log shows its dates with times and its durations whole, on a wide and on
    // a narrow desktop.
    void logCutsNoFigure_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::newRow("1920") << 1920;
        QTest::newRow("1024") << 1024;
    }

    void logCutsNoFigure()
    {
        QFETCH(int, desktop);
        setAvailableDesktopWidth(desktop);
        StatusWindow window(QStringLiteral("10"));
        QCOMPARE(window.status()->tblReference->model()->rowCount(), 5);
        const QStringList cut = cutFigureTexts(window.window);
        setAvailableDesktopWidth(0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The act of request 6 opens from "Documents" of the program folder.
    void demoDocumentOpens()
    {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Documents")));
        const QString file = folder.filePath(QStringLiteral("Documents/act_6.pdf"));
        QFile::remove(file);
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/demo/act_6.pdf"), file));
        StatusWindow window(QStringLiteral("6"));
        PanelDocuments *documents = window.status()->pnlDocuments;
        QCOMPARE(documents->tblReference->model()->rowCount(), 1);
        QCOMPARE(documents->tblReference->model()->index(0, 2).data().toString(), QStringLiteral("Documents/act_6.pdf"));
        DialogAnswerer answerer;
        const QRect cell = documents->tblReference->visualRect(documents->tblReference->model()->index(0, 2));
        QTest::mouseClick(documents->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(documents->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    }
};

VELMORA_TEST_MAIN(TestOrderStatusDemo)
#include "tst_db_orderstatusdemo.moc"
