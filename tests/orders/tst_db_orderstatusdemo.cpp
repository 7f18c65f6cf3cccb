// The demo requests in the status window: their current statuses with executors and
// durations, the status offered next, the deletion of what the part of the window the
// user is in shows, a status dated before the one it follows refused, the same current
// status in the window, the order list and the journal, and the demo's scanned act
// opened from the folder where scripts/run puts it.
#include "orderharness.h"
#include "statusfixtures.h"

#include "cuttexts.h"
#include "desktopwidth.h"
#include "documentopener.h"
#include "panelorderlog.h"
#include "programfolder.h"
#include "qsumtablewidget.h"
#include "questionanswer.h"

#include <QTemporaryDir>

using StatusFixture::StatusWindow;

namespace {

// Alt+D pressed where the window's focus is, and the question answered by Enter (the
// preselected button) or by a click on "Да".
AskedQuestion deleteAnswering(StatusWindow &window, bool yes)
{
    return answerQuestion([&window]() { window.press(Qt::Key_D, Qt::AltModifier); }, yes);
}

// The status lines of a request, "line_key|status_key", by key.
QStringList statusKeys(const QString &order)
{
    return RefBookTest::RefBook::rows(
        QStringLiteral("SELECT line_key, status_key FROM ZV_Orders_log WHERE order_key = %1 ORDER BY 1").arg(order));
}

// The journal of December 2026 loaded: the current status and the duration of an order.
QStringList journalRow(const QString &order)
{
    PanelOrderLog journal(nullptr);
    journal.resize(1400, 700);
    journal.show();
    journal.pnlStartPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
    journal.pnlEndPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
    QTest::mouseClick(journal.pbOk, Qt::LeftButton);
    for (int row = 0; row < journal.table->rowCount(); ++row) {
        if (journal.table->item(row, 9) && journal.table->item(row, 9)->text() == order)
            return {journal.table->item(row, 6)->text(), journal.table->item(row, 7)->text()};
    }
    return {};
}

} // namespace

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

    // Request 3 "в работе" since 03.12.2026 10:00 with a document link: Alt+D deletes what
    // the part of the window the focus is in shows, after a question naming it with "Нет"
    // preselected. In the documents a link clicked there, whatever status line is loaded.
    void deletionOfWhatThePartShows()
    {
        TESTDB_EXEC("INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) "
                    "VALUES (2, 3, 'Акт осмотра', 'Documents/act_3.pdf', NULL);\n");
        const QStringList lines = statusKeys(QStringLiteral("3"));
        QCOMPARE(lines, (QStringList{"4|30022", "5|30024"}));
        StatusWindow window(QStringLiteral("3"));
        PanelOrderStatus *status = window.status();
        PanelDocuments *documents = status->pnlDocuments;
        QCOMPARE(status->cmbCurrentStatus->currentText(), QStringLiteral("в работе"));
        QCOMPARE(window.text("edCurrentDate"), QStringLiteral("03.12.2026"));
        QVERIFY(RefBookTest::RefBook::clickRow(documents->tblReference, 0));
        QCOMPARE(documents->cmbList->currentCode(), QStringLiteral("2"));

        // Enter takes "Нет": nothing goes. "Да": the link goes, the status lines stay.
        const AskedQuestion kept = deleteAnswering(window, false);
        QCOMPARE(RefBookTest::RefBook::rows("SELECT document_key FROM zv_scanned_documents WHERE Order_key = 3"),
                 QStringList{"2"});
        QCOMPARE(statusKeys(QStringLiteral("3")), lines);
        const AskedQuestion taken = deleteAnswering(window, true);
        QCOMPARE(statusKeys(QStringLiteral("3")), lines);
        QCOMPARE(RefBookTest::RefBook::rows("SELECT document_key FROM zv_scanned_documents WHERE Order_key = 3"),
                 QStringList());
        const QString linkQuestion = QStringLiteral("Удалить ссылку на документ «Акт осмотра» (Documents/act_3.pdf)?");
        QCOMPARE(kept.text, linkQuestion);
        QVERIFY(kept.noPreselected);
        QCOMPARE(taken.text, linkQuestion);

        // In the status inputs: the loaded status line, named with its start.
        QVERIFY(!documents->isAncestorOf(QApplication::focusWidget()));
        const QString lineQuestion = QStringLiteral("Удалить статус «в работе» от 03.12.2026 10:00?");
        AskedQuestion asked = deleteAnswering(window, false);
        QCOMPARE(asked.text, lineQuestion);
        QVERIFY(asked.noPreselected);
        QCOMPARE(statusKeys(QStringLiteral("3")), lines);
        asked = deleteAnswering(window, true);
        QCOMPARE(asked.text, lineQuestion);
        QCOMPARE(statusKeys(QStringLiteral("3")), QStringList{"4|30022"});
        QCOMPARE(status->cmbCurrentStatus->currentText(), QStringLiteral("принята"));
    }

    // A status dated before the one it follows is refused on the demo requests: nothing is
    // stored, and the window, the order list and the journal name the same current status,
    // the journal with the duration it had.
    void sameCurrentStatusEverywhere_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("lines");      // added to the demo's
        QTest::addColumn<QString>("newStatus");  // tried in the window, with its start
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("current");
        QTest::newRow("request 10 back in work after a pause") << "10" << QString() << QString() << QString()
                                                               << "в работе";
        QTest::newRow("request 10 completed before its work began")
            << "10" << QString() << "завершена" << "14.12.2026 09:00" << "в работе";
        QTest::newRow("request 3 completed the day before its work began")
            << "3" << QString() << "завершена" << "02.12.2026 12:00" << "в работе";
        QTest::newRow("request 4 completed by one worker, a second one assigned")
            << "4"
            << StatusFixture::logLine(4, 120, "30023", "2026-12-05", "08:00", QString(), QString(), "12")
            << QString() << QString() << "назначен исполнитель";
    }

    void sameCurrentStatusEverywhere()
    {
        QFETCH(QString, order);
        QFETCH(QString, lines);
        QFETCH(QString, newStatus);
        QFETCH(QString, newStart);
        QFETCH(QString, current);
        if (!lines.isEmpty())
            TESTDB_EXEC(lines);
        const QStringList stored = statusKeys(order);
        const QString duration = journalRow(order).value(1);
        {
            StatusWindow window(order);
            PanelOrderStatus *status = window.status();
            if (!newStatus.isEmpty()) {
                QVERIFY(window.pick("cmbNewStatus", newStatus));
                window.type("edNewDate", newStart.left(10));
                window.type("edNewTime", newStart.mid(11).remove(QLatin1Char(':')));
                DialogAnswerer answerer;
                window.save();
                QCOMPARE(answerer.texts.size(), 1);
                QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Статус «%1» не сохранен").arg(newStatus)),
                         qPrintable(answerer.texts.first()));
                window.press(Qt::Key_Escape);
            }
            QCOMPARE(statusKeys(order), stored);
            QCOMPARE(status->cmbCurrentStatus->currentText(), current);
        }
        QCOMPARE(journalRow(order), (QStringList{current, duration}));
        userOkCode.clear();
        OrderTest::setCurrentPeriod(QDate(2026, 12, 15));
        OrderTest::OrderDock dock;
        QVERIFY(dock.isOpen());
        dock.head->cmbOrderType->select(QStringLiteral("2"));
        QApplication::processEvents();
        QCOMPARE(dock.listCell(order, OrderListStatusOrPlan), current);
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
