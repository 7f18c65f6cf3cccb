// Report panel base: its widgets, loading through "Ok" with the required-field check,
// the fill signals reaching the derived panel, the keyboard commands, clearing on show,
// the row loop of loadFromQuery, selection and the context menu.
#include "qprogresspanel.h"
#include "qsummaritypanel.h"
#include "qsumtablewidget.h"
#include "rowscrollarea.h"
#include "keyfilter.h"
#include "testdb.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Closes every message box shown while it lives and notes its title.
class BoxCloser : public QObject
{
public:
    // A modal box blocks the caller in its own event loop, so the test cannot close it after the
    // click. The timer keeps firing inside that loop and ends the box from there, which is why a
    // BoxCloser has to exist before the action that opens the box.
    BoxCloser()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    if (box->isVisible()) {
                        // The title is noted before done(), since ending the box lets the blocked
                        // code go on and destroy it.
                        titles << box->windowTitle();
                        box->done(QMessageBox::Ok);
                    }
        });
        timer.start(10);
    }
    QStringList titles;
    QTimer timer;
};

// Two groups by the first column: A with 1.50 + 2 = 3.5 and B with 4.25, together 7.75. The tests
// below count on these sums and on the rows arriving in this order.
const char *const reportSql =
    "SELECT 'A' AS grp, 'Кровля' AS name, '1.50' AS amount UNION ALL "
    "SELECT 'A', 'Окна', '2' UNION ALL SELECT 'B', 'Двери', '4.25'";

// A report panel with one required filter: groups by column 0, sums column 2.
class TestReportPanel : public QSummarityPanel
{
    Q_OBJECT
public:
    // With the default flag the table reports its progress on the panel; passing 0 leaves the
    // table without a progress panel.
    explicit TestReportPanel(int flags = ProgressOnPanel) : QSummarityPanel(nullptr, flags)
    {
        setObjectName(QStringLiteral("TestReportPanel"));
        edHouse = new QLineEdit(this);
        // The property marks the field as required: "Ok" refuses to load while it is empty.
        edHouse->setProperty("necessary", QStringLiteral("Введите дом"));
        filterLayout->addWidget(edHouse, 0, 0);
        table->levelColumn = -1;
        // Three levels: 0 is the row being read, 1 the group, 2 the grand total, over three
        // columns.
        table->totalModel.initLevels(3, 3, 1);
        table->totalModel.setColumnsFlags({2}, QTotalModel::CellSum | QTotalModel::CellZeroTest);
        // With the totals row shown, the level 2 total goes to the separate totals table and does
        // not count among the rows of the main table.
        table->setTotalRowVisible(true);
        // Comes last, when the filter field already exists as a child, so that keys typed in it
        // are seen by the panel too.
        installFilterRecursive(this, this);
    }
    QLineEdit *edHouse;
    QString sql = QString::fromUtf8(reportSql);
    QStringList log;

    void loadSummary() override
    {
        // The state of the button is written down while the load runs, since by the time the click
        // returns it is enabled again.
        log << QStringLiteral("load:%1").arg(pbOk->isEnabled() ? "enabled" : "disabled");
        table->populateFromQuery(sql, true);
    }
    void rowLoaded(QSqlQuery query) override
    {
        // The size is compared after the append, so cancelAt = 2 cancels during the second row.
        // Other log entries count as well, hence a test clears the log before setting it.
        log << QStringLiteral("loaded:") + query.value(1).toString();
        if (cancelAt == log.size())
            table->progressPanel->cancel = true;
    }
    // A size is never negative, so -1 means no cancel.
    int cancelAt = -1;

public slots:
    // Runs for a row before its cells are taken; a changed key closes the group of that level. The
    // key of level 2 is the constant "all", so the grand total closes just once, after the last
    // row.
    void needCheckTotalData(QSqlQuery query) override
    {
        table->totalModel.setLevelKey(1, query.value(0).toString());
        table->totalModel.setLevelKey(2, QStringLiteral("all"));
    }
    void getData(QSqlQuery query) override
    {
        for (int c = 0; c < 3; ++c)
            table->totalModel.setCell(0, c, query.value(c).toString());
    }
    // Writes level 0 as a table row and carries its sums into the level above; without the carry
    // the group and grand totals would stay empty.
    void insertCurrentRow() override
    {
        table->outputTotal(0, QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry);
    }
    // Only records the call. The total rows themselves are written outside this class, by the fill
    // cycle.
    void finishTotal(int level, QString key) override { log << QStringLiteral("finish:%1:%2").arg(level).arg(key); }
    void startTotal(int level, QSqlQuery) override
    {
        // The caption goes into the name column of the level's own cells, where it waits until the
        // total is written.
        table->totalModel.setCell(level, 1, level == 2 ? QStringLiteral("ИТОГО") : QStringLiteral("Итого"));
    }
    // The matrix overloads do the same work as the query ones, reading the row's texts from the
    // map value. value() gives an empty text for a position past the end, so a short row does no
    // harm.
    void needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator it) override
    {
        table->totalModel.setLevelKey(1, it.value().value(0));
        table->totalModel.setLevelKey(2, QStringLiteral("all"));
    }
    void getData(QMap<QList<QVariant>, QStringList>::iterator it) override
    {
        for (int c = 0; c < 3; ++c)
            table->totalModel.setCell(0, c, it.value().value(c));
    }
    void startTotal(int level, QMap<QList<QVariant>, QStringList>::iterator) override
    {
        table->totalModel.setCell(level, 1, QStringLiteral("Итого"));
    }
    void pbPrint_clicked() override { log << QStringLiteral("print"); }
    void operateDeletion() override { log << QStringLiteral("delete"); }
    void operateRefreshing() override { log << QStringLiteral("refresh"); }
    void operateHelp() override { log << QStringLiteral("help:") + objectName(); }
    void beforeStartPopulateCycle(QSqlQuery) override { log << QStringLiteral("before"); }
};

}  // namespace

