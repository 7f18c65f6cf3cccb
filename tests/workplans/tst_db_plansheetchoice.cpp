// The inspection sheet of a work plan on the demo database: the head offers only the
// sheets of the plan's house that no other plan is made from, and its save refuses any
// other sheet (of another house, or taken by another plan, also meanwhile by another
// user) with a message, storing nothing. Two users who save plans of one sheet at the
// same moment, each in a process of its own: one plan takes the sheet, the other is
// refused.
//
// Demo: sheet 1 of ул. Ленина д. 12 (house 1) without a plan, sheet 2 of ул. Ленина д. 14
// (house 2) made into plan 1 (04.12.2026 №1), sheet 3 of ул. Советская д. 3 корп. 1
// (house 3); plan 2 of пр. Мира д. 27 (house 4) without a sheet; ул. Садовая д. 8а
// (house 5) has no sheet.
#include "dialoganswerer.h"
#include "parallelsessions.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "panelworkplan.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

namespace {

// The head as the work-plan panel makes it unbound, after its first clearing.
std::unique_ptr<PanelWorkPlan> openHead()
{
    std::unique_ptr<PanelWorkPlan> head(new PanelWorkPlan(nullptr, QString(), true, QString()));
    head->show();
    head->operateClearing(true);
    return head;
}

QStringList sheetsOffered(const PanelWorkPlan *head)
{
    QStringList codes;
    for (int row = 0; row < head->cmbSheet->count(); ++row)
        codes << head->cmbSheet->codeAt(row);
    return codes;
}

// A new plan of the house with the sheet chosen as a user chooses it (the house first).
void enterNewPlan(PanelWorkPlan *head, const QString &house, const QString &sheet)
{
    head->cmbHouse->select(house);
    head->cmbSheet->select(sheet);
    head->cmbFirm->select(QStringLiteral("1"));
    head->edTariffSum->setText(QStringLiteral("2.5"));
}

QString plansOfSheet(const QString &sheet)
{
    return column(QStringLiteral("SELECT plan_key FROM zv_work_plans WHERE sheet_key = %1 ORDER BY plan_key").arg(sheet))
        .join(QLatin1Char(','));
}

// One user of the two: a new plan of ул. Ленина д. 12 from its sheet 1, saved at the
// parent's signal; reports "saved" or the messages met.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    setPeriod();
    std::unique_ptr<PanelWorkPlan> head = openHead();
    enterNewPlan(head.get(), QStringLiteral("1"), QStringLiteral("1"));
    if (head->cmbSheet->currentCode() != QLatin1String("1")) {
        ParallelSessions::report(QStringLiteral("sheet 1 not offered"));
        return 3;
    }
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    head->pbOk->click();
    QTest::qWait(30);
    ParallelSessions::report(answerer.texts.isEmpty() ? QStringLiteral("saved") : answerer.texts.join(QLatin1Char(';')));
    return 0;
}

} // namespace

class TestPlanSheetChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PanelWorkPlan> head;

