// The defect expenses of a plan, edited in place: the list of saved and unsaved defect
// lines with their stored tariffs, typing into the cells with the tariff at the house's
// area, the save that checks every row first and writes all of them in one transaction
// (or nothing), the plan's tariff stored with them, an emptied line deleted with its jobs,
// the jobs window of an unsaved line, and the work-order request.
#include "planfixtures.h"

#include "cutsession.h"

#include "dlgworkplanlines.h"
#include "panelcalcultariffs.h"
#include "panelworkplanlines.h"
#include "panelzvworkplandefectexps.h"
#include "qsumtablewidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace PlanFixture;
using Column = PanelZvWorkPlanDefectExps::Column;

namespace {

// Line 1 of plan 1 (sheet line 1) with two orders. Sheet lines 2 and 3 have no line yet.
const char *const defectSql =
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (1, 1, 1, 0.5, 1000, 1000, 12, 'Срочно');\n"
    "INSERT INTO ZV_Plans_Orders (plan_defect_line_key, order_key) VALUES (1, 9);\n"
    "INSERT INTO ZV_Plans_Orders (plan_defect_line_key, order_key) VALUES (1, 4);\n";

// A saved line 2 for sheet line 2 with a job and its resource.
const char *const secondLineSql =
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (2, 1, 2, 0.1, 300, 300, 6, NULL);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key, job_key, sum_full, number_of_works) "
    "VALUES (1, 1, 2, 2, 300, 1);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, sum_plan) "
    "VALUES (1, 1, 501, 10);\n";

const QString roofLine = QStringLiteral("Кровля - Шифер - Протечки");
const QString wallLeaks = QStringLiteral("Фасад - Кирпич - Протечки");
const QString wallCracks = QStringLiteral("Фасад - Кирпич - Трещины");

struct Defects
{
    PanelHost host;
    PanelCalculTariffs *summary = nullptr;
    PanelZvWorkPlanDefectExps *panel = nullptr;
    QSignalSpy *sums = nullptr;
    QSignalSpy *orders = nullptr;

    // The house of plan 1 has the area (none when it is empty), which the panel is given
    // as the tariff summary gives it. With `inSummary` the panel is the defect tab of a
    // tariff summary, which gets the sums as the work-plan panel connects them and whose
    // keys reach the table.
    Defects(const QString &planKey, const QString &area, bool inSummary = false)
    {
        if (!area.isEmpty())
            QVERIFY(exec(QStringLiteral("DELETE FROM house_additions WHERE addition_code = 7;\n"
                                        "INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                                        "VALUES (7, 1, 2026, %1);\n")
                             .arg(area)));
        if (inSummary) {
            summary = host.hold(new PanelCalculTariffs(host.window, planKey));
            panel = summary->pnlDefectExps;
            QObject::connect(panel, SIGNAL(ChangeDefectExps(QString, QString, QString, bool)), summary,
                             SLOT(EditInfo(QString, QString, QString, bool)));
            summary->tabExps->setCurrentIndex(1);
            // Its start clears the current tab once.
            QTRY_VERIFY(!summary->initPending());
        } else {
            panel = host.hold(new PanelZvWorkPlanDefectExps(host.window, planKey));
        }
        sums = new QSignalSpy(panel, SIGNAL(ChangeDefectExps(QString, QString, QString, bool)));
        orders = new QSignalSpy(panel, SIGNAL(GoToOrder(QString, QString, QString, QString)));
        panel->PlanKey = planKey;
        panel->Area = area;
        panel->populate();
    }
    ~Defects()
    {
        delete sums;
        delete orders;
    }

    QSumTableWidget *table() const { return panel->tblReference; }

    QString text(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QString();
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts << text(row, column);
        return texts;
    }

    int rowOf(const QString &name) const { return column(Column::NameColumn).indexOf(name); }

    // Types into a cell through its editor and confirms with Enter, as a user does.
    void type(int row, int column, const QString &typed)
    {
        QApplication::setActiveWindow(host.window);
        table()->setFocus();
        // The table opens the cell's editor as soon as the cell becomes current.
        if (table()->currentRow() == row && table()->currentColumn() == column)
            table()->editItem(table()->item(row, column));
        else
            table()->setCurrentCell(row, column);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && editor->parentWidget() == table()->viewport());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    QString lastSums() const
    {
        const QList<QVariant> last = sums->last();
        return QStringList{last.at(0).toString(), last.at(1).toString(), last.at(2).toString(),
                           last.at(3).toBool() ? "true" : "false"}
            .join('|');
    }
};

QStringList storedLines()
{
    return rows("SELECT plan_defect_line_key, sheet_line_key, calc_monthes, comment FROM zv_work_plan_defect_exps "
                "ORDER BY 1");
}

} // namespace

