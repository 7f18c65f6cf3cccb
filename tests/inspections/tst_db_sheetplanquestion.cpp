// "Ведомости осмотров" with "Планы работ" beside it in the real main window: the plan follows
// the sheet chosen. With input typed in both windows, every road that leaves the sheet shown
// (a click in the list, Down, Esc, the tab's ✕, the dock title's ✕) asks ONE question naming
// both windows and what goes, before anything moves: "Нет" (preselected) leaves the sheet's
// list, head and lines and the plan's head and "Состав" as shown; "Да" drops both, and the
// next road asks nothing. With nothing typed, no road asks, whichever way the window was
// opened, closed and opened again.
#include "inspectionfixtures.h"
#include "maindocks.h"

#include "dialoganswerer.h"
#include "questionanswer.h"
#include "database.h"
#include "usertyping.h"

#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelwp.h"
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

#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MainDocks;

namespace {

// Sheet 2 (03.12.2026 №1, house 2) has plan 7 and one line; sheet 3 (08.12.2026 №2, house
// 1) has no plan: following it, the plans prepare a new one.
QString rows()
{
    // The base rows must come first: sheet 2, both houses, construction 4, measure 5003 and defect
    // 1 are used below but not inserted here. Both houses get firm 1, the firm of plan 7. Dates
    // are stored as 2026-12-08 and expected on screen as 08.12.2026, so a change here also has to
    // be made in the question texts and list captions the tests compare.
    return InspectionFixture::baseRows()
           + QStringLiteral(
               "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО «УК»');\n"
               "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
               "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);\n"
               "INSERT INTO house_firms (house_code, firm_code) VALUES (2, 1);\n"
               "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
               "VALUES (3, '2', '2026-12-08', 1);\n"
               "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, "
               "work_volume, measure_key, work_sum, comment, defect_key) VALUES (2, 2, 4, 10, 5, 5003, 1500.00, NULL, 1);\n"
               "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, firm_code, tariff_sum, "
               "comment, sheet_key) VALUES (7, '1', '2026-12-04', 2, 1, 2.5, 'Осенний осмотр', 2);\n");
}

// Appends to the text already in the field instead of replacing it: Ctrl+End puts the cursor after
// the last character, so " X" typed into the stored "Осенний осмотр" gives "Осенний осмотр X". The
// tests compare with that whole string, which also shows that the stored part survived.
void typeAtEnd(QPlainTextEdit *edit, const QString &text)
{
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    typeText(edit, text);
}

} // namespace

// Each test, and each data row of a test, runs on its own database and main window, built in
// init() and dropped in cleanup(), so unsaved input cannot leak from one row into the next. The
// tests share a pattern: choose a sheet, open the plans from it, type, then leave the sheet by
// some road while answerQuestions() collects the questions asked and gives the answer.
class TestSheetPlanQuestion : public QObject
{
    Q_OBJECT

private:
    // Owns the main window for one test. The panel, dock and button pointers the tests take are
    // looked up through it and must not be used after cleanup() resets it.
    std::unique_ptr<MainWindow> window;

    // Code "1" is the sheets' window and "2" the plans', the same codes that window->panelCodes
    // lists while they are open.
    QDockWidget *dock(const QString &code) const { return MainDocks::dockOf(window.get(), code); }

    // Also used to open the sheets again after their window was closed, so callers must take the
    // panel pointers anew from the result and check it for null.
    PanelIS *openSheets() { return MainDocks::openedSheets(window.get()); }

    // The plans opened by the sheet head's button, once both their tabs have started.
    PanelWP *openPlansFrom(PanelZvInspectionSheets *head)
    {
        // A sheet has to be chosen in the head beforehand: the plans opened this way show that
        // sheet's plan, 7 for sheet 2, or a new one without a key for sheet 3.
        QTest::mouseClick(head->pbGoWorkPlan, Qt::LeftButton);
        return MainDocks::openedPlans(window.get());
    }

