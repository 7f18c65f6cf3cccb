// Quitting with typed input in many windows, on a small laptop screen, as the window manager
// shows it: every book of the menus with a text typed into its form, and two work tabs with
// input. One question asks, "Нет" preselected; the box with its frame and its buttons lies
// on the screen, its text names the first windows and how many more, its details name every
// window that holds input. "Нет" keeps every window with what was typed; "Да" ends the
// program without another question.
//
// It judges what the screen shows, so it runs under X only: tests/support/with-x-server
// starts Xvfb at the screen size and a window manager (the app.quitquestionfit.x* tests);
// elsewhere it skips and says why.
#include "demoprogram.h"
#include "messageboxowners.h"
#include "screenfitjudging.h"
#include "windowmanagerprobe.h"

#include "mainwindowform.h"
#include "panelorderhead.h"
#include "panelorders.h"
#include "panelregularwork.h"
#include "qdoubleedit.h"
#include "russianwords.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

using namespace FormDriving;
using namespace ScreenFit;
namespace Probe = WindowManagerProbe;

namespace {

// A field typed into, and the text it shows.
struct Typed
{
    QPointer<QWidget> field;
    QString text;
};

// What the question box showed while it was open, as the screen showed it.
struct SeenBox
{
    QString text;
    QString details;
    bool noPreselected = false;
    QStringList faults;
};

} // namespace

class TestQuitQuestionFit : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

    // Runs `act` and answers the first message box it shows ("Да" by a click, "Нет" by Enter,
    // the button the box preselects), once the window manager has framed it; what it showed.
    static SeenBox answeredWhenShown(const std::function<void()> &act, bool yes)
    {
        SeenBox seen;
        bool answered = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (answered || !box || !box->isVisible())
                    continue;
                answered = true;
                timer.stop();
                (void)QTest::qWaitForWindowExposed(box);
                settle();
                seen.text = box->text();
                seen.details = box->detailedText();
                seen.noPreselected = box->defaultButton() == box->button(QMessageBox::No);
                const QRect area = screenArea();
                const QRect framed = Probe::framedRect(box);
                if (!area.contains(framed))
                    seen.faults << QStringLiteral("the box with its frame (%1) lies beyond the screen (%2)")
                                       .arg(rectText(framed), rectText(area));
                for (QAbstractButton *button : box->buttons()) {
                    const QRect place = globalRect(button);
                    if (button->isVisible() && !area.contains(place))
                        seen.faults << QStringLiteral("«%1» (%2) is not on the screen").arg(button->text(), rectText(place));
                }
                if (yes)
                    box->button(QMessageBox::Yes)->click();
                else
                    QTest::keyClick(box, Qt::Key_Return);
                return;
            }
        });
        timer.start(10);
        act();
        timer.stop();
        return seen;
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        QVERIFY2(underXServer(), "the screens are judged under X only: run it through tests/support/with-x-server");
        SKIP_WITHOUT_PROGRAM("xprop", "x11-utils");
        QVERIFY(program.prepare());
    }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    void manyWindowsInOneQuestionOnTheScreen()
    {
        QMap<QString, Typed> typed; // by the title of the window
        auto *orders = qobject_cast<PanelOrders *>(program.open(QStringLiteral("actOrders")));
        QVERIFY(orders);
        typeOver(orders->head->edComment, QStringLiteral("Срочно"));
        typed.insert(program.dockOf(QStringLiteral("3"))->windowTitle(), {orders->head->edComment, QString()});
        QWidget *worksDock = program.open(QStringLiteral("actRegularWork"));
        auto *works = worksDock ? worksDock->findChild<PanelRegularWork *>() : nullptr;
        if (!works)
            works = qobject_cast<PanelRegularWork *>(worksDock);
        QVERIFY(works);
        typeOver(works->edVolume, QStringLiteral("5"));
        typed.insert(program.dockOf(QStringLiteral("6"))->windowTitle(), {works->edVolume, QString()});

        // Each book of the menus: a text typed into its form (the house passport's note: its
        // area belongs to a house chosen).
        for (QAction *entry : window->ui->actions()) {
            if (!ReferenceWindows::has(entry->objectName()) || !entry->isEnabled() || !entry->isVisible())
                continue;
            QWidget *book = program.open(entry->objectName());
            QVERIFY2(book, qPrintable(entry->objectName()));
            QWidget *field = entry->objectName() == QLatin1String("actHouseConstruction")
                                 ? book->findChild<QWidget *>(QStringLiteral("edComment"))
                                 : firstField(book);
            if (!field)
                continue;
            auto *line = qobject_cast<QLineEdit *>(field);
            const QString text = line ? (line->validator() ? QStringLiteral("7") : QStringLiteral("Введено")).left(line->maxLength())
                                      : QStringLiteral("Введено");
            typeOver(field, text);
            QVERIFY2(!typed.contains(book->windowTitle()), qPrintable(book->windowTitle()));
            typed.insert(book->windowTitle(), {field, QString()});
        }
        QVERIFY2(typed.size() >= 8, qPrintable(QString::number(typed.size())));
        // What each field shows once typed into and left (a figure in its own form).
        for (Typed &each : typed)
            each.text = shownText(each.field);

        MessageBoxOwners shown;
        const SeenBox kept = answeredWhenShown([&] { QVERIFY(!window->close()); }, false);
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY(kept.noPreselected);
        QVERIFY2(kept.faults.isEmpty(), qPrintable(kept.faults.join(QLatin1Char('\n'))));
        // The text names some windows and how many more; the details, every one.
        const QRegularExpression more(QStringLiteral("; и ещё в (\\d+) окн(е|ах) \\(все окна названы в подробностях\\)\\. "
                                                     "Выйти из программы и отказаться от них\\?$"));
        const QRegularExpressionMatch matched = more.match(kept.text);
        QVERIFY2(matched.hasMatch() && kept.text.startsWith(QStringLiteral("Не сохранены: в окне «")), qPrintable(kept.text));
        const int namedInText = kept.text.count(QStringLiteral("в окне «"));
        QCOMPARE(namedInText + matched.captured(1).toInt(), typed.size());
        for (auto each = typed.cbegin(); each != typed.cend(); ++each)
            QVERIFY2(kept.details.contains(QStringLiteral("в окне «%1» — ").arg(each.key())), qPrintable(each.key()));
        QCOMPARE(kept.details.count(QLatin1Char('\n')) + 1, typed.size());

        // "Нет": the program and every window stay, each with what was typed.
        QVERIFY(window->isVisible());
        for (auto each = typed.cbegin(); each != typed.cend(); ++each) {
            QVERIFY2(each->field && each->field->window()->isVisible(), qPrintable(each.key()));
            QCOMPARE(shownText(each->field), each->text);
        }

        const SeenBox dropped = answeredWhenShown([&] { QVERIFY(window->close()); }, true);
        QCOMPARE(dropped.text, kept.text);
        QCOMPARE(shown.texts.size(), 2);
        QVERIFY(!window->isVisible());
    }
};

START_UP_ROAD_TEST_MAIN(TestQuitQuestionFit)
#include "tst_db_quitquestionfit.moc"