class TestPlanDefects : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(defectSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    // The saved line and the sheet's unsaved defect lines, by name; a saved line shows its
    // stored tariff (0,5 here, which its total and months no longer make: the summary
    // tells), a line not saved yet the tariff of nothing; the sums follow the shown
    // figures, in the Russian form.
    void list_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("tariffs");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sent");
        QTest::newRow("area 100") << "100" << QStringList{"0,5000", "0,0000", "0,0000"}
                                  << "Сумма тарифа затрат по дефектам = 0,5000 руб. Сумма затрат по дефектам = 1 000,00 руб."
                                  << "defect|1000|0,5|false";
        QTest::newRow("no area") << "" << QStringList{"0,5000", "0,0000", "0,0000"}
                                 << "Сумма тарифа затрат по дефектам = 0,5000 руб. Сумма затрат по дефектам = 1 000,00 руб."
                                 << "defect|1000|0,5|false";
    }

    void list()
    {
        QFETCH(QString, area);
        QFETCH(QStringList, tariffs);
        QFETCH(QString, caption);
        QFETCH(QString, sent);
        Defects defects("1", area);
        QCOMPARE(defects.column(Column::NameColumn), (QStringList{roofLine, wallLeaks, wallCracks}));
        QCOMPARE(defects.column(Column::KeyColumn), (QStringList{"1", "", ""}));
        QCOMPARE(defects.column(Column::SheetLineColumn), (QStringList{"1", "3", "2"}));
        QCOMPARE(defects.column(Column::TariffColumn), tariffs);
        QVERIFY(compareNumbers(defects.text(0, Column::TotalColumn), "=", "1000"));
        QCOMPARE(defects.text(0, Column::CommentColumn), QStringLiteral("Срочно"));
        QCOMPARE(defects.column(Column::OrderColumn), (QStringList{"4", "", ""}));
        QCOMPARE(defects.panel->lblSum->text(), caption);
        QCOMPARE(defects.lastSums(), sent);

        defects.panel->FromCellClick(0, Column::WorkColumn);
        QCOMPARE(defects.panel->pbGoOrder->text(), QStringLiteral("Перейти к наряд-заказу"));
        defects.panel->FromCellClick(1, Column::WorkColumn);
        QCOMPARE(defects.panel->pbGoOrder->text(), QStringLiteral("Сформировать наряд-заказ"));
    }

    // The cost of works typed is the total too; the months give the tariff. The cells take
    // only what can be stored.
    void typing()
    {
        Defects defects("1", "100");
        const int row = defects.rowOf(wallLeaks);
        defects.type(row, Column::WorkColumn, "1000");
        QCOMPARE(defects.text(row, Column::TotalColumn), QStringLiteral("1000"));
        QCOMPARE(defects.text(row, Column::TariffColumn), QStringLiteral("0,0000"));
        QCOMPARE(defects.table()->currentColumn(), int(Column::TotalColumn));
        defects.type(row, Column::MonthsColumn, "12x4");
        QCOMPARE(defects.text(row, Column::MonthsColumn), QStringLiteral("124"));
        QCOMPARE(defects.text(row, Column::TariffColumn), QStringLiteral("0,0806"));
        defects.type(row, Column::MonthsColumn, "12");
        QCOMPARE(defects.text(row, Column::TariffColumn), QStringLiteral("0,8333"));
        defects.type(row, Column::TotalColumn, "1500,255");
        QCOMPARE(defects.text(row, Column::TotalColumn), QStringLiteral("1500,25"));
        QCOMPARE(defects.text(row, Column::TariffColumn), QStringLiteral("1,2502"));
    }

    // "Ok" writes every row by its state in one transaction with the plan's tariff (the
    // sum of its lines' tariffs at the house's area: the stored line's 0,5 brought along
    // to 1000 / (100 x 10)), reloads and tells the summary that it wrote.
    void save()
    {
        Defects defects("1", "100");
        const int row = defects.rowOf(wallCracks);
        defects.type(row, Column::WorkColumn, "600");
        defects.type(row, Column::MonthsColumn, "6");
        defects.type(row, Column::CommentColumn, "Д'Артаньян %2");
        defects.type(0, Column::MonthsColumn, "10");
        defects.sums->clear();
        defects.panel->pbOk->click();
        QCOMPARE(storedLines(), (QStringList{"1|1|10|Срочно", "2|2|6|Д'Артаньян %2"}));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 2", 4),
                 QStringLiteral("1.0000"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 2", 2),
                 QStringLiteral("600.00"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 1", 4),
                 QStringLiteral("1.0000"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("2.0000"));
        QCOMPARE(defects.sums->count(), 2);
        QCOMPARE(defects.lastSums(), QStringLiteral("defect|1600|2|true"));
        QCOMPARE(defects.column(Column::KeyColumn).count(QString()), 1);

        // A save that only changes lines shows them as written.
        defects.type(0, Column::MonthsColumn, "20");
        defects.sums->clear();
        defects.panel->pbOk->click();
        QCOMPARE(storedLines(), (QStringList{"1|1|20|Срочно", "2|2|6|Д'Артаньян %2"}));
        QCOMPARE(defects.text(0, Column::TariffColumn), QStringLiteral("0,5000"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("1.5000"));
        QCOMPARE(defects.lastSums(), QStringLiteral("defect|1600|1,5|true"));

        // "Ok" with nothing changed writes nothing new.
        QVERIFY(exec("UPDATE zv_work_plans SET comment = 'прочитан' WHERE plan_key = 1;\n"));
        const QStringList before = rows("SELECT * FROM zv_work_plan_defect_exps ORDER BY 1");
        defects.panel->pbOk->click();
        QCOMPARE(rows("SELECT * FROM zv_work_plan_defect_exps ORDER BY 1"), before);
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("1.5000"));
    }

    // A row that is not empty needs its tariff, cost, total and months, and its costs are
    // never below zero: the first row failing refuses the whole save, which writes nothing
    // and keeps every edit, naming the column (and its range). A line with an order is
    // never empty, so clearing it is refused too.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        const QString required = QStringLiteral("Не заполнено обязательное значение! Изменения не сохранены. ");
        QTest::newRow("comment only") << "comment" << required << int(Column::WorkColumn);
        QTest::newRow("line with an order cleared") << "order" << required << int(Column::WorkColumn);
        QTest::newRow("a negative cost of works")
            << "work" << "В колонке «Стоимость работ» должно быть число от 0,00 до 9 999 999 999 999,99. Изменения "
                         "не сохранены. "
            << int(Column::WorkColumn);
        QTest::newRow("a negative total")
            << "total" << "В колонке «Сумма затрат» должно быть число от 0,00 до 9 999 999 999 999,99. Изменения не "
                          "сохранены. "
            << int(Column::TotalColumn);
    }

    void refusedSave()
    {
        QFETCH(QString, edit);
        QFETCH(QString, message);
        QFETCH(int, column);
        Defects defects("1", "100");
        defects.type(0, Column::CommentColumn, "Новое");
        int refusedRow = 0;
        if (edit == QLatin1String("comment")) {
            refusedRow = defects.rowOf(wallCracks);
            defects.type(refusedRow, Column::CommentColumn, "Только примечание");
        } else if (edit == QLatin1String("order")) {
            for (int column : {Column::WorkColumn, Column::TotalColumn, Column::MonthsColumn, Column::CommentColumn})
                defects.type(0, column, "");
        } else if (edit == QLatin1String("work")) {
            defects.type(0, Column::WorkColumn, "-500");
        } else {
            defects.type(0, Column::TotalColumn, "-1000");
        }
        const QStringList shown = defects.column(Column::CommentColumn);
        const QString stored = number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4);
        DialogAnswerer answerer;
        defects.panel->pbOk->click();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(storedLines(), QStringList{"1|1|12|Срочно"});
        QCOMPARE(number("SELECT work_sum FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 1", 2),
                 QStringLiteral("1000.00"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), stored);
        QCOMPARE(defects.column(Column::CommentColumn), shown);
        QCOMPARE(defects.table()->currentRow(), refusedRow);
        QCOMPARE(defects.table()->currentColumn(), column);
    }

    // A cost below zero makes no tariff, and once "Ok" refused it, it counts in no sum: a
    // job of another line saved meanwhile gives the summary the refused line as it is
    // stored. Esc then shows the table as stored.
    void refusedCostCountsNowhere()
    {
        QVERIFY(exec(QString::fromUtf8(secondLineSql)));
        Defects defects("1", "100", true);
        defects.type(0, Column::WorkColumn, "-100");
        QCOMPARE(defects.text(0, Column::TotalColumn), QStringLiteral("-100"));
        QCOMPARE(defects.text(0, Column::TariffColumn), QStringLiteral("0,0000"));
        DialogAnswerer answerer;
        defects.panel->pbOk->click();
        QCOMPARE(answerer.texts.size(), 1);

        defects.table()->setCurrentCell(defects.rowOf(wallCracks), Column::MonthsColumn);
        defects.panel->TabDblClicked();
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        jobs->panel->cmbList->select(0);
        enter(jobs->panel->edVolume, "2");
        defects.sums->clear();
        jobs->panel->pbOk->click();
        jobs->close();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(!defects.sums->isEmpty());
        QCOMPARE(defects.text(0, Column::WorkColumn), QStringLiteral("-100"));
        const QString tariff =
            number("SELECT SUM(tariff_sum) FROM zv_work_plan_defect_exps WHERE plan_key = 1", 4).replace('.', ',');
        QVERIFY2(defects.summary->lblTariffs->text().startsWith(QStringLiteral("Тариф %1 руб.").arg(tariff)),
                 qPrintable(defects.summary->lblTariffs->text() + " / " + tariff));

        QApplication::setActiveWindow(defects.host.window);
        defects.table()->setFocus();
        QTest::keyClick(defects.table(), Qt::Key_Escape);
        QVERIFY(compareNumbers(defects.text(0, Column::WorkColumn), "=", "1000"));
        QVERIFY(compareNumbers(defects.text(0, Column::TotalColumn), "=", "1000"));
        QVERIFY(!defects.panel->hasUnsavedEdits());
        QVERIFY2(defects.summary->lblTariffs->text().startsWith(QStringLiteral("Тариф %1 руб.").arg(tariff)),
                 qPrintable(defects.summary->lblTariffs->text()));
        QCOMPARE(storedLines(), (QStringList{"1|1|12|Срочно", "2|2|6|"}));
    }

    // An emptied line without order is deleted, and so are the jobs and their resources
    // that a line may hold; a line with jobs costs what they cost, so its cost and total
    // are not typed and it goes by "Удалить". The plan's tariff follows either way.
    void emptiedLineDeletedWithJobs()
    {
        QVERIFY(exec(QString::fromUtf8(secondLineSql)));
        QVERIFY(exec("INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, "
                     "work_sum, total_sum, calc_monthes) VALUES (3, 1, 3, 0.25, 300, 300, 12);\n"
                     "UPDATE zv_work_plan_defect_exps SET tariff_sum = 0.8333 WHERE plan_defect_line_key = 1;\n"
                     "UPDATE zv_work_plan_defect_exps SET tariff_sum = 0.5 WHERE plan_defect_line_key = 2;\n"
                     "UPDATE zv_work_plans SET tariff_sum = 1.5833 WHERE plan_key = 1;\n"));
        Defects defects("1", "100");
        const int withJobs = defects.rowOf(wallCracks);
        QCOMPARE(defects.text(withJobs, Column::KeyColumn), QStringLiteral("2"));
        for (int column : {Column::WorkColumn, Column::TotalColumn})
            QVERIFY(!(defects.table()->item(withJobs, column)->flags() & Qt::ItemIsEditable));

        const int withoutJobs = defects.rowOf(wallLeaks);
        for (int column : {Column::WorkColumn, Column::TotalColumn, Column::MonthsColumn, Column::CommentColumn})
            defects.type(withoutJobs, column, "");
        defects.panel->pbOk->click();
        QCOMPARE(storedLines(), (QStringList{"1|1|12|Срочно", "2|2|6|"}));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("1.3333"));

        defects.table()->setCurrentCell(defects.rowOf(wallCracks), Column::MonthsColumn);
        DialogAnswerer answerer({QMessageBox::Yes});
        defects.panel->operateDeletion();
        QCOMPARE(answerer.texts,
                 QStringList{"Удалить строку «" + wallCracks + "» из затрат по дефектам? Вместе с ней удаляются её работы."});
        QCOMPARE(storedLines(), QStringList{"1|1|12|Срочно"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), QStringLiteral("0"));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), QStringLiteral("0"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("0.8333"));
        QCOMPARE(defects.text(defects.rowOf(wallCracks), Column::KeyColumn), QString());
    }

    // A statement refused by the database undoes the rows written before it: the
    // database-error dialog, nothing stored, and the table keeps its edits.
    void refusedStatementWritesNothing()
    {
        QVERIFY(exec(QString::fromUtf8(secondLineSql)));
        QVERIFY(refuseUpdates("zv_work_plan_defect_exps", "comment", "'Отказ'"));
        const QStringList before = storedLines();
        Defects defects("1", "100");
        defects.type(0, Column::CommentColumn, "Принято");
        const int newRow = defects.rowOf(wallLeaks);
        defects.type(newRow, Column::WorkColumn, "50");
        defects.type(newRow, Column::MonthsColumn, "1");
        defects.type(defects.rowOf(wallCracks), Column::CommentColumn, "Отказ");
        DialogAnswerer answerer;
        defects.panel->pbOk->click();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QCOMPARE(storedLines(), before);
        QCOMPARE(defects.text(0, Column::CommentColumn), QStringLiteral("Принято"));
        QCOMPARE(defects.text(newRow, Column::WorkColumn), QStringLiteral("50"));
        QCOMPARE(defects.text(newRow, Column::KeyColumn), QString());
    }

    // The server restarted inside the save: told once, in words naming the server; nothing
    // stored, the table keeps its edits, and the repeated "Ok" stores them on the
    // connection opened again.
    void restartInsideTheSaveIsToldOnce()
    {
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        QVERIFY(exec(QString::fromUtf8(secondLineSql)));
        const QStringList before = storedLines();
        Defects defects("1", "100");
        defects.type(0, Column::CommentColumn, "Принято");
        QVERIFY(exec(CutSession::triggerSql(QStringLiteral("zv_work_plan_defect_exps"), QStringLiteral("BEFORE UPDATE"))));
        DialogAnswerer answerer;
        defects.panel->pbOk->click();
        QTRY_VERIFY(!answerer.texts.isEmpty());
        QTest::qWait(100);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Связь с сервером базы данных «%1:%2» была прервана и "
                                                            "восстановлена. Действие не выполнено: повторите его.")
                                                 .arg(qEnvironmentVariable("VELMORA_PG_HOST"),
                                                      qEnvironmentVariable("VELMORA_PG_PORT"))});
        QCOMPARE(storedLines(), before);
        QCOMPARE(defects.text(0, Column::CommentColumn), QStringLiteral("Принято"));
        defects.panel->pbOk->click();
        QTRY_COMPARE(storedLines(), (QStringList{"1|1|12|Принято", "2|2|6|"}));
        QCOMPARE(answerer.texts.size(), 1);
    }

    // A double click on a line never saved stores it without values so that its jobs have
    // a line; a job saved in the jobs window stores the jobs' total as the line's cost and
    // total with its tariff and the plan's, which the row then shows.
    void jobsOfUnsavedLine()
    {
        Defects defects("1", "100");
        const int row = defects.rowOf(wallLeaks);
        defects.table()->setCurrentCell(row, Column::WorkColumn);
        defects.panel->TabDblClicked();
        QCOMPARE(defects.text(row, Column::KeyColumn), QStringLiteral("2"));
        QCOMPARE(storedLines(), (QStringList{"1|1|12|Срочно", "2|3|0|"}));
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        QCOMPARE(jobs->panel->TypePlanLine + jobs->panel->PlanLineKey, QStringLiteral("defect2"));
        // Job 2 at volume 2, once: 6 hours at 40 + 12 + 4 an hour, machines 5,75 and
        // materials 20,13 a unit.
        for (const QString &code : {QStringLiteral("1"), QStringLiteral("2")})
            jobs->panel->pnlJob->cmbName[code == "1" ? 0 : 1]->select(code);
        enter(jobs->panel->edNumberOfWorks, "1");
        enter(jobs->panel->edVolume, "2");
        jobs->panel->pbOk->click();
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE plan_defect_line_key = 2", 2),
                 QStringLiteral("387.76"));
        QCOMPARE(rows("SELECT work_sum, total_sum FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 2")
                     .value(0)
                     .split('|')
                     .replaceInStrings(QRegularExpression("0+$"), "")
                     .join('|'),
                 QStringLiteral("387.76|387.76"));
        QCOMPARE(defects.text(row, Column::WorkColumn), QStringLiteral("387,76"));
        QCOMPARE(defects.text(row, Column::TotalColumn), QStringLiteral("387,76"));
        QCOMPARE(defects.text(row, Column::TariffColumn), QStringLiteral("0,0000"));
        // The first line's stored 0,5 was brought along to 1000 / (100 x 12).
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("0.8333"));
        jobs->close();
    }

    // The same double click under a plan another user deleted meanwhile stores nothing
    // and opens no jobs window.
    void jobsOfUnsavedLineOfDeletedPlan()
    {
        Defects defects("1", "100");
        const int row = defects.rowOf(wallLeaks);
        defects.table()->setCurrentCell(row, Column::WorkColumn);
        QVERIFY(exec("DELETE FROM zv_work_plan_defect_exps WHERE plan_key = 1;\n"
                     "DELETE FROM zv_work_plans WHERE plan_key = 1;\n"));
        DialogAnswerer answerer;
        defects.panel->TabDblClicked();
        QCOMPARE(answerer.texts,
                 QStringList{"Запись не сохранена: план работ удалил другой пользователь. Обновите список."});
        QCOMPARE(storedLines(), QStringList());
        QCOMPARE(defects.text(row, Column::KeyColumn), QString());
        QVERIFY(!openedJobsWindow());
    }

    // The order request names the line and its smallest order; without a row it is refused.
    void orderRequest()
    {
        {
            Defects defects("1", "100");
            defects.table()->setCurrentCell(0, Column::WorkColumn);
            defects.panel->pbGoOrder->click();
            QCOMPARE(defects.orders->last(), (QList<QVariant>{"1", "defect", "1", "4"}));
        }
        Defects defects("", "100");
        QCOMPARE(defects.table()->rowCount(), 0);
        QCOMPARE(defects.lastSums(), QStringLiteral("defect|||false"));
        DialogAnswerer answerer;
        defects.panel->pbGoOrder->click();
        QCOMPARE(answerer.texts, QStringList{"Не выбран дефект!"});
        QCOMPARE(defects.orders->count(), 0);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanDefects)
#include "tst_db_plandefects.moc"
