// Typed input in the windows of the work plans, tried through the real main window: a new
// plan's date and number typed before its house or period stay and count as typed; Esc in
// "Состав" weighs and clears every expense tab; another sheet chosen in "Ведомости осмотров"
// asks about the plan that follows it before the sheet changes, in the plan's words, and
// "Да" drops what the plan held in every tab; nothing typed asks nothing.
#include "dialoganswerer.h"
#include "maindocks.h"
#include "questionanswer.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelwp.h"
#include "panelzvinspectionsheets.h"
#include "panelzvworkplandefectexps.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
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

using namespace MainDocks;
using namespace WorkPlanFixtures;

namespace {

// Types `text` over what the line edit shows, as a user does.
void typeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

} // namespace

class TestPlanTypedInput : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    PanelWP *openPlans()
    {
        window->ui->actWorkPlan->trigger();
        return MainDocks::openedPlans(window.get());
    }

    PanelIS *openSheets() { return MainDocks::openedSheets(window.get()); }

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        WORKPLANS_OPEN();
        // The houses have passports: choosing a sheet warns of nothing.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (1, 1);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (2, 2);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (3, 3);\n"));
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    void cleanup()
    {
        window.reset();
        TestDb::closeMain();
    }

    void typedDateAndNumberStay_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("the house chosen") << "house";
        QTest::newRow("the next period") << "period";
    }

    // A new plan: the date and number typed, then the house or the period chosen: both stay
    // as typed and count as typed at closing; a number not typed follows the typed date.
    void typedDateAndNumberStay()
    {
        QFETCH(QString, road);
        PanelWP *panel = openPlans();
        QVERIFY(panel);
        PanelWorkPlan *head = panel->pnlWorkPlan;
        QVERIFY(!closingAsks(panel));
        typeOver(head->edDate->edDate, QStringLiteral("20.12.2026"));
        typeOver(head->edNumber, QStringLiteral("9-К"));
        {
            DialogAnswerer answerer;
            if (road == QLatin1String("house"))
                head->cmbHouse->select(QStringLiteral("3"));
            else
                QTest::mouseClick(head->periodEdit->pbNext, Qt::LeftButton);
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(head->edDate->edDate->text(), QStringLiteral("20.12.2026"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("9-К"));
        QVERIFY(closingAsks(panel));

        // Esc: the proposals again, and nothing typed; a date typed alone takes the number
        // proposed for it when the house is chosen.
        answerQuestions([head] { QTest::keyClick(head->edComment, Qt::Key_Escape); }, true);
        QVERIFY(!closingAsks(panel));
        typeOver(head->edDate->edDate, QStringLiteral("20.11.2026"));
        head->cmbHouse->select(QStringLiteral("1"));
        QCOMPARE(head->edDate->edDate->text(), QStringLiteral("20.11.2026"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("2"));
        QVERIFY(closingAsks(panel));
    }

    // "Состав": months typed in "Постоянные затраты", Esc in "Затраты по дефектам": the
    // question weighs every tab, "Да" clears what it named, and the next Esc asks nothing.
    void escClearsEveryTabItWeighed()
    {
        PanelWP *panel = openPlans();
        QVERIFY(panel);
        clickListRow(panel->pnlWorkPlan->tblReference, panel->pnlWorkPlan->cmbList, QStringLiteral("2"));
        panel->GoToLines();
        PanelCalculTariffs *composition = panel->pnlCalculTariffs;
        QCOMPARE(composition->PlanKey, QStringLiteral("2"));
        composition->tabExps->setCurrentIndex(0);
        QLineEdit *months = composition->pnlConstExps->edMonths;
        typeOver(months, QStringLiteral("6"));
        composition->tabExps->setCurrentIndex(1);
        QWidget *table = composition->pnlDefectExps->tblReference;
        table->setFocus(Qt::MouseFocusReason);

        const AskedQuestions no = answerQuestions([table] { QTest::keyClick(table, Qt::Key_Escape); }, false);
        QCOMPARE(no.texts.value(0), QAbstractBasePanel::clearingQuestion());
        QCOMPARE(months->text(), QStringLiteral("6"));

        const AskedQuestions yes = answerQuestions([table] { QTest::keyClick(table, Qt::Key_Escape); }, true);
        QCOMPARE(yes.texts.value(0), QAbstractBasePanel::clearingQuestion());
        QCOMPARE(months->text(), QString());
        const AskedQuestions again = answerQuestions([table] { QTest::keyClick(table, Qt::Key_Escape); }, false);
        QCOMPARE(again.texts.value(0), QString());
        QVERIFY(!closingAsks(panel));
    }

    // A constant line typed in the composition of plan 2, plan 1 clicked in the head's list:
    // the question names the plan; "Нет" keeps plan 2 and the line, "Да" shows plan 1 with
    // nothing of the line left, and nothing asks any more.
    void anotherPlanDropsTheComposition()
    {
        PanelWP *panel = openPlans();
        QVERIFY(panel);
        PanelWorkPlan *head = panel->pnlWorkPlan;
        clickListRow(head->tblReference, head->cmbList, QStringLiteral("2"));
        panel->GoToLines();
        panel->pnlCalculTariffs->tabExps->setCurrentIndex(0);
        QLineEdit *months = panel->pnlCalculTariffs->pnlConstExps->edMonths;
        typeOver(months, QStringLiteral("6"));
        panel->tabWidget->setCurrentIndex(0);

        const AskedQuestions no = answerQuestions([head] { clickListRow(head->tblReference, head->cmbList, QStringLiteral("1")); }, false);
        QCOMPARE(no.texts.value(0), QStringLiteral("Изменения плана работ №2 от 05.12.2026 не сохранены. Показать другой план работ и "
                                         "отказаться от них?"));
        QCOMPARE(head->PlanKey, QStringLiteral("2"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(months->text(), QStringLiteral("6"));

        const AskedQuestions yes = answerQuestions([head] { clickListRow(head->tblReference, head->cmbList, QStringLiteral("1")); }, true);
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("1"));
        QCOMPARE(months->text(), QString());
        QVERIFY(!closingAsks(panel));
    }

    void anotherSheetAsksForThePlanFirst_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("a constant line typed in «Состав»") << "lines";
        QTest::newRow("the plan's note typed") << "head";
    }

    // The plan of sheet 13 beside the sheets: input typed in the plan, another sheet clicked.
    // The question comes while the sheets still show sheet 13 and names the plan and the
    // sheet; "Нет" leaves both windows as they were, "Да" drops the input in every tab.
    void anotherSheetAsksForThePlanFirst()
    {
        QFETCH(QString, part);
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        PanelZvInspectionSheets *sheetHead = sheets->pnlInspectionSheets;
        clickListRow(sheetHead->tblReference, sheetHead->cmbList, QStringLiteral("13"));
        QCOMPARE(sheetHead->SheetKey, QStringLiteral("13"));
        QTest::mouseClick(sheetHead->pbGoWorkPlan, Qt::LeftButton);
        PanelWP *panel = MainDocks::openedPlans(window.get());
        QVERIFY(panel);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QLineEdit *months = panel->pnlCalculTariffs->pnlConstExps->edMonths;
        if (part == QLatin1String("lines")) {
            panel->GoToLines();
            panel->pnlCalculTariffs->tabExps->setCurrentIndex(0);
            typeOver(months, QStringLiteral("6"));
        } else {
            panel->tabWidget->setCurrentIndex(0);
            panel->pnlWorkPlan->edComment->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(panel->pnlWorkPlan->edComment, Qt::Key_End);
            QTest::keyClicks(panel->pnlWorkPlan->edComment, QStringLiteral(" X"));
        }
        QVERIFY(closingAsks(panel));

        // The sheets' window is raised (its tab clicked), and sheet 11 clicked.
        window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("1")))->raise();
        const auto sheetShown = [sheetHead] { return sheetHead->SheetKey; };
        const AskedQuestions no = answerQuestions([&] { clickListRow(sheetHead->tblReference, sheetHead->cmbList, QStringLiteral("11")); },
                                       false, sheetShown);
        QCOMPARE(no.texts.size(), 1);
        QCOMPARE(no.probed, QStringLiteral("13"));
        QCOMPARE(no.texts.value(0), QStringLiteral("Изменения плана работ №1 от 01.12.2026 не сохранены. Перейти к плану работ "
                                         "ведомости осмотра №5 от 03.12.2026 и отказаться от них?"));
        QCOMPARE(sheetHead->SheetKey, QStringLiteral("13"));
        QCOMPARE(sheetHead->cmbList->currentCode(), QStringLiteral("13"));
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QCOMPARE(panel->SheetKey, QStringLiteral("13"));
        if (part == QLatin1String("lines"))
            QCOMPARE(months->text(), QStringLiteral("6"));
        else
            QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QStringLiteral("Весенний осмотр X"));

        const AskedQuestions yes = answerQuestions([&] { clickListRow(sheetHead->tblReference, sheetHead->cmbList, QStringLiteral("11")); },
                                        true, sheetShown);
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(yes.probed, QStringLiteral("13"));
        QCOMPARE(sheetHead->SheetKey, QStringLiteral("11"));
        QCOMPARE(panel->SheetKey, QStringLiteral("11"));
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->cmbSheet->currentCode(), QStringLiteral("11"));
        QCOMPARE(months->text(), QString());
        QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QString());
        // Nothing is left typed: the next sheet and closing ask nothing.
        QVERIFY(!closingAsks(panel));
        const AskedQuestions next = answerQuestions([&] { clickListRow(sheetHead->tblReference, sheetHead->cmbList, QStringLiteral("13")); },
                                         false);
        QCOMPARE(next.texts.value(0), QString());
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));

        // Esc in the sheets' head asks about the plan before it clears: "Нет" keeps both.
        panel->tabWidget->setCurrentIndex(0);
        panel->pnlWorkPlan->edComment->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(panel->pnlWorkPlan->edComment, Qt::Key_End);
        QTest::keyClicks(panel->pnlWorkPlan->edComment, QStringLiteral(" Y"));
        QLineEdit *sheetDate = sheetHead->edDate->edDate;
        const AskedQuestions esc = answerQuestions([sheetDate] { QTest::keyClick(sheetDate, Qt::Key_Escape); }, false, sheetShown);
        QCOMPARE(esc.texts.size(), 1);
        QCOMPARE(esc.texts.value(0), QStringLiteral("Изменения плана работ №1 от 01.12.2026 не сохранены. Показать план работ без "
                                          "ведомости осмотра и отказаться от них?"));
        QCOMPARE(sheetHead->SheetKey, QStringLiteral("13"));
        QCOMPARE(panel->pnlWorkPlan->edComment->toPlainText(), QStringLiteral("Весенний осмотр Y"));
        const AskedQuestions escYes = answerQuestions([sheetDate] { QTest::keyClick(sheetDate, Qt::Key_Escape); }, true);
        QCOMPARE(escYes.texts.size(), 1);
        QVERIFY(sheetHead->SheetKey.isEmpty());
        QVERIFY(panel->SheetKey.isEmpty());
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QVERIFY(!closingAsks(panel));
    }

    void nothingTypedAsksNothing_data()
    {
        QTest::addColumn<bool>("plansFirst");
        QTest::newRow("the plans opened first") << true;
        QTest::newRow("the sheets opened first") << false;
    }

    // Both windows opened afresh, nothing typed: sheets clicked one after another (a plan
    // of a sheet shown, a new plan prepared from a sheet), Up and Down in the list, "Состав"
    // visited, Esc in the sheets' head: no question, and the plans' tab closes without one.
    void nothingTypedAsksNothing()
    {
        QFETCH(bool, plansFirst);
        PanelWP *panel = plansFirst ? openPlans() : nullptr;
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        if (!plansFirst) {
            panel = openPlans();
            window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("1")))->raise();
        }
        QVERIFY(panel);
        PanelZvInspectionSheets *sheetHead = sheets->pnlInspectionSheets;
        DialogAnswerer answerer;
        for (const QString &key : {QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("12")}) {
            clickListRow(sheetHead->tblReference, sheetHead->cmbList, key);
            QCOMPARE(sheetHead->SheetKey, key);
            QCOMPARE(panel->SheetKey, key);
            panel->GoToLines();
            panel->tabWidget->setCurrentIndex(0);
        }
        sheetHead->tblReference->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(sheetHead->tblReference, Qt::Key_Up);
        QTest::keyClick(sheetHead->tblReference, Qt::Key_Down);
        QTest::keyClick(sheetHead->edDate->edDate, Qt::Key_Escape);
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!closingAsks(panel));
    }

    // The demo: "Ведомости осмотров" opened afresh, every sheet clicked, then "Планы работ"
    // beside it and every sheet clicked again: no question.
    void demoSheetsAskNothing()
    {
        window.reset();
        TestDb::closeMain();
        TESTDB_OPEN_DEMO();
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
        PanelIS *sheets = openSheets();
        QVERIFY(sheets);
        PanelZvInspectionSheets *sheetHead = sheets->pnlInspectionSheets;
        sheetHead->periodEdit->setPeriod(QStringLiteral("2026"), QString());
        QVERIFY(sheetHead->cmbList->count() > 1);
        DialogAnswerer answerer;
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < sheetHead->cmbList->count(); ++row) {
                const QString key = sheetHead->cmbList->codeAt(row);
                clickListRow(sheetHead->tblReference, sheetHead->cmbList, key);
                QCOMPARE(sheetHead->SheetKey, key);
            }
            QCOMPARE(answerer.texts, QStringList());
            if (pass == 0) {
                QVERIFY(openPlans());
                window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("1")))->raise();
            }
        }
        QCOMPARE(answerer.texts, QStringList());
    }
};

QTEST_MAIN(TestPlanTypedInput)
#include "tst_db_plantypedinput.moc"
