// The head's "Изменить статус" and "Печать" on a request of the order dock: the status
// window opened over the main window with the request's description, its saves shown in
// the head's list at once; the print dialog's choices reaching the work-order form and
// the report dispatcher; both refused without an order.
#include "../report/reporttestutil.h"
#include "orderharness.h"
#include "questionanswer.h"
#include "statusfixtures.h"

#include "defaultprinter.h"
#include "printdialogdriver.h"
#include "panelorderlog.h"
#include "printoptions.h"
#include "programfolder.h"
#include "qsumtablewidget.h"

#include <QDesktopServices>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using namespace OrderTest;

namespace {

const QDate march(2019, 3, 1);

const char *const requestRows =
    "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (1, 'Сантехническая бригада');\n"
    "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start) "
    "VALUES (1, 1, 30022, '2019-03-12', '08:00');\n";

DlgOrderStatus *openStatusWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<DlgOrderStatus *>(widget)) {
            if (window->isVisible())
                return window;
        }
    }
    return nullptr;
}

// The order journal from the menu, formed for the current period; null when it did not open.
PanelOrderLog *openJournal(OrderDock &dock)
{
    dock.window->ui->actOrderLog->trigger();
    const int index = dock.window->panelCodes.indexOf(QStringLiteral("7"));
    auto *journal =
        index < 0 ? nullptr : qobject_cast<PanelOrderLog *>(dock.window->dockWidgets.at(index)->widget());
    if (journal)
        QTest::mouseClick(journal->pbOk, Qt::LeftButton);
    return journal;
}

} // namespace

class TestOrderHeadButtons : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QList<QUrl> openedUrls;

