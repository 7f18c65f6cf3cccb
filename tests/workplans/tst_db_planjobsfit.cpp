// The jobs window of a plan's expense line ("Работы плана работ") on a laptop screen, as
// the user opens it from the demo plan in a program started on its own start-up road (its
// style, style sheet and translation, the main window maximised by the window manager):
// once a job with a long name is chosen, for a new line and for a stored one, the window
// stays within the screen and, on 1366×768, does not scroll sideways: "Ok", "Поиск", the
// materials and the job's sum stand wholly on the screen as the window stands, and every
// other button too. Where the screen is narrower the buttons stay within reach.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the workplans.planjobsfit.x* tests);
// elsewhere it skips and says why.
#include "database.h"

#include "../app/screenfitjudging.h"
#include "../app/smallwindowjudging.h"
#include "../app/windowopeners.h"

#include "dialoganswerer.h"
#include "usertyping.h"
#include "decimaltext.h"
#include "dlgworkplanlines.h"
#include "panelhierarchy.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"
#include "qsellineedit.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace ScreenFit;

namespace {

// The laptop screen on which the window shows all its form without scrolling sideways.
const int wideLaptop = 1366;

} // namespace

class TestPlanJobsFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};

    // The parts of the window that must be in view nothing scrolled: the buttons, the
    // materials and the job's sum.
    static QStringList outOfView(DlgWorkPlanLines *window, const QString &where)
    {
        QStringList faults = buttonsOutOfView(window, where);
        PanelWorkPlanLines *panel = window->panel;
        for (QWidget *field : QList<QWidget *>{panel->edMaterials, panel->edSumFull, panel->pnlJob}) {
            const QRect place = globalRect(field);
            if (partInView(field) != place)
                faults << QStringLiteral("%1: %2 at %3 shows only %4")
                              .arg(where, field->objectName(), rectText(place), rectText(partInView(field)));
        }
        return faults;
    }

    static void judge(DlgWorkPlanLines *window, const QString &where, QStringList *faults)
    {
        settle();
        const QRect shown(QPoint(window->geometry().left(), window->frameGeometry().top()),
                          window->geometry().bottomRight());
        if (!screenArea().contains(shown))
            faults->append(QStringLiteral("%1: window %2 x %3 with its title bar at %4")
                               .arg(where)
                               .arg(shown.width())
                               .arg(shown.height())
                               .arg(rectText(shown)));
        // The list shows the beginning of a stored job's long name.
        QLineEdit *listText = window->panel->cmbList->lineEdit();
        if (listText && !listText->hasFocus() && !listText->text().isEmpty() && listText->cursorPosition() != 0)
            faults->append(QStringLiteral("%1: the list shows \"%2\" from position %3")
                               .arg(where, listText->text())
                               .arg(listText->cursorPosition()));
        if (screenArea().width() >= wideLaptop) {
            auto *area = window->findChild<QScrollArea *>(QStringLiteral("panelScrollArea"));
            if (area && area->horizontalScrollBar()->isVisible())
                faults->append(QStringLiteral("%1: the window scrolls sideways: it shows %2 px of the %3 px its "
                                              "form needs")
                                   .arg(where)
                                   .arg(area->viewport()->width())
                                   .arg(area->widget()->minimumSizeHint().width()));
            faults->append(outOfView(window, where));
        } else {
            faults->append(buttonFaults(window, where));
        }
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    // The longest names of the demo's directory on every level of the picker, chosen level
    // by level as the user does; for a new line and in place of the job of the stored line.
    void longJobFits_data()
    {
        QTest::addColumn<bool>("storedLine");
        QTest::addColumn<QStringList>("levels");
        const QStringList sheetMetal{"1", "2", "5", "9"};  // "Смена обделок брандмауэров и парапетов"
        const QStringList asbestos{"1", "2", "4", "101"};  // "Разборка асбестоцементных кровель"
        QTest::newRow("new line, 58-04-001-01") << false << sheetMetal;
        QTest::newRow("new line, 58-01-001-03") << false << asbestos;
        QTest::newRow("stored line, 58-04-001-01") << true << sheetMetal;
    }

    void longJobFits()
    {
        QFETCH(bool, storedLine);
        QFETCH(QStringList, levels);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<DlgWorkPlanLines> window = qobject_cast<DlgWorkPlanLines *>(openers.open(planJobs));
        QVERIFY2(window, "the jobs window did not open");
        PanelWorkPlanLines *panel = window->panel;
        QStringList faults;
        judge(window, QStringLiteral("opened"), &faults);
        if (storedLine) {
            chooseFirstRecord(window);
            judge(window, QStringLiteral("the stored line chosen"), &faults);
        }
        for (int level = 0; level < levels.size(); ++level)
            panel->pnlJob->cmbName[level]->select(levels.at(level));
        QCOMPARE(panel->pnlJob->currentKey(), levels.last());
        judge(window, QStringLiteral("the job chosen"), &faults);
        // Its volume typed: the sums of a roof's whole area.
        panel->edVolume->setFocus();
        panel->edVolume->selectAll();
        typeText(panel->edVolume, QStringLiteral("25"));
        panel->edNumberOfWorks->setFocus();
        typeText(panel->edNumberOfWorks, QStringLiteral("2"));
        panel->edMachines->setFocus();
        settle();
        QVERIFY2(compareNumbers(panel->edSumFull->dbText(), ">", "100000"), qPrintable(panel->edSumFull->text()));
        judge(window, QStringLiteral("its volume typed"), &faults);
        window->close();
        settle();
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestPlanJobsFit)
#include "tst_db_planjobsfit.moc"