// Each test builds its own panel, so no log, filter text or table content passes from one to the
// next. Most of the panels are shown first, because clicks, focus and the clearing on show depend
// on a visible window.
class SummarityTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once ahead of all tests; the reports are real queries and need the open connection.
    void initTestCase() { TESTDB_OPEN(); }
    void widgets();
    void loadingThroughOk();
    void wideFiltersScrollInTheirRow();
    void requiredFilterStopsLoading();
    void keyboardCommands_data();
    void keyboardCommands();
    void escapeAndShowClear();
    void loadFromQueryRowLoop();
    void selection();
    void contextMenu();
    void matrixSignalsReachThePanel();
};

void SummarityTest::widgets()
{
    TestReportPanel panel;
    QCOMPARE(panel.mainVLayout->itemAt(0)->widget(), static_cast<QWidget *>(panel.filterArea));
    QCOMPARE(panel.filterArea->contents()->layout(), panel.filterLayout);
    QCOMPARE(panel.filterLayout->horizontalSpacing(), 3);
    QCOMPARE(panel.pbPrint->text(), QStringLiteral("Печать"));
    QCOMPARE(panel.pbPrint->font().weight(), 75);
    QVERIFY(!panel.pbPrint->autoDefault());
    // button row: progress panel, spacer, "Ok", "Печать"
    QCOMPARE(panel.pbOkLayout->itemAt(0)->widget(), panel.progressPanel);
    QCOMPARE(panel.pbOkLayout->indexOf(panel.pbPrint), panel.pbOkLayout->indexOf(panel.pbOk) + 1);
    QVERIFY(panel.progressPanel->isHidden());
    QCOMPARE(panel.mainVLayout->indexOf(panel.table), panel.mainVLayout->count() - 1);
    QCOMPARE(panel.mainVLayout->stretch(panel.mainVLayout->count() - 1), 2);
    QCOMPARE(panel.table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(panel.table->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(panel.table->progressPanel, panel.progressPanel);
    QCOMPARE(panel.actDelete->text(), QStringLiteral("Удалить"));
    QCOMPARE(panel.actRefresh->text(), QStringLiteral("Обновить"));
    QVERIFY(panel.okToDelete());

    // Without the flag the table has no panel to report on.
    TestReportPanel own(0);
    QVERIFY(own.table->progressPanel == nullptr);
}

void SummarityTest::loadingThroughOk()
{
    TestReportPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.edHouse->setText(QStringLiteral("Лесная 5"));
    QTest::mouseClick(panel.pbOk, Qt::LeftButton);
    // The button was disabled during the load, and the group totals finish in key order ahead of
    // the grand one. Rows leave no entry, since insertCurrentRow() does not log.
    QCOMPARE(panel.log, (QStringList{"load:disabled", "before", "finish:1:A", "finish:1:B", "finish:2:all"}));
    QVERIFY(panel.pbOk->isEnabled());
    // Three data rows and two group totals; the grand total is not among them.
    QCOMPARE(panel.table->rowCount(), 5);
    // A group total stands above the rows it sums, so the total of group A is row 0.
    QCOMPARE(panel.table->item(0, 1)->text(), QStringLiteral("Итого"));
    QCOMPARE(panel.table->item(0, 2)->text(), QStringLiteral("3.5"));
    QCOMPARE(panel.table->totalTable->item(0, 1)->text(), QStringLiteral("ИТОГО"));
    QCOMPARE(panel.table->totalTable->item(0, 2)->text(), QStringLiteral("7.75"));
    QVERIFY(panel.progressPanel->isHidden());
    // The bar keeps its last value after the panel is hidden: one step for each of the three rows.
    QCOMPARE(panel.progressPanel->progressBar->value(), 3);
    QTest::mouseClick(panel.pbPrint, Qt::LeftButton);
    QCOMPARE(panel.log.last(), QStringLiteral("print"));
}

// Filters wider than the panel's place leave the panel as narrow as its window: their row
// scrolls and follows the focus, while the buttons and the table stay wholly in view.
void SummarityTest::wideFiltersScrollInTheirRow()
{
    TestReportPanel panel;
    auto *wide = new QLineEdit(&panel);
    // More than twice the window width set below, so the filters cannot fit however the layout
    // shares out the space.
    wide->setMinimumWidth(1500);
    panel.filterLayout->addWidget(wide, 0, 1);
    auto *last = new QLineEdit(&panel);
    panel.filterLayout->addWidget(last, 0, 2);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.resize(600, 400);
    // The layout settles during event processing; the geometry read before it would be stale.
    QApplication::processEvents();
    // A widget cannot be resized below its layout's minimum width, so a filter row that passed on
    // its 1500 pixels would make the panel wider than 600.
    QCOMPARE(panel.width(), 600);
    for (QWidget *shown : std::initializer_list<QWidget *>{panel.pbOk, panel.pbPrint, panel.table})
        QVERIFY2(panel.rect().contains(QRect(shown->mapTo(&panel, QPoint(0, 0)), shown->size())),
                 qPrintable(shown->objectName()));
    QVERIFY(panel.filterArea->horizontalScrollBar()->isVisible());
    // The whole row of filters is above the table, the scroll bar under it.
    QVERIFY(panel.filterArea->viewport()->height() >= last->height());
    QVERIFY(panel.filterArea->geometry().bottom() < panel.table->geometry().top());

    // Focus is given only within the active window, and the row scrolls in answer to the focus
    // change.
    QApplication::setActiveWindow(&panel);
    last->setFocus();
    QVERIFY(last->hasFocus());
    QApplication::processEvents();
    // The field is measured in viewport coordinates, which already include the scroll offset.
    const QRect lastInRow(last->mapTo(panel.filterArea->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(panel.filterArea->viewport()->rect().contains(lastInRow));
}

void SummarityTest::requiredFilterStopsLoading()
{
    TestReportPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The house field is left empty, so the click below opens a modal box and does not return
    // until that box is closed.
    BoxCloser closer;
    QTest::mouseClick(panel.pbOk, Qt::LeftButton);
    QCOMPARE(closer.titles, QStringList{QStringLiteral("Не введено обязательное поле")});
    // The check comes before loadSummary(), so not even the "load" entry is present.
    QVERIFY(panel.log.isEmpty());
    QCOMPARE(panel.table->rowCount(), 0);
}

void SummarityTest::keyboardCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << "delete";
    QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << "refresh";
    QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier) << "help:TestReportPanel";
    QTest::newRow("Alt+F1") << int(Qt::Key_F1) << int(Qt::AltModifier) << "help:TestReportPanel";
}

void SummarityTest::keyboardCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, entry);
    TestReportPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.edHouse->setFocus();
    QSignalSpy focusOut(&panel, SIGNAL(focusOut(QWidget*)));
    // The key goes to the filter field and not to the panel, so the command works only if the
    // panel catches keys of its child widgets.
    QTest::keyClick(panel.edHouse, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one entry: the command must not run twice when the key event travels on from the
    // field to its parents.
    QCOMPARE(panel.log, QStringList{entry});
}

void SummarityTest::escapeAndShowClear()
{
    TestReportPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.edHouse->setText(QStringLiteral("Лесная 5"));
    panel.operateLoading();
    QCOMPARE(panel.table->rowCount(), 5);
    QCOMPARE(panel.table->totalTable->rowCount(), 1);
    // Set up after the load, so that it counts just the signal of the clearing.
    QSignalSpy columnsInfo(panel.table, SIGNAL(columnsInfo()));
    QTest::keyClick(panel.edHouse, Qt::Key_Escape);
    QCOMPARE(panel.edHouse->text(), QString());
    QCOMPARE(panel.table->rowCount(), 0);
    QCOMPARE(panel.table->totalTable->rowCount(), 0);  // no total of the cleared report stays
    QCOMPARE(columnsInfo.count(), 1);

    // showing the panel again clears it
    panel.edHouse->setText(QStringLiteral("Лесная 5"));
    // The report is loaded again because Escape has emptied everything; otherwise the checks after
    // show() would pass without any clearing.
    panel.operateLoading();
    panel.hide();
    panel.show();
    QCOMPARE(panel.table->rowCount(), 0);
    QCOMPARE(panel.table->totalTable->rowCount(), 0);
    QCOMPARE(panel.edHouse->text(), QString());
}

void SummarityTest::loadFromQueryRowLoop()
{
    TestReportPanel panel;
    panel.loadFromQuery(QString::fromUtf8(reportSql));
    // Each row is passed to rowLoaded() directly: no "before" or "finish" entry appears, so the
    // table's fill cycle plays no part here.
    QCOMPARE(panel.log, (QStringList{"loaded:Кровля", "loaded:Окна", "loaded:Двери"}));
    QCOMPARE(panel.progressPanel->progressBar->maximum(), 3);
    QVERIFY(panel.progressPanel->isHidden());
    QVERIFY(!QApplication::overrideCursor());

    panel.log.clear();
    panel.cancelAt = 2;  // cancelled on the second row: the loop stops there
    panel.loadFromQuery(QString::fromUtf8(reportSql));
    QCOMPARE(panel.log, (QStringList{"loaded:Кровля", "loaded:Окна"}));

    panel.log.clear();
    panel.loadFromQuery(QString());  // nothing loaded, nothing reported
    QVERIFY(panel.log.isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!(w->inherits("QErrDialog") && w->isVisible()));

    // A failing statement reports itself in a window that does not block, so the test can go on
    // and look for it among the top-level widgets.
    panel.loadFromQuery(QStringLiteral("SELECT x FROM no_such_table"));
    QVERIFY(panel.log.isEmpty());
    bool shown = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QErrDialog") && w->isVisible()) {
            // Closed at once, so that no later check finds this window still visible.
            shown = true;
            w->close();
        }
    QVERIFY(shown);
}

