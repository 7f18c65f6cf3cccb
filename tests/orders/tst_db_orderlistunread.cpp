// The work-order window while its list could not be read (another connection had the orders'
// table out of reach for a moment): the request shown is still the record it is. A note typed
// into it asks on every road that would drop it, as with the list read; «Нет» keeps it on the
// request shown, «Да» drops exactly it — read anew as stored, or a new request started clean,
// with nothing of the request shown carried into it and nothing stored.
#include "orderharness.h"
#include "peerwrite.h"
#include "russianlocale.h"

#include "panelperiodedit.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"

#include <QPlainTextEdit>

using namespace OrderTest;

class TestOrderListUnread : public QObject
{
    Q_OBJECT

    QDate today = QDate::currentDate();

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(insertOrderSql(4, today, QStringLiteral("4"), 1, QStringLiteral("Иванов"),
                                   QStringLiteral(", comment, sum_plan"), QStringLiteral(", 'Звонок', 1875.5")));
        TESTDB_EXEC(insertOrderSql(5, today, QStringLiteral("5"), 2, QStringLiteral("Петрова")));
        setCurrentPeriod();
    }

    void cleanup() { TestDb::closeMain(); }

    void roads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (const char *road : {"Alt+R", "period ›", "type", "Esc", "dock ✕"}) {
            for (const bool yes : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(road), yes ? "Да" : "Нет")))
                    << QString::fromUtf8(road) << yes;
        }
    }

    void roads()
    {
        QFETCH(QString, road);
        QFETCH(bool, yes);
        OrderDock dock;
        QVERIFY(dock.isOpen());
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        QApplication::processEvents();
        clickListRow(dock, QStringLiteral("4"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));

        // Alt+R while the list cannot be read: told, the list empty, the form on request 4.
        PEER_WRITE("ALTER TABLE zv_orders RENAME COLUMN order_number TO order_number_away");
        {
            DialogAnswerer answerer;
            head->edEntrance->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->edEntrance, Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY(!answerer.titles.isEmpty());
        }
        PEER_WRITE("ALTER TABLE zv_orders RENAME COLUMN order_number_away TO order_number");
        QCOMPARE(dock.listKeys(), QStringList());
        QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));
        QCOMPARE(head->edOrderNumber->text(), QStringLiteral("4"));
        QCOMPARE(head->orderDateText(), today.toString(QStringLiteral("dd.MM.yyyy")));

        head->edComment->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(head->edComment, Qt::Key_End, Qt::ControlModifier);
        typeText(head->edComment, QStringLiteral(" R3"));
        QApplication::processEvents();
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Звонок R3"));
        const QString number = head->edOrderNumber->text();
        const QString stored = TestDb::rows(QStringLiteral("SELECT order_key, client, comment, sum_plan FROM zv_orders "
                                                           "ORDER BY order_key"))
                                   .join(QLatin1Char(';'));

        DialogAnswerer answerer({yes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No});
        if (road == QLatin1String("Alt+R")) {
            head->edEntrance->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->edEntrance, Qt::Key_R, Qt::AltModifier);
        } else if (road == QStringLiteral("period ›")) {
            QTest::mouseClick(head->pnlPeriod->pbNext, Qt::LeftButton);
        } else if (road == QLatin1String("type")) {
            head->cmbOrderType->select(QStringLiteral("1"));
        } else if (road == QLatin1String("Esc")) {
            head->edEntrance->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->edEntrance, Qt::Key_Escape);
        } else {
            dock.dockWidget->close();
        }
        QApplication::processEvents();
        const QString asked = answerer.texts.join(QLatin1Char('|'));
        QVERIFY2(answerer.texts.size() == 1, qPrintable(asked));
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(asked));
        const bool open = dock.window->panelCodes.contains(QStringLiteral("3"));
        if (!yes) {
            QVERIFY(open);
            QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Звонок R3"));
            QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));
            QCOMPARE(head->edOrderNumber->text(), number);
            QCOMPARE(head->orderType(), QStringLiteral("2"));
            return;
        }
        if (!open)
            return;
        if (road == QLatin1String("Alt+R")) {
            // Read anew as stored.
            QCOMPARE(head->cmbList->currentCode(), QStringLiteral("4"));
            QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Звонок"));
            QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));
        } else {
            // A new record, clean: nothing of request 4 in it.
            QCOMPARE(head->cmbList->currentCode(), QString());
            QCOMPARE(head->edClient->text(), QString());
            QCOMPARE(head->edComment->toPlainText(), QString());
            QCOMPARE(head->edSumPlan->text(), QString());
            // Its Ok stores no copy of request 4.
            DialogAnswerer refused;
            dock.save();
        }
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT order_key, client, comment, sum_plan FROM zv_orders "
                                             "ORDER BY order_key"))
                     .join(QLatin1Char(';')),
                 stored);
        // Nothing typed is left: the next road asks nothing.
        DialogAnswerer after({QMessageBox::No});
        QVERIFY(dock.window->inputMayGo());
        QCOMPARE(after.texts, QStringList());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderListUnread)
#include "tst_db_orderlistunread.moc"
