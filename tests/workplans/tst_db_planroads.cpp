// Every road that moves "Планы работ" off the plan shown, tried with input typed in each part
// of the window (the head's note and number, a line of "Постоянные затраты", a new line typed
// there, a percent of "Затраты на управление", a cell of "Затраты по дефектам", a new plan's
// note): another plan clicked in the list, Down or Up in the list's field, another plan's name
// typed there and Tab, the period "‹", Esc and Alt+R on either tab, the tab closed, the
// program quit. Each asks once, naming the plan; "Нет" leaves the list, the head and every
// tab on the plan shown with the input; "Да" drops the input everywhere and the next road
// asks nothing. A road that drops nothing of the input (Esc in "Состав" over the head's note,
// another period or Alt+R over a new plan) asks nothing and keeps it. Nothing typed asks
// nothing, and a stored line's figures are shown as stored whenever the window shows them
// again.
#include "dialoganswerer.h"
#include "maindocks.h"
#include "peerwrite.h"
#include "russianlocale.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelwp.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace WorkPlanFixtures;

namespace {

// House 1 has an area; plan 1 has a constant line whose stored tariff is not what its total
// gives at that area (0,5 where 453 / (120,5 × 12) is 0,3133), a management line and a
// defect line of its sheet 13.
const char *const linesSql =
    "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (9, 1, 2026, 120.5);\n"
    "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n"
    "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Управление домом');\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0.5, 453, NULL, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 10, 0.1, 144.6, 12);\n"
    "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) VALUES (1, 'Кровля', 7301);\n"
    "INSERT INTO zv_materials (material_key, material_name) VALUES (1, 'Шифер');\n"
    "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Протечки');\n"
    "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) "
    "VALUES (1, 1, 1, 1);\n"
    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) "
    "VALUES (1, 13, 1, 1);\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (1, 1, 1, 0.5, 1000, 1000, 12, 'Срочно');\n";

// The questions `act` provokes, each answered "Да" or "Нет".
QStringList answering(const std::function<void()> &act, bool yes)
{
    DialogAnswerer answerer(QList<QMessageBox::StandardButton>{yes ? QMessageBox::Yes : QMessageBox::No, yes ? QMessageBox::Yes : QMessageBox::No});
    act();
    QApplication::processEvents();
    return answerer.texts;
}

void typeOver(QLineEdit *edit, const QString &text)
{
    edit->QWidget::setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

int rowOf(const QPopComboBox *list, const QString &key)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->codeAt(row) == key)
            return row;
    }
    return -1;
}

