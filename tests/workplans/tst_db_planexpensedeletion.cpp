// Alt+D on a line of the demo plan's expense tabs, in dock "2" of the real main window, as
// "Удалить" of the line's context menu: the question names the line with "Нет"
// preselected; "Да" deletes the line with its jobs and their resources and stores the
// plan's tariff without it, "Нет" leaves everything as it was.
//
// Demo plan 1 (sheet 2, tariff 21,1829): constant line 3 "Текущий ремонт" (3,5443) with
// job 1 and its resources 1 and 2; management line 1 (3,0000); defect line 1 (1,4671,
// sheet line 4) with job 2 and its resources 3 and 4.
#include "maindocks.h"
#include "planfixtures.h"
#include "workplanfixtures.h"

#include "mainwindow.h"
#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "panelwp.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

// Answers the questions asked while it lives with one button, noting each question and
// whether "Нет" was its default button.
class QuestionWatch : public QObject
{
public:
    // Create it before the action that raises the question: the click that answers has to come
    // from the timer while the box is already open.
    explicit QuestionWatch(QMessageBox::StandardButton answer)
        : answer(answer)
    {
        // With this as the context object, the connection ends when the watch does.
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                // A closing box can still be listed at the next tick; the answered list keeps it
                // from being noted and clicked twice.
                if (!box || !box->isVisible() || answered.contains(box))
                    continue;
                answered << box;
                texts << box->text();
                // The null check comes first because a box with neither a default button nor "Нет"
                // would otherwise compare null with null and count as preselected.
                noPreselected << (box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No));
                // Here this-> is needed: plain answer would name the constructor's parameter,
                // which the lambda does not capture. A box without the wanted button is rejected,
                // so it cannot stay open and block the test.
                if (QAbstractButton *button = box->button(this->answer))
                    button->click();
                else
                    box->reject();
            }
        });
        timer.start(10);
    }

    QStringList texts;
    QList<bool> noPreselected;

private:
    QMessageBox::StandardButton answer;
    QTimer timer;
    QList<QMessageBox *> answered;
};

QString storedTariff()
{
    // Read as text with four decimals, to be compared with figures such as 17.2272.
    return PlanFixture::number(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1"), 4);
}

} // namespace

