// A job of a plan saved without a job chosen is refused by the plan jobs window's own
// message box: modal to that window and above it, not a box without a parent that can fall
// behind it. Nothing is stored.
#include "messageboxowners.h"
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"

#include <QtTest>

using namespace PlanFixture;

class TestPlanJobMessageOwner : public QObject
{
    Q_OBJECT

private slots:
    void init() { PLAN_DB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void noJobRefusalBelongsToTheWindow()
    {
        JobsWindow jobs("1", "const", "1");
        enter(jobs.panel->edVolume, "3");
        MessageBoxOwners owners;
        DialogAnswerer answerer;
        jobs.panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList{"Не выбрана работа!"});
        QCOMPARE(owners.texts, answerer.texts);
        QVERIFY(owners.allOwnedBy(jobs.window));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), QStringLiteral("0"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobMessageOwner)
#include "tst_db_planjobmessageowner.moc"
