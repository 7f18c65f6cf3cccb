// The work-plan head bound to an inspection sheet on a real database: the sheet's plan
// shown and locked, a new plan prepared from the sheet, an unknown sheet, the lock levels,
// and the prepared plan saved.
#include "dialoganswerer.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "panelperiodedit.h"
#include "panelworkplan.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

namespace {

// What the head shows and which of its inputs can be used.
struct HeadState
{
    QString planKey;
    QString date;
    QString number;
    QString house;
    QString firm;
    QString sheet;
    QString period;
    QString listCode;
    QStringList enabled;

    bool operator==(const HeadState &other) const
    {
        return planKey == other.planKey && date == other.date && number == other.number && house == other.house
               && firm == other.firm && sheet == other.sheet && period == other.period && listCode == other.listCode
               && enabled == other.enabled;
    }
};

HeadState stateOf(PanelWorkPlan *head)
{
    HeadState state;
    state.planKey = head->PlanKey;
    state.date = head->edDate->edDate->text();
    state.number = head->edNumber->text();
    state.house = head->cmbHouse->currentCode();
    state.firm = head->cmbFirm->currentCode();
    state.sheet = head->cmbSheet->currentCode();
    state.period = head->periodEdit->periodText();
    state.listCode = head->cmbList->currentCode();
    const QList<QPair<QString, QWidget *>> inputs{
        {"list", head->cmbList},         {"table", head->tblReference},  {"sheet", head->cmbSheet},
        {"house", head->cmbHouse},       {"search", head->pbContextSearchAddress},
        {"firm", head->cmbFirm},         {"date", head->edDate},         {"number", head->edNumber},
        {"period", head->periodEdit},    {"tariff", head->edTariffSum},  {"comment", head->edComment},
        {"order", head->pbGoOrder},      {"print", head->pbPrint}};
    for (const auto &input : inputs) {
        if (input.second->isEnabled())
            state.enabled << input.first;
    }
    return state;
}

// The plan's tariff is never typed: its lines make it.
const QStringList everyInput{"list", "table", "sheet", "house", "search", "firm", "date", "number",
                             "period", "comment", "order", "print"};
const QStringList levelOne{"firm", "date", "number", "period", "comment", "order", "print"};
const QStringList levelOneFirmLocked{"date", "number", "period", "comment", "order", "print"};
const QStringList levelTwo{"comment", "order", "print"};

} // namespace

Q_DECLARE_METATYPE(HeadState)

class TestWorkPlanBinding : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PanelWorkPlan> head;

    // A head bound to the sheet, after the first clearing that the work-plan panel runs.
    void openBound(const QString &sheetKey)
    {
        head.reset(new PanelWorkPlan(nullptr, QString(), true, sheetKey));
        head->show();
        head->operateClearing(true);
    }

