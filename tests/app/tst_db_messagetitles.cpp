// The titles of the program's message boxes stand whole in the title bars the window
// manager draws for them: "Ошибка ввода" over "Даты … не существует" in the persons book
// and in the request status window, "Не введено обязательное поле" over a reference book's
// empty record, on the program's own start-up road. A title the window manager had to
// shorten ("Ош…ода") is judged by what it drew: the title's text in the bar of the box (the
// columns where the bar differs from the same bar titled with a blank) spans as much as the
// title drawn on a window wide enough for it; a title shortened with an ellipsis spans less.
//
// The impossible date is also followed to its end: the message says the date does not
// exist, the typed text stays in the field, and the book's "Ok" refuses to store the person
// without the date.
//
// It judges what the window manager draws, so it runs under X only: tests/support/
// with-x-server starts Xvfb at the screen size and a window manager (the
// app.messagetitles.x* tests); elsewhere it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "qdatelineedit.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "usertyping.h"
#include "windowmanagerprobe.h"
#include "windowopeners.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

using namespace ScreenFit;
namespace Probe = WindowManagerProbe;

namespace {

const QString personsDate = QStringLiteral("birth date in the persons book");
const QString statusDate = QStringLiteral("date of a new status");
const QString requiredField = QStringLiteral("required field of a reference book");

// A message box as it stood on the screen.
struct ShownBox
{
    QString title;
    QString text;
    int width = 0;
    // The width of its title's text in the title bar, as drawn; -1 when it could not be read.
    int titleWidth = -1;
};

// The title bar the window manager drew above the window, as the screen shows it.
QImage titleBarImage(const QWidget *window)
{
    const QRect framed = Probe::framedRect(window);
    const int height = Probe::titleBarHeight(window);
    if (height <= 0)
        return QImage();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, framed.x(), framed.y(), framed.width(), height)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The title bar once the window manager has drawn it and stopped changing it.
QImage settledTitleBar(const QWidget *window)
{
    QImage last;
    QImage now;
    (void)QTest::qWaitFor([&]() {
        settle();
        now = titleBarImage(window);
        const bool same = !now.isNull() && now == last;
        last = now;
        return same;
    }, 5000);
    return now;
}

// The width the window's title takes in its title bar as the window manager drew it: the
// columns from the first to the last where the bar differs from the bar of the same window
// titled with a blank. -1 when the bars could not be read.
int drawnTitleWidth(QWidget *window)
{
    const QString title = window->windowTitle();
    const QImage titled = settledTitleBar(window);
    window->setWindowTitle(QStringLiteral(" "));
    const QImage blank = settledTitleBar(window);
    window->setWindowTitle(title);
    if (titled.isNull() || titled.size() != blank.size())
        return -1;
    int left = titled.width();
    int right = -1;
    for (int x = 0; x < titled.width(); ++x) {
        for (int y = 0; y < titled.height(); ++y) {
            if (titled.pixel(x, y) != blank.pixel(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

// The width of the title drawn whole, on a window wide enough for it.
int wholeTitleWidth(const QString &title)
{
    QWidget wide;
    wide.setWindowTitle(title);
    wide.resize(QGuiApplication::primaryScreen()->availableGeometry().width() * 3 / 4, 120);
    wide.show();
    if (!QTest::qWaitForWindowActive(&wide))
        return -1;
    return drawnTitleWidth(&wide);
}

} // namespace

class TestMessageTitles : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};
    // The boxes that came up, in order, as they were drawn.
    QList<ShownBox> boxes;

    // Runs `act`, which brings up message boxes; each is grabbed as the window manager drew
    // it, then answered with Ok.
    void recordBoxes(const std::function<void()> &act)
    {
        QTimer watch;
        bool busy = false;
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (busy || !box || !box->isVisible())
                return;
            busy = true;
            ShownBox shown;
            if (QTest::qWaitForWindowExposed(box) && QTest::qWaitForWindowActive(box))
                shown.titleWidth = drawnTitleWidth(box);
            shown.title = box->windowTitle();
            shown.text = box->text();
            shown.width = box->width();
            boxes << shown;
            box->done(QMessageBox::Ok);
            busy = false;
        });
        watch.start(50);
        act();
        settle();
    }

    // The boxes whose title the window manager did not draw whole.
    QStringList cutTitles() const
    {
        QStringList faults;
        for (const ShownBox &box : boxes) {
            const int whole = wholeTitleWidth(box.title);
            if (box.titleWidth <= 0 || whole <= 0)
                faults << QStringLiteral("\"%1\": the title bar could not be read").arg(box.title);
            else if (box.titleWidth < whole)
                faults << QStringLiteral("\"%1\" is cut in the title bar of a box %2 px wide: %3 px of its %4 px drawn")
                              .arg(box.title)
                              .arg(box.width)
                              .arg(box.titleWidth)
                              .arg(whole);
        }
        return faults;
    }

    QStringList texts() const
    {
        QStringList all;
        for (const ShownBox &box : boxes)
            all << box.text;
        return all;
    }

    // Types the text into the date field and leaves it with Tab.
    void typeDate(QDateLineEdit *date, const QString &text)
    {
        date->setFocus();
        QApplication::processEvents();
        typeText(date, text);
        QTest::keyClick(date, Qt::Key_Tab);
    }

private slots:
    void initTestCase()
    {
        program.openDemo();
        SKIP_WITHOUT_PROGRAM("xprop", "x11-utils");
    }
    void cleanupTestCase() { program.close(); }

    void titlesStandWhole_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString &road : {personsDate, statusDate, requiredField})
            QTest::addRow("%s", qPrintable(road)) << road;
    }

    void titlesStandWhole()
    {
        QFETCH(QString, road);
        QVERIFY(program.start());
        boxes.clear();
        const QWidgetList before = QApplication::topLevelWidgets();
        if (road == personsDate) {
            QWidget *book = openers.triggerMenuEntry(QStringLiteral("actPersons"));
            QVERIFY(book);
            chooseFirstRecord(book);
            settle();
            auto *date = book->findChild<QDateLineEdit *>(QStringLiteral("edBirthDate"));
            QVERIFY(date);
            auto *list = book->findChild<QPopComboBox *>(QStringLiteral("cmbList"));
            QVERIFY(list && !list->currentCode().isEmpty());
            const QString stored = QStringLiteral("SELECT Birth_Date FROM Persons WHERE Person_Key = %1")
                                       .arg(list->currentCode());
            const QString storedBefore = selectText(stored);
            recordBoxes([&]() { typeDate(date, QStringLiteral("31.02.1990")); });
            QCOMPARE(date->text(), QStringLiteral("31.02.1990"));  // kept for a correction
            auto *ok = book->findChild<QPushButton *>(QStringLiteral("pbOk"));
            QVERIFY(ok);
            recordBoxes([&]() { ok->click(); });
            QCOMPARE(date->text(), QStringLiteral("31.02.1990"));
            QCOMPARE(selectText(stored), storedBefore);
            QVERIFY2(boxes.size() >= 2, qPrintable(texts().join(QLatin1Char('\n'))));
            for (const ShownBox &box : boxes) {
                QCOMPARE(box.title, QStringLiteral("Ошибка ввода"));
                QVERIFY2(box.text.contains(QStringLiteral("Даты 31.02.1990 не существует")), qPrintable(box.text));
            }
        } else if (road == statusDate) {
            QWidget *window = openers.open(orderStatus);
            QVERIFY(window);
            auto *date = window->findChild<QDateLineEdit *>(QStringLiteral("edNewDate"));
            QVERIFY(date && date->isVisible() && date->isEnabled());
            recordBoxes([&]() { typeDate(date, QStringLiteral("31.02.2026")); });
            QCOMPARE(date->text(), QStringLiteral("31.02.2026"));
            QCOMPARE(texts().size(), 1);
            QVERIFY2(boxes.first().text.contains(QStringLiteral("Даты 31.02.2026 не существует")),
                     qPrintable(boxes.first().text));
        } else {
            QWidget *book = openers.triggerMenuEntry(QStringLiteral("actDefects"));
            auto *ok = book ? book->findChild<QPushButton *>(QStringLiteral("pbOk")) : nullptr;
            QVERIFY(ok);
            recordBoxes([&]() { ok->click(); });
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().title, QStringLiteral("Не введено обязательное поле"));
        }
        {
            // The date typed is let go as the window closes.
            DialogAnswerer letGo({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each))
                    each->close();
            }
        }
        const QStringList faults = cutTitles();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

START_UP_ROAD_TEST_MAIN(TestMessageTitles)
#include "tst_db_messagetitles.moc"
