// Typed input in any part of a form is not lost without a question when another record is
// chosen, when the window follows another window's choice, or when a window or the program
// is closed; "Нет" (preselected) keeps the input and what the window shows. The parts: the
// jobs of an order's "Состав" below another order chosen in "Шапка"; a plan's constant
// expenses (another line clicked), its defect expenses (another plan chosen in "Шапка")
// and the jobs of an expense line (another job clicked); the plan that follows the
// inspection sheets' tab (another sheet, the tab closed), which starts a sheet without a
// plan clean; a work tab closed; the main window closed with input in a tab or in a window
// of its own (a status window).
#include "dialoganswerer.h"
#include "formdriving.h"
#include "questionanswer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "dlgorderstatus.h"
#include "dlgworkplanlines.h"
#include "keyfilter.h"
#include "mainwindow.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelwp.h"
#include "panelsmeta.h"
#include "panelsmetahead.h"
#include "panelzvinspectionsheets.h"
#include "panelzvworkplandefectexps.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "russianwords.h"
#include "workpanelregistry.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

using namespace FormDriving;

namespace {

template <class Panel> Panel *openDock(std::unique_ptr<QWidget> &holder)
{
    holder.reset(new QWidget);
    auto *layout = new QVBoxLayout(holder.get());
    auto *panel = new Panel(holder.get(), QString());
    layout->addWidget(panel);
    holder->resize(1400, 800);
    holder->show();
    QApplication::setActiveWindow(holder.get());
    return settled(holder.get()) ? panel : nullptr;
}

// Asks `act` a question answered "Нет": what it says, and that "Нет" was preselected.
void expectNo(const std::function<void()> &act, const QString &said)
{
    const AskedQuestion asked = answerQuestion(act, false);
    QVERIFY2(asked.text.contains(said), qPrintable(asked.text));
    QVERIFY(asked.noPreselected);
}

} // namespace

class TestUnsavedParts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> holder;
    std::unique_ptr<MainWindow> window;

    MainWindow *openMainWindow()
    {
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? window.get() : nullptr;
    }

    QWidget *dockPanel(const QString &code)
    {
        window->openPanel(code, QString());
        const int index = window->panelCodes.indexOf(code);
        QWidget *panel = index < 0 ? nullptr : window->dockWidgets.at(index)->widget();
        return panel && settled(panel) ? panel : nullptr;
    }