private slots:
    void init()
    {
        WORKPLANS_OPEN();
    }

    void cleanup()
    {
        head.reset();
        TestDb::closeMain();
    }

    void bindingOfASheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<HeadState>("expected");
        QTest::addColumn<QString>("announced");
        QTest::newRow("a sheet with a plan: shown, level 2")
            << "13" << HeadState{"1", "01.12.2026", "1", "1", "1", "13", "202612", "1", levelTwo} << "1";
        QTest::newRow("no plan, the house has one company: level 1, the company locked")
            << "10" << HeadState{"", "20.11.2026", "2", "1", "1", "10", "202612", "", levelOneFirmLocked} << "";
        QTest::newRow("no plan, the house has two companies: chosen by the user")
            << "11" << HeadState{"", "03.12.2026", "3", "2", "", "11", "202612", "", levelOne} << "";
        QTest::newRow("no plan, the house has no company: chosen by the user")
            << "12" << HeadState{"", "07.12.2026", "3", "3", "", "12", "202612", "", levelOne} << "";
        QTest::newRow("no such sheet: emptied, level 0")
            << "99" << HeadState{"", "", "", "", "", "", "202612", "", everyInput} << "";
    }

    void bindingOfASheet()
    {
        QFETCH(QString, sheet);
        QFETCH(HeadState, expected);
        QFETCH(QString, announced);
        head.reset(new PanelWorkPlan(nullptr, QString(), true, sheet));
        head->show();
        QSignalSpy keys(head.get(), SIGNAL(PlanKeyChanged(QString,bool)));
        head->operateClearing(true);
        const HeadState once = stateOf(head.get());
        QCOMPARE(once.planKey, expected.planKey);
        QCOMPARE(once.date, expected.date);
        QCOMPARE(once.number, expected.number);
        QCOMPARE(once.house, expected.house);
        QCOMPARE(once.firm, expected.firm);
        QCOMPARE(once.sheet, expected.sheet);
        QCOMPARE(once.period, expected.period);
        QCOMPARE(once.listCode, expected.listCode);
        QCOMPARE(once.enabled, expected.enabled);
        QVERIFY(!keys.isEmpty());
        QCOMPARE(keys.last(), (QList<QVariant>{announced, false}));

        // Applied again, the binding leaves the head as it was.
        head->initFromInspectionSheet();
        QVERIFY(stateOf(head.get()) == once);
        // Esc re-applies the binding instead of emptying the form.
        QTest::keyClick(head->edComment, Qt::Key_Escape);
        QVERIFY(stateOf(head.get()) == once);
        // Bound to it again after the plan of another sheet (its company 1) was shown, as
        // when the inspection panel moves from sheet to sheet: the same head.
        head->SheetKey = QStringLiteral("13");
        head->operateClearing(true);
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
        head->SheetKey = sheet;
        head->operateClearing(true);
        QCOMPARE(stateOf(head.get()).firm, expected.firm);
        QVERIFY(stateOf(head.get()) == once);
    }

    // A company of the sheet's house deleted by another user is never proposed to the new
    // plan: with none left the user chooses one; the one left of two is taken and locked.
    void goneCompanyOfTheSheetsHouse_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<bool>("choosable");
        QTest::newRow("the only one gone") << "10" << "1" << "" << true;
        QTest::newRow("one of two gone") << "11" << "3" << "1" << false;
    }

    void goneCompanyOfTheSheetsHouse()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, gone);
        QFETCH(QString, firm);
        QFETCH(bool, choosable);
        TESTDB_EXEC(QStringLiteral("DELETE FROM firms WHERE firm_code = %1;").arg(gone));
        openBound(sheet);
        QVERIFY(head->PlanKey.isEmpty());
        QCOMPARE(head->cmbSheet->currentCode(), sheet);
        QCOMPARE(head->cmbFirm->currentCode(), firm);
        QVERIFY(!head->cmbFirm->showsUnlistedCode());
        QCOMPARE(head->cmbFirm->isEnabled(), choosable);
    }

    void sheetsPlanIsShownInItsMonth()
    {
        TESTDB_EXEC(QStringLiteral("UPDATE zv_work_plans SET sheet_key = 10 WHERE plan_key = 3;"));
        openBound(QStringLiteral("10"));
        QCOMPARE(head->PlanKey, QStringLiteral("3"));
        QCOMPARE(head->periodEdit->periodText(), QStringLiteral("202611"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("3"));
        QCOMPARE(head->edNumber->text(), QStringLiteral("1"));
        QCOMPARE(head->tblReference->currentIndex().row(), head->cmbList->currentIndex());
    }

    // Sheets and companies made after the head was built (in the inspection panel, the
    // organisations book or by another user) are chosen all the same, and their plans
    // keep them when saved.
    void sheetMadeAfterTheHeadWasBuilt()
    {
        openBound(QStringLiteral("13"));
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (14, '8', '2026-12-11', 3);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (15, '9', '2026-12-12', 2);\n"
            "INSERT INTO firms (firm_code, firm_name) VALUES (4, 'ООО «Новая УК»');\n"
            "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, sheet_key) "
            "VALUES (5, '2026-12-12', '5', 2, 4, 1.5, 15);\n"));
        head->SheetKey = QStringLiteral("14");
        head->operateClearing(true);
        QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("14"));
        head->cmbFirm->select(QStringLiteral("2"));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(column(QStringLiteral("SELECT plan_key FROM zv_work_plans WHERE sheet_key = 14")), QStringList{"6"});

        // Unbound, the other user's plan shows its sheet, and a save keeps it.
        head->SheetKey.clear();
        head->operateClearing(true);
        head->populate();
        head->cmbList->select(QStringLiteral("5"));
        QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("15"));
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("4"));
        head->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(single(QStringLiteral("SELECT sheet_key || ';' || firm_code FROM zv_work_plans WHERE plan_key = 5")),
                 QStringLiteral("15;4"));
    }

    // A house added by another user after the head read its houses, with a sheet and a
    // plan of it: bound to that sheet the head shows the plan's house, and saving the
    // plan (its house locked) keeps it; a plan prepared from a second sheet of the house
    // is saved with it too.
    void houseMadeAfterTheHeadWasBuilt()
    {
        openBound(QStringLiteral("13"));
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO houses (house_code, house_name, house) VALUES (4, 'ул. Новая д. 1', '1');\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (14, '8', '2026-12-11', 4);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (15, '9', '2026-12-12', 4);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, sheet_key) "
            "VALUES (5, '2026-12-11', '5', 4, 1, 1.5, 14);\n"));
        MessageBoxAnswerer answerer;
        head->SheetKey = QStringLiteral("14");
        head->operateClearing(true);
        QCOMPARE(head->PlanKey, QStringLiteral("5"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("4"));
        typeOver(head->edComment, QStringLiteral("Новый дом"));
        head->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(single(QStringLiteral("SELECT house_code || ';' || comment FROM zv_work_plans WHERE plan_key = 5")),
                 QStringLiteral("4;Новый дом"));

        head->SheetKey = QStringLiteral("15");
        head->operateClearing(true);
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("4"));
        head->cmbFirm->select(QStringLiteral("1"));
        head->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(column(QStringLiteral("SELECT house_code FROM zv_work_plans WHERE sheet_key = 15")), QStringList{"4"});
    }

    void preparedPlanSavedBecomesTheSheetsPlan()
    {
        openBound(QStringLiteral("10"));
        QSignalSpy keys(head.get(), SIGNAL(PlanKeyChanged(QString,bool)));
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(column(QStringLiteral("SELECT plan_key || ';' || plan_number || ';' || house_code || ';' || firm_code "
                                       "|| ';' || cast(plan_date as text) || ';' || sheet_key FROM zv_work_plans "
                                       "WHERE sheet_key = 10")),
                 QStringList{"4;2;1;1;2026-11-20;10"});
        QCOMPARE(keys.last(), (QList<QVariant>{QStringLiteral("4"), true}));
        const HeadState state = stateOf(head.get());
        QCOMPARE(state.planKey, QStringLiteral("4"));
        QCOMPARE(state.listCode, QStringLiteral("4"));
        QCOMPARE(state.period, QStringLiteral("202611"));
        QCOMPARE(state.enabled, levelTwo);
    }
};

VELMORA_TEST_MAIN(TestWorkPlanBinding)
#include "tst_db_workplanbinding.moc"
