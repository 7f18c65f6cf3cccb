// An order's "Состав" on laptop screens with a job of a long name chosen: the program
// started on its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database, the
// orders opened from their menu entry, demo order 5 chosen in the head's list and its
// "Состав" shown, then a job chosen as the user chooses it: "Смена обделок из листовой
// стали (брандмауэров и парапетов) без покрытия" from the order's list, and "Окраска стен"
// picked level by level in the job picker after it. The main window stays within the
// screen, the page of "Состав" does not scroll sideways, and every button of the dock
// ("Ok", "Поиск", the coefficients' "...") and the sums of the plan and the fact stand
// wholly in view, nothing scrolled.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.orderlinesfit.x* tests); elsewhere
// it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "panelhierarchy.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "smallwindowjudging.h"
#include "testdb.h"

#include <QDockWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>

using namespace ScreenFit;

namespace {

// Picks the keys of `path` in the picker level by level, as the user does, from the top
// section down to the job; false when a level does not offer the way to it.
bool pickLevels(PanelHierarchy *picker, const QStringList &path)
{
    for (int level = 0; level < path.size(); ++level) {
        QPopComboBox *combo = picker->cmbName[level];
        int row = -1;
        for (int i = 0; i < combo->count() && row < 0; ++i) {
            if (combo->codeAt(i) == path.at(level))
                row = i;
        }
        if (row < 0 || !combo->isVisible())
            return false;
        combo->QWidget::setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(row);
        settle();
    }
    return picker->currentKey() == path.last();
}

} // namespace

class TestOrderLinesFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void longJobFits_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("a job of the order opened from its list") << false;
        QTest::newRow("a job picked in the picker after it") << true;
    }

    void longJobFits()
    {
        QFETCH(bool, picked);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QDockWidget> dock = program.openedDock(QStringLiteral("3"));
        QVERIFY(dock);
        auto *orders = qobject_cast<PanelOrders *>(panelOf(dock, "PanelOrders"));
        QVERIFY(orders);
        orders->head->cmbList->select(QStringLiteral("5"));
        settle();
        QCOMPARE(orders->head->cmbList->currentCode(), QStringLiteral("5"));
        orders->tabs->setCurrentIndex(1);
        settle();
        PanelOrderLines *lines = orders->lines;
        lines->cmbList->select(QStringLiteral("9"));
        settle();
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("9"));
        if (picked) {
            QVERIFY(pickLevels(lines->jobHierarchy, {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"),
                                                     QStringLiteral("10")}));
            QCOMPARE(lines->jobKey, QStringLiteral("10"));
        }

        const QString where = QStringLiteral("\"Состав\" of order 5, job %1").arg(lines->jobKey);
        QStringList faults;
        const QRect frame = program.window->frameGeometry();
        if (!screenArea().contains(frame))
            faults << QStringLiteral("%1: main window at %2").arg(where, rectText(frame));
        auto *page = orders->findChild<QScrollArea *>(QStringLiteral("linesPage"));
        QVERIFY(page);
        if (page->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("%1: the page scrolls sideways, it shows %2 px of the %3 px its contents need")
                          .arg(where)
                          .arg(page->viewport()->width())
                          .arg(page->widget()->minimumSizeHint().width());
        faults << buttonsOutOfView(dock, where);
        for (QDoubleEdit *sum : {lines->edSumByVolumePlan, lines->edCostMaterialsPlan, lines->edSumFullPlan,
                                 lines->edSumByVolumeFact, lines->edCostMaterialsFact, lines->edSumFullFact}) {
            if (!sum->isVisible() || partInView(sum) != globalRect(sum))
                faults << QStringLiteral("%1: the sum %2 at %3 shows only %4")
                              .arg(where, sum->objectName(), rectText(globalRect(sum)), rectText(partInView(sum)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestOrderLinesFit)
#include "tst_db_orderlinesfit.moc"