    // The close button of the main window's tab that shows `title`.
    QAbstractButton *tabCloseButton(const QString &title) const
    {
        // The button is looked up by the tab's caption at the moment of the call, because tab bars
        // appear and go as docks are tabbed together or closed.
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            // Qt makes the tab bars of tabbed docks direct children of the main window. The panels
            // have tab widgets of their own, whose bars lie deeper and could carry a matching
            // caption, so they are skipped.
            if (bar->parent() != window.get())
                continue;
            for (int tab = 0; tab < bar->count(); ++tab) {
                if (bar->tabText(tab) == title)
                    return qobject_cast<QAbstractButton *>(bar->tabButton(tab, QTabBar::RightSide));
            }
        }
        // Null means that no such tab exists, as when the dock stands alone. Callers either check
        // for it, wait for the tab or fall back to the dock title's button.
        return nullptr;
    }

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        // The order matters: the period and the rows have to be in place before the main window is
        // built, so that its panels start on the filled database.
        InspectionFixture::setPeriod();
        TESTDB_OPEN();
        TESTDB_EXEC(rows());
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    // Qt Test calls this after a failed test too, so a check that returns early still leaves no
    // window or open database for the next row.
    void cleanup()
    {
        // The window goes before the database is closed, so no panel is left alive without its
        // connection while it is being destroyed.
        window.reset();
        TestDb::closeMain();
    }

    void oneQuestionOverBothWindows_data()
    {
        // Only "note" is compared by name in the two part columns; any other word takes the other
        // branch, which is why "line" and "lines" both work. A road that matches none of the named
        // ones is taken as the dock title's ✕. The rows don't cross everything, but the four
        // pairings of sheet part and plan part all occur, and so does each road.
        QTest::addColumn<QString>("sheetPart");
        QTest::addColumn<QString>("planPart");
        QTest::addColumn<QString>("road");
        QTest::newRow("sheet note, plan note, list click") << "note" << "note" << "click";
        QTest::newRow("sheet line, plan «Состав», list click") << "line" << "lines" << "click";
        QTest::newRow("sheet note, plan «Состав», Down") << "note" << "lines" << "down";
        QTest::newRow("sheet line, plan note, Down") << "line" << "note" << "down";
        QTest::newRow("sheet line, plan «Состав», a name typed into the list and Tab") << "line" << "lines" << "name";
        QTest::newRow("sheet note, plan note, Esc") << "note" << "note" << "esc";
        QTest::newRow("sheet line, plan «Состав», Esc") << "line" << "lines" << "esc";
        QTest::newRow("sheet note, plan «Состав», the tab's ✕") << "note" << "lines" << "tab";
        QTest::newRow("sheet line, plan note, the dock title's ✕") << "line" << "note" << "title";
    }

    void oneQuestionOverBothWindows()
    {
        QFETCH(QString, sheetPart);
        QFETCH(QString, planPart);
        QFETCH(QString, road);
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        PanelZvInspectionSheetLines *lines = sheets->pnlInspectionSheetLines;
        // Sheet 2 is the start for all rows, since it has both a line to edit and a stored plan.
        clickListRow(head->tblReference, head->cmbList, QStringLiteral("2"));
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        PanelWP *panel = openPlansFrom(head);
        QVERIFY(panel);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("7"));

        // The sheet's part, typed as the user types it.
        QSumTableWidget *table = lines->tblReference;
        // Row 0 is the only line rows() gives sheet 2, with a sum of 1500.00.
        const QModelIndex sum = table->model()->index(0, PanelZvInspectionSheetLines::WorkSumColumn);
        // Docks tabbed together show one at a time, and widgets in a hidden one can't take the
        // focus, so the dock to be typed into is raised first.
        dock(QStringLiteral("1"))->raise();
        if (sheetPart == QLatin1String("note")) {
            typeAtEnd(head->edComment, QStringLiteral("Крыша"));
        } else {
            // Tab 1 holds the sheet's lines, tab 0 its head.
            sheets->tabWidget->setCurrentIndex(1);
            QCOMPARE(table->rowCount(), 1);
            table->setFocus(Qt::OtherFocusReason);
            table->setCurrentIndex(sum);
            table->edit(sum);
            // The cell editor is a line edit created inside the table's viewport; it is found
            // there once pending events have run. The last one is taken, as an earlier editor may
            // still be waiting for its deletion.
            QApplication::processEvents();
            const QList<QLineEdit *> editors = table->viewport()->findChildren<QLineEdit *>();
            QVERIFY(!editors.isEmpty());
            // Selecting the old sum makes the keys replace it: 1500.00 becomes 1750 instead of
            // having the digits added to it. Return then commits the editor to the cell.
            editors.last()->selectAll();
            QTest::keyClicks(editors.last(), QStringLiteral("1750"));
            QTest::keyClick(editors.last(), Qt::Key_Return);
            QApplication::processEvents();
            QVERIFY(lines->hasUnsavedLines());
            // Back to the head, the unsaved line staying behind on the other tab. The question
            // must find it there, and "Нет" must leave tab 0 in front.
            sheets->tabWidget->setCurrentIndex(0);
        }
        // Reads the widgets anew at each call, so the same check serves before the question and
        // after "Нет". The sum is compared by its beginning only, so that 1750 and 1750.00 both
        // pass. The note is compared whole, which works because sheet 2 starts with an empty one.
        const auto sheetTyped = [&] {
            return sheetPart == QLatin1String("note") ? head->edComment->toPlainText() == QStringLiteral("Крыша")
                                                      : table->item(0, PanelZvInspectionSheetLines::WorkSumColumn)
                                                                ->text()
                                                            .startsWith(QStringLiteral("1750"));
        };

        // The plan's part.
        dock(QStringLiteral("2"))->raise();
        // Taken outside the branch because the field is checked to be empty after "Да" in all
        // rows, including those that type only the plan's note.
        QLineEdit *months = panel->pnlCalculTariffs->pnlConstExps->edMonths;
        if (planPart == QLatin1String("note")) {
            panel->tabWidget->setCurrentIndex(0);
            typeAtEnd(panel->pnlWorkPlan->edComment, QStringLiteral(" X"));
        } else {
            // Brings up the plan's tab 1, which must still be current after "Нет"; the months
            // field is on the first page inside it.
            panel->GoToLines();
            panel->pnlCalculTariffs->tabExps->setCurrentIndex(0);
            months->setFocus(Qt::MouseFocusReason);
            months->selectAll();
            typeText(months, QStringLiteral("6"));
        }
        const auto planTyped = [&] {
            return planPart == QLatin1String("note")
                       ? panel->pnlWorkPlan->edComment->toPlainText() == QStringLiteral("Осенний осмотр X")
                       : months->text() == QStringLiteral("6");
        };
        // Both inputs must really have landed before a road is taken; otherwise a wrong question
        // text later would point at the wrong cause.
        QVERIFY(sheetTyped());
        QVERIFY(planTyped());

        dock(QStringLiteral("1"))->raise();
        // Run twice, first answered "Нет" and then "Да", so it may rely only on the state that
        // "Нет" must restore. A QVERIFY that fails in here returns from the lambda and not from
        // the test; the test function goes on to its own checks of the questions.
        const std::function<void()> act = [&] {
            if (road == QLatin1String("click")) {
                clickListRow(head->tblReference, head->cmbList, QStringLiteral("3"));
            } else if (road == QLatin1String("down")) {
                // setFocus is not virtual, so the cast makes sure that QWidget's own version with
                // the focus reason is called on the list.
                static_cast<QWidget *>(head->cmbList)->setFocus(Qt::MouseFocusReason);
                // Sheet 3 comes right after sheet 2 in the list, so one Down leaves sheet 2 for
                // it.
                QTest::keyClick(head->cmbList, Qt::Key_Down);
            } else if (road == QLatin1String("name")) {
                static_cast<QWidget *>(head->cmbList)->setFocus(Qt::MouseFocusReason);
                head->cmbList->lineEdit()->selectAll();
                // "08.12" is the beginning of sheet 3's caption "08.12.2026, №2 / ул. Ленина д.
                // 12". Typing it and leaving with Tab must choose that sheet just as a click does.
                typeText(head->cmbList->lineEdit(), QStringLiteral("08.12"));
                QTest::keyClick(head->cmbList->lineEdit(), Qt::Key_Tab);
            } else if (road == QLatin1String("esc")) {
                // Esc clears the head, so this road ends with no sheet at all, while the list
                // roads end on sheet 3.
                QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
            } else if (road == QLatin1String("tab")) {
                QAbstractButton *close = tabCloseButton(QStringLiteral("Ведомости осмотров"));
                QVERIFY(close);
                close->click();
            } else {
                QDockWidget *sheetsDock = dock(QStringLiteral("1"));
                // This is the object name Qt gives the close button in a dock widget's title bar.
                auto *close = sheetsDock ? sheetsDock->findChild<QAbstractButton *>(
                                  QStringLiteral("qt_dockwidget_closebutton"))
                                         : nullptr;
                QVERIFY(close);
                close->click();
            }
        };
        // The keys of the sheet and the plan joined, "2|7" at the start. The "Да" run expects the
        // same "2|7" although the head ends on another sheet or none, which shows that nothing
        // moved before the answer.
        const auto shown = [&] { return head->SheetKey + QLatin1Char('|') + panel->pnlWorkPlan->PlanKey; };

        // The count of one is the point: the sheet's and the plan's input have to be joined in a
        // single text, not asked about one after the other.
        const AskedQuestions no = answerQuestions(act, false, shown);
        QCOMPARE(no.texts.size(), 1);
        QVERIFY(no.noPreselected);
        QCOMPARE(no.probed, QStringLiteral("2|7"));
        // The two sheet parts are worded differently: the head's input names the sheet by its
        // caption, the lines' input also names the tab "Состав" and takes the caption from that
        // tab's own list.
        const QString sheetWords = sheetPart == QLatin1String("note")
                                       ? QStringLiteral("изменения ведомости осмотра «03.12.2026, №1 / ул. Ленина д. 14»")
                                       : QStringLiteral("изменения строк ведомости осмотра «%1» на вкладке «Состав»")
                                             .arg(lines->cmbSheet->currentText());
        // The ending tells what the road would do: Esc clears the form, the two ✕ close the
        // window, and the list roads (click, Down, typed name) add nothing of the kind.
        const QString ending = road == QLatin1String("esc")   ? QStringLiteral("Очистить форму и отказаться от них?")
                               : road == QLatin1String("tab") || road == QLatin1String("title")
                                   ? QStringLiteral("Закрыть окно и отказаться от них?")
                                   : QStringLiteral("Отказаться от них?");
        // Both places are filled by one arg() call, so a percent sign followed by a digit in a
        // caption would not be taken for the second place. With the sheet's note and Esc, the text
        // names the sheet of 03.12.2026 first, then plan №1, and ends with "Очистить форму и
        // отказаться от них?".
        QCOMPARE(no.texts.first(), QStringLiteral("Не сохранены: в окне «Ведомости осмотров» — %1; в окне «Планы работ» — "
                                                  "изменения плана работ №1 от 04.12.2026. %2")
                                       .arg(sheetWords, ending));
        // "Нет": both windows as shown, the input kept in each part.
        QVERIFY(window->panelCodes.contains(QStringLiteral("1")));
        // The key is checked in the head, the list, the lines and both plan panels, because each
        // holds its own. Had the list alone moved on to sheet 3, the windows would disagree about
        // the sheet shown.
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(lines->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("7"));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("7"));
        QCOMPARE(panel->tabWidget->currentIndex(), planPart == QLatin1String("note") ? 0 : 1);
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        QCOMPARE(sheets->tabWidget->currentIndex(), 0);
        QVERIFY(sheets->tabWidget->isTabEnabled(1));
        QVERIFY(sheetTyped());
        QVERIFY(planTyped());

        // "Да": one question, both dropped.
        const AskedQuestions yes = answerQuestions(act, true, shown);
        // The same road asks again after "Нет", so the refusal neither dropped the input nor
        // marked it as already asked about.
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(yes.probed, QStringLiteral("2|7"));
        QVERIFY(!closingAsks(panel));
        // Only the typed text is ruled out here; the plan now on screen depends on the road. The
        // months are empty in all of them, since none ends on plan 7.
        QVERIFY(panel->pnlWorkPlan->edComment->toPlainText() != QStringLiteral("Осенний осмотр X"));
        QCOMPARE(months->text(), QString());
        if (road == QLatin1String("tab") || road == QLatin1String("title")) {
            // The wait lets the event loop run, as the window may leave the list only after the
            // click has returned.
            QTRY_VERIFY(!window->panelCodes.contains(QStringLiteral("1")));
            QVERIFY(panel->SheetKey.isEmpty());
            // Opened again, the sheets ask nothing on any row.
            sheets = openSheets();
            QVERIFY(sheets);
            head = sheets->pnlInspectionSheets;
        } else {
            // Esc leaves no sheet and the other roads sheet 3, which has no plan, so the plan key
            // is empty in both cases.
            const QString next = road == QLatin1String("esc") ? QString() : QStringLiteral("3");
            QCOMPARE(head->SheetKey, next);
            QCOMPARE(panel->SheetKey, next);
            QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
            QVERIFY(!lines->hasUnsavedLines());
            QVERIFY(head->edComment->toPlainText().isEmpty());
        }
        // Going back to sheet 2 must be silent. The keys checked after it show that the click
        // really moved the windows, so the empty list of questions doesn't come from a road not
        // taken.
        const AskedQuestions next = answerQuestions([&] { clickListRow(head->tblReference, head->cmbList, QStringLiteral("2")); }, false);
        QCOMPARE(next.texts, QStringList());
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("7"));
    }

    // Only the plan typed, the sheets' tab closed by its ✕: the plan asks in its own words
    // before the tab goes; "Нет" keeps the tab, the plan and its sheet; "Да" closes the tab
    // and frees the plan, with no second question.
    void closingTheSheetsAsksForThePlanFirst()
    {
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        clickListRow(head->tblReference, head->cmbList, QStringLiteral("2"));
        PanelWP *panel = openPlansFrom(head);
        QVERIFY(panel);
        panel->tabWidget->setCurrentIndex(0);
        typeAtEnd(panel->pnlWorkPlan->edComment, QStringLiteral(" X"));
        dock(QStringLiteral("1"))->raise();
        // Looks the button up at each call rather than keeping it, and waits for the tab to
        // appear, so the second call doesn't depend on a button from before the first question.
        const auto closeSheets = [this] {
            QAbstractButton *close = nullptr;
            QTRY_VERIFY((close = tabCloseButton(QStringLiteral("Ведомости осмотров"))) != nullptr);
            close->click();
        };
        // The number of open windows, then the key of the sheet the plan follows. In "2|2" the
        // first 2 is a count and the second is sheet 2.
        const auto shown = [&] { return QString::number(window->panelCodes.size()) + QLatin1Char('|') + panel->SheetKey; };

        const AskedQuestions no = answerQuestions(closeSheets, false, shown);
        // With nothing typed in the sheets there is no list of two windows: the text speaks of the
        // plan alone and says that it will be shown without a sheet.
        QCOMPARE(no.texts, QStringList{QStringLiteral("Изменения плана работ №1 от 04.12.2026 не сохранены. Показать план "
                                                      "работ без ведомости осмотра и отказаться от них?")});
        QVERIFY(no.noPreselected);
        QCOMPARE(no.probed, QStringLiteral("2|2"));
        // Compared as a list, so the order counts too: the sheets were opened first.
        QCOMPARE(window->panelCodes, (QStringList{"1", "2"}));
        QCOMPARE(panel->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QStringLiteral("Осенний осмотр X"));

        const AskedQuestions yes = answerQuestions(closeSheets, true);
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(window->panelCodes, QStringList{"2"});
        QVERIFY(panel->SheetKey.isEmpty());
        QVERIFY(!closingAsks(panel));
    }

    // Sheet 3 shown, the plans beside it prepare a new plan; its note typed, Alt+D in the
    // sheet's head: the deletion question names the plan's input too, "Нет" preselected and
    // keeping both; "Да" deletes the sheet, the plan follows none without a second question.
    void deletionAsksOnceForThePlanToo()
    {
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        clickListRow(head->tblReference, head->cmbList, QStringLiteral("3"));
        PanelWP *panel = openPlansFrom(head);
        QVERIFY(panel);
        // Sheet 3 has no stored plan, so the input is typed into a plan without a key. That is why
        // the question can name it only as "новый план работ", with no number or date.
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->SheetKey, QStringLiteral("3"));
        panel->tabWidget->setCurrentIndex(0);
        typeAtEnd(panel->pnlWorkPlan->edComment, QStringLiteral("Протечка"));
        dock(QStringLiteral("1"))->raise();
        // Asks the database and not the form, because the head keeps or clears its fields apart
        // from whether the row was deleted.
        const auto sheetStored = [] {
            QSqlQuery query(mainDatabase);
            return query.exec(QStringLiteral("SELECT COUNT(*) FROM zv_inspection_sheets WHERE sheet_key = 3")) && query.next()
                   && query.value(0).toInt() == 1;
        };
        // The key goes to a field inside the head, so the shortcut is tried from where the user
        // would be typing.
        const auto deleteSheet = [head] { QTest::keyClick(head->edDate->edDate, Qt::Key_D, Qt::AltModifier); };

        const AskedQuestions no = answerQuestions(deleteSheet, false);
        QCOMPARE(no.texts, QStringList{QStringLiteral("Удалить ведомость осмотра «08.12.2026, №2 / ул. Ленина д. 12»? Не "
                                                      "сохранено и будет отброшено: в окне «Планы работ» — новый план работ.")});
        QVERIFY(no.noPreselected);
        QVERIFY(sheetStored());
        QCOMPARE(head->SheetKey, QStringLiteral("3"));
        QCOMPARE(panel->SheetKey, QStringLiteral("3"));
        QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QStringLiteral("Протечка"));

        const AskedQuestions yes = answerQuestions(deleteSheet, true);
        // One question covers both the deletion and the lost plan input; when the plan then loses
        // its sheet, it must not ask for itself.
        QCOMPARE(yes.texts.size(), 1);
        QVERIFY(!sheetStored());
        QVERIFY(head->SheetKey.isEmpty());
        QVERIFY(panel->SheetKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QString());
        QVERIFY(!closingAsks(panel));
    }

    void nothingTypedAsksNothing_data()
    {
        // The empty value leaves the plans unopened, so the panel stays null in the test and the
        // checks on the plan are skipped.
        QTest::addColumn<QString>("plansOpened");
        QTest::newRow("the sheets alone") << QString();
        QTest::newRow("the plans opened from a sheet") << "sheet";
        QTest::newRow("the plans opened first, from the menu") << "menu";
    }

    // Opened from the menu, nothing typed: the row «08.12.2026, 2» clicked shows sheet 3 and
    // asks nothing; so do Up and Down, the tab closed by its ✕ and by the dock title's ✕, the
    // window opened again and its rows clicked, and the program closed. The plans follow
    // each sheet (the new plan they prepare for sheet 3 is no input) and ask nothing when
    // the sheets close.
    void nothingTypedAsksNothing()
    {
        QFETCH(QString, plansOpened);
        // Lives through the whole test, so a question raised at any step stays in its list and
        // shows at the next comparison.
        DialogAnswerer answerer;
        PanelWP *panel = nullptr;
        if (plansOpened == QLatin1String("menu")) {
            // Here the plans are open before any sheet is, and must start following once one is
            // chosen.
            window->ui->actWorkPlan->trigger();
            panel = openedPlans(window.get());
            QVERIFY(panel);
        }
        // Three passes, each opening the sheets anew: the first closes by the tab, the second by
        // the dock title, and the empty one leaves the window open for the program to be closed
        // over it. The plans' panel is kept between passes, so it has to follow a sheets' window
        // opened after it.
        for (const QString &closing : {QStringLiteral("tab"), QStringLiteral("title"), QString()}) {
            PanelIS *sheets = openSheets();
            QVERIFY(sheets);
            PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
            // Up and Down below need two rows to move between.
            QVERIFY(head->cmbList->count() >= 2);
            clickListRow(head->tblReference, head->cmbList, QStringLiteral("3"));
            QCOMPARE(head->SheetKey, QStringLiteral("3"));
            QCOMPARE(head->cmbList->currentText(), QStringLiteral("08.12.2026, №2 / ул. Ленина д. 12"));
            // Only the first pass opens the plans; the later ones reuse the panel.
            if (plansOpened == QLatin1String("sheet") && !panel) {
                panel = openPlansFrom(head);
                QVERIFY(panel);
                dock(QStringLiteral("1"))->raise();
            }
            if (panel) {
                QCOMPARE(panel->SheetKey, QStringLiteral("3"));
                QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
            }
            static_cast<QWidget *>(head->cmbList)->setFocus(Qt::MouseFocusReason);
            // From sheet 3, Up gives sheet 2 and Down gives sheet 3 again, so the plans pass from
            // the new plan to the stored one and back without counting either as input.
            QTest::keyClick(head->cmbList, Qt::Key_Up);
            QCOMPARE(head->SheetKey, QStringLiteral("2"));
            QTest::keyClick(head->cmbList, Qt::Key_Down);
            QCOMPARE(head->SheetKey, QStringLiteral("3"));
            clickListRow(head->tblReference, head->cmbList, QStringLiteral("2"));
            clickListRow(head->tblReference, head->cmbList, QStringLiteral("3"));
            QCOMPARE(head->SheetKey, QStringLiteral("3"));
            if (panel)
                QCOMPARE(panel->SheetKey, QStringLiteral("3"));
            QCOMPARE(answerer.texts, QStringList());
            // The last pass stops here, with the sheets still open, so that closing the main
            // window meets them as the user left them.
            if (closing.isEmpty())
                break;
            // A dock alone has no tab: its title's ✕ is the one there is.
            QAbstractButton *close = nullptr;
            if (closing == QLatin1String("tab") && panel)
                QTRY_VERIFY((close = tabCloseButton(QStringLiteral("Ведомости осмотров"))) != nullptr);
            // Taken for the "title" pass, and also for the "tab" pass when the sheets stand alone.
            if (!close)
                close = dock(QStringLiteral("1"))->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
            QVERIFY(close);
            close->click();
            QTRY_VERIFY(!window->panelCodes.contains(QStringLiteral("1")));
            // Gives anything queued by the closing a chance to run, so a late question would still
            // be caught by the next comparison.
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
            if (panel) {
                QVERIFY(panel->SheetKey.isEmpty());
                QVERIFY(!closingAsks(panel));
            }
        }
        // close() returns false when the window refuses to close, so this fails even if the
        // refusal came without a question.
        QVERIFY(window->close());
        QCOMPARE(answerer.texts, QStringList());
    }
};

VELMORA_TEST_MAIN(TestSheetPlanQuestion)
#include "tst_db_sheetplanquestion.moc"
