// The acts summary and the order journal on laptop screens: the program started on its own
// start-up road (its style, style sheet and translation, the login from Velmora.ini, the
// main window maximised by the window manager) on the demo database, each panel opened
// from its menu entry and loaded for the accounting month as the user loads it. On
// 1366x768 every column of the acts stands in view, none under the vertical scroll bar
// («Отработанное время» read "1" for 1,7); on both screens every column can be scrolled
// into view whole, its figures and titles drawn whole, and the names and statuses wrap at
// their blanks with no word cut («отказ в исполне…»).
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the journal.reportscreens.x* tests);
// elsewhere it skips and says why.
#include "database.h"

#include "../app/screenfitjudging.h"
#include "cutnames.h"
#include "cuttexts.h"

#include "ordercriteriapanel.h"
#include "qsumtablewidget.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QScrollBar>

using namespace ScreenFit;

namespace {

// The columns of the table that do not stand in its viewport, nothing scrolled.
QStringList columnsOutOfView(QSumTableWidget *table, const QString &where)
{
    QStringList faults;
    table->horizontalScrollBar()->setValue(0);
    settle();
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int right = table->columnViewportPosition(column) + table->columnWidth(column);
        if (right > table->viewport()->width())
            faults << QStringLiteral("%1: column %2 \"%3\" ends at %4 px, the list shows %5 px")
                          .arg(where)
                          .arg(column)
                          .arg(table->horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')))
                          .arg(right)
                          .arg(table->viewport()->width());
    }
    return faults;
}

// The names of the columns cut in any row, each row judged as the user sees it once it is
// scrolled into view.
QStringList cutWords(QSumTableWidget *table, const QList<int> &columns, const QString &where)
{
    QStringList faults;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (const int column : columns) {
            table->scrollTo(table->model()->index(row, column));
            settle();
            const QString cut = CutNames::cutName(table, row, column);
            if (!cut.isEmpty())
                faults << QStringLiteral("%1: row %2, column %3: %4").arg(where).arg(row).arg(column).arg(cut);
        }
    }
    return faults;
}

} // namespace

class TestReportScreens : public QObject
{
    Q_OBJECT

    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }

    void init() { QVERIFY(program.start()); }

    void cleanupTestCase() { program.close(); }

    void columnsAndTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("reasons");
        QTest::addColumn<QList<int>>("wrapped");
        QTest::newRow("acts") << QStringLiteral("4") << false << QList<int>{4, 5, 7, 8};
        QTest::newRow("acts with the reasons' subtotals") << QStringLiteral("4") << true << QList<int>{4, 5, 7, 8};
        QTest::newRow("order journal") << QStringLiteral("7") << false << QList<int>{2, 6, 7, 8};
    }

    void columnsAndTexts()
    {
        QFETCH(QString, code);
        QFETCH(bool, reasons);
        QFETCH(QList<int>, wrapped);
        QPointer<QDockWidget> dock = program.openedDock(code);
        QVERIFY(dock);
        auto *panel = dock->findChild<OrderCriteriaPanel *>();
        QVERIFY(panel);
        if (reasons) {
            auto *collapse = panel->findChild<QCheckBox *>(QStringLiteral("chbCollapseReasons"));
            QVERIFY(collapse && collapse->isChecked());
            QTest::mouseClick(collapse, Qt::LeftButton, Qt::NoModifier, QPoint(5, collapse->height() / 2));
            QVERIFY(!collapse->isChecked());
        }
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        settle();
        QSumTableWidget *table = panel->table;
        QVERIFY(table->rowCount() > 3);
        const QString where = dock->windowTitle();

        QStringList faults;
        if (screenArea().width() >= 1366 && code == QLatin1String("4"))
            faults << columnsOutOfView(table, where);
        faults << cutFigureTexts(panel);
        faults << cutWords(table, wrapped, where);
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestReportScreens)
#include "tst_db_reportscreens.moc"
