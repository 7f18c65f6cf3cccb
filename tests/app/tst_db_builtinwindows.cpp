// The reference books built into the program open from the main window's menu over a
// real database: each registered entry is enabled and opens its window, modal to the
// main window, deleted when closed.
#include "mainwindow.h"
#include "mainwindowform.h"
#include "startup.h"
#include "testdb.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QtTest>

class TestBuiltInWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init()
    {
        TESTDB_OPEN_DEMO();
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    void registeredEntriesOpenTheirWindows()
    {
        userOkCode.clear();
        MainWindow window(nullptr);
        window.show();
        int opened = 0;
        for (QAction *action : window.ui->actions()) {
            const QString name = action->objectName();
            if (!ReferenceWindows::has(name))
                continue;
            QVERIFY2(action->isEnabled(), qPrintable(name));
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            QPointer<QWidget> reference;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && w->isVisible() && w->parentWidget() == &window)
                    reference = w;
            }
            QVERIFY2(reference, qPrintable(name));
            QCOMPARE(reference->windowModality(), Qt::WindowModal);
            QVERIFY(!reference->windowTitle().isEmpty());
            reference->close();
            QTRY_VERIFY2(reference.isNull(), qPrintable(name));
            ++opened;
        }
        if (opened == 0)
            QSKIP("no reference book is built into the program yet");
    }
};

QTEST_MAIN(TestBuiltInWindows)
#include "tst_db_builtinwindows.moc"
