// A plan whose house is gone (an earlier release deleted it, or another user or tool did:
// houses have no foreign keys) is listed all the same, its house marked «нет в списке»; it
// is shown with the house's code kept, saved with it as it is, mended by another house and
// deleted with its lines; a new plan of a sheet of such a house is refused. The tariff
// summary names its house so as well. A plan whose firm or sheet is gone is listed too,
// what is gone marked.
#include "dialoganswerer.h"
#include "peerstatements.h"
#include "usertyping.h"
#include "workplanfixtures.h"

#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

namespace {

const QString Unlisted = QStringLiteral("нет в списке");

// Every plan as stored, each row's columns joined by "|"; the tariff, which a save figures
// anew from the plan's lines, aside.
QStringList storedPlans()
{
    QStringList plans;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT plan_key, plan_date, plan_number, house_code, firm_code, comment, "
                                   "sheet_key FROM zv_work_plans ORDER BY plan_key")))
        return {QStringLiteral("<failed>")};
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << variantText(query.value(column));
        plans << values.join(QLatin1Char('|'));
    }
    return plans;
}

} // namespace

class TestPlanHouseGone : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PanelWorkPlan> head;

    // The head as the work-plan panel makes it, after its first clearing: the plans of
    // December 2026, of every house.
    void openHead()
    {
        head.reset(new PanelWorkPlan(nullptr, QString(), true, QString()));
        head->show();
        QApplication::setActiveWindow(head.get());
        head->operateClearing(true);
    }

    int listRow(const QString &plan) const
    {
        for (int row = 0; row < head->cmbList->count(); ++row) {
            if (head->cmbList->codeAt(row) == plan)
                return row;
        }
        return -1;
    }

    QString listCell(int row, int column) const
    {
        return head->tblReference->model()->index(row, column).data().toString();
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

    // The house of plan 2 (without a sheet), or that of plan 1 and of its sheet 13.
    void planOfAGoneHouseIsListedShownAndMended_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("sheetListed");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("newSheet");
        QTest::addColumn<QString>("newName");
        QTest::newRow("plan without a sheet")
            << "2" << "2" << "1" << "05.12.2026, №2 / нет в списке" << "" << "" << "" << "05.12.2026, №2 / пр. Мира д. 27";
        QTest::newRow("plan from a sheet of the same house")
            << "1" << "1" << "2" << "01.12.2026, №1 / нет в списке" << "10.12.2026, №7 / нет в списке" << "13" << "12"
            << "01.12.2026, №1 / пр. Мира д. 27";
    }

    void planOfAGoneHouseIsListedShownAndMended()
    {
        QFETCH(QString, house);
        QFETCH(QString, plan);
        QFETCH(QString, other);
        QFETCH(QString, listed);
        QFETCH(QString, sheetListed);
        QFETCH(QString, sheet);
        QFETCH(QString, newSheet);
        QFETCH(QString, newName);
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM houses WHERE house_code = %1").arg(house)));
        openHead();

        // Both plans of December are listed; the one of the gone house is marked.
        QCOMPARE(head->cmbList->count(), 2);
        const int row = listRow(plan);
        QVERIFY(row >= 0);
        QCOMPARE(listCell(row, 0), listed);
        QCOMPARE(listCell(row, 4), Unlisted);
        QCOMPARE(listCell(row, 8), sheetListed);

        // Chosen after another plan: its own fields, the house's code kept and marked.
        head->cmbList->select(other);
        head->cmbList->select(plan);
        QCOMPARE(head->PlanKey, plan);
        QCOMPARE(head->edNumber->text(), plan);
        QCOMPARE(head->cmbHouse->currentCode(), house);
        QVERIFY(head->cmbHouse->showsUnlistedCode());
        QCOMPARE(head->cmbHouse->lineEdit()->text(), QString());
        QCOMPARE(head->cmbHouse->lineEdit()->placeholderText(), Unlisted);
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbSheet->currentCode(), sheet);
        QVERIFY(!head->cmbSheet->showsUnlistedCode());
        QCOMPARE(head->cmbSheet->currentText(), sheetListed);

        // "Ok" with the house left as it is: the rest is saved, the house's code kept as
        // stored (a reference the user did not touch is not changed), the plan still marked.
        const QStringList stored = storedPlans();
        typeOver(head->edComment, QStringLiteral("Проверено на месте"));
        {
            MessageBoxAnswerer answerer;
            head->pbOk->click();
            QCOMPARE(answerer.texts, QStringList());
        }
        QStringList expected;
        for (const QString &row : stored) {
            QStringList values = row.split(QLatin1Char('|'));
            if (values.first() == plan)
                values[5] = QStringLiteral("Проверено на месте");
            expected << values.join(QLatin1Char('|'));
        }
        QCOMPARE(storedPlans(), expected);
        QCOMPARE(head->cmbList->currentCode(), plan);
        QCOMPARE(head->cmbHouse->currentCode(), house);
        QVERIFY(head->cmbHouse->showsUnlistedCode());
        QCOMPARE(listCell(listRow(plan), 4), Unlisted);

        // Another house (and a sheet of it) chosen: saved, and listed with its name.
        head->cmbHouse->select(QStringLiteral("3"));
        head->cmbSheet->select(newSheet);
        {
            MessageBoxAnswerer answerer;
            head->pbOk->click();
            QCOMPARE(answerer.texts, QStringList());
        }
        QSqlQuery saved(mainDatabase);
        QVERIFY(saved.exec(QStringLiteral("SELECT house_code, sheet_key, comment, plan_number FROM zv_work_plans "
                                          "WHERE plan_key = %1")
                               .arg(plan)));
        QVERIFY(saved.next());
        QCOMPARE((QStringList{variantText(saved.value(0)), variantText(saved.value(1)), variantText(saved.value(2)),
                              variantText(saved.value(3))}),
                 (QStringList{"3", newSheet, "Проверено на месте", plan}));
        QCOMPARE(storedPlans().size(), 3);
        QCOMPARE(head->cmbList->currentCode(), plan);
        QCOMPARE(listCell(listRow(plan), 0), newName);
    }

    // A plan whose firm is gone is listed as well, the firm marked; chosen, it keeps the
    // firm's code, marked, until another firm of the house is chosen and saved.
    void planOfAGoneFirmIsListedAndMended()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM firms WHERE firm_code = 1")));
        openHead();
        QCOMPARE(head->cmbList->count(), 2);
        for (const QString &plan : {QStringLiteral("1"), QStringLiteral("2")}) {
            const int row = listRow(plan);
            QVERIFY(row >= 0);
            QCOMPARE(listCell(row, 5), Unlisted);
        }
        head->cmbList->select(QStringLiteral("1"));
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(head->cmbFirm->currentCode(), QStringLiteral("1"));
        QVERIFY(head->cmbFirm->showsUnlistedCode());
        QCOMPARE(head->cmbHouse->currentText(), QStringLiteral("ул. Ленина д. 14"));

        head->cmbFirm->select(QStringLiteral("3"));
        {
            MessageBoxAnswerer answerer;
            head->pbOk->click();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(single(QStringLiteral("SELECT firm_code FROM zv_work_plans WHERE plan_key = 2")), QStringLiteral("3"));
        QCOMPARE(listCell(listRow(QStringLiteral("2")), 5), QStringLiteral("ТСЖ «Садовое»"));
        QCOMPARE(listCell(listRow(QStringLiteral("1")), 5), Unlisted);
    }

    // Alt+D on the plan of a gone house: the question names it as the list does, «Нет»
    // writes nothing, «Да» deletes the plan with its lines and their jobs.
    void planOfAGoneHouseIsDeleted()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key) VALUES (10, 2);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key) VALUES (100, 2, 10);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (1000, 100);\n"));
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM houses WHERE house_code = 2")));
        openHead();
        head->cmbList->select(QStringLiteral("2"));
        const QString question = QStringLiteral("Удалить план работ 05.12.2026, №2 / нет в списке вместе с его строками "
                                                "затрат и работами?");
        const QStringList stored = storedPlans();
        {
            MessageBoxAnswerer answerer({QMessageBox::No});
            QTest::keyClick(head->edNumber, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList{question});
        }
        QCOMPARE(storedPlans(), stored);
        QCOMPARE(head->edNumber->text(), QStringLiteral("2"));
        {
            MessageBoxAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(head->edNumber, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList{question});
        }
        QCOMPARE(column(QStringLiteral("SELECT plan_key FROM zv_work_plans ORDER BY 1")), (QStringList{"1", "3"}));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM zv_work_plan_const_exps")), QStringLiteral("0"));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM ZV_Work_Plans_Lines")), QStringLiteral("0"));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM ZV_Work_Plans_Job_Lines")), QStringLiteral("0"));
        QCOMPARE(head->cmbList->count(), 1);
    }

    // A new plan prepared from a sheet whose house is gone shows the house marked; its "Ok"
    // is refused, naming the house (a new record names no gone house), and writes nothing.
    void newPlanOfASheetOfAGoneHouseIsRefused()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM houses WHERE house_code = 3")));
        head.reset(new PanelWorkPlan(nullptr, QString(), true, QStringLiteral("12")));
        head->show();
        QApplication::setActiveWindow(head.get());
        head->operateClearing(true);
        QVERIFY(head->PlanKey.isEmpty());
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("3"));
        QVERIFY(head->cmbHouse->showsUnlistedCode());
        QCOMPARE(head->cmbSheet->currentText(), QStringLiteral("07.12.2026, №6 / нет в списке"));
        head->cmbFirm->select(QStringLiteral("1"));
        const QStringList stored = storedPlans();
        MessageBoxAnswerer answerer;
        head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил дом с кодом 3. Обновите "
                                             "список и выберите другое значение."});
        QCOMPARE(storedPlans(), stored);
    }

    // A plan whose firm and inspection sheet are gone: the list's «Ведомость осмотра» and
    // the head of its «Состав» mark them as the head's fields do; a plan without a sheet
    // shows none.
    void goneFirmAndSheetAreMarked()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM firms WHERE firm_code = 1")));
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM zv_inspection_sheets WHERE sheet_key = 13")));
        openHead();
        QCOMPARE((QStringList{listCell(listRow(QStringLiteral("1")), 8), listCell(listRow(QStringLiteral("2")), 8)}),
                 (QStringList{Unlisted, QString()}));
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->cmbSheet->currentCode(), QStringLiteral("13"));
        QVERIFY(head->cmbSheet->showsUnlistedCode());

        PanelCalculTariffs summary(nullptr, QStringLiteral("1"));
        summary.show();
        QCOMPARE((QStringList{summary.lblFirm->text(), summary.lblSheet->text()}),
                 (QStringList{"Управляющая компания: нет в списке", "Ведомость осмотра нет в списке"}));
    }

    // The tariff summary of such a plan reads its head: the house marked, the rest as
    // stored.
    void tariffSummaryNamesTheGoneHouse()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM houses WHERE house_code = 1")));
        PanelCalculTariffs summary(nullptr, QStringLiteral("1"));
        summary.show();
        QCOMPARE((QStringList{summary.lblPlan->text(), summary.lblHouse->text(), summary.lblFirm->text(),
                              summary.lblSheet->text()}),
                 (QStringList{"План работ №1 от 01.12.2026", "Дом: нет в списке, общая площадь  кв.м",
                              "Управляющая компания: ООО «УК Жилищный стандарт»", "Ведомость осмотра №7 от 10.12.2026"}));
    }
};

VELMORA_TEST_MAIN(TestPlanHouseGone)
#include "tst_db_planhousegone.moc"
