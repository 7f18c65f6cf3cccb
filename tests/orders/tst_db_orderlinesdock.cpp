// Tab "Состав" in the order dock of the main window: the order chosen in the head keys the
// lines, a double click brings them to the front with the job picker focused, and the
// sums of a saved or deleted job follow in the head's list with the order still chosen.
#include "orderharness.h"
#include "orderlinesharness.h"

#include "qdoubleedit.h"
#include "qsumtablewidget.h"

#include <QPlainTextEdit>
#include <QTabWidget>

class TestOrderLinesDock : public QObject
{
    Q_OBJECT

    QDate today = QDate::currentDate();

    // The head's list cell of order 1 as a plain decimal text.
    static QString listedSum(OrderTest::OrderDock &dock, int column)
    {
        QString text = dock.listCell(QStringLiteral("1"), column);
        text.remove(QChar(0x00a0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        return text.isEmpty() ? text : formatDecimals(text, 0, 4, false);
    }

    static void typeNumber(QLineEdit *edit, QString text)
    {
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        QApplication::setActiveWindow(edit->window());
        OrderTest::OrderDock::type(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Job 2 added to order 1 on "Состав" (1 x 100 for plan and fact) and saved: the order's
    // sums become 3106.8 and 4142.4, with order 1 still chosen in the head.
    static void saveJobOnLines(OrderTest::OrderDock &dock)
    {
        PanelOrderLines *lines = dock.dock->lines;
        dock.dock->GoToLines();
        QApplication::processEvents();
        lines->ContextJob(QStringLiteral("2"));
        typeNumber(lines->edVolumePlan, QStringLiteral("1"));
        typeNumber(lines->edPricePlan, QStringLiteral("100"));
        typeNumber(lines->edVolumeFact, QStringLiteral("1"));
        typeNumber(lines->edPriceFact, QStringLiteral("100"));
        lines->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(OrderLinesTest::orderSums(), QStringLiteral("3106.8|4142.4"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
    }

    // Demo order 5 chosen and its job 7 open on "Состав".
    static void openDemoJob(OrderTest::OrderDock &dock)
    {
        PanelOrderLines *lines = dock.dock->lines;
        dock.head->cmbList->select(QStringLiteral("5"));
        QApplication::processEvents();
        dock.dock->GoToLines();
        QApplication::processEvents();
        lines->cmbList->select(QStringLiteral("7"));
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(OrderTest::fixtureSql());
        TESTDB_EXEC(OrderLinesTest::catalogueSql());
        TESTDB_EXEC(OrderTest::insertOrderSql(1, today, QStringLiteral("1"), 1));
        TESTDB_EXEC(OrderTest::insertOrderSql(2, today, QStringLiteral("2"), 2));
        TESTDB_EXEC(OrderLinesTest::storedJobSql());
        userOkCode.clear();
        OrderTest::setCurrentPeriod();
        setAvailableDesktopWidth(1920);
    }

    void cleanup()
    {
        QLocale::setDefault(programLocale());
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    // Choosing an order in the head hands its key and shown date to the lines, which list
    // its jobs; "Состав" is enabled only while an order is chosen.
    void chosenOrderKeysTheLines()
    {
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        QVERIFY(dock.dock->tabs->widget(1)->isAncestorOf(lines));
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        dock.head->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        QVERIFY(dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(dock.dock->tabs->currentIndex(), 0);
        QCOMPARE(lines->orderKey, QStringLiteral("1"));
        QCOMPARE(lines->orderDate, today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(lines->tblReference->model()->rowCount(), 1);

        dock.head->cmbList->select(QStringLiteral("2"));
        QApplication::processEvents();
        QCOMPARE(lines->orderKey, QStringLiteral("2"));
        QCOMPARE(lines->tblReference->model()->rowCount(), 0);

        // A cleared head names no order: the lines hold none of its jobs.
        dock.head->operateClearing(true);
        QApplication::processEvents();
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(lines->orderKey, QString());
        QCOMPARE(lines->tblReference->model()->rowCount(), 0);
    }

    // Without an order in the head (the dock opened, Esc, the order deleted, another period,
    // a new order typed and not saved) "Состав" is closed and holds no job of the order left.
    void linesWithoutOrderTakeNoInput_data()
    {
        QTest::addColumn<QString>("road");
        for (const char *road : {"opened", "Esc", "deleted", "previous period", "new typed"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }

    void linesWithoutOrderTakeNoInput()
    {
        QFETCH(QString, road);
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        if (road != QLatin1String("opened")) {
            OrderTest::clickListRow(dock, QStringLiteral("1"));
            QVERIFY(dock.dock->tabs->isTabEnabled(1));
            QCOMPARE(lines->tblReference->model()->rowCount(), 1);
            DialogAnswerer answerer({QMessageBox::Yes});
            if (road == QLatin1String("deleted")) {
                QTest::keyClick(dock.head->edFlat, Qt::Key_D, Qt::AltModifier);
                QCOMPARE(answerer.texts.size(), 1);
            } else if (road == QLatin1String("previous period")) {
                QTest::mouseClick(dock.head->pnlPeriod->pbPrev, Qt::LeftButton);
            } else {
                QTest::keyClick(dock.head->edFlat, Qt::Key_Escape);
                if (road == QLatin1String("new typed"))
                    OrderTest::OrderDock::type(dock.head->edFlat, QStringLiteral("5"));
            }
            QApplication::processEvents();
        }
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
        QVERIFY(!lines->isEnabled());
        QCOMPARE(lines->orderKey, QString());
        QCOMPARE(lines->tblReference->model()->rowCount(), 0);
    }

    // A volume typed into a stored job of order 1 on "Состав", then order 2 clicked in the
    // head's list: one question, naming the order shown and its jobs, before anything moves. "Нет" leaves
    // the list, the head and the job on order 1 with the volume, and "Ok" on "Состав" stores
    // it there; "Да" shows order 2 and its jobs, nothing stored.
    void linesInputAskedBeforeAnotherOrder_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }

    void linesInputAskedBeforeAnotherOrder()
    {
        QFETCH(bool, yes);
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        OrderTest::clickListRow(dock, QStringLiteral("1"));
        dock.dock->GoToLines();
        QApplication::processEvents();
        lines->cmbList->select(QStringLiteral("3"));
        QApplication::processEvents();
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        typeNumber(lines->edVolumeFact, QStringLiteral("4"));
        dock.dock->tabs->setCurrentIndex(0);
        QApplication::processEvents();

        DialogAnswerer answerer;
        answerer.queue(yes ? QMessageBox::Yes : QMessageBox::No);
        OrderTest::clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts.first(),
                 QStringLiteral("Изменения строк наряд-заказа №1 от %1 на вкладке «Состав» не сохранены. Перейти к №2 от "
                                "%1 без них?")
                     .arg(today.toString(QStringLiteral("dd.MM.yyyy"))));
        const QString shown = yes ? QStringLiteral("2") : QStringLiteral("1");
        QCOMPARE(dock.head->cmbList->currentCode(), shown);
        QCOMPARE(dock.head->edOrderNumber->text(), shown);
        QCOMPARE(lines->orderKey, shown);
        const QString stored = QStringLiteral("SELECT volume FROM ZV_Order_Lines WHERE line_key = 2");
        if (yes) {
            QCOMPARE(OrderLinesTest::value(stored), QStringLiteral("3"));
            return;
        }
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QVERIFY(compareNumbers(lines->edVolumeFact->dbText(), QStringLiteral("="), QStringLiteral("4")));
        dock.dock->GoToLines();
        QApplication::processEvents();
        lines->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(OrderLinesTest::value(stored), QStringLiteral("4"));
    }

    // A job saved and then deleted on "Состав": the head's list shows the order's new sums
    // with the order still chosen.
    void sumsFollowInTheHead()
    {
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        dock.head->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        dock.dock->GoToLines();
        QApplication::processEvents();
        QCOMPARE(dock.dock->tabs->currentIndex(), 1);
        QCOMPARE(dock.window->focusWidget(), lines->jobHierarchy->cmbName[0]);
        QCOMPARE(listedSum(dock, OrderListSumPlan), QStringLiteral("2071.2"));

        lines->ContextJob(QStringLiteral("2"));
        typeNumber(lines->edVolumePlan, QStringLiteral("1"));
        typeNumber(lines->edPricePlan, QStringLiteral("100"));
        typeNumber(lines->edVolumeFact, QStringLiteral("1"));
        typeNumber(lines->edPriceFact, QStringLiteral("100"));
        DialogAnswerer answerer;
        lines->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        // 3 x 345.2 for each row of job 2 (norm 2.5 x 1.2) besides 2071.2 and 3106.8 of job 3;
        // the order stays listed although its sums (which the head filters by) changed.
        QCOMPARE(OrderLinesTest::orderSums(), QStringLiteral("3106.8|4142.4"));
        QCOMPARE(listedSum(dock, OrderListSumPlan), QStringLiteral("3106.8"));
        QCOMPARE(listedSum(dock, OrderListSumFact), QStringLiteral("4142.4"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(lines->tblReference->model()->rowCount(), 2);
        QCOMPARE(lines->cmbList->currentCode(), QStringLiteral("2"));

        // Both jobs deleted: the order has no sums.
        for (const QString &job : {QStringLiteral("2"), QStringLiteral("3")}) {
            lines->cmbList->select(job);
            QApplication::processEvents();
            answerer.queue(QMessageBox::Yes);
            lines->operateDeletion();
            QApplication::processEvents();
        }
        QCOMPARE(OrderLinesTest::orderSums(), QStringLiteral("|"));
        QCOMPARE(listedSum(dock, OrderListSumPlan), QString());
        QCOMPARE(listedSum(dock, OrderListSumFact), QString());
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
    }

    // Input typed into the head of the chosen order and not saved outlives a job saved on
    // "Состав": no question, the input stays as typed while the order's stored sums show
    // (a sum the user typed stays as typed), and the head's save then stores the input
    // with those sums (the order is not refused as changed meanwhile).
    void typedHeadInputOutlivesAJobSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shownSums");  // plan|fact shown after the job's save
        QTest::addColumn<QString>("stored");     // comment|flat|sum_plan|sum_fact after the head's
        QTest::newRow("note") << "note" << "3106.8000|4142.4000" << "Ключи у соседа, кв. 5||3106.8|4142.4";
        QTest::newRow("flat") << "flat" << "3106.8000|4142.4000" << "|17а|3106.8|4142.4";
        QTest::newRow("plan sum typed") << "plan sum" << "5000.5500|4142.4000" << "||5000.55|4142.4";
    }

    void typedHeadInputOutlivesAJobSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, shownSums);
        QFETCH(QString, stored);
        OrderTest::OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        QApplication::setActiveWindow(head->window());
        if (field == QLatin1String("note")) {
            head->edComment->setFocus(Qt::OtherFocusReason);
            typeText(head->edComment, QStringLiteral("Ключи у соседа, кв. 5"));
        } else if (field == QLatin1String("flat")) {
            OrderTest::OrderDock::type(head->edFlat, QStringLiteral("17а"));
        } else {
            typeNumber(head->edSumPlan, QStringLiteral("5000.55"));
        }
        QVERIFY(head->holdsUnsavedInput());

        DialogAnswerer answerer;
        saveJobOnLines(dock);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(head->edComment->toPlainText(), stored.section(QLatin1Char('|'), 0, 0));
        QCOMPARE(head->edFlat->text(), stored.section(QLatin1Char('|'), 1, 1));
        QCOMPARE(head->edSumPlan->dbText() + QLatin1Char('|') + head->edSumFact->dbText(), shownSums);
        QVERIFY(head->holdsUnsavedInput());

        dock.dock->tabs->setCurrentIndex(0);
        QApplication::processEvents();
        dock.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(OrderLinesTest::value(QStringLiteral("SELECT comment, object_info, sum_plan, sum_fact "
                                                      "FROM ZV_Orders WHERE order_key = 1")),
                 stored);
        QVERIFY(!head->holdsUnsavedInput());
    }

    // Another user changed the note typed into the head (and the telephone) before a job
    // was saved here: the typed note stays, the user is told that "Ok" writes it over the
    // other user's, the telephone shows the other's, and "Ok" stores both so.
    void typedHeadInputChangedMeanwhileStaysWithAWord()
    {
        OrderTest::OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        QApplication::setActiveWindow(head->window());
        head->edComment->setFocus(Qt::OtherFocusReason);
        typeText(head->edComment, QStringLiteral("Ключи у соседа"));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery other(peer);
        QVERIFY(other.exec(QStringLiteral("UPDATE ZV_Orders SET comment = 'Позвонить заранее', "
                                          "telefon = '+7 900 111-22-33' WHERE order_key = 1")));

        DialogAnswerer answerer;
        saveJobOnLines(dock);
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Внимание!")});
        QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Наряд-заказ № 1 от %1 тем временем изменил "
                                                                  "другой пользователь")
                                                       .arg(today.toString(QStringLiteral("dd.MM.yyyy")))),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Ключи у соседа"));
        QCOMPARE(head->edPhone->text(), QStringLiteral("+7 900 111-22-33"));

        dock.dock->tabs->setCurrentIndex(0);
        QApplication::processEvents();
        dock.save();
        QCOMPARE(answerer.titles.size(), 1);
        QCOMPARE(OrderLinesTest::value(QStringLiteral("SELECT comment, telefon, sum_plan FROM ZV_Orders "
                                                      "WHERE order_key = 1")),
                 QStringLiteral("Ключи у соседа|+7 900 111-22-33|3106.8"));
    }

    // A demo order's "Состав" in the dock: its jobs listed, one opened, recalculated as
    // the user types and saved, the head's sums following.
    void demoOrder()
    {
        TestDb::closeMain();
        TESTDB_OPEN_DEMO();
        OrderTest::setCurrentPeriod(QDate(2026, 12, 1));
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        openDemoJob(dock);
        QCOMPARE(lines->orderDate, QStringLiteral("04.12.2026"));
        QCOMPARE(RefBookTest::RefBook::modelRows(lines->tblReference->model()).size(), 2);
        QCOMPARE(lines->edSumFullPlan->dbText(), QStringLiteral("33354.82"));
        QCOMPARE(RefBookTest::RefBook::modelRows(lines->jobLines->tblReference->model()).size(), 1);
        // 1.5 x 100 m2: labour 33.6 h at 1208.2 an hour, and the machine's 878.4.
        typeNumber(lines->edVolumePlan, QStringLiteral("1.5"));
        QCOMPARE(lines->edSumByVolumePlan->dbText(), QStringLiteral("40595.5200"));
        QCOMPARE(lines->edSumFullPlan->dbText(), QStringLiteral("41473.92"));
        DialogAnswerer answerer;
        lines->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(OrderLinesTest::orderSums(QStringLiteral("5")), QStringLiteral("66500.32|59771"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(dock.head->edSumPlan->dbText(), QStringLiteral("66500.3200"));
    }

    // The volume of the demo job typed with a comma or a full stop, in the C locale of a
    // fresh machine and in the Russian one: 0.8 of it, never 8 (216509.44).
    void typedVolumeKeepsItsPoint_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        for (const char *locale : {"C", "ru_RU"}) {
            for (const char *typed : {"0,8", "0.8"})
                QTest::addRow("%s %s", locale, typed) << QString::fromLatin1(locale) << QString::fromLatin1(typed);
        }
    }

    void typedVolumeKeepsItsPoint()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(locale));
        TestDb::closeMain();
        TESTDB_OPEN_DEMO();
        OrderTest::setCurrentPeriod(QDate(2026, 12, 1));
        OrderTest::OrderDock dock;
        PanelOrderLines *lines = dock.dock->lines;
        openDemoJob(dock);
        QApplication::setActiveWindow(lines->window());
        OrderTest::OrderDock::type(lines->edVolumePlan, typed);
        QTest::keyClick(lines->edVolumePlan, Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(lines->edVolumePlan->dbText().toDouble(), 0.8);
        QCOMPARE(lines->edSumByVolumePlan->dbText(), QStringLiteral("21650.9440"));
        DialogAnswerer answerer;
        lines->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(OrderLinesTest::value(QStringLiteral("SELECT volume, sum_by_volume FROM ZV_Order_Lines "
                                                      "WHERE order_key = 5 AND job_key = 7 AND plan = 0")),
                 QStringLiteral("0.8|21650.944"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLinesDock)
#include "tst_db_orderlinesdock.moc"