void SummarityTest::selection()
{
    TestReportPanel panel;
    panel.edHouse->setText(QStringLiteral("x"));
    // Called directly, past the button and the check of the required field.
    panel.loadSummary();
    // An invalid index selects nothing.
    panel.operateSelection(QModelIndex());
    QVERIFY(panel.table->selectionModel()->selectedRows().isEmpty());
    panel.operateSelection(panel.table->model()->index(2, 1));
    // selectedRows() lists a row only when all its columns are selected, so one clicked cell has
    // to select its entire row. Row 2 is the second data row of group A, below the group total in
    // row 0.
    QCOMPARE(panel.table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(panel.table->selectionModel()->selectedRows().first().row(), 2);
}

void SummarityTest::contextMenu()
{
    TestReportPanel panel;
    QMenu menu;
    panel.formContextMenu(&menu);
    QCOMPARE(menu.actions(), (QList<QAction *>{panel.actDelete, panel.actRefresh}));
    // A null menu has to be accepted without a crash; there is no result to compare.
    panel.formContextMenu(nullptr);
    panel.actDelete->trigger();
    panel.actRefresh->trigger();
    QCOMPARE(panel.log, (QStringList{"delete", "refresh"}));
    // the table's own context menu reaches the same operation
    QMenu tableMenu;
    emit panel.table->contextMenuFormed(&tableMenu);
    QCOMPARE(tableMenu.actions().size(), 2);
}

void SummarityTest::matrixSignalsReachThePanel()
{
    TestReportPanel panel;
    VariantKeyMap matrix;
    matrix.insertRow({QVariant(1)}, {"A", "x", "1"});
    matrix.insertRow({QVariant(2)}, {"B", "y", "2"});
    panel.table->populateFromMatrix(&matrix, true);
    // The groups close in the same order as with a query. The "before" entry is absent, as this
    // panel overrides that step for queries alone.
    QCOMPARE(panel.log, (QStringList{"finish:1:A", "finish:1:B", "finish:2:all"}));
    QCOMPARE(panel.table->totalTable->item(0, 2)->text(), QStringLiteral("3"));
}

VELMORA_TEST_MAIN(SummarityTest)
#include "tst_summarity.moc"
