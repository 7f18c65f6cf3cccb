// The demo database as a new user meets it: the menu entries of the journal, the acts and
// the regular works opening their docks in the running shell, the order journal of its
// last month, the acts summary and the act of its last two months, with the demo's street
// order, items and signatories.
#include "journalfixtures.h"
#include "actsfiles.h"

#include "actsreport.h"
#include "desktopwidth.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelactssummarity.h"
#include "panelorderlog.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "russianwords.h"
#include "startup.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <memory>

using namespace JournalFixture;

class TestJournalDemo : public QObject
{
    Q_OBJECT

private:
    ActsFiles::ProgramFolder folder;
    std::unique_ptr<MainWindow> window;

    // The main window of an engineer, as the program shows it after the login.
    MainWindow *openShell()
    {
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->resize(1400, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        return window.get();
    }

    // The dock of a panel code, or null.
    QDockWidget *dockOf(const QString &code) const
    {
        const int index = window->panelCodes.indexOf(code);
        return index < 0 ? nullptr : window->dockWidgets.at(index);
    }

    // The action of a menu by their texts, or null.
    QAction *menuEntry(const QString &menuTitle, const QString &entry) const
    {
        for (QMenu *menu : window->menuBar()->findChildren<QMenu *>()) {
            if (menu->title() != menuTitle)
                continue;
            for (QAction *action : menu->actions())
                if (action->text() == entry)
                    return action;
        }
        return nullptr;
    }

    // Opens the entry's dock through the menu; the panel built in it, or null.
    QWidget *openEntry(const QString &menuTitle, const QString &entry, const QString &code)
    {
        QAction *action = menuEntry(menuTitle, entry);
        if (!action || !action->isEnabled() || !action->isVisible())
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        QDockWidget *dock = dockOf(code);
        return dock && dock->isVisible() && dock->windowTitle() == entry ? dock->widget() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TESTDB_OPEN_DEMO();
        QVERIFY(folder.start());
        setAccountingPeriod(QStringLiteral("2026"), QStringLiteral("12"));
        registerShellResources();
        registerBuiltInWindows();
    }

    void cleanup()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("panelClass");
        QTest::addColumn<QString>("startPeriod");  // what the panel shows when it opens
        QTest::newRow("order journal") << "Отчеты" << "Журнал заявок" << "7" << "PanelOrderLog" << "202612";
        QTest::newRow("acts summary")
            << "Отчеты" << "Акты выполненных работ" << "4" << "PanelActsSummarity" << "202612";
        QTest::newRow("regular works")
            << "Операции" << "Наряды для регулярных работ" << "6" << "PanelRegularWork" << "202701";
    }

