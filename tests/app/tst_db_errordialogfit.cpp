// The database-error dialog on the users' laptop screens, on the program's own start-up
// road, as the window manager shows it, in the three roads where its long messages come
// up: the defects book opened with the server halted (PostgreSQL), the defects book opened
// with a page of its table damaged (SQLite), and a defect saved by a login that may only
// read. Each message wraps within the screen: the dialog with its frame lies on the
// screen, the whole text is painted there, "Подробнее" and "OK" too, also with the details
// open, and Esc closes it.
//
// It judges what the screen shows, so it runs under X only: tests/support/with-x-server
// starts Xvfb at the screen size and a window manager (the app.errordialogfit.x* tests);
// elsewhere it skips and says why.
#include "damagedpage.h"
#include "dialoganswerer.h"
#include "ownpgserver.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "usertyping.h"
#include "windowmanagerprobe.h"

#include "database.h"
#include "dbconnection.h"
#include "errdialog.h"
#include "mainwindowform.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>

using namespace ScreenFit;
namespace Probe = WindowManagerProbe;

namespace {

const QString serverHalted = QStringLiteral("server halted");
const QString damagedPage = QStringLiteral("damaged page");
const QString readOnlyLogin = QStringLiteral("read-only login");

// The folder of the backups as an office names it: the damaged page's message ends with it.
const QString unloadPath = QStringLiteral("Резервные копии базы данных управляющей компании/velmora");

// Whether a pixel is of the message's red text.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isRed(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// What is wrong with the dialog as the screen shows it; empty when it fits.
QStringList dialogFaults(QErrDialog *dialog)
{
    QStringList faults;
    const QRect area = screenArea();
    const QRect framed = Probe::framedRect(dialog);
    if (!area.contains(framed))
        faults << QStringLiteral("the dialog with its frame (%1) lies beyond the screen (%2)")
                      .arg(rectText(framed), rectText(area));
    QList<QWidget *> parts{dialog->lblMessage, dialog->pbExpand, dialog->pbOk};
    if (dialog->teDetails->isVisible())
        parts << dialog->teDetails;
    for (QWidget *part : parts) {
        const QRect place = globalRect(part);
        if (!part->isVisible() || !area.contains(place) || !dialog->geometry().contains(place))
            faults << QStringLiteral("%1 (%2) is not on the screen within the dialog")
                          .arg(part->objectName(), rectText(place));
    }
    // Every line of the text has its room in the label ...
    const QLabel *label = dialog->lblMessage;
    if (label->heightForWidth(label->width()) > label->height())
        faults << QStringLiteral("the message needs %1 px of height, its label has %2")
                      .arg(label->heightForWidth(label->width()))
                      .arg(label->height());
    // ... and the screen shows all the label paints: as much red text as the label draws
    // by itself, once the X server has drawn it.
    const QRect place = globalRect(label);
    const QImage painted = const_cast<QLabel *>(label)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int drawn = redPixels(painted);
    int shown = 0;
    (void)QTest::qWaitFor([&]() {
        const QImage onScreen = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        shown = redPixels(onScreen);
        return drawn > 0 && shown >= drawn;
    }, 5000);
    if (drawn == 0 || shown < drawn) {
        const QWidget *above = QApplication::widgetAt(place.center());
        faults << QStringLiteral("the screen shows %1 px of the message's text of the %2 px the label draws (%3 "
                                 "at its middle)")
                      .arg(shown)
                      .arg(drawn)
                      .arg(above ? QString::fromLatin1(above->window()->metaObject()->className()) : QStringLiteral("nothing of the program"));
    }
    return faults;
}

// The dialog on the screen, once the window manager has put it there.
QErrDialog *shownDialog()
{
    QErrDialog *found = nullptr;
    (void)QTest::qWaitFor([&found]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QErrDialog *>(widget);
            if (dialog && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    }, 5000);
    if (!found || !QTest::qWaitForWindowExposed(found))
        return nullptr;
    settle();
    return found;
}

} // namespace

class TestErrorDialogFit : public QObject
{
    Q_OBJECT

private:
    OwnPgServer server;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    QAction *action(const QString &name)
    {
        for (QAction *each : window->ui->actions()) {
            if (each->objectName() == name)
                return each;
        }
        return nullptr;
    }