private slots:
    void init()
    {
        TESTDB_OPEN_DEMO();
        setPeriod();
    }

    void cleanup()
    {
        head.reset();
        TestDb::closeMain();
    }

    // The sheets offered follow the house chosen; a loaded plan keeps its own sheet.
    void offeredSheets_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("new plan, house without a sheet") << "" << "5" << QStringList();
        QTest::newRow("new plan, the house's only sheet has a plan") << "" << "2" << QStringList();
        QTest::newRow("new plan, a free sheet") << "" << "1" << QStringList{"1"};
        QTest::newRow("plan 1 with its own sheet") << "1" << "" << QStringList{"2"};
        QTest::newRow("plan 2, its house has no sheet") << "2" << "" << QStringList();
    }

    void offeredSheets()
    {
        QFETCH(QString, plan);
        QFETCH(QString, house);
        QFETCH(QStringList, offered);
        head = openHead();
        if (!plan.isEmpty()) {
            head->populate();
            head->cmbList->select(plan);
            QCOMPARE(head->PlanKey, plan);
        } else {
            head->cmbHouse->select(house);
        }
        QCOMPARE(sheetsOffered(head.get()), offered);
        QCOMPARE(head->cmbSheet->currentCode(), plan == QLatin1String("1") ? QStringLiteral("2") : QString());
    }

    // A sheet that does not fit the plan is refused when the plan is saved, naming why,
    // and nothing of the plan is stored.
    void unfitSheetIsRefused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("plan 3 of ул. Садовая д. 8а with sheet 3 of ул. Советская д. 3")
            << "house changed"
            << QStringList{"Ведомость осмотра №2 от 08.12.2026 не может быть выбрана для этого плана работ: она "
                           "составлена по другому дому (ул. Советская д. 3 корп. 1)"};
        QTest::newRow("plan 2 with sheet 2 of plan 1, stored so before")
            << "stored before"
            << QStringList{"Ведомость осмотра №1 от 03.12.2026 не может быть выбрана для этого плана работ: она "
                           "составлена по другому дому (ул. Ленина д. 14); по ней уже составлен план работ №1 от "
                           "04.12.2026"};
        QTest::newRow("a free sheet taken by another user meanwhile")
            << "taken meanwhile"
            << QStringList{"Ведомость осмотра №1 от 16.11.2026 не может быть выбрана для этого плана работ: по ней "
                           "уже составлен план работ №7 от 20.11.2026"};
    }

    void unfitSheetIsRefused()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, told);
        head = openHead();
        QString planKey;
        if (road == QLatin1String("house changed")) {
            // The sheet chosen for one house stays shown when the house changes.
            enterNewPlan(head.get(), QStringLiteral("3"), QStringLiteral("3"));
            QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("3"));
            head->cmbHouse->select(QStringLiteral("5"));
            QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("3"));
        } else if (road == QLatin1String("stored before")) {
            TESTDB_EXEC(QStringLiteral("UPDATE zv_work_plans SET sheet_key = 2 WHERE plan_key = 2;\n"));
            head->populate();
            head->cmbList->select(QStringLiteral("2"));
            QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("2"));
            typeOver(head->edComment, QStringLiteral("Изменено"));
            planKey = QStringLiteral("2");
        } else {
            enterNewPlan(head.get(), QStringLiteral("1"), QStringLiteral("1"));
            QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("1"));
            QString error;
            QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
            QVERIFY2(peer.isOpen(), qPrintable(error));
            QSqlQuery userB(peer);
            QVERIFY(userB.exec(QStringLiteral(
                "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, "
                "sheet_key) VALUES (7, '2026-11-20', '7', 1, 1, 1.0, 1)")));
        }
        const QStringList storedBefore = column(QStringLiteral(
            "SELECT plan_key || ';' || COALESCE(cast(sheet_key AS text), '') || ';' || COALESCE(comment, '') "
            "FROM zv_work_plans ORDER BY plan_key"));

        DialogAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().startsWith(told.first()), qPrintable(answerer.texts.first()));
        QVERIFY2(answerer.texts.first().endsWith(QStringLiteral("Информация не сохранена!")),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(column(QStringLiteral(
                     "SELECT plan_key || ';' || COALESCE(cast(sheet_key AS text), '') || ';' || COALESCE(comment, '') "
                     "FROM zv_work_plans ORDER BY plan_key")),
                 storedBefore);
        // The form keeps what the user entered.
        QCOMPARE(head->cmbList->currentCode(), planKey);
        QVERIFY(!head->cmbSheet->currentCode().isEmpty());
    }

    // A plan that keeps its own sheet, or takes a free sheet of its house, is saved.
    void fittingSheetIsSaved()
    {
        head = openHead();
        head->populate();
        head->cmbList->select(QStringLiteral("1"));
        typeOver(head->edComment, QStringLiteral("Изменено"));
        DialogAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(single(QStringLiteral("SELECT COALESCE(cast(sheet_key AS text), '') || ';' || comment "
                                       "FROM zv_work_plans WHERE plan_key = 1")),
                 QStringLiteral("2;Изменено"));

        head->operateClearing(true);
        enterNewPlan(head.get(), QStringLiteral("1"), QStringLiteral("1"));
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(plansOfSheet(QStringLiteral("1")), QStringLiteral("3"));
    }

    // Two users save new plans of one sheet at the same moment: the sheet gets one plan,
    // the other user is told why his plan was not saved.
    void twoUsersTakeOneSheet()
    {
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QStringLiteral("zv_work_plans")));
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("plan of sheet 1"), 2);
        QStringList outcomes;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), 1);
            outcomes << session.lines.first();
        }
        QCOMPARE(outcomes.count(QStringLiteral("saved")), 1);
        const QString refused = outcomes.at(outcomes.indexOf(QStringLiteral("saved")) == 0 ? 1 : 0);
        QVERIFY2(refused.contains(QStringLiteral("по ней уже составлен план работ")), qPrintable(refused));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM zv_work_plans WHERE sheet_key = 1")), QStringLiteral("1"));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM zv_work_plans")), QStringLiteral("3"));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestPlanSheetChoice, runSession, )

#include "tst_db_plansheetchoice.moc"