class TestPlanExpenseDeletion : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        // The database and the period are set before the window is built.
        TESTDB_OPEN_DEMO();
        WorkPlanFixtures::setPeriod();
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    void cleanup()
    {
        // The window goes first, so that its panels do not outlive the connection they work on.
        window.reset();
        TestDb::closeMain();
    }

    void altDDeletesTheLine_data()
    {
        // The tab index also picks the panel: 0 constant, 1 defect, 2 management expenses.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("lineCount");
        QTest::addColumn<QString>("tariff");
        const QString constLines = QStringLiteral("SELECT count(*) FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3");
        // The line's share is 20.1533 − 17.2272 = 2.9261. The management line's 103 320,00 at
        // 3.0000 gives a divisor of 34 440, and 100 774,33 / 34 440 = 2.9261.
        QTest::newRow("constant line, Да")
            << 0 << "3" << true
            << "Удалить строку «Текущий ремонт», сумма затрат 100 774,33 руб.? Вместе с ней удаляются её работы."
            << constLines << "17.2272";
        QTest::newRow("constant line, Нет")
            << 0 << "3" << false
            << "Удалить строку «Текущий ремонт», сумма затрат 100 774,33 руб.? Вместе с ней удаляются её работы."
            << constLines << "20.1533";
        // 20.1533 − 3.0000 = 17.1533.
        QTest::newRow("management line, Да")
            << 2 << "1" << true
            << "Удалить строку «Управление многоквартирным домом», сумма затрат 103 320,00 руб.? Вместе с ней "
               "удаляются её работы."
            << "SELECT count(*) FROM zv_work_plan_manage_exps WHERE plan_manage_line_key = 1" << "17.1533";
        // The %1 is filled in later with the name read from the table. The line's share is 20.1533
        // − 19.0976 = 1.0557.
        QTest::newRow("defect line, Да")
            << 1 << "1" << true << "Удалить строку «%1» из затрат по дефектам? Вместе с ней удаляются её работы."
            << "SELECT count(*) FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 1" << "19.0976";
    }

    void altDDeletesTheLine()
    {
        QFETCH(int, tab);
        QFETCH(QString, line);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QString, lineCount);
        QFETCH(QString, tariff);
        // Taken before anything is deleted; the fixed order lets the lists be compared element by
        // element at the end.
        const QStringList jobsBefore = PlanFixture::rows("SELECT line_key FROM ZV_Work_Plans_Lines ORDER BY 1");
        const QStringList resourcesBefore =
            PlanFixture::rows("SELECT Work_Plans_job_line_key FROM ZV_Work_Plans_Job_Lines ORDER BY 1");

        window->openPanel(QStringLiteral("2"), QStringLiteral("2"));
        PanelWP *panel = MainDocks::openedPlans(window.get());
        QVERIFY(panel);
        // storedTariff() and the expected figures are tied to plan 1, so another opened plan must
        // stop the test here.
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        panel->GoToLines();
        PanelCalculTariffs *summary = panel->pnlCalculTariffs;
        summary->tabExps->setCurrentIndex(tab);

        // The line clicked in its tab, as a user chooses it.
        QAbstractItemView *table = nullptr;
        // In all three tables column 1 is matched with the line key and column 0 gives the name.
        int keyColumn = 1;
        if (tab == 0)
            table = summary->pnlConstExps->tblReference;
        else if (tab == 2)
            table = summary->pnlManageExps->tblReference;
        else
            table = summary->pnlDefectExps->tblReference;
        const QAbstractItemModel *model = table->model();
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, keyColumn).data().toString() == line)
                row = r;
        }
        // A missing line leaves row at -1 and ends the test before an invalid index is clicked.
        QVERIFY(row >= 0);
        // Kept now, because after "Да" the row is no longer there to read.
        const QString name = model->index(row, 0).data().toString();
        // Without an active window focusWidget() returns null, and the choice of key target below
        // depends on it.
        QApplication::setActiveWindow(window.get());
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(model->index(row, 0)).center());
        // Proves that the click chose the line before anything is deleted: the defect tab is
        // checked by the table's current row, the other two by the code in their combo.
        if (tab == 1)
            QCOMPARE(summary->pnlDefectExps->tblReference->currentRow(), row);
        else if (tab == 0)
            QCOMPARE(summary->pnlConstExps->cmbList->currentCode(), line);
        else
            QCOMPARE(summary->pnlManageExps->cmbList->currentCode(), line);

        QuestionWatch watch(yes ? QMessageBox::Yes : QMessageBox::No);
        QWidget *focused = QApplication::focusWidget();
        // The click may have moved the focus to an input of the tab. The key goes there, as a
        // user's would, and to the table only when the focus is outside the current tab.
        QWidget *target = focused && summary->tabExps->currentWidget()->isAncestorOf(focused) ? focused : table;
        QTest::keyClick(target, Qt::Key_D, Qt::AltModifier);
        QApplication::processEvents();

        // Comparing the whole list also fails on a second question or on none.
        QCOMPARE(watch.texts, QStringList{question.contains(QLatin1String("%1")) ? question.arg(name) : question});
        QCOMPARE(watch.noPreselected, QList<bool>{true});
        QCOMPARE(PlanFixture::value(lineCount), yes ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(storedTariff(), tariff);
        // The label uses a decimal comma, 17.2272 being shown as 17,2272. The replacement is made
        // on a copy, since replace() changes the string in place.
        QVERIFY2(summary->lblTariffs->text().startsWith(QStringLiteral("Тариф %1 руб.").arg(QString(tariff).replace('.', ','))),
                 qPrintable(summary->lblTariffs->text()));

        // The line's jobs and their resources went with it, nothing else.
        QStringList jobsLeft = jobsBefore;
        QStringList resourcesLeft = resourcesBefore;
        // "Нет" and the management line take neither branch, so both lists must then stay exactly
        // as they were.
        if (yes && tab == 0) {
            jobsLeft.removeAll(QStringLiteral("1"));
            resourcesLeft.removeAll(QStringLiteral("1"));
            resourcesLeft.removeAll(QStringLiteral("2"));
        } else if (yes && tab == 1) {
            jobsLeft.removeAll(QStringLiteral("2"));
            resourcesLeft.removeAll(QStringLiteral("3"));
            resourcesLeft.removeAll(QStringLiteral("4"));
        }
        QCOMPARE(PlanFixture::rows("SELECT line_key FROM ZV_Work_Plans_Lines ORDER BY 1"), jobsLeft);
        QCOMPARE(PlanFixture::rows("SELECT Work_Plans_job_line_key FROM ZV_Work_Plans_Job_Lines ORDER BY 1"),
                 resourcesLeft);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanExpenseDeletion)
#include "tst_db_planexpensedeletion.moc"
