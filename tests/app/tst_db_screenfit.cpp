// The work panels of "Операции" and "Отчеты" on laptop screens: the program started on
// its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database,
// each panel opened alone and all of them together. The maximised main window stays
// within the screen, and every push and tool button of every panel, on every tab of it,
// stands wholly on the screen where the user can reach it: in the visible part of its
// dock, or brought there by a scroll area.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.screenfit.x* tests); elsewhere
// it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "programlocale.h"
#include "qpopcombobox.h"
#include "shelltesting.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"

#include <QDockWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

const QStringList panelCodes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("x %1..%2, y %3..%4").arg(rect.left()).arg(rect.right()).arg(rect.top()).arg(rect.bottom());
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Lets deferred initialisations, fills and the window manager's moves happen.
void settle()
{
    QTest::qWait(150);
    QApplication::processEvents();
}

// The user's first choice: the first record of the record list (the lines of a document
// then open on its second tab).
void chooseFirstRecord(QWidget *area)
{
    for (QPopComboBox *list : area->findChildren<QPopComboBox *>(QStringLiteral("cmbList"))) {
        if (list->isVisible() && list->isEnabled() && list->count() > 0) {
            list->setCurrentIndex(0);
            return;
        }
    }
}

// Where the button falls out of the user's reach, once the scroll areas around it have
// brought it into view: off the screen, or cut by a widget it stands in; "" when it is
// reachable.
QString misplacement(QAbstractButton *button)
{
    for (QWidget *above = button->parentWidget(); above; above = above->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(above))
            area->ensureWidgetVisible(button, 0, 0);
    }
    QApplication::processEvents();
    const QRect place = globalRect(button);
    QRect shown = place & screenArea();
    if (shown != place)
        return QStringLiteral("off the screen %1").arg(rectText(screenArea()));
    for (QWidget *above = button->parentWidget(); above; above = above->parentWidget()) {
        shown &= globalRect(above);
        if (shown != place)
            return QStringLiteral("cut by %1 \"%2\" at %3")
                .arg(QString::fromLatin1(above->metaObject()->className()), above->objectName(),
                     rectText(globalRect(above)));
    }
    return QString();
}

// The tab widgets of the area that stand in no other tab widget of it.
QList<QTabWidget *> outerTabs(QWidget *area)
{
    QList<QTabWidget *> outer;
    for (QTabWidget *tabs : area->findChildren<QTabWidget *>()) {
        QWidget *above = tabs->parentWidget();
        while (above != area && !qobject_cast<QTabWidget *>(above))
            above = above->parentWidget();
        if (above == area)
            outer << tabs;
    }
    return outer;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    bool startProgram()
    {
        window.reset();
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n"));
        int exitCode = 0;
        window = startMainWindow(*qApp, settings, &exitCode);
        // The window manager maximises the window as the program asks; a window it left
        // at another size would not be the user's view.
        return window && QTest::qWaitFor([this]() { return window->isMaximized(); })
               && QTest::qWaitForWindowExposed(window.get());
    }

    // The window's frame and the buttons the dock shows now.
    void judgeShown(QDockWidget *dock, const QString &where, QStringList *faults)
    {
        settle();
        const QRect frame = window->frameGeometry();
        if (!screenArea().contains(frame))
            faults->append(QStringLiteral("%1: main window %2 x %3 at %4")
                               .arg(where)
                               .arg(frame.width())
                               .arg(frame.height())
                               .arg(rectText(frame)));
        QList<QAbstractButton *> buttons;
        for (QPushButton *button : dock->findChildren<QPushButton *>())
            buttons << button;
        for (QToolButton *button : dock->findChildren<QToolButton *>())
            buttons << button;
        for (QAbstractButton *button : buttons) {
            if (!button->isVisible())
                continue;
            const QString fault = misplacement(button);
            if (!fault.isEmpty())
                faults->append(QStringLiteral("%1: button \"%2\" (%3) at %4 %5")
                                   .arg(where, button->text(), button->objectName(), rectText(globalRect(button)),
                                        fault));
        }
    }

    // Every enabled tab of the tab widgets in the area in turn, the tabs within them too.
    void judgeTabs(QDockWidget *dock, QWidget *area, const QString &where, QStringList *faults)
    {
        for (QTabWidget *tabs : outerTabs(area)) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (!tabs->isTabEnabled(tab))
                    continue;
                tabs->setCurrentIndex(tab);
                const QString page = QStringLiteral("%1, tab \"%2\"").arg(where, tabs->tabText(tab));
                if (tab != shown)
                    judgeShown(dock, page, faults);
                judgeTabs(dock, tabs->widget(tab), page, faults);
            }
            tabs->setCurrentIndex(shown);
        }
    }

    // The dock in front, as it opens and on each of its tabs.
    void judgeDock(QDockWidget *dock, const QString &when, QStringList *faults)
    {
        dock->raise();
        const QString where = dock->windowTitle() + QStringLiteral(", ") + when;
        judgeShown(dock, where, faults);
        judgeTabs(dock, dock, where, faults);
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        QVERIFY2(!qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREEN"),
                 "the screens are judged under X only: run it through tests/support/with-x-server");
        QVERIFY(dir.isValid());
        OPEN_DEMO_FOR_PROGRAM(dir.path());
    }

    void cleanupTestCase()
    {
        window.reset();
        TestDb::closeFias();
        TestDb::closeMain();
    }

    void panelsFitTheScreen_data()
    {
        QTest::addColumn<QStringList>("opened");
        for (const QString &code : panelCodes)
            QTest::addRow("%s", qPrintable(dockTitle(code))) << QStringList{code};
        QTest::addRow("all together") << panelCodes;
    }

    // The panels opened as their menu entries open them in a freshly started program,
    // each judged in front at its first fill and with its first record chosen.
    void panelsFitTheScreen()
    {
        QFETCH(QStringList, opened);
        QVERIFY(startProgram());
        DialogAnswerer answerer;
        for (const QString &code : opened) {
            window->openPanel(code, QString());
            settle();
        }
        QStringList faults;
        for (const QString &code : opened) {
            QPointer<QDockWidget> dock = window->dockWidgets.value(window->panelCodes.indexOf(code));
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("first fill"), &faults);
            chooseFirstRecord(dock);
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("a record chosen"), &faults);
        }
        for (const QString &fault : qAsConst(faults))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 misplaced on the screen %2 (listed above)")
                                                  .arg(faults.size())
                                                  .arg(rectText(screenArea()))));
    }
};

// Started as the program starts: its locale, no audit trail, its resources; the style,
// translation and style sheet come with the start-up road of each run.
int main(int argc, char **argv)
{
    return EnvironmentSkips::runReporting([&]() -> int {
        operationLogEnabled = false;
        QApplication app(argc, argv);
        useProgramLocale();
        registerShellResources();
        TestScreenFit test;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&test, argc, argv);
    });
}
#include "tst_db_screenfit.moc"