    // Each entry opens its panel in a dock named as the entry, the period of the demo's
    // accounting month filled in; a second choice raises the same dock. The reports
    // list the demo's orders on "Ok" without a message.
    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, entry);
        QFETCH(QString, code);
        QFETCH(QString, panelClass);
        QFETCH(QString, startPeriod);
        openShell();
        DialogAnswerer answerer;
        QWidget *panel = openEntry(menu, entry, code);
        QVERIFY(panel);
        QVERIFY2(panel->inherits(qPrintable(panelClass)), panel->metaObject()->className());
        QCOMPARE(openEntry(menu, entry, code), panel);
        QCOMPARE(window->dockWidgets.size(), 1);
        // Every year of the periods shows its four digits whole: the edit does not scroll
        // between the first digit and the end of the text.
        const QList<PanelPeriodEdit *> periods = panel->findChildren<PanelPeriodEdit *>();
        QCOMPARE(periods.size(), 2);
        for (PanelPeriodEdit *period : periods) {
            QLineEdit *year = period->edYear;
            const QString shown = year->text();
            year->setText(QStringLiteral("2026"));
            // The edit scrolls its text as it paints: the cursor at each end, painted.
            const auto cursorAt = [year](bool end) {
                end ? year->end(false) : year->home(false);
                year->repaint();
                return year->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            };
            const int first = cursorAt(false);
            // Whole pixels of a text measured in fractions.
            QVERIFY(cursorAt(true) - first >= year->fontMetrics().horizontalAdvance(QStringLiteral("2026")) - 1);
            year->setText(shown);
        }
        if (auto *report = qobject_cast<OrderCriteriaPanel *>(panel)) {
            QCOMPARE(report->pnlStartPeriod->periodText(), startPeriod);
            QTest::mouseClick(report->pbOk, Qt::LeftButton);
            QVERIFY(report->table->rowCount() > 0);
            QVERIFY(report->pbPrint->isEnabled());
        } else {
            QCOMPARE(qobject_cast<PanelRegularWork *>(panel)->pnlPeriodStart->periodText(), startPeriod);
        }
        QCOMPARE(answerer.titles, QStringList());
    }

    // With the three docks open as tabs, bringing a tab forward puts the keyboard in the
    // start year of its panel.
    void tabsFocusTheirPanels()
    {
        openShell();
        const QList<QStringList> entries = {{"Отчеты", "Журнал заявок", "7"},
                                            {"Отчеты", "Акты выполненных работ", "4"},
                                            {"Операции", "Наряды для регулярных работ", "6"}};
        QList<QWidget *> years;
        for (const QStringList &e : entries) {
            QWidget *panel = openEntry(e.at(0), e.at(1), e.at(2));
            QVERIFY2(panel, qPrintable(e.at(1)));
            if (auto *report = qobject_cast<OrderCriteriaPanel *>(panel))
                years << report->pnlStartPeriod->edYear;
            else
                years << qobject_cast<PanelRegularWork *>(panel)->pnlPeriodStart->edYear;
        }
        QTabBar *tabs = window->lastTabBar;
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        // The last opened tab is in front: the first, the second and the last again.
        QCOMPARE(tabs->currentIndex(), 2);
        for (int tab : {0, 1, 2}) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            QWidget *year = nullptr;
            for (int i = 0; i < entries.size(); ++i)
                if (tabs->tabText(tab) == entries.at(i).at(1))
                    year = years.at(i);
            QVERIFY2(year, qPrintable(tabs->tabText(tab)));
            QTRY_COMPARE(window->focusWidget(), year);
        }
    }

    // "Ok" on the opened journal lists the requests of December 2026 with their status.
    void journalOfDecember()
    {
        PanelOrderLog panel(nullptr);
        panel.resize(1400, 700);
        panel.show();
        DialogAnswerer answerer;
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        const QStringList received = tableColumn(panel.table, 3);
        QVERIFY(!received.isEmpty());
        for (const QString &moment : received)
            QVERIFY2(moment.mid(3, 7) == QLatin1String("12.2026"), qPrintable(moment));
        const int row = tableColumn(panel.table, 1).indexOf(QStringLiteral("20"));
        QVERIFY(row >= 0);
        QVERIFY(!tableColumn(panel.table, 6).at(row).isEmpty());
        QVERIFY(!tableColumn(panel.table, 7).at(row).isEmpty());
        QCOMPARE(tableColumn(panel.table->totalTable, 6), QStringList{"ИТОГО"});
        QVERIFY(panel.pbPrint->isEnabled());
    }

    // "Ok" on the opened summary lists the fact lines of December 2026 house by house.
    void actsOfDecember()
    {
        PanelActsSummarity panel(nullptr);
        panel.show();
        DialogAnswerer answerer;
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        const QStringList houses = tableColumn(panel.table, 4).filter(QStringLiteral("Итого по дому"));
        QCOMPARE(houses, (QStringList{"Итого по дому ул. Ленина д. 12", "Итого по дому ул. Ленина д. 14",
                                      "Итого по дому ул. Советская д. 3 корп. 1", "Итого по дому ул. Садовая д. 8а"}));
        QCOMPARE(tableColumn(panel.table->totalTable, 4), QStringList{"ИТОГО"});
        // The fact lines of December of every subsystem's demo orders.
        const QString total = columnTexts(QStringLiteral(
            "SELECT sum(L.sum_full) FROM ZV_Order_Lines L JOIN ZV_Orders O ON O.order_key = L.order_key "
            "WHERE L.plan = 1 AND substr(cast(O.order_date AS text), 1, 7) = '2026-12'")).value(0);
        QVERIFY(sameAmount(tableColumn(panel.table->totalTable, 10).value(0), total));
        QVERIFY(panel.pbPrint->isEnabled());
        QVERIFY(panel.pbGoToExcel->isEnabled());
    }

    // The act of November and December of current repair, with the demo's signatories.
    void actOfTwoMonths()
    {
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("202611"), QStringLiteral("202612"), QString(), QString(),
                                             QStringLiteral("2"), QString(), true, false, false, true);
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(file.endsWith(QStringLiteral("/Acts_rem_202611-202612.xml")));
        const QString text = ReportTest::readXml(file).toString();
        QVERIFY(text.contains(QStringLiteral("АКТ ВЫПОЛНЕННЫХ РАБОТ (текущий ремонт)")));
        QVERIFY(text.contains(QStringLiteral("Генеральный директор ООО «УК Жилищный стандарт»")));
        QVERIFY(text.contains(QStringLiteral("Сидоров Павел Николаевич")));
        QVERIFY(text.contains(QStringLiteral("Начальник технического отдела ООО «УК Жилищный стандарт»")));
        QVERIFY(text.contains(QStringLiteral("Итого по дому: пр. Мира д. 27")));
    }
};

VELMORA_TEST_MAIN(TestJournalDemo)
#include "tst_db_journaldemo.moc"
