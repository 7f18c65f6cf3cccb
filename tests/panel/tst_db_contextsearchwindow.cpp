// The context-search window as an opener uses it: opened over the active window,
// typed into, closed by "OK", by Esc on an empty fragment, or by "Отмена".
#include "database.h"
#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"
#include "qpopcombobox.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "poptesting.h"

namespace {

// The screen that opens the search and takes the key.
class Opener : public QObject
{
public:
    // Keys in the order they were handed over; a cancelled search must leave the list as it was.
    QStringList keys;
    // Returns a QPointer because the window deletes itself when closed: the pointer then turns
    // null, which is how the tests see that it is gone.
    QPointer<DlgContextSearch> open()
    {
        auto *window = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("t_houses"),
                                            QStringLiteral("house_name"), QStringLiteral("house_code"));
        // The opener is the context object of the connection, so the lambda, which uses it, is
        // disconnected when the opener is destroyed.
        connect(window->panel, &PanelContextSearch::ContextSearchClose, this,
                [this](const QString &key) { keys << key; });
        window->show();
        // Activation comes before the focus, because the fragment field receives keys only in the
        // active window.
        QApplication::setActiveWindow(window);
        window->panel->edSearch->setFocus();
        return window;
    }
};

} // namespace

class TestDbContextSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void windowSetUp();
    void okClosesWithKey();
    void escClearsThenCancels();
    void enterMovesOnAndClicksOk();
};

// A smaller table than the panel's own test needs: two houses that share a fragment and one that
// is found alone.
void TestDbContextSearchWindow::init()
{
    TESTDB_OPEN();
    TESTDB_EXEC("CREATE TABLE t_houses (house_code INTEGER PRIMARY KEY, house_name VARCHAR(100));\n"
                "INSERT INTO t_houses VALUES (1, 'ул. Ленина, д. 5');\n"
                "INSERT INTO t_houses VALUES (2, 'УЛ. ЛЕНИНА, Д. 7');\n"
                "INSERT INTO t_houses VALUES (3, 'пр. Мира, д. 1');\n");
}

void TestDbContextSearchWindow::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbContextSearchWindow::windowSetUp()
{
    Opener opener;
    QPointer<DlgContextSearch> window = opener.open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Контекстный поиск"));
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->panel->parentWidget(), window->centralWidget);
    QCOMPARE(window->panel->cmbName->count(), 3);
    // The window is 800 wide unless the screen has less room: on an available width of 640 it
    // would be 640.
    QCOMPARE(window->width(), qMin(800, window->availableArea().width()));
    window->close();
    // Deletion on close is deferred to the event loop, so the check has to keep processing events
    // until the pointer is null. An immediate check would come too early.
    QTRY_VERIFY(window.isNull());
}

void TestDbContextSearchWindow::okClosesWithKey()
{
    Opener opener;
    QPointer<DlgContextSearch> window = opener.open();
    // Typed in capitals, the fragment still finds "пр. Мира, д. 1", the single match, which makes
    // "OK" ready to click.
    PopTesting::typeText(window->panel->edSearch, QStringLiteral("МИРА"));
    QCOMPARE(window->panel->lblStatus->text(), QStringLiteral("Поиск завершен успешно"));
    QTest::mouseClick(window->panel->pbOk, Qt::LeftButton);
    // Comparing the whole list also shows that the key came once, and that it came during the
    // click itself, before the window was deleted.
    QCOMPARE(opener.keys, QStringList{"3"});
    QTRY_VERIFY(window.isNull());  // closed and deleted
}

void TestDbContextSearchWindow::escClearsThenCancels()
{
    Opener opener;
    QPointer<DlgContextSearch> window = opener.open();
    PopTesting::typeText(window->panel->edSearch, QStringLiteral("ленина"));
    QCOMPARE(window->panel->cmbName->count(), 2);
    // The first Esc only empties the fragment: all three rows return, no key is sent and the
    // window stays open. It takes a second Esc, on the empty field, to close it.
    QTest::keyClick(window->panel->edSearch, Qt::Key_Escape);
    QCOMPARE(window->panel->edSearch->text(), QString());
    QCOMPARE(window->panel->cmbName->count(), 3);
    QVERIFY(opener.keys.isEmpty());
    QVERIFY(window->isVisible());

    // Cancelled, the window closes and hands the opener nothing.
    QTest::keyClick(window->panel->edSearch, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
    QVERIFY(opener.keys.isEmpty());

    // The window before is deleted by now, so the same pointer can take a new one. This time the
    // cancelling is done with the button.
    window = opener.open();
    QTest::mouseClick(window->panel->pbCancel, Qt::LeftButton);
    QVERIFY(opener.keys.isEmpty());
    QTRY_VERIFY(window.isNull());
}

void TestDbContextSearchWindow::enterMovesOnAndClicksOk()
{
    Opener opener;
    QPointer<DlgContextSearch> window = opener.open();
    PopTesting::typeText(window->panel->edSearch, QStringLiteral("д. 7"));
    // "д. 7" fits house 2 alone, so "OK" is enabled without a pick. That matters for the steps
    // below, since a disabled button cannot take the focus.
    QVERIFY(window->panel->pbOk->isEnabled());
    // Enter in the fragment moves to the list, Enter there to "OK", Enter on "OK" clicks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(window->panel->cmbName->hasFocus());
    // The key goes to whichever widget has the focus, as a real key press would, so a wrong step
    // in the chain makes the next check fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window->panel->pbOk);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Three presses of Enter give one key: the first two only move the focus.
    QCOMPARE(opener.keys, QStringList{"2"});
    QTRY_VERIFY(window.isNull());
}

VELMORA_TEST_MAIN(TestDbContextSearchWindow)
#include "tst_db_contextsearchwindow.moc"