void clickRow(QPopTableView *table, int row)
{
    const QRect cell = table->visualRect(table->model()->index(row, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
}

QString cellText(const QSumTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

enum Part { HeadNote, HeadNumber, ConstLine, NewConstLine, ManagePercent, DefectCell, NewPlanNote };
enum Road { ListClick, ListKey, ListName, PeriodBack, EscHead, EscLines, AltRHead, AltKLines, Closing, Quitting };

} // namespace

Q_DECLARE_METATYPE(Part)
Q_DECLARE_METATYPE(Road)

class TestPlanRoads : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;
    PanelWP *panel = nullptr;

    PanelWorkPlan *head() const { return panel->pnlWorkPlan; }
    PanelCalculTariffs *lines() const { return panel->pnlCalculTariffs; }

    // Plan 1 shown, clicked in the list as a user does.
    bool showPlanOne()
    {
        window->ui->actWorkPlan->trigger();
        panel = MainDocks::openedPlans(window.get());
        if (!panel)
            return false;
        const int row = rowOf(head()->cmbList, QStringLiteral("1"));
        if (row < 0)
            return false;
        clickRow(head()->tblReference, row);
        return head()->PlanKey == QLatin1String("1") && lines()->PlanKey == QLatin1String("1");
    }

    void openExpenseTab(int tab)
    {
        panel->tabWidget->setCurrentIndex(1);
        lines()->tabExps->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // A line of an expense list clicked.
    static void clickLine(QPopTableView *table)
    {
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

    // Types into the part; gives what the part shows of it.
    QString type(Part part)
    {
        switch (part) {
        case HeadNote:
            panel->tabWidget->setCurrentIndex(0);
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->edComment, Qt::Key_End);
            QTest::keyClicks(head()->edComment, QStringLiteral(" X"));
            break;
        case HeadNumber:
            panel->tabWidget->setCurrentIndex(0);
            typeOver(head()->edNumber, QStringLiteral("1-А"));
            break;
        case ConstLine:
            openExpenseTab(0);
            clickLine(lines()->pnlConstExps->tblReference);
            typeOver(lines()->pnlConstExps->edMonths, QStringLiteral("6"));
            break;
        case NewConstLine:
            openExpenseTab(0);
            typeOver(lines()->pnlConstExps->edMonths, QStringLiteral("6"));
            break;
        case ManagePercent:
            openExpenseTab(2);
            clickLine(lines()->pnlManageExps->tblReference);
            typeOver(lines()->pnlManageExps->edPercent, QStringLiteral("7"));
            break;
        case NewPlanNote:
            // Esc over plan 1 with nothing typed: a new plan, its note typed.
            panel->tabWidget->setCurrentIndex(0);
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->edComment, Qt::Key_Escape);
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(head()->edComment, QStringLiteral("New"));
            break;
        case DefectCell: {
            openExpenseTab(1);
            QSumTableWidget *table = lines()->pnlDefectExps->tblReference;
            table->setFocus();
            table->setCurrentCell(0, PanelZvWorkPlanDefectExps::MonthsColumn);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!editor || editor->parentWidget() != table->viewport())
                table->editItem(table->item(0, PanelZvWorkPlanDefectExps::MonthsColumn));
            editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!editor)
                return QStringLiteral("<no cell editor>");
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, QStringLiteral("6"));
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        }
        }
        QApplication::processEvents();
        return shown(part);
    }

    QString shown(Part part) const
    {
        switch (part) {
        case HeadNote:
        case NewPlanNote:
            return head()->edComment->toPlainText();
        case HeadNumber:
            return head()->edNumber->text();
        case ConstLine:
        case NewConstLine:
            return lines()->pnlConstExps->edMonths->text();
        case ManagePercent:
            return lines()->pnlManageExps->edPercent->dbText();
        case DefectCell:
            return cellText(lines()->pnlDefectExps->tblReference, 0, PanelZvWorkPlanDefectExps::MonthsColumn);
        }
        return QString();
    }


    // Takes the road, on the tab it is taken from.
    void take(Road road)
    {
        switch (road) {
        case ListClick:
        case ListKey: {
            panel->tabWidget->setCurrentIndex(0);
            QApplication::processEvents();
            const int row = rowOf(head()->cmbList, QStringLiteral("1"));
            const int other = rowOf(head()->cmbList, QStringLiteral("2"));
            if (road == ListClick) {
                clickRow(head()->tblReference, other);
            } else {
                head()->cmbList->QWidget::setFocus(Qt::MouseFocusReason);
                QTest::keyClick(head()->cmbList, other > row ? Qt::Key_Down : Qt::Key_Up);
            }
            break;
        }
        case ListName: {
            panel->tabWidget->setCurrentIndex(0);
            // The focus leaves the field only in the active window.
            QApplication::setActiveWindow(window.get());
            QLineEdit *name = head()->cmbList->lineEdit();
            name->setFocus(Qt::MouseFocusReason);
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
            typeText(name, QStringLiteral("05.12.2026, №2 / ул. Ленина д. 14"));
            QTest::keyClick(name, Qt::Key_Tab);
            break;
        }
        case Quitting:
            window->close();
            break;
        case PeriodBack:
            panel->tabWidget->setCurrentIndex(0);
            QTest::mouseClick(head()->periodEdit->pbPrev, Qt::LeftButton);
            break;
        case EscHead:
            panel->tabWidget->setCurrentIndex(0);
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->edComment, Qt::Key_Escape);
            break;
        case EscLines:
            openExpenseTab(2);
            lines()->pnlManageExps->edMonths->QWidget::setFocus(Qt::MouseFocusReason);
            QTest::keyClick(lines()->pnlManageExps->edMonths, Qt::Key_Escape);
            break;
        case AltRHead:
            panel->tabWidget->setCurrentIndex(0);
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->edComment, Qt::Key_R, Qt::AltModifier);
            break;
        case AltKLines:
            openExpenseTab(0);
            lines()->pnlConstExps->edTotalSum->QWidget::setFocus(Qt::MouseFocusReason);
            QTest::sendKeyEvent(QTest::Click, lines()->pnlConstExps->edTotalSum, Qt::Key(0x41A), QStringLiteral("к"),
                                Qt::AltModifier);
            break;
        case Closing:
            window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("2")))->close();
            break;
        }
        QApplication::processEvents();
    }

    // Whether the road drops input typed in `part`: Esc in "Состав" clears the tabs, not the
    // head; another period and Alt+R keep a new plan being typed.
    static bool drops(Part part, Road road)
    {
        if (road == EscLines && (part == HeadNote || part == HeadNumber))
            return false;
        return !(part == NewPlanNote && (road == PeriodBack || road == AltRHead));
    }

    // The rows of the list selected.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : head()->tblReference->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }

    bool closingAsks() const { return MainDocks::closingAsks(panel); }

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        WORKPLANS_OPEN();
        TESTDB_EXEC(QString::fromUtf8(linesSql));
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    void cleanup()
    {
        {
            DialogAnswerer letGo(QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::Yes});
            window.reset();
        }
        panel = nullptr;
        TestDb::closeMain();
    }

    // The list could not be read (another connection had the plans' table out of reach for a
    // moment) while plan 1 is shown: it stays shown as plan 1, and a note typed into it, or
    // another house chosen for it, asks on each road as with the list read (the house of a
    // plan shown is the plan's own, not the list's criterion). "Нет" keeps it; "Да" reads
    // plan 1 anew as stored, or starts a new plan with nothing of plan 1 in it, nothing stored.
    void unreadListRoadsAsk_data()
    {
        QTest::addColumn<bool>("house");
        QTest::addColumn<Road>("road");
        QTest::addColumn<bool>("yes");
        for (const bool house : {false, true}) {
            for (const auto &road : {std::make_pair(PeriodBack, "‹"), std::make_pair(AltRHead, "Alt+R"),
                                     std::make_pair(EscHead, "Esc")}) {
                for (const bool yes : {false, true}) {
                    const QString name = QStringLiteral("%1, %2, %3")
                                             .arg(house ? QStringLiteral("house") : QStringLiteral("note"),
                                                  QString::fromUtf8(road.second),
                                                  yes ? QStringLiteral("Да") : QStringLiteral("Нет"));
                    QTest::newRow(qPrintable(name)) << house << road.first << yes;
                }
            }
        }
    }

    void unreadListRoadsAsk()
    {
        QFETCH(bool, house);
        QFETCH(Road, road);
        QFETCH(bool, yes);
        QVERIFY(showPlanOne());
        PEER_WRITE("ALTER TABLE zv_work_plans RENAME COLUMN plan_number TO plan_number_away");
        {
            DialogAnswerer answerer;
            take(AltRHead);
            QTRY_VERIFY(!answerer.titles.isEmpty());
        }
        PEER_WRITE("ALTER TABLE zv_work_plans RENAME COLUMN plan_number_away TO plan_number");
        QCOMPARE(head()->cmbList->count(), 0);
        QCOMPARE(head()->PlanKey, QStringLiteral("1"));
        QCOMPARE(head()->edComment->toPlainText(), QStringLiteral("Весенний осмотр"));
        QCOMPARE(head()->cmbHouse->currentText(), QStringLiteral("ул. Ленина д. 12"));
        QString note = QStringLiteral("Весенний осмотр");
        QString houseName = QStringLiteral("ул. Ленина д. 12");
        if (house) {
            // The next house of the drop-down, chosen by the keyboard.
            head()->cmbHouse->QWidget::setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->cmbHouse, Qt::Key_Down);
            houseName = QStringLiteral("ул. Ленина д. 14");
        } else {
            head()->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(head()->edComment, Qt::Key_End, Qt::ControlModifier);
            typeText(head()->edComment, QStringLiteral(" X"));
            note += QStringLiteral(" X");
        }
        QApplication::processEvents();
        QCOMPARE(head()->cmbHouse->currentText(), houseName);
        QCOMPARE(head()->edComment->toPlainText(), note);

        const QStringList asked = answering([&] { take(road); }, yes);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT comment, house_code FROM zv_work_plans WHERE plan_key = 1")),
                 QStringList{"Весенний осмотр|1"});
        if (!yes) {
            QCOMPARE(head()->edComment->toPlainText(), note);
            QCOMPARE(head()->cmbHouse->currentText(), houseName);
            QCOMPARE(head()->PlanKey, QStringLiteral("1"));
            return;
        }
        const bool reread = road == AltRHead;
        QCOMPARE(head()->cmbList->currentCode(), reread ? QStringLiteral("1") : QString());
        QCOMPARE(head()->edComment->toPlainText(), reread ? QStringLiteral("Весенний осмотр") : QString());
        if (reread)
            QCOMPARE(head()->cmbHouse->currentText(), QStringLiteral("ул. Ленина д. 12"));
        QVERIFY(!closingAsks());
    }

    void roads_data()
    {
        QTest::addColumn<Part>("part");
        QTest::addColumn<Road>("road");
        const QList<QPair<const char *, Part>> parts{{"head's note", HeadNote},
                                                     {"head's number", HeadNumber},
                                                     {"constant line's months", ConstLine},
                                                     {"new constant line", NewConstLine},
                                                     {"management line's percent", ManagePercent},
                                                     {"defect line's months cell", DefectCell},
                                                     {"new plan's note", NewPlanNote}};
        const QList<QPair<const char *, Road>> roads{{"another plan clicked", ListClick},
                                                     {"Down or Up in the list's field", ListKey},
                                                     {"another plan's name typed into the list's field, Tab", ListName},
                                                     {"the period ‹", PeriodBack},
                                                     {"Esc in the head", EscHead},
                                                     {"Esc in «Затраты на управление»", EscLines},
                                                     {"Alt+R in the head", AltRHead},
                                                     {"Alt+К in «Постоянные затраты»", AltKLines},
                                                     {"the tab closed", Closing},
                                                     {"the program quit", Quitting}};
        for (const auto &part : parts) {
            for (const auto &road : roads) {
                // A new plan has no "Состав".
                if (part.second == NewPlanNote && (road.second == EscLines || road.second == AltKLines))
                    continue;
                QTest::addRow("%s, %s", part.first, road.first) << part.second << road.second;
            }
        }
    }

    void roads()
    {
        QFETCH(Part, part);
        QFETCH(Road, road);
        QVERIFY(showPlanOne());
        const QString before = shown(part);
        const QString typed = type(part);
        QVERIFY2(typed != before, qPrintable(typed));
        QVERIFY(closingAsks());

        const QStringList no = answering([&] { take(road); }, false);
        if (!drops(part, road)) {
            QCOMPARE(no, QStringList());
            QCOMPARE(shown(part), typed);
            QVERIFY(closingAsks());
            return;
        }
        QCOMPARE(no.size(), 1);
        QVERIFY2(no.first().contains(QStringLiteral("не сохранен")), qPrintable(no.first()));
        // The list's roads name what is shown; quitting names the window.
        const QString plan = part == NewPlanNote ? QString() : QStringLiteral("1");
        if (road == ListClick || road == ListKey || road == ListName || road == PeriodBack)
            QVERIFY2(no.first().contains(plan.isEmpty() ? QStringLiteral("Новый план работ")
                                                        : QStringLiteral("плана работ №1 от 01.12.2026")),
                     qPrintable(no.first()));
        if (road == Quitting)
            QVERIFY2(no.first().contains(QStringLiteral("Планы работ")), qPrintable(no.first()));
        // "Нет": every part on the plan shown with the input.
        QCOMPARE(head()->PlanKey, plan);
        QCOMPARE(head()->cmbList->currentCode(), plan);
        QCOMPARE(selectedRows(), plan.isEmpty() ? QList<int>() : QList<int>{rowOf(head()->cmbList, plan)});
        if (!plan.isEmpty())
            QCOMPARE(head()->edDate->edDate->text(), QStringLiteral("01.12.2026"));
        QCOMPARE(lines()->PlanKey, plan);
        QCOMPARE(shown(part), typed);
        QVERIFY(window->isVisible() && window->panelCodes.contains(QStringLiteral("2")));

        // "Да": the input goes, and nothing is left to ask about.
        const QStringList yes = answering([&] { take(road); }, true);
        QCOMPARE(yes.size(), 1);
        if (road == Closing || road == Quitting) {
            QVERIFY(!window->panelCodes.contains(QStringLiteral("2")) || !window->isVisible());
            return;
        }
        QVERIFY2(shown(part) != typed, qPrintable(shown(part)));
        QVERIFY(!closingAsks());
        const QStringList next = answering([&] { take(road == EscHead ? AltRHead : EscHead); }, false);
        QCOMPARE(next, QStringList());
    }

    void headRoadsKeepTheComposition_data()
    {
        QTest::addColumn<Part>("part");
        QTest::addColumn<bool>("save");
        const QList<QPair<const char *, Part>> parts{{"a constant line's months", ConstLine},
                                                     {"a new constant line", NewConstLine},
                                                     {"a management line's percent", ManagePercent},
                                                     {"a defect line's months cell", DefectCell}};
        for (const auto &part : parts) {
            QTest::addRow("%s, the head's note saved", part.first) << part.second << true;
            QTest::addRow("%s, the plan double-clicked", part.first) << part.second << false;
        }
    }

    // Input typed in "Состав", then the head's note typed and saved with "Ok", or the plan
    // shown double-clicked in the list (which shows "Состав"): the note is stored, and what
    // "Состав" holds stays typed on the plan shown, still asked about.
    void headRoadsKeepTheComposition()
    {
        QFETCH(Part, part);
        QFETCH(bool, save);
        QVERIFY(showPlanOne());
        const QString typed = type(part);
        panel->tabWidget->setCurrentIndex(0);
        {
            DialogAnswerer answerer;
            if (save) {
                head()->edComment->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(head()->edComment, Qt::Key_End);
                QTest::keyClicks(head()->edComment, QStringLiteral(" Y"));
                QTest::mouseClick(head()->pbOk, Qt::LeftButton);
            } else {
                const QRect cell = head()->tblReference->visualRect(
                    head()->tblReference->model()->index(rowOf(head()->cmbList, QStringLiteral("1")), 2));
                QTest::mouseDClick(head()->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            }
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
        }
        if (save)
            QCOMPARE(single(QStringLiteral("SELECT comment FROM zv_work_plans WHERE plan_key = 1")),
                     QStringLiteral("Весенний осмотр Y"));
        else
            QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QCOMPARE(head()->PlanKey, QStringLiteral("1"));
        QCOMPARE(lines()->PlanKey, QStringLiteral("1"));
        QCOMPARE(shown(part), typed);
        if (part == ConstLine)
            QCOMPARE(lines()->pnlConstExps->cmbList->currentCode(), QStringLiteral("1"));
        QVERIFY(closingAsks());
    }

    // Alt+D in the head over months typed in "Постоянные затраты": the question names the
    // plan, "Нет" keeps the plan and the months; "Да" deletes the plan and leaves nothing
    // unsaved. Alt+D in "Постоянные затраты" over a percent typed in "Затраты на
    // управление": the line goes, the percent stays typed, and nothing else is left.
    void deletionsLeaveNothingUnsaved()
    {
        QVERIFY(showPlanOne());
        const QString months = type(ConstLine);
        panel->tabWidget->setCurrentIndex(0);
        head()->edComment->setFocus(Qt::MouseFocusReason);
        const auto headDeletion = [this] { QTest::keyClick(head()->edComment, Qt::Key_D, Qt::AltModifier); };
        const QStringList no = answering(headDeletion, false);
        QCOMPARE(no, QStringList{"Удалить план работ 01.12.2026, №1 / ул. Ленина д. 12 вместе с его строками затрат "
                                 "и работами?"});
        QCOMPARE(head()->PlanKey, QStringLiteral("1"));
        QCOMPARE(shown(ConstLine), months);
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plans WHERE plan_key = 1")), QStringLiteral("1"));

        const QString percent = type(ManagePercent);
        openExpenseTab(0);
        lines()->pnlConstExps->edTotalSum->QWidget::setFocus(Qt::MouseFocusReason);
        const QStringList line = answering(
            [this] { QTest::keyClick(lines()->pnlConstExps->edTotalSum, Qt::Key_D, Qt::AltModifier); }, true);
        QCOMPARE(line.size(), 1);
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plan_const_exps WHERE plan_key = 1")),
                 QStringLiteral("0"));
        QCOMPARE(shown(ManagePercent), percent);
        QVERIFY(closingAsks());
        openExpenseTab(2);
        QCOMPARE(answering([this] { take(EscLines); }, true).size(), 1);
        QVERIFY(!closingAsks());

        type(NewConstLine);
        panel->tabWidget->setCurrentIndex(0);
        head()->edComment->setFocus(Qt::MouseFocusReason);
        QCOMPARE(answering(headDeletion, true).size(), 1);
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plans WHERE plan_key = 1")), QStringLiteral("0"));
        QVERIFY(head()->PlanKey.isEmpty());
        QCOMPARE(shown(NewConstLine), QString());
        QVERIFY(!closingAsks());
    }

    // "Скопировать" in the head shows the copy: months typed in "Постоянные затраты" of the
    // plan copied would go with it, so it asks first; "Нет" copies nothing and keeps them,
    // "Да" shows the copy with nothing left unsaved. Nothing typed there: no question.
    void copyAsksAboutTheComposition()
    {
        QVERIFY(showPlanOne());
        const QString months = type(ConstLine);
        panel->tabWidget->setCurrentIndex(0);
        const QStringList no = answering([this] { head()->actCopy->trigger(); }, false);
        QCOMPARE(no.size(), 1);
        QVERIFY2(no.first().contains(QStringLiteral("плана работ №1 от 01.12.2026")), qPrintable(no.first()));
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plans")), QStringLiteral("3"));
        QCOMPARE(head()->PlanKey, QStringLiteral("1"));
        QCOMPARE(shown(ConstLine), months);

        QCOMPARE(answering([this] { head()->actCopy->trigger(); }, true).size(), 1);
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plans")), QStringLiteral("4"));
        const QString copy = head()->PlanKey;
        QVERIFY(!copy.isEmpty() && copy != QLatin1String("1"));
        QCOMPARE(lines()->PlanKey, copy);
        QVERIFY(!closingAsks());

        QCOMPARE(answering([this] { head()->actCopy->trigger(); }, false), QStringList());
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM zv_work_plans")), QStringLiteral("5"));
    }

    // Nothing typed: every road asks nothing, and the list roads show the plan chosen.
    void nothingTypedAsksNothing()
    {
        QVERIFY(showPlanOne());
        openExpenseTab(0);
        clickLine(lines()->pnlConstExps->tblReference);
        openExpenseTab(2);
        clickLine(lines()->pnlManageExps->tblReference);
        openExpenseTab(1);
        for (Road road : {AltKLines, AltRHead, EscLines, ListKey}) {
            QCOMPARE(answering([&] { take(road); }, false), QStringList());
        }
        QCOMPARE(head()->PlanKey, QStringLiteral("2"));
        QCOMPARE(lines()->PlanKey, QStringLiteral("2"));
        const int one = rowOf(head()->cmbList, QStringLiteral("1"));
        QCOMPARE(answering([&] { clickRow(head()->tblReference, one); }, false), QStringList());
        QCOMPARE(head()->PlanKey, QStringLiteral("1"));
        for (Road road : {PeriodBack, EscHead, Closing})
            QCOMPARE(answering([&] { take(road); }, false), QStringList());
        QVERIFY(!window->panelCodes.contains(QStringLiteral("2")));
    }

    // A stored constant line whose tariff is not what its total gives at the house's area
    // (another user changes the area too): shown as stored when clicked, when the window is
    // active again and after Alt+R; the tariff follows the months once the user types them.
    void storedLineShownAsStored()
    {
        QVERIFY(showPlanOne());
        openExpenseTab(0);
        PanelWorkPlanConstExps *constant = lines()->pnlConstExps;
        clickLine(constant->tblReference);
        QCOMPARE(constant->edTotalSum->text(), QStringLiteral("453,00"));
        QCOMPARE(constant->edTariffSum->text(), QStringLiteral("0,5000"));
        // Another user stores the house's area; the window active again, the tab shown again,
        // the window read anew.
        TESTDB_EXEC(QStringLiteral("UPDATE house_additions SET area = 100 WHERE addition_code = 9"));
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(panel, &activated);
        QApplication::processEvents();
        panel->tabWidget->setCurrentIndex(0);
        panel->tabWidget->setCurrentIndex(1);
        QApplication::processEvents();
        QCOMPARE(constant->edTariffSum->text(), QStringLiteral("0,5000"));
        openExpenseTab(2);
        clickLine(lines()->pnlManageExps->tblReference);
        QCOMPARE(lines()->pnlManageExps->edTariffSum->text(), QStringLiteral("0,1000"));
        QCOMPARE(cellText(lines()->pnlDefectExps->tblReference, 0, PanelZvWorkPlanDefectExps::TariffColumn),
                 QStringLiteral("0,5000"));
        openExpenseTab(0);
        QCOMPARE(answering([&] { take(AltKLines); }, false), QStringList());
        QCOMPARE(constant->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(constant->edTariffSum->text(), QStringLiteral("0,5000"));
        QVERIFY(!closingAsks());

        typeOver(constant->edMonths, QStringLiteral("6"));
        constant->edTotalSum->QWidget::setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QCOMPARE(constant->edTariffSum->text(), QStringLiteral("0,7550"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanRoads)
#include "tst_db_planroads.moc"
