// The host window of one panel: size cut to the screen and grown to its panel, centring,
// the keyboard commands of its widgets and deletion on close.
#include "keyfilter.h"
#include "qmodmainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// A window with two fields that counts the commands it receives.
class CountingWindow : public QModMainWindow
{
public:
    // The window is complete on return: titled, filled, filtered and centred. A test that adds a
    // widget afterwards has to call installFilterRecursive itself, as enterOnButtonClicksOnce does
    // for its button.
    explicit CountingWindow(QWidget *parent = nullptr, int w = 400, int h = 300)
        : QModMainWindow(parent, w, h)
    {
        setupWindow(QStringLiteral("Окно"));
        first = new QLineEdit(centralWidget);
        second = new QLineEdit(centralWidget);
        mainHLayout->addWidget(first);
        mainHLayout->addWidget(second);
        installFilterRecursive(this, this);
        // centredOverParentOrScreen reads the position of its parentless window straight after
        // construction, so it rests on this call.
        centreWindow();
    }
    // Counts and leaves the fields alone, so keysBecomeCommands can still find "abc" in the field
    // after Escape.
    void operateClearing() override { ++clearings; }
    void operateDeletion() override { ++deletions; }

    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    // Running totals, never set back: in keysBecomeCommands deletions reads 2 after Alt+D and
    // Alt+В together, and must still read 2 after Alt+Shift+D.
    int clearings = 0;
    int deletions = 0;
};

// A window whose panel is a line of text and a button, as the context search's.
class CaptionWindow : public QModMainWindow
{
public:
    // The size may be far below what the panel needs: panelGetsTheRoomItNeeds passes 100 by 10 and
    // expects growth, then 700 by 300 and expects exactly that.
    CaptionWindow(int w, int h)
        : QModMainWindow(nullptr, w, h)
    {
        // These windows are local variables of a test, and with the attribute on, closing one
        // would delete an object that lives on the stack.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setupWindow(QStringLiteral("Контекстный поиск"));
        caption = new QLabel(QStringLiteral("Введите часть строки для поиска"), centralWidget);
        button = new QPushButton(QStringLiteral("Отмена"), centralWidget);
        mainHLayout->addWidget(caption);
        mainHLayout->addWidget(button);
        installFilterRecursive(this, this);
        centreWindow();
    }

    // The panel wholly in the window, no scroll bar shown.
    bool panelWhole() const
    {
        // Found by object name. If no scroll area bears it, the pointer is null and the result is
        // false, not a crash.
        const auto *area = findChild<QScrollArea *>(QStringLiteral("panelScrollArea"));
        // The button's corner is mapped to the window because its own position is relative to its
        // parent. The caption is measured separately: a squeezed label can leave the button in
        // place while its text is cut.
        return area && !area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible()
               && rect().contains(QRect(button->mapTo(this, QPoint(0, 0)), button->size()))
               && caption->width() >= caption->minimumSizeHint().width();
    }

    QLabel *caption = nullptr;
    QPushButton *button = nullptr;
};

} // namespace