public slots:
    void openUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        setProgramFolder(folder.path());
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Templates"))));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WO.xml"),
                            folder.filePath(QStringLiteral("Templates/WO.xml"))));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        setProgramFolder(QString());
    }

    void init()
    {
        openedUrls.clear();
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 3, 12), QStringLiteral("7"), 1, QStringLiteral("Петров И. И."),
                                   QStringLiteral(", object_info, order_time"), QStringLiteral(", '5', '08:00'"))
                    + QLatin1String(requestRows));
        // New orders are requests here, so the head lists the requests.
        TESTDB_EXEC("UPDATE Adjustment SET Adjustment_Value = '2' WHERE Adjustment_Key = 500;\n");
        userOkCode.clear();
        setCurrentPeriod(march);
    }

    void cleanup() { TestDb::closeMain(); }

    // The status window opens over the main window with the request's description; a new
    // status saved there shows in the head's list with the request still chosen, and in the
    // order journal open beside it.
    void statusWindowFromTheHead()
    {
        OrderDock dock;
        QVERIFY(dock.isOpen());
        PanelOrderHead *head = dock.head;
        PanelOrderLog *journal = openJournal(dock);
        QVERIFY(journal);
        QCOMPARE(journal->table->item(0, 9)->text(), QStringLiteral("1"));
        QCOMPARE(journal->table->item(0, 6)->text(), QStringLiteral("принята"));
        dock.window->dockWidgets.at(dock.window->panelCodes.indexOf(QStringLiteral("3")))->raise();
        head->cmbList->select(QStringLiteral("1"));
        QVERIFY(head->pbStatus->isVisible());
        QVERIFY(head->pbStatus->isEnabled());
        QTest::mouseClick(head->pbStatus, Qt::LeftButton);
        DlgOrderStatus *window = openStatusWindow();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), static_cast<QWidget *>(dock.window.get()));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(window->panel->lblOrderInfo->text(), QStringLiteral("ул. Ленина д. 12, кв. 5. Заявитель: Петров И. И."));

        StatusFixture::StatusWindow status(
            [window](QWidget *, const QString &, bool) -> QModMainWindow * { return window; });
        QVERIFY(status.pick("cmbNewStatus", "назначен исполнитель"));
        QVERIFY(status.pick("cmbWorkerType", "бригада"));
        window->panel->cmbWorker->cmbComboBox->select(QStringLiteral("1"));
        status.type("edNewDate", "12.03.2019");
        status.type("edNewTime", "0930");
        DialogAnswerer answerer;
        status.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(dock.listCell("1", OrderListStatusOrPlan), QStringLiteral("назначен исполнитель"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(journal->table->item(0, 6)->text(), QStringLiteral("назначен исполнитель"));
    }

    // A status saved in a window the order journal opened shows in the head's list too:
    // read anew, the list keeps its own filter (a house chosen by "Фильтр"), its rows and
    // the order chosen, and the head the input typed into it and not saved, whether the
    // status is of the request the head shows or of another.
    void statusFromTheJournalShownInTheHead_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("the request the head shows") << "1";
        QTest::newRow("another request") << "3";
    }

    void statusFromTheJournalShownInTheHead()
    {
        QFETCH(QString, request);
        TESTDB_EXEC(insertOrderSql(2, QDate(2019, 3, 14), QStringLiteral("8"), 2, QStringLiteral("Сидорова А. П."),
                                   QStringLiteral(", order_time"), QStringLiteral(", '10:00'"))
                    + insertOrderSql(3, QDate(2019, 3, 15), QStringLiteral("9"), 1, QStringLiteral("Кузнецов И. П."),
                                     QStringLiteral(", order_time"), QStringLiteral(", '11:00'"))
                    + QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, "
                                     "time_start) VALUES (2, 2, 30022, '2019-03-14', '10:00');\n"
                                     "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, "
                                     "time_start) VALUES (3, 3, 30022, '2019-03-15', '11:00');\n"));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbHouse->select(QStringLiteral("1"));
        QTest::mouseClick(head->pbFilter, Qt::LeftButton);
        QCOMPARE(dock.listKeys(), (QStringList{"1", "3"}));
        head->cmbList->select(QStringLiteral("1"));
        OrderDock::type(head->edFlat, QStringLiteral("17"));

        // The journal from the menu, loaded, the request's status window opened from it.
        PanelOrderLog *journal = openJournal(dock);
        QVERIFY(journal);
        int row = 0;
        while (row < journal->table->rowCount() && journal->table->item(row, 9)->text() != request)
            ++row;
        QVERIFY(row < journal->table->rowCount());
        journal->table->setCurrentCell(row, 2);
        journal->TabDblClicked();
        DlgOrderStatus *window = openStatusWindow();
        QVERIFY(window);
        QCOMPARE(window->panel->orderKey, request);
        {
            StatusFixture::StatusWindow status(
                [window](QWidget *, const QString &, bool) -> QModMainWindow * { return window; });
            QVERIFY(status.pick("cmbNewStatus", "назначен исполнитель"));
            QVERIFY(status.pick("cmbWorkerType", "бригада"));
            window->panel->cmbWorker->cmbComboBox->select(QStringLiteral("1"));
            status.type("edNewDate", "16.03.2019");
            status.type("edNewTime", "0930");
            DialogAnswerer answerer;
            status.save();
            QCOMPARE(answerer.texts, QStringList());
            window->close();
        }
        QCOMPARE(value(QStringLiteral("SELECT status_key FROM ZV_Orders_log WHERE order_key = %1 AND brigade_key = 1")
                           .arg(request)),
                 QStringLiteral("30023"));
        QCOMPARE(dock.listKeys(), (QStringList{"1", "3"}));
        QCOMPARE(dock.listCell(request, OrderListStatusOrPlan), QStringLiteral("назначен исполнитель"));
        QCOMPARE(dock.listCell(request == QLatin1String("1") ? QStringLiteral("3") : QStringLiteral("1"),
                               OrderListStatusOrPlan),
                 QStringLiteral("принята"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->tblReference->currentIndex().sibling(head->tblReference->currentIndex().row(), OrderListKey)
                     .data()
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("17"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Петров И. И."));
    }

    // The status window reads the request anew after each status saved: input typed into
    // the head and not saved is asked about first, "Нет" preselected. "Нет" keeps it and
    // opens nothing; "Да" shows the request as stored and opens the window.
    void typedInputAskedBeforeTheStatusWindow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Нет") << false;
        QTest::newRow("Да") << true;
    }

    void typedInputAskedBeforeTheStatusWindow()
    {
        QFETCH(bool, yes);
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbList->select(QStringLiteral("1"));
        OrderDock::type(head->edFlat, QStringLiteral("17"));
        const AskedQuestion asked = answerQuestion([head] { QTest::mouseClick(head->pbStatus, Qt::LeftButton); }, yes);
        QCOMPARE(asked.text, QStringLiteral("Изменения заявки №7 от 12.03.2019 не сохранены. Изменить статус без них?"));
        QVERIFY(asked.noPreselected);
        DlgOrderStatus *window = openStatusWindow();
        QCOMPARE(window != nullptr, yes);
        QCOMPARE(head->edFlat->text(), yes ? QStringLiteral("5") : QStringLiteral("17"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        if (window)
            window->close();
    }

    // "Печать": the dialog titled "Наряд-заказ" with copies and options; its choices reach
    // the form (here a PDF without page breaks); a cancelled dialog prints nothing.
    void printFromTheHead_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("PDF without page breaks") << false;
        QTest::newRow("cancelled") << true;
    }

    void printFromTheHead()
    {
        QFETCH(bool, cancelled);
        const QString reports = folder.filePath(QStringLiteral("Reports"));
        QDir(reports).removeRecursively();
        OrderDock dock;
        dock.head->cmbList->select(QStringLiteral("1"));
        PrintDialogDriver driver({OptionSavePdf, OptionNoPageBreaks}, cancelled);
        QTest::mouseClick(dock.head->pbPrint, Qt::LeftButton);
        QCOMPARE(driver.title, QStringLiteral("Наряд-заказ"));
        QVERIFY(driver.copiesShown);
        QVERIFY(!driver.pagesShown);
        const QString file = reports + QStringLiteral("/Order_2019-03-12_7.xml");
        const QString pdf = reports + QStringLiteral("/Order_2019-03-12_7.pdf");
        if (cancelled) {
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(openedUrls.isEmpty());
            return;
        }
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(ReportTest::pageBreakRows(file).isEmpty());
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Наряд-заказ № 7 от 12.03.2019")));
    }

    // "Печать" to a printer that cannot print: a box names the order's file and why, and
    // nothing is printed or opened; the head itself has nothing to do for it.
    void printerThatCannotPrintIsTold()
    {
        const QString reports = folder.filePath(QStringLiteral("Reports"));
        QDir(reports).removeRecursively();
        const QString noPrinter = QStringLiteral("Нет такого принтера");
        QVERIFY(!QPrinterInfo::availablePrinterNames().contains(noPrinter));
        setDefaultPrinterLookup([noPrinter] { return noPrinter; });
        OrderDock dock;
        dock.head->cmbList->select(QStringLiteral("1"));
        PrintDialogDriver driver({}, false);
        DialogAnswerer answerer;
        QTest::mouseClick(dock.head->pbPrint, Qt::LeftButton);
        setDefaultPrinterLookup(nullptr);
        const QString file = reports + QStringLiteral("/Order_2019-03-12_7.xml");
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка печати")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Документ \"%1\" не напечатан.\n"
                                                            "Принтер \"Нет такого принтера\" не найден.")
                                                 .arg(QDir::toNativeSeparators(file))});
        QVERIFY(openedUrls.isEmpty());
    }

    // Without a chosen order both buttons are refused and nothing opens.
    void refusedWithoutOrder()
    {
        OrderDock dock;
        QCOMPARE(dock.head->cmbList->currentIndex(), -1);
        DialogAnswerer answerer;
        dock.head->pbStatus_clicked();
        dock.head->pbPrint_clicked();
        QCOMPARE(answerer.texts, (QStringList{"Не выбрана заявка для изменения статуса", "Не выбран наряд-заказ"}));
        QVERIFY(!openStatusWindow());
    }
};

VELMORA_TEST_MAIN(TestOrderHeadButtons)
#include "tst_db_orderheadbuttons.moc"
