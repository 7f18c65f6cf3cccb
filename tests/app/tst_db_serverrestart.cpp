// The database server stopped and started while the program runs, its windows open, on a
// server of the test's own with the demo database, the program started on its own
// start-up road. After a restart every window that reads (the reference books, the work
// panels, their lists, combos and pickers) reads what is stored again, at the user's next
// key, without a word: the order list of the month, its houses and reasons are full again,
// the regular works issue their orders. A server left down is told in words, once, and
// no list is passed off as stored rows; once the server is back the lists are full again.
// A window opened while the server was down fills its drop-downs once the server is back,
// at Alt+R or at the user's next key. Input typed into a book or an order once the server
// is back, over the record the form kept, is asked about as with the list read. A SQLite
// file has no server to lose.
#include "dialoganswerer.h"
#include "formdriving.h"
#include "formreading.h"
#include "ownpgserver.h"
#include "questionanswer.h"
#include "shelltesting.h"
#include "testdb.h"

#include "appglobals.h"
#include "database.h"
#include "errdialog.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelactssummarity.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorderlog.h"
#include "panelhierarchy.h"
#include "panelregularwork.h"
#include "qdoubleedit.h"
#include "qabstractbasepanel.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "workpanelregistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

// The words for a server that does not answer, naming it as the settings do (the test's
// own server: its socket folder and port).
QString notAnswering()
{
    return QStringLiteral("Нет связи с сервером базы данных «%1:%2»: действие не выполнено, ничего не прочитано и "
                          "не сохранено. Повторите действие, когда сервер снова будет доступен; если связь не "
                          "появится, обратитесь к администратору базы данных.")
        .arg(qEnvironmentVariable("VELMORA_PG_HOST"), qEnvironmentVariable("VELMORA_PG_PORT"));
}

// What a window shows read from the database: the rows of each list and table and the
// items of each combo, by the widget's place in the window.
QStringList shownRows(QWidget *window)
{
    QStringList rows;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // A combo's pop-up list is counted with the combo; a header is no list.
        if (view->model() && !view->inherits("QComboBoxListView") && !view->inherits("QHeaderView"))
            rows << QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(view->metaObject()->className()),
                                                   view->objectName())
                        .arg(view->model()->rowCount());
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        rows << QStringLiteral("combo %1: %2").arg(combo->objectName()).arg(combo->count());
    return rows;
}

// The panels' deferred fills done.
void settled(QWidget *area)
{
    QTest::qWait(150);
    (void)QTest::qWaitFor([area] { return !FormReading::initialising(area); });
    QApplication::processEvents();
}

// A field of the window the user types into: its first enabled, visible line edit (a
// combo's among them), else the window itself.
QWidget *typingPlace(QWidget *window)
{
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible() && child->isEnabled() && child->inherits("QLineEdit"))
            return child;
    }
    return window;
}

