// The host window of one panel: size cut to the screen, centring, the keyboard
// commands of its widgets and deletion on close.
#include "keyfilter.h"
#include "qmodmainwindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// A window with two fields that counts the commands it receives.
class CountingWindow : public QModMainWindow
{
public:
    explicit CountingWindow(QWidget *parent = nullptr, int w = 400, int h = 300)
        : QModMainWindow(parent, w, h)
    {
        setupWindow(QStringLiteral("Окно"));
        first = new QLineEdit(centralWidget);
        second = new QLineEdit(centralWidget);
        mainHLayout->addWidget(first);
        mainHLayout->addWidget(second);
        installFilterRecursive(this, this);
        centreWindow();
    }
    void operateClearing() override { ++clearings; }
    void operateDeletion() override { ++deletions; }

    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    int clearings = 0;
    int deletions = 0;
};

} // namespace

class TestModMainWindow : public QObject
{
    Q_OBJECT
private slots:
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
        const QRect area = window.availableArea();
        const QSize expected(cutWidth ? area.width() : askedWidth, cutHeight ? area.height() - 30 : askedHeight);
        QCOMPARE(window.size(), expected);
        QCOMPARE(window.minimumSize(), expected);
        QCOMPARE(window.maximumSize(), expected);
        QCOMPARE(window.windowTitle(), QStringLiteral("Справочник"));
        QCOMPARE(window.objectName(), QStringLiteral("QModMainWindow"));
        QCOMPARE(window.windowAction->text(), QStringLiteral("Справочник"));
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
        parent.setGeometry(100, 50, 601, 401);
        CountingWindow child(&parent, 201, 101);
        child.setAttribute(Qt::WA_DeleteOnClose, false);
        child.centreWindow();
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
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.first->setFocus();
        QTest::keyClicks(window.first, QStringLiteral("abc"));

        QTest::keyClick(window.first, Qt::Key_Escape);
        QCOMPARE(window.clearings, 1);
        QVERIFY(window.isVisible());

        QTest::keyClick(window.first, Qt::Key_D, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, window.first, static_cast<Qt::Key>(0x412), QStringLiteral("в"),
                            Qt::AltModifier);  // Alt+В, the Russian layout
        QCOMPARE(window.deletions, 2);
        // Refresh is not overridden: nothing happens, the key is consumed.
        QTest::keyClick(window.first, Qt::Key_R, Qt::AltModifier);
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
        installFilterRecursive(&window, &window);
        QSignalSpy clicks(button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
    }

    void closingDeletesWindowAndPanel()
    {
        auto *window = new CountingWindow;
        QPointer<QLineEdit> field(window->first);
        QPointer<CountingWindow> guard(window);
        window->show();
        window->close();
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
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestModMainWindow)
#include "tst_modmainwindow.moc"
