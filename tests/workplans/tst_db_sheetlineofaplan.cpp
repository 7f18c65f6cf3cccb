// A line of an inspection sheet that a work plan costs, on the demo database: plan 1 (ул.
// Ленина д. 14, area 2870) is made from sheet 2, whose line 5 (its eaves) is costed by
// the plan's defect line 2, 33 950,00 over 6 months (tariff 1,9715 of the plan's stored
// 20,1533). The sheet's "Дефект" of the line cannot be emptied while the plan costs it; a
// line that lost its defect before is still listed and summed by the plan, so that the
// tariff shown is the one stored, and deleted it writes the tariff through the summary;
// the plan's new defect line refuses a sheet line that another user emptied meanwhile.
#include "planfixtures.h"
#include "workplanfixtures.h"

#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvworkplandefectexps.h"
#include "qsumtablewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

using Column = PanelZvInspectionSheetLines::Column;
using ExpenseColumn = PanelZvWorkPlanDefectExps::Column;

namespace {

// The work-plan panel of sheet 2 (plan 1), after its deferred start, on "Состав".
struct PlanPanel
{
    std::unique_ptr<PanelWP> panel;

    PlanPanel()
        : panel(new PanelWP(nullptr, QStringLiteral("2")))
    {
        panel->resize(1366, 700);
        panel->show();
        PanelWP *wp = panel.get();
        QVERIFY(QTest::qWaitFor([wp] { return !wp->pnlWorkPlan->firstClearing; }, 5000));
        QTest::qWait(150);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        panel->GoToLines();
    }

    PanelCalculTariffs *summary() const { return panel->pnlCalculTariffs; }
    PanelZvWorkPlanDefectExps *defects() const { return summary()->pnlDefectExps; }

    // The plan's tariff as "Состав" shows it ("Тариф 20,1533 руб., ...").
    QString shownTariff() const
    {
        const QString text = summary()->lblTariffs->text();
        const QString prefix = QStringLiteral("Тариф ");
        const int end = text.indexOf(QStringLiteral(" руб."));
        return text.startsWith(prefix) ? text.mid(prefix.size(), end - prefix.size()) : text;
    }

    int defectRow(const QString &lineKey) const
    {
        QSumTableWidget *table = defects()->tblReference;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *item = table->item(row, ExpenseColumn::KeyColumn);
            if (item && item->text() == lineKey)
                return row;
        }
        return -1;
    }
};

