// The lists of every dock and reference window on the demo database, on a wide and on a
// narrow desktop: no date, time, number or amount of a list is cut, and no column is
// narrower than the longest word of its title, in the program's own font.
#include "cuttexts.h"
#include "desktopwidth.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "qsummaritypanel.h"
#include "russianlocale.h"
#include "startup.h"
#include "testdb.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QPointer>

class TestListWidths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init() { TESTDB_OPEN_DEMO(); }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    void docksCutNoFigure_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("code");
        for (const int desktop : {1920, 1024}) {
            for (const char *code : {"1", "2", "3", "4", "5", "6", "7"})
                QTest::addRow("dock %s at %d", code, desktop) << desktop << QString::fromLatin1(code);
        }
    }

    void docksCutNoFigure()
    {
        QFETCH(int, desktop);
        QFETCH(QString, code);
        setAvailableDesktopWidth(desktop);
        userOkCode.clear();
        MainWindow window(nullptr);
        window.resize(desktop, 1000);
        window.show();
        window.openPanel(code, QString());
        QApplication::processEvents();
        {
            // The summaries fill when asked.
            DialogAnswerer answerer;
            for (QSummarityPanel *summary : window.findChildren<QSummarityPanel *>())
                summary->operateLoading();
            QApplication::processEvents();
        }
        const QStringList cut = cutFigureTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void referenceWindowsCutNoFigure_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::newRow("1920") << 1920;
        QTest::newRow("1024") << 1024;
    }

    void referenceWindowsCutNoFigure()
    {
        QFETCH(int, desktop);
        setAvailableDesktopWidth(desktop);
        userOkCode.clear();
        MainWindow window(nullptr);
        window.resize(desktop, 1000);
        window.show();
        QStringList cut;
        int opened = 0;
        for (QAction *action : window.ui->actions()) {
            if (!ReferenceWindows::has(action->objectName()))
                continue;
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            QPointer<QWidget> reference;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && w->isVisible() && w->parentWidget() == &window)
                    reference = w;
            }
            QVERIFY2(reference, qPrintable(action->objectName()));
            QApplication::processEvents();
            for (const QString &text : cutFigureTexts(reference))
                cut << action->objectName() + QStringLiteral(" ") + text;
            reference->close();
            QTRY_VERIFY(reference.isNull());
            ++opened;
        }
        QVERIFY(opened > 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestListWidths)
#include "tst_db_listwidths.moc"
