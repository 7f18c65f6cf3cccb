// Dock "2" of the real main window over a real database: opened from the menu and from
// the inspection panel of dock "1", following the sheet chosen there, moving to "Состав"
// on a double click and after a new plan's save, refreshing the head's list after a tab
// wrote, and a plan's tariff that is the sum of every user's lines.
#include "dialoganswerer.h"
#include "maindocks.h"
#include "planfixtures.h"
#include "russianlocale.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "panelwp.h"
#include "panelzvinspectionsheets.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

class TestWorkPlanDock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    PanelWP *dockPanel() const { return MainDocks::plansOf(window.get()); }
    PanelWP *openedPanel() const { return MainDocks::openedPlans(window.get()); }

    // The amount of a summary line ("Тариф 0,125 руб., ...", "- на управление:  0,025 руб.").
    static QString amountOf(const QLabel *label)
    {
        const QString text = label->text();
        const int end = text.indexOf(QStringLiteral(" руб."));
        const int start = text.lastIndexOf(QLatin1Char(' '), end - 1);
        return text.mid(start + 1, end - start - 1);
    }

    static bool compositionEnabled(PanelWP *panel) { return panel->tabWidget->isTabEnabled(1); }

    // Double-clicks the list row of the plan, after the click that chooses it.
    static void doubleClickPlan(PanelWorkPlan *head, const QString &planKey)
    {
        int row = -1;
        for (int r = 0; r < head->cmbList->count(); ++r) {
            if (head->cmbList->codeAt(r) == planKey)
                row = r;
        }
        QVERIFY(row >= 0);
        QWidget *viewport = head->tblReference->viewport();
        const QRect cell = head->tblReference->visualRect(head->tblReference->model()->index(row, 2));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        WORKPLANS_OPEN();
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    void cleanup()
    {
        window.reset();
        TestDb::closeMain();
    }

    // Without a plan in the head (the dock opened, Esc, the plan deleted, another period, a
    // new plan typed and not saved) "Состав" is closed and names no plan; the house of a plan
    // shown is the plan's own, and "Состав" stays with the plan.
    void compositionWithoutPlanTakesNoInput_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("plan");
        QTest::newRow("opened") << "opened" << QString();
        QTest::newRow("Esc") << "Esc" << QString();
        QTest::newRow("deleted") << "deleted" << QString();
        QTest::newRow("previous period") << "period" << QString();
        QTest::newRow("new typed") << "new" << QString();
        QTest::newRow("the plan's house changed") << "house" << "2";
    }

    void compositionWithoutPlanTakesNoInput()
    {
        QFETCH(QString, road);
        QFETCH(QString, plan);
        window->ui->actWorkPlan->trigger();
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        PanelWorkPlan *head = panel->pnlWorkPlan;
        if (road != QLatin1String("opened")) {
            head->cmbList->select(QStringLiteral("2"));
            QApplication::processEvents();
            QVERIFY(compositionEnabled(panel));
            DialogAnswerer answerer({QMessageBox::Yes});
            if (road == QLatin1String("deleted")) {
                QTest::keyClick(head->edNumber, Qt::Key_D, Qt::AltModifier);
                QCOMPARE(answerer.texts.size(), 1);
            } else if (road == QLatin1String("period")) {
                QTest::mouseClick(head->periodEdit->pbPrev, Qt::LeftButton);
            } else if (road == QLatin1String("house")) {
                head->cmbHouse->select(QStringLiteral("3"));
            } else {
                QTest::keyClick(head->edNumber, Qt::Key_Escape);
                if (road == QLatin1String("new"))
                    head->cmbHouse->select(QStringLiteral("3"));
            }
            QApplication::processEvents();
        }
        QCOMPARE(head->cmbList->currentCode(), plan);
        QCOMPARE(compositionEnabled(panel), !plan.isEmpty());
        QCOMPARE(panel->pnlCalculTariffs->isEnabled(), !plan.isEmpty());
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, plan);
    }

    void fromTheMenu()
    {
        QVERIFY(window->ui->actWorkPlan->isEnabled());
        window->ui->actWorkPlan->trigger();
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QCOMPARE(window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("2")))->windowTitle(),
                 QStringLiteral("Планы работ"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(!compositionEnabled(panel));
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->edDate->edDate->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(panel->pnlWorkPlan->cmbFirm->currentCode(), QStringLiteral("1"));

        // A double click on a plan of the list moves to its composition.
        doubleClickPlan(panel->pnlWorkPlan, QStringLiteral("2"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("2"));
        QCOMPARE(panel->pnlCalculTariffs->lblPlan->text(), QStringLiteral("План работ №2 от 05.12.2026"));
    }

    void fromASheetAndFollowingIt()
    {
        // The inspection panel of dock "1" asks for the work plan of its sheet (the houses
        // have passports, so that choosing a sheet warns of nothing).
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (1, 1);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (2, 2);\n"));
        window->ui->actInspection->trigger();
        const int inspections = window->panelCodes.indexOf(QStringLiteral("1"));
        QVERIFY(inspections >= 0);
        auto *sheets = qobject_cast<PanelIS *>(window->dockWidgets.at(inspections)->widget());
        QVERIFY(sheets);
        PanelZvInspectionSheets *sheetHead = sheets->pnlInspectionSheets;
        QVERIFY(QTest::qWaitFor([sheetHead] { return !sheetHead->firstClearing; }, 5000));
        sheetHead->cmbList->select(QStringLiteral("13"));
        QTest::mouseClick(sheetHead->pbGoWorkPlan, Qt::LeftButton);
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QVERIFY(!panel->pnlWorkPlan->cmbHouse->isEnabled());
        QVERIFY(!panel->pnlWorkPlan->edDate->isEnabled());
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->lblSheet->text(), QStringLiteral("Ведомость осмотра №7 от 10.12.2026"));

        // Another sheet chosen in the inspection panel: a new plan is prepared from it.
        sheetHead->cmbList->select(QStringLiteral("11"));
        QCOMPARE(dockPanel(), panel);
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->cmbSheet->currentCode(), QStringLiteral("11"));
        QCOMPARE(panel->pnlWorkPlan->edDate->edDate->text(), QStringLiteral("03.12.2026"));
        QVERIFY(!compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->lblPlan->text(), QStringLiteral("План работ:"));

        // Saved, the new plan is the sheet's plan and the panel moves to its composition.
        panel->pnlWorkPlan->cmbFirm->select(QStringLiteral("3"));
        panel->pnlWorkPlan->edTariffSum->setText(QStringLiteral("2"));
        MessageBoxAnswerer answerer;
        panel->pnlWorkPlan->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(single(QStringLiteral("SELECT plan_key FROM zv_work_plans WHERE sheet_key = 11")), QStringLiteral("4"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("4"));
        QVERIFY(!panel->pnlWorkPlan->edDate->isEnabled());

        // Opened again from the menu, the dock is raised and unbound: an empty head.
        window->ui->actWorkPlan->trigger();
        QCOMPARE(dockPanel(), panel);
        QVERIFY(panel->pnlWorkPlan->SheetKey.isEmpty());
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QVERIFY(panel->pnlWorkPlan->cmbHouse->currentCode().isEmpty());
        QVERIFY(panel->pnlWorkPlan->edNumber->text().isEmpty());
        QVERIFY(panel->pnlWorkPlan->cmbHouse->isEnabled());
        QVERIFY(!compositionEnabled(panel));
    }

    void okOfAConstantLineRunsThroughTheRelay()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2026, 1000.00);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n"
            "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, "
            "tariff_sum, total_sum, calc_monthes) VALUES (1, 1, 1, 10, 0.0250, 300.00, 12);\n"));
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        panel->GoToLines();
        PanelCalculTariffs *summary = panel->pnlCalculTariffs;
        // The summary hands the plan and the house's area to each tab.
        for (PlanExpensePanel *tab : {static_cast<PlanExpensePanel *>(summary->pnlConstExps),
                                      static_cast<PlanExpensePanel *>(summary->pnlManageExps)}) {
            QCOMPARE(tab->PlanKey, QStringLiteral("1"));
            QVERIFY(compareNumbers(tab->Area, QStringLiteral("="), QStringLiteral("1000")));
        }
        QCOMPARE(summary->pnlDefectExps->PlanKey, QStringLiteral("1"));
        QVERIFY(summary->lblManageTariff->text().startsWith(QStringLiteral("- на управление: ")));
        QVERIFY(compareNumbers(amountOf(summary->lblManageTariff), QStringLiteral("="), QStringLiteral("0.025")));

        PanelWorkPlanConstExps *constant = summary->pnlConstExps;
        MessageBoxAnswerer answerer;
        PlanFixture::enter(constant->edMonths, QStringLiteral("12"));
        PlanFixture::enter(constant->edTotalSum, QStringLiteral("1200"));
        constant->cmbExpenditure->cmbComboBox->select(QStringLiteral("1"));
        constant->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());

        // Saved, summed, the plan's tariff written and the head refreshed with it.
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM zv_work_plan_const_exps WHERE plan_key = 1")),
                 QStringLiteral("1"));
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")),
                               QStringLiteral("="), QStringLiteral("0.125")));
        QVERIFY(compareNumbers(amountOf(summary->lblTariffs), QStringLiteral("="), QStringLiteral("0.125")));
        QCOMPARE(panel->pnlWorkPlan->edTariffSum->dbText(), QStringLiteral("0.1250"));
        QCOMPARE(panel->pnlWorkPlan->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);

        // Esc in a tab is the summary's: the constant tab is cleared for a new line.
        constant->cmbList->setCurrentIndex(0);
        QTest::keyClick(constant->edMonths, Qt::Key_Escape);
        QCOMPARE(constant->cmbList->currentIndex(), -1);
        QVERIFY(constant->edMonths->text().isEmpty());
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
    }

    // "Постоянные затраты" read anew with Alt+R: a line shown with nothing typed stays
    // chosen, as stored. A line with months typed that another user deleted meanwhile: the
    // question, and "Нет" keeps all of the input, also when the window becomes active again;
    // "Ok" then stores nothing and says the line was deleted, and Alt+R answered "Да" says
    // so too and starts a new line.
    void constantLineReadAnew()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2026, 1000.00);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Текущий ремонт');\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, "
            "total_sum, calc_monthes) VALUES (5, 1, 2, 0.1, 1200, 12);\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, "
            "total_sum, calc_monthes) VALUES (6, 1, 1, 0.05, 600, 12);\n"
            "UPDATE zv_work_plans SET tariff_sum = 0.15 WHERE plan_key = 1;\n"));
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        panel->GoToLines();
        PanelWorkPlanConstExps *constant = panel->pnlCalculTariffs->pnlConstExps;
        const auto readAnew = [constant] {
            constant->edMonths->setFocus();
            QTest::keyClick(constant->edMonths, Qt::Key_R, Qt::AltModifier);
        };

        constant->cmbList->select(QStringLiteral("5"));
        {
            MessageBoxAnswerer answerer;
            readAnew();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(constant->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(constant->cmbExpenditure->cmbComboBox->currentCode(), QStringLiteral("2"));
        QCOMPARE(constant->edMonths->text(), QStringLiteral("12"));

        constant->cmbList->select(QStringLiteral("6"));
        PlanFixture::enter(constant->edMonths, QStringLiteral("6"));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        QVERIFY(userB.exec(QStringLiteral("DELETE FROM zv_work_plan_const_exps WHERE plan_const_line_key = 6")));
        QVERIFY(userB.exec(QStringLiteral("UPDATE zv_work_plans SET tariff_sum = 0.1 WHERE plan_key = 1")));
        {
            DialogAnswerer answerer({QMessageBox::No});
            readAnew();
            QCOMPARE(answerer.titles, QStringList{"Внимание!"});
            QApplication::setActiveWindow(window.get());
            QTest::qWait(100);
        }
        QCOMPARE(constant->edMonths->text(), QStringLiteral("6"));
        QCOMPARE(constant->cmbExpenditure->cmbComboBox->currentCode(), QStringLiteral("1"));
        const QString deleted = QStringLiteral("Уборка лестничных клеток");
        {
            DialogAnswerer answerer;
            constant->pbOk->click();
            QCOMPARE(answerer.texts, QStringList{QStringLiteral("Строка «%1» не сохранена: её удалил другой "
                                                                "пользователь. Обновите список (Alt+R).")
                                                     .arg(deleted)});
        }
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM zv_work_plan_const_exps WHERE plan_key = 1")),
                 QStringLiteral("1"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            readAnew();
            QCOMPARE(answerer.texts.value(1), QStringLiteral("Запись «%1» удалил другой пользователь.").arg(deleted));
        }
        QCOMPARE(constant->cmbList->currentIndex(), -1);
        QVERIFY(constant->edMonths->text().isEmpty());
        QVERIFY(constant->cmbExpenditure->cmbComboBox->currentCode().isEmpty());
    }

    void workOrdersAreAskedForThroughTheMainWindow()
    {
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QSignalSpy relayed(window.get(), SIGNAL(ChangeOrder(QString)));
        MessageBoxAnswerer answerer;
        QTest::mouseClick(panel->pnlWorkPlan->pbGoOrder, Qt::LeftButton);
        QVERIFY(window->panelCodes.contains(QStringLiteral("3")));
        // Asked again from a constant line, the open order dock gets the line's key.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка');\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, "
            "total_sum, calc_monthes) VALUES (5, 1, 1, 0.1, 1200, 12);\n"));
        panel->GoToLines();
        PanelWorkPlanConstExps *constant = panel->pnlCalculTariffs->pnlConstExps;
        constant->cmbList->select(QStringLiteral("5"));
        QTest::mouseClick(constant->pbGoOrder, Qt::LeftButton);
        QVERIFY(!relayed.isEmpty());
        QCOMPARE(relayed.last().first().toString(), QStringLiteral("1;const;5;"));
    }

    // After a tab wrote, the head shows the plan's tariff as stored, in its field and its
    // list.
    void writtenTariffRefreshesTheHead()
    {
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        MessageBoxAnswerer answerer;
        TESTDB_EXEC("UPDATE zv_work_plans SET tariff_sum = 0.75 WHERE plan_key = 1;\n");
        panel->pnlCalculTariffs->EditInfo(QStringLiteral("const"), QStringLiteral("1000"), QStringLiteral("0,75"), true);
        QCOMPARE(answerer.texts, QStringList());
        PanelWorkPlan *head = panel->pnlWorkPlan;
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.7500"));
        const QModelIndex current = head->tblReference->currentIndex();
        QVERIFY(compareNumbers(current.sibling(current.row(), 6).data().toString(), QStringLiteral("="),
                               QStringLiteral("0.75")));
    }

    // Whatever another user stored meanwhile (a tariff typed in the head, a management line
    // with its tariff, a cleared tariff), the tariff each save of a line stores is the sum
    // of every stored line's tariff, the other user's included, and the summary shows what
    // is stored: no save is refused for the plan's tariff and no figure goes unwritten.
    void tariffFollowsEveryUsersLines_data()
    {
        QTest::addColumn<QString>("before");  // the plan before user A shows it
        QTest::addColumn<QString>("change");  // user B's statements after A showed it
        QTest::newRow("A alone") << QString() << QString();
        QTest::newRow("B changed the plan's comment")
            << QString() << "UPDATE zv_work_plans SET comment = 'от Б' WHERE plan_key = 1";
        QTest::newRow("B typed a tariff in the head")
            << QString() << "UPDATE zv_work_plans SET tariff_sum = 2.5001 WHERE plan_key = 1";
        QTest::newRow("B saved a management line with its tariff")
            << QString()
            << "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, "
               "tariff_sum, total_sum, calc_monthes) VALUES (1, 1, 1, 10, 0.0250, 300.00, 12)\n"
               "UPDATE zv_work_plans SET tariff_sum = 0.025 WHERE plan_key = 1";
        QTest::newRow("B cleared the tariff")
            << QString() << "UPDATE zv_work_plans SET tariff_sum = NULL WHERE plan_key = 1";
        QTest::newRow("B typed a tariff where there was none")
            << "UPDATE zv_work_plans SET tariff_sum = NULL WHERE plan_key = 1;\n"
            << "UPDATE zv_work_plans SET tariff_sum = 0 WHERE plan_key = 1";
    }

    void tariffFollowsEveryUsersLines()
    {
        QFETCH(QString, before);
        QFETCH(QString, change);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2026, 1000.00);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n")
                    + before);
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        panel->GoToLines();
        PanelCalculTariffs *summary = panel->pnlCalculTariffs;
        PanelWorkPlanConstExps *constant = summary->pnlConstExps;

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        for (const QString &statement : change.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(userB.exec(statement), qPrintable(statement));

        const QString storedTariff = QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1");
        const QString linesTariff = QStringLiteral(
            "SELECT sum(tariff_sum) FROM (SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_key = 1 "
            "UNION ALL SELECT tariff_sum FROM zv_work_plan_manage_exps WHERE plan_key = 1) T");
        const auto addLine = [constant](const QString &total) {
            constant->operateClearing(true);
            PlanFixture::enter(constant->edMonths, QStringLiteral("12"));
            PlanFixture::enter(constant->edTotalSum, total);
            constant->cmbExpenditure->cmbComboBox->select(QStringLiteral("1"));
            constant->pbOk->click();
        };
        for (const QString &total : {QStringLiteral("1200"), QStringLiteral("600"), QStringLiteral("300")}) {
            MessageBoxAnswerer answerer;
            addLine(total);
            QCOMPARE(answerer.texts, QStringList());
            QVERIFY2(compareNumbers(single(storedTariff), QStringLiteral("="), single(linesTariff)),
                     qPrintable(single(storedTariff) + " / " + single(linesTariff)));
            QVERIFY2(compareNumbers(amountOf(summary->lblTariffs), QStringLiteral("="), single(storedTariff)),
                     qPrintable(summary->lblTariffs->text()));
            QCOMPARE(panel->pnlWorkPlan->edTariffSum->dbText(), roundNumber(single(storedTariff), 4));
        }
        QVERIFY(compareNumbers(single(storedTariff), QStringLiteral("="),
                               change.contains(QStringLiteral("manage")) ? QStringLiteral("0.2") : QStringLiteral("0.175")));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestWorkPlanDock)
#include "tst_db_workplandock.moc"
