// The report windows («Акты выполненных работ» and the order journal) beside a work tab, in
// the program started on the demo: a house chosen and Ok fill the report; a criterion left as
// it was (the year left or typed again, the month or the house picked again, the house search
// cancelled, every criterion tabbed through), another tab followed and this one taken back, a
// click in the report keep the report and its print; «Печать» after it opens the print
// dialog; nothing asks. Another month or a year emptied empties it.
#include "demoprogram.h"
#include "popupkeys.h"
#include "printdialogdriver.h"

#include "ordercriteriapanel.h"
#include "panelperiodedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "russianwords.h"

#include <QPointer>
#include <QPushButton>

using namespace FormDriving;

class TestReportRoads : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;

    // The tab of the work tab `code` clicked in its bar.
    bool clickTab(const QString &code)
    {
        int tab = -1;
        QTabBar *bar = program.tabOf(program.dockOf(code), &tab);
        if (!bar)
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QApplication::processEvents();
        return settled(program.dockOf(code));
    }

    // The first row of the report clicked.
    static void clickTable(OrderCriteriaPanel *report)
    {
        const QRect cell = report->table->visualRect(report->table->model()->index(0, 1));
        QTest::mouseClick(report->table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

    // The report of the menu entry beside «Наряд-заказы», loaded by Ok for the demo's first
    // house, whose orders of December 2026 it lists.
    OrderCriteriaPanel *openLoaded(const QString &entry)
    {
        if (!program.open(QStringLiteral("actOrders")))
            return nullptr;
        auto *report = panelIn<OrderCriteriaPanel>(program.open(entry));
        if (!report)
            return nullptr;
        report->pnlStartPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
        report->pnlEndPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
        report->cmbHouse->select(QStringLiteral("1"));
        QApplication::processEvents();
        QTest::mouseClick(report->pbOk, Qt::LeftButton);
        if (!settled(report) || report->table->rowCount() == 0 || !report->pbPrint->isEnabled())
            return nullptr;
        return report;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    void reportKeptOnUnchangedRoads_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("road");
        for (const char *entry : {"actActsSummarity", "actOrderLog"}) {
            for (const char *road : {"year left", "year typed as it was", "month picked as it was",
                                     "house picked as it was", "house search cancelled", "every criterion tabbed through",
                                     "another tab and back",
                                     "another tab and back, the table clicked"})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(entry), QLatin1String(road))))
                    << QString::fromLatin1(entry) << QString::fromLatin1(road);
        }
    }

    void reportKeptOnUnchangedRoads()
    {
        QFETCH(QString, entry);
        QFETCH(QString, road);
        OrderCriteriaPanel *report = openLoaded(entry);
        QVERIFY(report);
        const QString code = panelCodeOfAction(entry);
        const int rows = report->table->rowCount();

        DialogAnswerer answerer({QMessageBox::No});
        QSelLineEdit *year = report->pnlStartPeriod->edYear;
        if (road == QLatin1String("year left")) {
            static_cast<QWidget *>(year)->setFocus(Qt::MouseFocusReason);
            clickTable(report);
        } else if (road == QLatin1String("year typed as it was")) {
            typeOver(year, QStringLiteral("2026"));
            QTest::keyClick(year, Qt::Key_Return);
            clickTable(report);
        } else if (road == QLatin1String("month picked as it was")) {
            QVERIFY(PopupKeys::openList(report->pnlEndPeriod->cmbMonth));
            PopupKeys::press(Qt::Key_Return);
        } else if (road == QLatin1String("house picked as it was")) {
            QVERIFY(PopupKeys::openList(report->cmbHouse));
            PopupKeys::press(Qt::Key_Return);
        } else if (road == QLatin1String("house search cancelled")) {
            const QWidgetList before = QApplication::topLevelWidgets();
            QTest::mouseClick(report->pbContextSearchAddress, Qt::LeftButton);
            QWidget *search = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (!before.contains(top) && top->isVisible())
                        search = top;
                }
                return search != nullptr;
            }));
            QPointer<QWidget> open = search;
            QApplication::setActiveWindow(search);
            QVERIFY(QTest::qWaitForWindowActive(search));
            QWidget *field = search->focusWidget() ? search->focusWidget() : search;
            QTest::keyClick(field, Qt::Key_Escape);
            QTRY_VERIFY(!open || !open->isVisible());
        } else if (road == QLatin1String("every criterion tabbed through")) {
            static_cast<QWidget *>(year)->setFocus(Qt::TabFocusReason);
            for (int field = 0; field < 16; ++field)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            QVERIFY(clickTab(QStringLiteral("3")));
            QVERIFY(clickTab(code));
            // Back in the report the keyboard is in its start year, as the tab sets it.
            QTRY_VERIFY(year->hasFocus());
            if (road.endsWith(QLatin1String("clicked")))
                clickTable(report);
        }
        QApplication::processEvents();
        QCOMPARE(report->pnlEndPeriod->periodText(), QStringLiteral("202612"));
        QCOMPARE(report->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(report->table->rowCount(), rows);
        QVERIFY(report->pbPrint->isEnabled());

        // «Печать» opens its dialog over the report (cancelled: nothing printed).
        {
            PrintDialogDriver driver({}, true);
            QTest::mouseClick(report->pbPrint, Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY2(!driver.title.isEmpty(), "no print dialog");
        }
        QCOMPARE(report->table->rowCount(), rows);
        QCOMPARE(answerer.texts, QStringList());

        // Another month is another report: emptied until Ok.
        QTest::mouseClick(report->pnlEndPeriod->pbPrev, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(report->table->rowCount(), 0);
        QVERIFY(!report->pbPrint->isEnabled());
        VERIFY_NOTHING_ASKED(program, "the report's month moved");
    }

    void emptiedYearEmptiesTheReport_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("endYear");
        QTest::addColumn<bool>("byEnter");
        for (const char *entry : {"actActsSummarity", "actOrderLog"}) {
            const QString name = QString::fromLatin1(entry);
            QTest::newRow(qPrintable(name + QStringLiteral(": start year, left"))) << name << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(": end year, Enter"))) << name << true << true;
        }
    }

    // A year emptied sets no bound: another criterion, once the field is left or confirmed.
    // The report is emptied and its print disabled until Ok lists it.
    void emptiedYearEmptiesTheReport()
    {
        QFETCH(QString, entry);
        QFETCH(bool, endYear);
        QFETCH(bool, byEnter);
        OrderCriteriaPanel *report = openLoaded(entry);
        QVERIFY(report);
        QSelLineEdit *year = endYear ? report->pnlEndPeriod->edYear : report->pnlStartPeriod->edYear;
        static_cast<QWidget *>(year)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(year, Qt::Key_Delete);
        QCOMPARE(year->text(), QString());
        if (byEnter)
            QTest::keyClick(year, Qt::Key_Return);
        else
            static_cast<QWidget *>(report->cmbHouse)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QCOMPARE(report->table->rowCount(), 0);
        QVERIFY(!report->pbPrint->isEnabled());
        // Listed for the emptied year, the report stays as the field is left again.
        QTest::mouseClick(report->pbOk, Qt::LeftButton);
        QVERIFY(settled(report));
        const int rows = report->table->rowCount();
        QVERIFY(rows > 0);
        static_cast<QWidget *>(year)->setFocus(Qt::MouseFocusReason);
        static_cast<QWidget *>(report->cmbHouse)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QCOMPARE(report->table->rowCount(), rows);
        QVERIFY(report->pbPrint->isEnabled());
    }
};

START_UP_ROAD_TEST_MAIN(TestReportRoads)
#include "tst_db_reportroads.moc"
