#pragma once
// The program started on the demo database on its own start-up road, as the tests of typed
// input drive it: a menu entry opened (a book's window, or the panel of a work tab), a work
// tab closed by its tab's ✕, and whether leaving the program now would ask anything.
#include "dialoganswerer.h"
#include "formdriving.h"
#include "shelltesting.h"

#include "appglobals.h"
#include "database.h"
#include "mainwindowform.h"
#include "qmodmainwindow.h"
#include "russianwords.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

class DemoProgram
{
public:
    // What every start needs once (a test's initTestCase): the month names and the windows of
    // the menus; false where the program's folder could not be made.
    bool prepare()
    {
        initMonthNames();
        registerBuiltInWindows();
        return dir.isValid();
    }

    // The program started on the demo, once OPEN_DEMO_FOR_PROGRAM(dir.path()) has opened it.
    bool start()
    {
        userOkCode.clear();
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n")));
        return window != nullptr;
    }

    // Every window closed, what they ask answered "Да", and the databases closed.
    void stop()
    {
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            QApplication::closeAllWindows();
        }
        window.reset();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeFias();
        TestDb::closeMain();
    }

    QAction *action(const QString &name) const
    {
        for (QAction *each : window->ui->actions()) {
            if (each->objectName() == name)
                return each;
        }
        return nullptr;
    }

    // The window a menu entry opened (a book's window, or the panel of a work tab), once its
    // deferred fills are done; what a window tells as it opens (the address register
    // missing) answered.
    QWidget *open(const QString &actionName)
    {
        QAction *entry = action(actionName);
        if (!entry || !entry->isEnabled())
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        const QString code = panelCodeOfAction(actionName);
        DialogAnswerer told;
        entry->trigger();
        QWidget *opened = nullptr;
        if (!code.isEmpty()) {
            const int index = window->panelCodes.indexOf(code);
            opened = index < 0 ? nullptr : window->dockWidgets.at(index)->widget();
        } else {
            (void)QTest::qWaitFor([&] {
                for (QWidget *each : QApplication::topLevelWidgets()) {
                    if (!before.contains(each) && each->isVisible() && qobject_cast<QModMainWindow *>(each))
                        opened = each;
                }
                return opened != nullptr;
            });
        }
        return opened && FormDriving::settled(opened) ? opened : nullptr;
    }

    QDockWidget *dockOf(const QString &code) const
    {
        const int index = window->panelCodes.indexOf(code);
        return index < 0 ? nullptr : window->dockWidgets.at(index);
    }

    // The tab of the dock group that shows `dock`, and its bar; null where the dock has none.
    QTabBar *tabOf(QDockWidget *dock, int *tab) const { return tabOf(window.get(), dock, tab); }

    // The same in `window`, a main window started by other means.
    static QTabBar *tabOf(MainWindow *window, QDockWidget *dock, int *tab)
    {
        window->connectTabBar();
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            for (int each = 0; each < bar->count(); ++each) {
                if (window->dockOfTab(bar, each) == dock) {
                    *tab = each;
                    return bar;
                }
            }
        }
        return nullptr;
    }

    // The ✕ of a work tab; a dock alone in its area has no tab: its title line's ✕.
    void closeTab(const QString &code)
    {
        QDockWidget *dock = dockOf(code);
        int tab = -1;
        if (QTabBar *bar = tabOf(dock, &tab))
            emit bar->tabCloseRequested(tab);
        else if (dock)
            dock->close();
        QApplication::processEvents();
    }

    // What leaving the program now would ask (answered "Нет"); empty where nothing would.
    QString askedOnLeaving() const
    {
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::No});
        const bool may = window->inputMayGo();
        if (may && answerer.texts.isEmpty())
            return QString();
        return answerer.texts.isEmpty() ? QStringLiteral("refused without a question") : answerer.texts.join(QLatin1Char('|'));
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

// The demo opened for `program` and the program started on it (a test's init()); skips
// where there is no test server.
#define START_DEMO_PROGRAM(program)                                                                                    \
    do {                                                                                                               \
        OPEN_DEMO_FOR_PROGRAM((program).dir.path());                                                                   \
        QVERIFY((program).start());                                                                                    \
    } while (0)

// Fails the test where leaving the program now would ask, naming `step` and what it asked.
#define VERIFY_NOTHING_ASKED(program, step)                                                                            \
    do {                                                                                                               \
        const QString asked_ = (program).askedOnLeaving();                                                             \
        QVERIFY2(asked_.isEmpty(), qPrintable(QStringLiteral(step) + QStringLiteral(": ") + asked_));                  \
    } while (0)