// A figure typed into a number field, as the user types it, and Tab.
void typeFigure(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// A drop-down of a work panel, and the statement that counts what it lists.
struct DropList {
    const char *name;
    std::function<QComboBox *(QWidget *panel)> combo;
    QString counted;
};

template <class Panel> Panel *inside(QWidget *area)
{
    return area->findChild<Panel *>();
}

QList<DropList> dropListsOf(const QString &code)
{
    const QString reasons = QStringLiteral("SELECT count(*) FROM zv_call_reasons WHERE is_group = 0");
    const QString houses = QStringLiteral("SELECT count(*) FROM houses");
    const QString topJobs = QStringLiteral("SELECT count(*) FROM zv_jobs WHERE hierarchy_key IS NULL");
    if (code == QLatin1String("3"))
        return {
            {"house", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbHouse; }, houses},
            {"plan", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbPlan; },
             QStringLiteral("SELECT count(*) FROM zv_work_plans WP JOIN houses H ON H.house_code = WP.house_code")},
            {"firm", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbUK; }, QStringLiteral("SELECT count(*) FROM firms")},
            {"service firm", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbServiceFirm; },
             QStringLiteral("SELECT count(*) FROM firms")},
            {"reason", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbCallReason->cmbComboBox; }, reasons},
            {"service", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbService->cmbComboBox; },
             QStringLiteral("SELECT count(*) FROM zv_services")},
            {"cost item", [](QWidget *w) { return inside<PanelOrderHead>(w)->cmbExpenditure->cmbComboBox; },
             QStringLiteral("SELECT count(*) FROM expenditures")},
            {"job", [](QWidget *w) { return inside<PanelOrderLines>(w)->jobHierarchy->cmbName[0]; }, topJobs},
            {"source", [](QWidget *w) { return inside<PanelOrderLines>(w)->cmbSource->cmbComboBox; },
             QStringLiteral("SELECT count(*) FROM zv_payment_sources")},
        };
    if (code == QLatin1String("7"))
        return {
            {"house", [](QWidget *w) { return inside<PanelOrderLog>(w)->cmbHouse; }, houses},
            {"reason", [](QWidget *w) { return inside<PanelOrderLog>(w)->cmbCallReason; }, reasons},
            {"job", [](QWidget *w) { return inside<PanelOrderLog>(w)->pnlJobs->cmbName[0]; }, topJobs},
        };
    return {
        {"house", [](QWidget *w) { return inside<PanelActsSummarity>(w)->cmbHouse; }, houses},
        {"reason", [](QWidget *w) { return inside<PanelActsSummarity>(w)->cmbCallReason; }, reasons},
        {"cost item", [](QWidget *w) { return inside<PanelActsSummarity>(w)->cmbExpenditure; },
         QStringLiteral("SELECT count(*) FROM expenditures")},
    };
}

// "name: items" of each drop-down of the panel, or the stored rows it should list.
QStringList dropListRows(const QString &code, QWidget *area, bool stored)
{
    QStringList rows;
    for (const DropList &list : dropListsOf(code)) {
        const QString count = stored ? TestDb::rows(list.counted).value(0)
                                     : QString::number(list.combo(area)->count());
        rows << QStringLiteral("%1: %2").arg(QString::fromUtf8(list.name), count);
    }
    return rows;
}

// Alt+R typed in the window: it reads itself anew.
void readAnew(QWidget *window)
{
    QWidget *place = typingPlace(window);
    place->setFocus();
    QTest::keyClick(place, Qt::Key_R, Qt::AltModifier);
    settled(window);
}

} // namespace

class TestServerRestart : public QObject
{
    Q_OBJECT

private:
    OwnPgServer server;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    void restartServer()
    {
        QString error;
        QVERIFY2(server.restart(&error), qPrintable(error));
    }

    QWidget *dock(const QString &code)
    {
        window->openPanel(code, QString());
        QDockWidget *opened = window->dockWidgets.value(window->panelCodes.indexOf(code));
        if (opened)
            settled(opened);
        return opened;
    }

    QWidget *menuWindow(const QString &actionName)
    {
        for (QAction *action : window->ui->actions()) {
            if (action->objectName() != actionName)
                continue;
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && !qobject_cast<QErrDialog *>(each)) {
                    settled(each);
                    return each;
                }
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        START_OWN_PG_SERVER(server);
        QVERIFY(dir.isValid());
    }