    // The main connection opened again as a login that may read the database and not
    // change it (as tst_db_readonlylogin opens it).
    void loginAsReader()
    {
        if (TestDb::isPostgres()) {
            QSqlQuery admin(mainDatabase);
            admin.exec(QStringLiteral("CREATE ROLE velmora_reader LOGIN"));  // kept by the server
            QVERIFY2(admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO velmora_reader")),
                     qPrintable(admin.lastError().text()));
            mainDatabase.close();
            mainDatabase.setUserName(QStringLiteral("velmora_reader"));
        } else {
            mainDatabase.close();
            mainDatabase.setConnectOptions(mainDatabase.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        }
        QString error;
        QVERIFY2(openConfigured(mainDatabase, &error), qPrintable(error));
    }

    // The defects book opened from its menu entry, its first defect renamed and saved.
    void renameADefect()
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        action(QStringLiteral("actDefects"))->trigger();
        settle();
        QWidget *book = nullptr;
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each) && each->isVisible() && !qobject_cast<QErrDialog *>(each))
                book = each;
        }
        QVERIFY(book);
        chooseFirstRecord(book);
        settle();
        auto *name = book->findChild<QLineEdit *>(QStringLiteral("edDefectName"));
        auto *ok = book->findChild<QPushButton *>(QStringLiteral("pbOk"));
        QVERIFY(name && ok && !name->text().isEmpty());
        name->setFocus();
        name->end(false);
        typeText(name, QStringLiteral(" (уточнено)"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        QVERIFY2(underXServer(), "the screens are judged under X only: run it through tests/support/with-x-server");
        SKIP_WITHOUT_PROGRAM("xprop", "x11-utils");
        START_OWN_PG_SERVER(server);
        QVERIFY(dir.isValid());
    }

    void init()
    {
        if (TestDb::isPostgres()) {
            QString error;
            QVERIFY2(server.up(&error), qPrintable(error));
        }
        OPEN_DEMO_FOR_PROGRAM(dir.path());
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(),
                                                          QStringLiteral("AutoUnload=0\nUnloadPath=%1\n").arg(unloadPath)));
        QVERIFY(window);
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        {
            // A window left with input typed is let go.
            DialogAnswerer letGo({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget != window.get() && widget->isVisible() && widget->parentWidget() == window.get())
                    widget->close();
            }
            window.reset();
        }
        TestDb::closeFias();
        TestDb::closeMain();
    }

    void messageFitsTheScreen_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("words");  // the beginning of the message
        QTest::newRow("server halted") << serverHalted << QStringLiteral("Нет связи с сервером базы данных «");
        QTest::newRow("damaged page") << damagedPage << QStringLiteral("Файл базы данных «");
        QTest::newRow("read-only login") << readOnlyLogin
                                         << QStringLiteral("База данных открыта только для чтения");
    }

    void messageFitsTheScreen()
    {
        QFETCH(QString, road);
        QFETCH(QString, words);
        if (road == serverHalted && !TestDb::isPostgres())
            QSKIP("a SQLite file has no server to lose");
        if (road == damagedPage && TestDb::isPostgres())
            QSKIP("a server database has no file of the program's to damage");

        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        if (road == serverHalted) {
            QString error;
            QVERIFY2(server.halt(&error), qPrintable(error));
            action(QStringLiteral("actDefects"))->trigger();
        } else if (road == damagedPage) {
            QString error;
            QVERIFY2(damageTable(mainDatabase.databaseName(), QStringLiteral("zv_defects"), &error),
                     qPrintable(error));
            action(QStringLiteral("actDefects"))->trigger();
        } else {
            loginAsReader();
            renameADefect();
        }
        QErrDialog *dialog = shownDialog();
        QVERIFY(dialog);
        QVERIFY2(dialog->lblMessage->text().startsWith(words), qPrintable(dialog->lblMessage->text()));
        QCOMPARE(answerer.texts, QStringList());

        QStringList faults = dialogFaults(dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
        settle();
        QVERIFY(dialog->teDetails->isVisible());
        faults = dialogFaults(dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("with the details open:\n") + faults.join(QLatin1Char('\n'))));

        QPointer<QErrDialog> guard(dialog);
        QTest::keyClick(dialog->pbExpand, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
    }
};

START_UP_ROAD_TEST_MAIN(TestErrorDialogFit)
#include "tst_db_errordialogfit.moc"