private slots:
    void initTestCase()
    {
        initMonthNames();
        registerBuiltInWindows();
    }

    void init()
    {
        TESTDB_OPEN_DEMO();
        QString error;
        QVERIFY2(TestDb::openFias(&error), qPrintable(error));
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
    }

    void cleanup()
    {
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
        QApplication::closeAllWindows();
        holder.reset();
        window.reset();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeMain();
    }

    // A volume typed for a job of the order's "Состав", another order chosen in "Шапка".
    void orderJobsBelowAnotherOrder()
    {
        auto *orders = openDock<PanelOrders>(holder);
        QVERIFY(orders);
        orders->head->cmbList->select(QStringLiteral("5"));
        QApplication::processEvents();
        orders->tabs->setCurrentIndex(1);
        QApplication::processEvents();
        PanelOrderLines *lines = orders->lines;
        QVERIFY(clickRow(lines, lines->cmbList->codeAt(0)));
        typeOver(lines->edVolumePlan, QStringLiteral("7,5"));
        orders->tabs->setCurrentIndex(0);
        QApplication::processEvents();
        expectNo([&] { QVERIFY(clickRow(orders->head, QStringLiteral("2"))); }, notSaved);
        QCOMPARE(orders->head->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(lines->orderKey, QStringLiteral("5"));
        QCOMPARE(lines->edVolumePlan->dbText().toDouble(), 7.5);
        // "Да" lets it go: the order chosen is shown with its own jobs.
        const AskedQuestion asked = answerQuestion([&] { QVERIFY(clickRow(orders->head, QStringLiteral("2"))); }, true);
        QVERIFY(asked.text.contains(notSaved));
        QCOMPARE(orders->head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(lines->orderKey, QStringLiteral("2"));
    }

    // An estimate shown with a note typed: another period or house chosen for the list
    // asks first; "Нет" keeps the estimate, its note and the list as it was.
    void estimateBelowAnotherPeriodOrHouse()
    {
        auto *smeta = openDock<PanelSmeta>(holder);
        QVERIFY(smeta);
        PanelSmetaHead *head = smeta->pnlSmetaHead;
        QVERIFY(clickRow(head, QStringLiteral("1")));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        const QString house = head->cmbHouse->currentCode();
        QString otherHouse;
        for (int each = 0; each < head->cmbHouse->count() && otherHouse.isEmpty(); ++each) {
            if (!head->cmbHouse->codeAt(each).isEmpty() && head->cmbHouse->codeAt(each) != house)
                otherHouse = head->cmbHouse->codeAt(each);
        }
        QVERIFY(!otherHouse.isEmpty());
        typeOver(head->edComment, QStringLiteral("Срочно"));
        expectNo([&] { head->pnlPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11")); }, notSaved);
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QStringLiteral("12"));
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Срочно"));
        expectNo([&] { head->cmbHouse->select(otherHouse); }, notSaved);
        QCOMPARE(head->cmbHouse->currentCode(), house);
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Срочно"));
        // "Да": a new estimate of the period chosen, nothing of the one shown carried in.
        const AskedQuestion asked =
            answerQuestion([&] { head->pnlPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11")); }, true);
        QVERIFY(asked.text.contains(notSaved));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->edComment->toPlainText(), QString());
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QStringLiteral("11"));
    }

    // A plan's constant expenses: a sum typed into a line, another line clicked. Its defect
    // expenses: a note typed into a cell, another plan chosen in "Шапка".
    void planExpensesBelowAnotherChoice()
    {
        auto *plans = openDock<PanelWP>(holder);
        QVERIFY(plans);
        plans->pnlWorkPlan->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        plans->tabWidget->setCurrentIndex(1);
        QVERIFY(settled(holder.get()));
        PanelCalculTariffs *tabs = plans->pnlCalculTariffs;
        auto *constant = tabs->findChild<PanelWorkPlanConstExps *>();
        QVERIFY(constant);
        tabs->tabExps->setCurrentWidget(constant);
        QApplication::processEvents();
        QVERIFY(clickRow(constant, QStringLiteral("1")));
        auto *sum = constant->findChild<QDoubleEdit *>(QStringLiteral("edTotalSum"));
        QVERIFY(sum);
        typeOver(sum, QStringLiteral("123456"));
        expectNo([&] { QVERIFY(clickRow(constant, QStringLiteral("2"))); }, notSaved);
        QCOMPARE(constant->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(sum->dbText().toDouble(), 123456.0);
        // The same sum typed stays when the plan's head is asked for another plan.
        plans->tabWidget->setCurrentIndex(0);
        QApplication::processEvents();
        expectNo([&] { QVERIFY(clickRow(plans->pnlWorkPlan, QStringLiteral("2"))); }, notSaved);
        QCOMPARE(plans->pnlWorkPlan->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(sum->dbText().toDouble(), 123456.0);
        plans->tabWidget->setCurrentIndex(1);
        QApplication::processEvents();
        {
            // Let the sum go (the line shown as stored again).
            DialogAnswerer yes({QMessageBox::Yes});
            QVERIFY(clickRow(constant, QStringLiteral("2")));
        }

        // A note typed into a cell of the defect expenses.
        auto *defects = tabs->findChild<PanelZvWorkPlanDefectExps *>();
        QVERIFY(defects);
        tabs->tabExps->setCurrentWidget(defects);
        QApplication::processEvents();
        QSumTableWidget *table = defects->tblReference;
        QVERIFY(table->rowCount() > 0);
        QApplication::setActiveWindow(holder.get());
        table->setFocus();
        // The table opens the cell's editor as the cell becomes current.
        table->setCurrentCell(0, PanelZvWorkPlanDefectExps::CommentColumn);
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(openCellEditor(QApplication::focusWidget()));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, QStringLiteral("Примечание А"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(table->model()->index(0, PanelZvWorkPlanDefectExps::CommentColumn).data().toString(),
                 QStringLiteral("Примечание А"));
        plans->tabWidget->setCurrentIndex(0);
        QApplication::processEvents();
        expectNo([&] { QVERIFY(clickRow(plans->pnlWorkPlan, QStringLiteral("2"))); }, notSaved);
        QCOMPARE(plans->pnlWorkPlan->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(table->model()->index(0, PanelZvWorkPlanDefectExps::CommentColumn).data().toString(),
                 QStringLiteral("Примечание А"));
    }

    // The jobs of an expense line: a volume typed, another job clicked.
    void planJobBelowAnotherJob()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, "
                                   "job_key, volume, number_of_works) VALUES (3, 1, 3, 11, 4, 1)"));
        QPointer<DlgWorkPlanLines> jobs = new DlgWorkPlanLines(nullptr, QString(), true, "1", "const", "3");
        jobs->show();
        QApplication::setActiveWindow(jobs);
        QVERIFY(settled(jobs));
        auto *panel = jobs->findChild<PanelWorkPlanLines *>();
        QVERIFY(panel);
        QVERIFY(clickRow(panel, QStringLiteral("1")));
        auto *volume = panel->findChild<QDoubleEdit *>(QStringLiteral("edVolume"));
        QVERIFY(volume);
        typeOver(volume, QStringLiteral("9"));
        expectNo([&] { QVERIFY(clickRow(panel, QStringLiteral("3"))); }, notSaved);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(volume->dbText().toDouble(), 9.0);
        // The window closed with the volume typed asks as well.
        expectNo([&] { jobs->close(); }, notSaved);
        QVERIFY(jobs && jobs->isVisible());
    }

    // The plan that follows the inspection sheets' tab: its note typed, another sheet chosen
    // there, or the tab closed; a sheet without a plan gives a clean new plan.
    void planFollowingTheSheets()
    {
        QVERIFY(openMainWindow());
        QWidget *sheetsDock = dockPanel(QStringLiteral("1"));
        auto *plans = qobject_cast<PanelWP *>(dockPanel(QStringLiteral("2")));
        QVERIFY(sheetsDock && plans);
        auto *sheets = sheetsDock->findChild<PanelZvInspectionSheets *>();
        QVERIFY(sheets);
        window->dockWidgets.at(0)->raise();
        QApplication::processEvents();
        QVERIFY(clickRow(sheets, QStringLiteral("2")));
        QVERIFY(settled(plans));
        PanelWorkPlan *head = plans->pnlWorkPlan;
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
        const QString note = QStringLiteral("Примечание к плану");
        typeOver(head->edComment, note);
        window->dockWidgets.at(0)->raise();
        QApplication::processEvents();
        expectNo([&] { QVERIFY(clickRow(sheets, QStringLiteral("3"))); }, notSaved);
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
        QCOMPARE(head->edComment->toPlainText(), note);
        // "Да": sheet 3 has no plan; the new plan prepared from it keeps nothing of plan 1.
        const AskedQuestion asked = answerQuestion([&] { QVERIFY(clickRow(sheets, QStringLiteral("2"))); }, true);
        Q_UNUSED(asked)
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
        typeOver(head->edComment, note);
        answerQuestion([&] { QVERIFY(clickRow(sheets, QStringLiteral("3"))); }, true);
        QCOMPARE(head->SheetKey, QStringLiteral("3"));
        QCOMPARE(head->PlanKey, QString());
        QCOMPARE(head->edComment->toPlainText(), QString());

        // The sheets' tab closed with a note typed into the new plan: asked first.
        typeOver(head->edComment, note);
        QTabBar *tabBar = window->lastTabBar;
        QVERIFY(tabBar);
        int sheetsTab = -1;
        for (int tab = 0; tab < tabBar->count(); ++tab) {
            if (window->dockOfTab(tabBar, tab) == window->dockWidgets.at(0))
                sheetsTab = tab;
        }
        QVERIFY(sheetsTab >= 0);
        expectNo([&] { emit tabBar->tabCloseRequested(sheetsTab); }, notSaved);
        QCOMPARE(head->SheetKey, QStringLiteral("3"));
        QCOMPARE(head->edComment->toPlainText(), note);
    }

    // A work tab closed, and the main window closed, with input typed in a tab or in a
    // status window: asked first, naming the window; "Нет" keeps all.
    void closingAsksFirst()
    {
        QVERIFY(openMainWindow());
        QWidget *ordersPanel = dockPanel(QStringLiteral("3"));
        QVERIFY(ordersPanel);
        auto *head = ordersPanel->findChild<PanelOrderHead *>();
        QVERIFY(head);
        head->cmbList->select(QStringLiteral("2"));
        QApplication::processEvents();
        auto *comment = head->findChild<QPlainTextEdit *>(QStringLiteral("edComment"));
        QVERIFY(comment);
        typeOver(comment, QStringLiteral("Введено в наряд"));
        // The tab's own close button.
        expectNo([&] { window->dockWidgets.at(0)->close(); }, notSaved);
        QVERIFY(window->panelCodes.contains(QStringLiteral("3")));
        expectNo([&] { window->close(); }, QStringLiteral("Наряд-заказы"));
        QVERIFY(window->isVisible());
        QCOMPARE(comment->toPlainText(), QStringLiteral("Введено в наряд"));
        {
            // The order's input given up; nothing else holds any: the program may end.
            DialogAnswerer yes({QMessageBox::Yes});
            QVERIFY(window->inputMayGo());
        }

        // A status window of a request, a note typed on a line of its log.
        head->cmbList->select(QStringLiteral("1"));
        QApplication::processEvents();
        QPointer<DlgOrderStatus> status = new DlgOrderStatus(window.get(), "1", "Заявка 1", false);
        status->show();
        QVERIFY(settled(status));
        auto *statusPanel = status->findChild<QReferencePanel *>();
        QVERIFY(statusPanel);
        statusPanel->cmbList->select(QStringLiteral("2"));
        QApplication::processEvents();
        auto *note = status->findChild<QWidget *>(QStringLiteral("edStatusComment"));
        QVERIFY(note);
        typeOver(note, QStringLiteral("Примечание к статусу"));
        expectNo([&] { window->close(); }, status->windowTitle());
        QVERIFY(window->isVisible() && status);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestUnsavedParts)
#include "tst_db_unsavedparts.moc"