QString storedTariff()
{
    return PlanFixture::number(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1"), 4)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString defectOfLine(const QString &line)
{
    return PlanFixture::value(QStringLiteral("SELECT defect_key FROM zv_inspection_sheet_lines WHERE sheet_line_key = %1")
                                  .arg(line));
}

// The lines of sheet 2 in tab "Состав" of the inspection panel, in a window of their own.
struct SheetLines
{
    PlanFixture::PanelHost host;
    PanelZvInspectionSheetLines *panel = nullptr;

    SheetLines() { panel = host.hold(new PanelZvInspectionSheetLines(host.window, QStringLiteral("2"), QStringLiteral("1"))); }

    int row(const QString &lineKey) const
    {
        for (int row = 0; row < panel->tblReference->rowCount(); ++row) {
            const QTableWidgetItem *item = panel->tblReference->item(row, Column::LineKeyColumn);
            if (item && item->text() == lineKey)
                return row;
        }
        return -1;
    }

    // The defect chosen from the cell's list: its position there ("0" the empty item).
    void chooseDefect(const QString &lineKey, const QString &defectKey)
    {
        const int at = row(lineKey);
        QVERIFY(at >= 0);
        panel->tblReference->item(at, Column::DefectColumn)->setText(QString::number(panel->defectKeys.indexOf(defectKey)));
    }
};

} // namespace

class TestSheetLineOfAPlan : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN_DEMO();
        WorkPlanFixtures::setPeriod();
    }

    void cleanup() { TestDb::closeMain(); }

    // The empty item of "Дефект" is refused for the line the plan costs, naming the plan;
    // another defect is taken. The plan shows the tariff it stores.
    void defectOfAPlansLine_data()
    {
        QTest::addColumn<QString>("defect");
        QTest::addColumn<bool>("refused");
        QTest::newRow("emptied") << "" << true;
        QTest::newRow("another defect") << "1" << false;
    }

    void defectOfAPlansLine()
    {
        QFETCH(QString, defect);
        QFETCH(bool, refused);
        SheetLines lines;
        lines.chooseDefect(QStringLiteral("5"), defect);
        DialogAnswerer answerer;
        QTest::mouseClick(lines.panel->pbOk, Qt::LeftButton);
        if (refused) {
            QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
            const QString told = answerer.texts.value(0);
            QVERIFY2(told.startsWith(QStringLiteral("Строка «")), qPrintable(told));
            QVERIFY2(told.endsWith(QStringLiteral("» используется в плане работ №1 от 04.12.2026 (затраты по дефектам): "
                                                  "её дефект нельзя убрать. Изменения не сохранены.")),
                     qPrintable(told));
            QCOMPARE(defectOfLine(QStringLiteral("5")), QStringLiteral("3"));
            // The table keeps the choice.
            QCOMPARE(lines.panel->tblReference->item(lines.row(QStringLiteral("5")), Column::DefectColumn)->text(),
                     QStringLiteral("0"));
        } else {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(defectOfLine(QStringLiteral("5")), defect);
        }

        PlanPanel plan;
        QVERIFY(plan.defectRow(QStringLiteral("2")) >= 0);
        QCOMPARE(plan.shownTariff(), QStringLiteral("20,1533"));
        QCOMPARE(storedTariff(), plan.shownTariff());
    }

    // A line that lost its defect before is listed by the plan and counted in its tariff,
    // as stored; emptied and saved in the plan it goes, and the tariff written is the one
    // then shown.
    void lineThatLostItsDefect()
    {
        TESTDB_EXEC(QStringLiteral("UPDATE zv_inspection_sheet_lines SET defect_key = NULL WHERE sheet_line_key = 5;\n"));
        PlanPanel plan;
        QCOMPARE(plan.shownTariff(), storedTariff());
        const int row = plan.defectRow(QStringLiteral("2"));
        QVERIFY(row >= 0);
        QSumTableWidget *table = plan.defects()->tblReference;
        QVERIFY2(table->item(row, ExpenseColumn::NameColumn)->text().endsWith(QStringLiteral(" - (дефект не указан)")),
                 qPrintable(table->item(row, ExpenseColumn::NameColumn)->text()));

        for (int column : {int(ExpenseColumn::WorkColumn), int(ExpenseColumn::TotalColumn),
                           int(ExpenseColumn::MonthsColumn), int(ExpenseColumn::CommentColumn)})
            table->item(row, column)->setText(QString());
        DialogAnswerer answerer;
        QTest::mouseClick(plan.defects()->pbOk, Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(PlanFixture::value("SELECT count(*) FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 2"),
                 QStringLiteral("0"));
        QCOMPARE(plan.shownTariff(), QStringLiteral("18,1818"));
        QCOMPARE(storedTariff(), plan.shownTariff());
    }

    // The plan's new defect line of a sheet line that another user emptied meanwhile is
    // refused: no expense stands for a line without a defect.
    void newLineOfADefectEmptiedMeanwhile()
    {
        PlanPanel plan;
        PanelZvWorkPlanDefectExps *defects = plan.defects();
        QSumTableWidget *table = defects->tblReference;
        int row = -1;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, ExpenseColumn::SheetLineColumn)->text() == QLatin1String("6"))
                row = r;
        }
        QVERIFY(row >= 0);
        QCOMPARE(table->item(row, ExpenseColumn::KeyColumn)->text(), QString());
        table->item(row, ExpenseColumn::WorkColumn)->setText(QStringLiteral("4200"));
        table->item(row, ExpenseColumn::MonthsColumn)->setText(QStringLiteral("12"));

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        QVERIFY(userB.exec(QStringLiteral("UPDATE zv_inspection_sheet_lines SET defect_key = NULL WHERE sheet_line_key = 6")));

        DialogAnswerer answerer;
        QTest::mouseClick(defects->pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("больше нет дефекта")), qPrintable(answerer.texts.value(0)));
        QCOMPARE(PlanFixture::value("SELECT count(*) FROM zv_work_plan_defect_exps WHERE sheet_line_key = 6"),
                 QStringLiteral("0"));
        QCOMPARE(storedTariff(), QStringLiteral("20,1533"));
        QCOMPARE(table->item(row, ExpenseColumn::WorkColumn)->text(), QStringLiteral("4200"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestSheetLineOfAPlan)
#include "tst_db_sheetlineofaplan.moc"