// The slots share no fields; each builds its own windows. Those that keep a window on the stack
// turn WA_DeleteOnClose off, and only closingDeletesWindowAndPanel leaves it on, with a window
// from the heap.
class TestModMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // The two flags name the sides whose expected length comes from the screen instead of the row.
    // The last row shows that each side is cut by itself: 300 stays while 4000 is reduced. The
    // large numbers count on a screen smaller than they are.
    void sizeIsCutToTheScreenAndFixed_data()
    {
        QTest::addColumn<int>("askedWidth");
        QTest::addColumn<int>("askedHeight");
        QTest::addColumn<bool>("cutWidth");
        QTest::addColumn<bool>("cutHeight");
        QTest::newRow("fits") << 300 << 200 << false << false;
        QTest::newRow("too wide and too high") << 5000 << 4000 << true << true;
        QTest::newRow("only too high") << 300 << 4000 << false << true;
    }

    void sizeIsCutToTheScreenAndFixed()
    {
        QFETCH(int, askedWidth);
        QFETCH(int, askedHeight);
        QFETCH(bool, cutWidth);
        QFETCH(bool, cutHeight);
        QModMainWindow window(nullptr, askedWidth, askedHeight);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setupWindow(QStringLiteral("Справочник"));
        // Asked of the window itself, so the expected size follows the screen the test runs on.
        const QRect area = window.availableArea();
        // The width may take the whole available area, the height stops 30 pixels short of it. On
        // an area of 1920 by 1040 the row 300 by 4000 expects 300 by 1010.
        const QSize expected(cutWidth ? area.width() : askedWidth, cutHeight ? area.height() - 30 : askedHeight);
        QCOMPARE(window.size(), expected);
        // Equal least and greatest sizes are what makes the window fixed, so both are compared
        // with the expected size.
        QCOMPARE(window.minimumSize(), expected);
        QCOMPARE(window.maximumSize(), expected);
        QCOMPARE(window.windowTitle(), QStringLiteral("Справочник"));
        // No name was set before setupWindow, so the window bears its class name;
        // ownObjectNameIsKept covers a name set earlier.
        QCOMPARE(window.objectName(), QStringLiteral("QModMainWindow"));
        QCOMPARE(window.windowAction->text(), QStringLiteral("Справочник"));
    }

    // The size asked for is the least the window takes: a panel that needs more gets its
    // room as the window opens and when it grows later, as far as the screen has room;
    // what the screen cannot hold scrolls. A size larger than the panel needs holds.
    void panelGetsTheRoomItNeeds()
    {
        CaptionWindow window(100, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.width() > 100 && window.height() > 10);
        QVERIFY(window.panelWhole());
        // Growing has to move both limits together, or the window would stop being fixed.
        QCOMPARE(window.minimumSize(), window.maximumSize());

        const int before = window.width();
        const QString found = QStringLiteral("Найдено 12 записей. Введите ещё символы или выберите запись");
        window.caption->setText(found);
        // Polled, because a layout answers a changed text through posted events, not inside
        // setText.
        QTRY_VERIFY(window.panelWhole());
        QVERIFY(window.width() > before);
        QCOMPARE(window.minimumSize(), window.maximumSize());

        // Five copies of the sentence are meant to outgrow the screen: the width stops at the
        // available area and the horizontal bar takes the rest.
        window.caption->setText(QStringList{found, found, found, found, found}.join(QLatin1Char(' ')));
        QTRY_COMPARE(window.width(), window.availableArea().width());
        const auto *area = window.findChild<QScrollArea *>(QStringLiteral("panelScrollArea"));
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());

        // Never shown: the size is already the one asked for when the constructor returns.
        CaptionWindow roomy(700, 300);
        QCOMPARE(roomy.size(), QSize(700, 300));
    }

    void ownObjectNameIsKept()
    {
        QModMainWindow window(nullptr, 100, 100);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setObjectName(QStringLiteral("DlgZvDefects"));
        window.setupWindow(QStringLiteral("Дефекты"));
        QCOMPARE(window.objectName(), QStringLiteral("DlgZvDefects"));
    }

    void centredOverParentOrScreen()
    {
        QWidget parent;
        // Set before the child is built, since the child's constructor centres too. Odd lengths
        // have a middle pixel, so the halves below are exact.
        parent.setGeometry(100, 50, 601, 401);
        CountingWindow child(&parent, 201, 101);
        child.setAttribute(Qt::WA_DeleteOnClose, false);
        child.centreWindow();
        // The parent's middle is x = 100 + 300 = 400, and a child 201 wide begins 100 to its left,
        // at 300. Down the screen it is 50 + 200 - 50 = 200.
        QCOMPARE(child.pos(), QPoint(100 + 300 - 100, 50 + 200 - 50));

        CountingWindow alone(nullptr, 201, 101);
        alone.setAttribute(Qt::WA_DeleteOnClose, false);
        const QRect area = alone.availableArea();
        QCOMPARE(alone.pos(), QPoint((area.left() + area.right()) / 2 - 100, (area.top() + area.bottom()) / 2 - 50));
    }

    void keysBecomeCommands()
    {
        CountingWindow window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // Keyboard focus exists only in an active window, so the wait comes before setFocus and
        // the keys.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.first->setFocus();
        QTest::keyClicks(window.first, QStringLiteral("abc"));

        QTest::keyClick(window.first, Qt::Key_Escape);
        QCOMPARE(window.clearings, 1);
        QVERIFY(window.isVisible());

        QTest::keyClick(window.first, Qt::Key_D, Qt::AltModifier);
        // Qt has no named key for Cyrillic letters, so the code is the letter's Unicode value, and
        // the text is passed along with it. В sits on the same physical key as D.
        QTest::sendKeyEvent(QTest::Click, window.first, static_cast<Qt::Key>(0x412), QStringLiteral("в"),
                            Qt::AltModifier);  // Alt+В, the Russian layout
        QCOMPARE(window.deletions, 2);
        // Refresh is not overridden: nothing happens, the key is consumed.
        QTest::keyClick(window.first, Qt::Key_R, Qt::AltModifier);
        // Covers all the commands above at once: neither Escape nor the Alt combinations changed
        // or added a letter.
        QCOMPARE(window.first->text(), QStringLiteral("abc"));

        // Alt+Shift+D is no command: it goes on to the field.
        QTest::keyClick(window.first, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(window.deletions, 2);

        // Enter moves on to the next field.
        QTest::keyClick(window.first, Qt::Key_Return);
        QTRY_VERIFY(window.second->hasFocus());
    }

    void enterOnButtonClicksOnce()
    {
        CountingWindow window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *button = new QPushButton(QStringLiteral("Ok"), window.centralWidget);
        window.mainHLayout->addWidget(button);
        // Called again because the button was added after the constructor had installed the
        // filter.
        installFilterRecursive(&window, &window);
        QSignalSpy clicks(button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // Exactly one: 0 would mean Enter was lost, 2 that it was handled twice.
        QCOMPARE(clicks.count(), 1);
    }

    void closingDeletesWindowAndPanel()
    {
        // From the heap and with the attribute left on, since the window has to delete itself.
        auto *window = new CountingWindow;
        QPointer<QLineEdit> field(window->first);
        QPointer<CountingWindow> guard(window);
        window->show();
        window->close();
        // The deletion waits for the event loop, hence the polling. The QPointers turn null when
        // their objects die, so they can be read safely afterwards.
        QTRY_VERIFY(guard.isNull());
        QVERIFY(field.isNull());
    }

    void windowActionShowsTheWindow()
    {
        CountingWindow window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.showMinimized();
        window.windowAction->trigger();
        QVERIFY(window.isVisible());
        // A minimized window still counts as visible in Qt, so this check, not the one before it,
        // proves that the action restored the window.
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestModMainWindow)
#include "tst_modmainwindow.moc"
