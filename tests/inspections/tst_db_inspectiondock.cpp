// Dock "1" of the real main window: "Ведомости осмотров" opens from the menu with the
// inspection panel, "Состав" is disabled without a sheet, the save of a new sheet shows its
// lines, and the structural passport opens from its menu entry.
#include "inspectionfixtures.h"
#include "maindocks.h"

#include "dialoganswerer.h"
#include "refbookharness.h"
#include "dlgzvhouseconstructions.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "panelis.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "startup.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>

// Drives a whole MainWindow through QTest, from menu actions to the widgets inside the opened
// docks. The dock tests trigger the inspection action, cast the dock's widget to PanelIS and work
// on its head and lines panels with clicks, keys and direct selections, then check widget state
// and, after a save, the database. Each test builds its own window on the stack, while the
// database rows and the period come from init(). Input must wait until firstClearing has fallen,
// because the panels finish their start-up in the event loop.
class TestInspectionDock : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once, before the first test, so the registration is done before any
    // MainWindow is built.
    void initTestCase() { MainDocks::registerWindows(); }

    // Runs before each test function. The tests rely on the keys of these rows: sheets 1 and 2 are
    // there, so the first sheet saved gets key 3.
    void init()
    {
        InspectionFixture::setPeriod();
        // This variable lives outside the class and the database, so a value left by one test
        // would carry over into the next.
        userOkCode.clear();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
    }

    void sheetsFromTheMenu()
    {
        MainWindow window(nullptr);
        window.show();
        window.ui->actInspection->trigger();
        QCOMPARE(window.panelCodes, QStringList{"1"});
        QDockWidget *dock = window.dockWidgets.first();
        QCOMPARE(dock->windowTitle(), QStringLiteral("Ведомости осмотров"));
        auto *panel = qobject_cast<PanelIS *>(dock->widget());
        QVERIFY(panel);
        PanelZvInspectionSheets *head = panel->pnlInspectionSheets;
        // Polls while events are processed, because the panel is not ready when trigger() returns;
        // input sent earlier could be overwritten by the first clearing.
        QTRY_VERIFY(!head->firstClearing && panel->pnlInspectionSheetLines->actDelete);
        QCOMPARE(panel->tabWidget->tabText(0), QStringLiteral("Шапка"));
        QCOMPARE(panel->tabWidget->tabText(1), QStringLiteral("Состав"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(!panel->tabWidget->isTabEnabled(1));

        // Given no answers, it serves as a witness: an empty titles list after the save shows that
        // no message box came up.
        DialogAnswerer answerer;
        // The house goes first, since choosing one proposes the date and number again and would
        // replace values set before it.
        head->cmbHouse->select(QStringLiteral("1"));
        head->edDate->setText(QStringLiteral("10.12.2026"));
        head->edNumber->setText(QStringLiteral("2"));
        QTest::mouseClick(head->pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBookTest::RefBook::value("SELECT sheet_number, house_code FROM zv_inspection_sheets WHERE sheet_key = 3"),
                 QStringLiteral("2|1"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        PanelZvInspectionSheetLines *lines = panel->pnlInspectionSheetLines;
        QCOMPARE(lines->SheetKey, QStringLiteral("3"));
        QCOMPARE(lines->tblReference->rowCount(), 3);

        // Back on the head, Esc starts a new sheet: "Состав" is out of reach again.
        panel->tabWidget->setCurrentIndex(0);
        // The key goes to the inner line edit of the date field, the widget that takes the typing,
        // and reaches the panel's Esc handling from there.
        QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
        QCOMPARE(head->cmbList->currentCode(), QString());
        QVERIFY(!panel->tabWidget->isTabEnabled(1));
        QCOMPARE(lines->tblReference->rowCount(), 0);

        // A sheet chosen in the list is shown on the head, its lines are ready.
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        QCOMPARE(lines->tblReference->rowCount(), 1);

        // A double click in the list shows the sheet's lines.
        QPopTableView *list = head->tblReference;
        const QModelIndex first = list->model()->index(0, 2);
        // The plain click comes first, as with a real mouse, so the row is already current when
        // the double click arrives. Positions from visualRect() are viewport coordinates, hence
        // the events are sent to the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        // Compared with the list's current code, not a fixed key, because December now holds
        // sheets 2 and 3 and either could be in the top row.
        QCOMPARE(lines->SheetKey, head->cmbList->currentCode());
        panel->tabWidget->setCurrentIndex(0);

        // Asking for the sheet's work plan opens the work-plan dock beside this one.
        QTest::mouseClick(head->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(window.panelCodes, (QStringList{"1", "2"}));
    }

    // A figure typed in a line of "Состав", then Esc in the head: the question names the
    // lines; "Нет" keeps the sheet and the figure, "Да" clears the head and drops the lines,
    // and the next Esc asks nothing.
    void escInTheHeadAsksOverTypedLines()
    {
        MainWindow window(nullptr);
        window.show();
        window.ui->actInspection->trigger();
        auto *panel = qobject_cast<PanelIS *>(window.dockWidgets.first()->widget());
        QVERIFY(panel);
        PanelZvInspectionSheets *head = panel->pnlInspectionSheets;
        PanelZvInspectionSheetLines *lines = panel->pnlInspectionSheetLines;
        QTRY_VERIFY(!head->firstClearing && lines->actDelete);
        // Keyboard focus is only given inside an active window, and the cell editing below depends
        // on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPopTableView *list = head->tblReference;
        // The combo box index of sheet 2 is reused as its table row, which holds as long as both
        // show the sheets in the same order. If the code is not found, -1 stays and the check
        // after the loop ends the test.
        int row = -1;
        for (int r = 0; r < head->cmbList->count(); ++r) {
            if (head->cmbList->codeAt(r) == QStringLiteral("2"))
                row = r;
        }
        QVERIFY(row >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(row, 2)).center());
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        panel->tabWidget->setCurrentIndex(1);
        QSumTableWidget *table = lines->tblReference;
        QCOMPARE(table->rowCount(), 1);
        const QModelIndex cell = table->model()->index(0, PanelZvInspectionSheetLines::WorkSumColumn);
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentIndex(cell);
        table->edit(cell);
        QApplication::processEvents();
        // An item view creates its cell editors as children of the viewport, so the open one is
        // looked for there; last() picks one if there are several.
        const QList<QLineEdit *> editors = table->viewport()->findChildren<QLineEdit *>();
        QVERIFY(!editors.isEmpty());
        // With the old content selected, the typed 15 replaces it instead of being added to it;
        // Return then commits the value to the cell.
        editors.last()->selectAll();
        QTest::keyClicks(editors.last(), QStringLiteral("15"));
        QTest::keyClick(editors.last(), Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(lines->hasUnsavedLines());
        panel->tabWidget->setCurrentIndex(0);

        {
            // The block limits this answerer's life, so the next one starts with its own answers
            // and an empty count.
            DialogAnswerer answerer({QMessageBox::No});
            QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(head->SheetKey, QStringLiteral("2"));
            QVERIFY(lines->hasUnsavedLines());
            QCOMPARE(table->item(0, PanelZvInspectionSheetLines::WorkSumColumn)->text(), QStringLiteral("15"));
        }
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY(head->SheetKey.isEmpty());
            QVERIFY(!lines->hasUnsavedLines());
        }
        DialogAnswerer answerer;
        QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
        QCOMPARE(answerer.texts, QStringList());
    }

    // The work plans opened from a sheet follow the sheet (their head bound to it); with
    // the tab of the sheets closed they are free again: the list, the house and the date
    // can be chosen, the month's plans are all listed.
    void closingTheSheetsFreesThePlans()
    {
        // Plan 7 belongs to sheet 2 and plan 8 to no sheet, both in December 2026. While bound to
        // the sheet the head shows plan 7; once freed, the list must hold both, hence the 2 rows
        // expected at the end.
        TESTDB_EXEC("INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО «УК»');\n"
                    "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code, sheet_key) "
                    "VALUES (7, '1', '2026-12-04', 2, 1, 2);\n"
                    "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code) "
                    "VALUES (8, '2', '2026-12-10', 1, 1);\n");
        MainWindow window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ui->actInspection->trigger();
        auto *sheets = qobject_cast<PanelIS *>(window.dockWidgets.first()->widget());
        QVERIFY(sheets);
        QTRY_VERIFY(!sheets->pnlInspectionSheets->firstClearing);
        sheets->pnlInspectionSheets->cmbList->select(QStringLiteral("2"));
        QTest::mouseClick(sheets->pnlInspectionSheets->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(window.panelCodes, (QStringList{"1", "2"}));
        auto *plans = qobject_cast<PanelWP *>(window.dockWidgets.at(1)->widget());
        QVERIFY(plans);
        PanelWorkPlan *head = plans->pnlWorkPlan;
        QTRY_VERIFY(!head->firstClearing);
        // Keeps the event loop running for 150 ms, so that timers and queued calls can finish
        // before the binding is checked.
        QTest::qWait(150);
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("7"));
        QVERIFY(!head->cmbList->isEnabled());

        QTabBar *tabs = nullptr;
        // QMainWindow makes the tab bar of tabbed docks its own direct child. The parent check is
        // needed because the inspection panel's tab widget also has a bar with two tabs, "Шапка"
        // and "Состав".
        for (QTabBar *bar : window.findChildren<QTabBar *>()) {
            if (bar->parent() == &window && bar->count() == 2)
                tabs = bar;
        }
        QVERIFY(tabs);
        int sheetsTab = -1;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == QStringLiteral("Ведомости осмотров"))
                sheetsTab = tab;
        }
        QVERIFY(sheetsTab >= 0);
        // Emits the signal a click on the tab's close button would send, which spares the test
        // from locating that button.
        emit tabs->tabCloseRequested(sheetsTab);
        QApplication::processEvents();
        QCOMPARE(window.panelCodes, QStringList{"2"});
        QCOMPARE(head->SheetKey, QString());
        // Checked one by one, with the object name as the failure message, so a field left
        // disabled is identified.
        for (QWidget *field : QList<QWidget *>{head->cmbList, head->tblReference, head->cmbHouse, head->edDate,
                                                head->cmbSheet})
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        QCOMPARE(head->tblReference->model()->rowCount(), 2);
    }

    void passportFromTheMenu()
    {
        MainWindow window(nullptr);
        window.show();
        QVERIFY(window.ui->actHouseConstruction->isEnabled());
        // The dialog has to open without blocking: trigger() must return for the lines below to
        // find it.
        window.ui->actHouseConstruction->trigger();
        // A QPointer turns null when its object is destroyed, which lets the last check observe
        // the deletion without touching freed memory.
        QPointer<DlgZvHouseConstructions> passport = window.findChild<DlgZvHouseConstructions *>();
        QVERIFY(passport);
        QCOMPARE(passport->windowTitle(), QStringLiteral("Дома: конструктивные элементы и инженерное оборудование"));
        QCOMPARE(passport->windowModality(), Qt::WindowModal);
        passport->close();
        // The deletion may come from the event loop after close() has returned, so it is waited
        // for.
        QTRY_VERIFY(passport.isNull());
    }
};

VELMORA_TEST_MAIN(TestInspectionDock)
#include "tst_db_inspectiondock.moc"