    void init()
    {
        OWN_PG_SERVER_UP(server);
        OPEN_DEMO_FOR_PROGRAM(dir.path());
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n")));
        QVERIFY(window);
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != window.get() && widget->isVisible() && widget->parentWidget() == window.get())
                widget->close();
        }
        window.reset();
        TestDb::closeFias();
        TestDb::closeMain();
    }

    // The windows open while the server restarts: the order list of the month with its
    // houses and reasons, the coefficients, the regular works' choices, all read anew with
    // Alt+R; "Ok" of the regular works, its series typed before a restart, issues the
    // orders of its job.
    void openWindowsReadAfterARestart()
    {
        QWidget *orders = dock(QStringLiteral("3"));
        QWidget *regular = dock(QStringLiteral("6"));
        QVERIFY(orders && regular);
        // What they show read anew with the server there.
        readAnew(orders);
        readAnew(regular);
        const QStringList ordersShown = shownRows(orders);
        const QStringList regularShown = shownRows(regular);
        // The work orders of the month, their houses and reasons.
        auto *head = orders->findChild<QReferencePanel *>(QStringLiteral("PanelOrderHead"));
        QVERIFY(head);
        QCOMPARE(head->tblReference->model()->rowCount(), 8);
        QVERIFY2(ordersShown.contains(QStringLiteral("combo cmbHouse: 5")), qPrintable(ordersShown.join('\n')));
        QWidget *coefficients = menuWindow(QStringLiteral("actKoeff"));
        QVERIFY(coefficients);
        readAnew(coefficients);
        const QStringList coefficientsShown = shownRows(coefficients);
        QVERIFY2(coefficientsShown.contains(QStringLiteral("QPopTableView tblReference: 8")), qPrintable(coefficientsShown.join('\n')));

        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        restartServer();
        readAnew(coefficients);
        QCOMPARE(shownRows(coefficients), coefficientsShown);
        coefficients->close();
        restartServer();
        readAnew(orders);
        QCOMPARE(shownRows(orders), ordersShown);
        restartServer();
        readAnew(regular);
        QCOMPARE(shownRows(regular), regularShown);
        QCOMPARE(takeErrorDialogWarnings(), QStringList());
        QCOMPARE(answerer.texts, QStringList());

        auto *works = regular->findChild<PanelRegularWork *>();
        QVERIFY(works);
        const int ordersBefore = TestDb::rows(QStringLiteral("SELECT order_key FROM ZV_Orders")).size();
        works->cmbHouse->select(QStringLiteral("2"));
        works->cmbCallReason->select(QStringLiteral("2000"));
        works->cmbService->select(QStringLiteral("4"));
        works->cmbExpenditure->select(QStringLiteral("5"));
        works->pnlJob->setKey(QStringLiteral("2002"));
        typeFigure(works->edVolume, QStringLiteral("40"));
        typeFigure(works->edSumPlan, QStringLiteral("12000"));
        restartServer();
        QTest::mouseClick(works->pbOk, Qt::LeftButton);
        settled(regular);
        QCOMPARE(takeErrorDialogWarnings(), QStringList());
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT order_key FROM ZV_Orders")).size(), ordersBefore + 12);
    }

    // The server left down: the window's reading anew is told once, in words (the
    // driver's text only behind "Подробнее"); back again, the next Alt+R fills the lists.
    void serverLeftDownIsToldOnce()
    {
        QWidget *orders = dock(QStringLiteral("3"));
        QVERIFY(orders);
        readAnew(orders);
        const QStringList shown = shownRows(orders);
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        readAnew(orders);
        const QStringList told = takeErrorDialogWarnings() + answerer.texts;
        QCOMPARE(told, QStringList{notAnswering()});
        answerer.texts.clear();
        QVERIFY2(server.resume(&error), qPrintable(error));
        readAnew(orders);
        QCOMPARE(shownRows(orders), shown);
        QVERIFY2((takeErrorDialogWarnings() + answerer.texts).isEmpty(), qPrintable((takeErrorDialogWarnings() + answerer.texts).join(QLatin1Char('|'))));
    }

    // A price index saved with the server down is told once, in words, without the
    // driver's text; the input stays, and once the server is back the same "Ok" stores it.
    void priceIndexSavedWithTheServerDown()
    {
        QWidget *book = menuWindow(QStringLiteral("actSmetaIndex"));
        QVERIFY(book);
        auto *date = book->findChild<QLineEdit *>(QStringLiteral("edStartDate"));
        auto *value = book->findChild<QLineEdit *>(QStringLiteral("edValue0"));
        QVERIFY(date && value);
        typeFigure(date, QStringLiteral("01.03.2031"));
        typeFigure(value, QStringLiteral("8,1"));
        const QString stored = QStringLiteral("SELECT koef_value FROM ZV_Index_Price WHERE koef_type = 20000 AND "
                                              "start_date = '01.03.2031'");
        auto *ok = book->findChild<QPushButton *>(QStringLiteral("pbOk"));
        QVERIFY(ok);
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        QTest::mouseClick(ok, Qt::LeftButton);
        settled(book);
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList{notAnswering()});
        QCOMPARE(value->text(), QStringLiteral("8,1000"));
        answerer.texts.clear();
        QVERIFY2(server.resume(&error), qPrintable(error));
        QTest::mouseClick(ok, Qt::LeftButton);
        settled(book);
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList());
        QCOMPARE(TestDb::rows(stored), QStringList{"8.1000000"});
        book->close();
    }

    void windowOpenedWithTheServerDown_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("way");
        QTest::newRow("work orders, Alt+R") << "3" << "Alt+R";
        QTest::newRow("work orders, the next key") << "3" << "key";
        QTest::newRow("order journal, the next key") << "7" << "key";
        QTest::newRow("acts, Alt+R") << "4" << "Alt+R";
    }

    // The work orders (with «Состав»), the order journal and the acts opened while the
    // server is down: their drop-downs are empty; the server back, Alt+R or the user's next
    // key fills each of them with what is stored.
    void windowOpenedWithTheServerDown()
    {
        QFETCH(QString, code);
        QFETCH(QString, way);
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        QWidget *opened = dock(code);
        QVERIFY(opened);
        QVERIFY(dropListRows(code, opened, false).first().endsWith(QLatin1String(": 0")));
        QVERIFY2(server.resume(&error), qPrintable(error));
        takeErrorDialogWarnings();
        answerer.texts.clear();
        if (way == QLatin1String("Alt+R")) {
            readAnew(opened);
        } else {
            QWidget *place = typingPlace(opened);
            place->setFocus();
            QTest::keyClick(place, Qt::Key_End);
            settled(opened);
        }
        QCOMPARE(dropListRows(code, opened, false), dropListRows(code, opened, true));
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList());
    }

    // Every window that reads, opened after a restart of the server as a new user opens
    // it, and read anew after another: what it shows is what it showed before the
    // restarts, and nothing is said.
    void everyWindowReadsAfterARestart()
    {
        QStringList entries;
        for (QAction *action : window->ui->actions()) {
            if (ReferenceWindows::has(action->objectName()))
                entries << action->objectName();
        }
        for (int code = 1; code <= 7; ++code)
            entries << QString::number(code);
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QStringList failures;
        for (const QString &entry : qAsConst(entries)) {
            const bool panel = !entry.startsWith(QLatin1String("act"));
            QPointer<QWidget> opened = panel ? dock(entry) : menuWindow(entry);
            if (!opened) {
                failures << entry + QStringLiteral(": not opened");
                continue;
            }
            // As the window opens, and as it reads itself anew, with the server there.
            const QStringList atOpening = shownRows(opened);
            readAnew(opened);
            const QStringList readBefore = shownRows(opened);
            const QStringList toldBefore = takeErrorDialogWarnings() + answerer.texts;
            answerer.texts.clear();

            restartServer();
            readAnew(opened);
            if (shownRows(opened) != readBefore)
                failures << QStringLiteral("%1 read anew: %2 / before: %3")
                                .arg(entry, shownRows(opened).join(QLatin1String("; ")),
                                     readBefore.join(QLatin1String("; ")));
            QStringList told = takeErrorDialogWarnings() + answerer.texts;
            answerer.texts.clear();
            if (!panel) {
                // Opened anew after a restart, as the user opens it from the menu.
                opened->close();
                settled(window.get());
                restartServer();
                opened = menuWindow(entry);
                const QStringList reopened = opened ? shownRows(opened) : QStringList();
                if (reopened != atOpening)
                    failures << QStringLiteral("%1 opened: %2 / before: %3")
                                    .arg(entry, reopened.join(QLatin1String("; ")), atOpening.join(QLatin1String("; ")));
                told += takeErrorDialogWarnings() + answerer.texts;
                answerer.texts.clear();
                if (opened)
                    opened->close();
            }
            if (!told.isEmpty() && told != toldBefore)
                failures << entry + QStringLiteral(" told: ") + told.join(QLatin1String(" | "));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    void lostServerKeepsTheRecordShown_data()
    {
        QTest::addColumn<QString>("window");  // a menu entry, or the code of a work tab
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");  // the statement counting rows that carry a text
        QTest::addColumn<QString>("road");
        const QString defects = QStringLiteral("SELECT count(*) FROM zv_defects WHERE defect_name = '%1'");
        const QString orders = QStringLiteral("SELECT count(*) FROM zv_orders WHERE client = '%1'");
        for (const char *road : {"Alt+R", "Esc"}) {
            QTest::addRow("«Дефекты», %s", road) << "actDefects" << "edDefectName" << defects << road;
            QTest::addRow("«Наряд-заказы», %s", road) << "3" << "edClient" << orders << road;
        }
    }

    // A record shown, the server lost: Alt+R is told once, the form keeps the record. Back
    // again, a text typed over a field of it: Alt+R and Esc ask once, naming it; «Нет» keeps
    // the text, «Да» drops exactly it — the record read as stored, or a new one started that
    // carries nothing of it and whose Ok stores no copy.
    void lostServerKeepsTheRecordShown()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, road);
        const bool book = window.startsWith(QLatin1String("act"));
        QWidget *opened = book ? menuWindow(window) : dock(window);
        QVERIFY(opened);
        QReferencePanel *panel = book ? opened->findChild<QReferencePanel *>() : inside<PanelOrderHead>(opened);
        QVERIFY(panel);
        if (!book) {
            // The requests, whose applicants are named.
            inside<PanelOrderHead>(opened)->cmbOrderType->select(QStringLiteral("2"));
            settled(opened);
        }
        QVERIFY(panel->cmbList->count() > 0);
        const QString key = panel->cmbList->codeAt(panel->cmbList->count() - 1);
        QVERIFY(FormDriving::clickRow(panel, key));
        settled(opened);
        QCOMPARE(panel->cmbList->currentCode(), key);
        const QString name = panel->cmbList->currentText();
        auto *edit = panel->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString shown = edit->text();
        QVERIFY2(!shown.isEmpty(), qPrintable(field));
        const auto altR = [edit] {
            edit->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
            QApplication::processEvents();
        };
        {
            DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
            QString error;
            QVERIFY2(server.halt(&error), qPrintable(error));
            altR();
            QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList{notAnswering()});
            QVERIFY2(server.resume(&error), qPrintable(error));
        }
        QCOMPARE(edit->text(), shown);

        const QString typed = QStringLiteral("Проверка связи");
        typeOver(edit, typed);
        const auto act = [&] {
            if (road == QLatin1String("Alt+R"))
                altR();
            else
                FormDriving::pressEsc(edit);
        };
        const AskedQuestions kept = answerQuestions(act, false, {}, true, 100);
        QVERIFY2(kept.texts.size() == 1 && kept.texts.first().contains(FormDriving::notSaved), qPrintable(kept.texts.join('|')));
        QVERIFY2(FormDriving::namesRecord(kept.texts.first(), name), qPrintable(name));
        QVERIFY(kept.noPreselected);
        QCOMPARE(edit->text(), typed);
        const AskedQuestions dropped = answerQuestions(act, true, {}, true, 100);
        QCOMPARE(dropped.texts.size(), 1);
        settled(opened);
        if (road == QLatin1String("Alt+R")) {
            QCOMPARE(panel->cmbList->currentCode(), key);
            QCOMPARE(edit->text(), shown);
            return;
        }
        QCOMPARE(panel->cmbList->currentCode(), QString());
        QCOMPARE(edit->text(), QString());
        {
            DialogAnswerer told({QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            QApplication::processEvents();
        }
        QCOMPARE(TestDb::rows(stored.arg(shown)), QStringList{QStringLiteral("1")});
        QCOMPARE(TestDb::rows(stored.arg(typed)), QStringList{QStringLiteral("0")});
    }
};

START_UP_ROAD_TEST_MAIN(TestServerRestart)
#include "tst_db_serverrestart.moc"
