// Two users on one database edit the lines of one head (a plan, a sheet, a plan's job, a
// brigade, a job, a house), in every window that saves its own lines: user A works in
// the real panel, user B writes through a second connection. Lines of different rows
// are both kept (a table writes only the rows its user changed); a line B changed after
// A loaded it refuses A's save, keeps B's values in the database and A's input in the
// window; a head B deleted refuses A's new line and leaves no line without its head.
#include "planfixtures.h"
#include "usertyping.h"

#include "panelworkplanconstexps.h"
#include "panelzvbrigadelines.h"
#include "panelzvhouseconstructions.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvjoblines.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanjoblines.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"

#include <QPlainTextEdit>

#include <functional>

using namespace PlanFixture;

namespace {

// Lines of every kind under the heads of the plan fixture: two of each, keys 1 and 2
// (the job's resource lines 1 to 3 are the fixture's own), a passport row and a defect
// line of the sheet that have no line yet, a house area and a brigade.
const char *const linesSql =
    "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (5, 1, 2026, 120.5);\n"
    "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) "
    "VALUES (3, 1, 1, 2, NULL);\n"
    "UPDATE zv_house_constructions SET comment = 'старый' WHERE house_construction_key IN (1, 2);\n"
    "UPDATE zv_inspection_sheet_lines SET comment = 'старый' WHERE sheet_line_key IN (1, 2);\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (1, 1, 1, 0.5, 1000, 1000, 12, 'старый');\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (2, 1, 2, 0.1, 300, 300, 6, 'старый');\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0.5, 453, 2, 12);\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (2, 1, 2, 0.25, 226.5, NULL, 12);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, sum_full, "
    "number_of_works) VALUES (1, 1, 1, 2, 10, 300, 1);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, "
    "measure_key, price, sum_plan) VALUES (1, 1, 501, 0.25, 2.5, 5005, 150.5, 376.25);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, "
    "measure_key, price, sum_plan) VALUES (2, 1, 503, 0.1, 1, 5005, 20, 20);\n"
    "UPDATE zv_job_lines SET comment = 'старый' WHERE job_line_key IN (1, 2);\n"
    "INSERT INTO zv_Brigades (Brigade_key, Brigade_name) VALUES (1, 'Бригада маляров');\n"
    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 505);\n"
    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (2, 1, 506);\n";

// One window of lines as user A drives it. `key` names a stored line; an empty key is a
// new line (a table's row without a line, a form emptied for a new line).
struct LinesWindow
{
    // Makes the panel inside the host with its head chosen and its lines loaded. What A has read
    // is fixed here, before B writes.
    std::function<QWidget *(PanelHost &)> open;
    // Changes the window without saving. A line that cannot be found fails a QVERIFY2 inside a
    // helper, which returns from that helper only, so the tests check currentTestFailed()
    // afterwards.
    std::function<void(QWidget *, const QString &key, const QString &value)> edit;
    // What the window still shows after the save. The forms ignore the key because they show one
    // line at a time; the tables look the row up by it.
    std::function<QString(QWidget *, const QString &key)> input;
    std::function<void(QWidget *)> save;
    // The figures test cuts the table and the key column out of this text, so it must keep the
    // shape "SELECT column FROM table WHERE key = %1" with single spaces.
    QString stored;      // the edited column of line %1
    QString change;      // user B's change of that column of line %1 to %2
    // One statement on each line, since the test splits the text at line breaks and runs the parts
    // one by one. The lines are deleted before their head.
    QString headDelete;  // user B's deletion of the head with its lines
    QString headLines;   // the count of the head's lines
    QString valueA;      // what A enters
    // Text values carry their SQL quotes, as in 'от Б', because they are put into `change`
    // unaltered; numbers stand bare. The test strips the quotes before it compares.
    QString valueB;      // what B stores (also a literal of SQL)
};

// The cast is unchecked. It holds because the functions of one LinesWindow receive only the widget
// that its own `open` made.
template <class Panel> Panel *as(QWidget *widget)
{
    return static_cast<Panel *>(widget);
}

// ---- tables that hold all their lines --------------------------------------------------

int tableRow(QTableWidget *table, int keyColumn, const QString &key)
{
    // A missing item counts as an empty text, so an empty key finds the first row that has no
    // stored line. The result is -1 when nothing matches.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, keyColumn);
        if ((item ? item->text() : QString()) == key)
            return row;
    }
    return -1;
}

void typeCell(QTableWidget *table, int keyColumn, const QString &key, int column, const QString &value)
{
    const int row = tableRow(table, keyColumn, key);
    QVERIFY2(row >= 0, qPrintable(key));
    // A cell nobody has filled may have no item, and setText() needs one.
    if (!table->item(row, column))
        table->setItem(row, column, new QTableWidgetItem);
    table->item(row, column)->setText(value);
}

QString cellText(QTableWidget *table, int keyColumn, const QString &key, int column)
{
    // A missing row and a missing item both give "<no row>", which differs from every value the
    // tests enter, so lost input fails the comparison instead of crashing.
    const int row = tableRow(table, keyColumn, key);
    const QTableWidgetItem *item = row >= 0 ? table->item(row, column) : nullptr;
    return item ? item->text() : QStringLiteral("<no row>");
}

LinesWindow defectLines()
{
    using D = PanelZvWorkPlanDefectExps;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new D(host.window, QStringLiteral("1")));
        // The area is set before populate(). It differs on purpose of the check from the stored
        // 120.5: the figures test expects tariffs made from the area in the database, not from
        // this one.
        panel->Area = QStringLiteral("75,5");
        panel->populate();
        return panel;
    };
    window.edit = [](QWidget *panel, const QString &key, const QString &value) {
        QTableWidget *table = as<D>(panel)->tblReference;
        if (key.isEmpty()) {
            // The sheet's third defect has no line yet: its costs make one.
            typeCell(table, D::KeyColumn, QString(), D::WorkColumn, QStringLiteral("50"));
            typeCell(table, D::KeyColumn, QString(), D::MonthsColumn, QStringLiteral("2"));
        }
        // The calls for a new line each look for the empty key again, so they reach the same row
        // as long as its key cell stays empty.
        typeCell(table, D::KeyColumn, key, D::CommentColumn, value);
    };
    window.input = [](QWidget *panel, const QString &key) {
        // After a refused save of a new line the key is still looked up as empty, so the row must
        // not have been given a key by the failed attempt.
        return cellText(as<D>(panel)->tblReference, D::KeyColumn, key, D::CommentColumn);
    };
    window.save = [](QWidget *panel) { as<D>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT comment FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = %1");
    // %2 takes a finished SQL literal, so a text must bring its own quotes.
    window.change = QStringLiteral("UPDATE zv_work_plan_defect_exps SET comment = %2 WHERE plan_defect_line_key = %1");
    window.headDelete = QStringLiteral("DELETE FROM zv_work_plan_defect_exps WHERE plan_key = 1;\n"
                                       "DELETE FROM zv_work_plans WHERE plan_key = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_work_plan_defect_exps WHERE plan_key = 1");
    return window;
}

LinesWindow sheetLines()
{
    using S = PanelZvInspectionSheetLines;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        // The sheet's key goes to the constructor, and no separate populate() call follows, unlike
        // in the other tables and forms that get their head through fields.
        return host.hold(new S(host.window, QStringLiteral("1"), QString()));
    };
    window.edit = [](QWidget *panel, const QString &key, const QString &value) {
        // With an empty key this reaches passport row 3, the one the sheet has no line for: the
        // fixture's three defect lines stand on passport rows 1 and 2. Typing a comment is enough
        // input for a new line here.
        typeCell(as<S>(panel)->tblReference, S::LineKeyColumn, key, S::CommentColumn, value);
    };
    window.input = [](QWidget *panel, const QString &key) {
        return cellText(as<S>(panel)->tblReference, S::LineKeyColumn, key, S::CommentColumn);
    };
    window.save = [](QWidget *panel) { as<S>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT comment FROM zv_inspection_sheet_lines WHERE sheet_line_key = %1");
    window.change = QStringLiteral("UPDATE zv_inspection_sheet_lines SET comment = %2 WHERE sheet_line_key = %1");
    window.headDelete = QStringLiteral("DELETE FROM zv_inspection_sheet_lines WHERE sheet_key = 1;\n"
                                       "DELETE FROM zv_inspection_sheets WHERE sheet_key = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_inspection_sheet_lines WHERE sheet_key = 1");
    return window;
}

// ---- forms that edit one line of a list ------------------------------------------------

// A click on the list row of the line `key` (the list's key column given).
void chooseLine(QReferencePanel *panel, int keyColumn, const QString &key)
{
    // The row is found by the shown text of the key column, so the list must already be filled.
    const QAbstractItemModel *model = panel->tblReference->model();
    const int row = modelColumn(model, keyColumn).indexOf(key);
    QVERIFY2(row >= 0, qPrintable(key));
    const QModelIndex index = model->index(row, 0);
    panel->tblReference->setCurrentIndex(index);
    // Setting the current index from code is not a click, so the panel's selection handler is
    // called directly to load the line into the form.
    panel->operateSelection(index);
}

LinesWindow constLines()
{
    using C = PanelWorkPlanConstExps;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new C(host.window, QStringLiteral("1"), false));
        // As with the defect lines, the area has to be there before populate(), and its value
        // differs from the stored one.
        panel->Area = QStringLiteral("75,5");
        panel->populate();
        return panel;
    };
    window.edit = [](QWidget *widget, const QString &key, const QString &value) {
        auto *panel = as<C>(widget);
        if (key.isEmpty()) {
            // Expenditure 3 is the one the plan has no line for; its two stored lines use 1 and 2.
            panel->cmbExpenditure->cmbComboBox->select(QStringLiteral("3"));
            enter(panel->edTotalSum, QStringLiteral("680"));
        } else {
            chooseLine(panel, C::KeyColumn, key);
        }
        // The months are entered last in both cases, after a stored line has been loaded into the
        // form, since loading it afterwards would replace the input.
        enter(panel->edMonths, value);
    };
    window.input = [](QWidget *panel, const QString &) { return as<C>(panel)->edMonths->text(); };
    // This window is saved through its button, where the others have operateSaving() called
    // directly.
    window.save = [](QWidget *panel) { as<C>(panel)->pbOk->click(); };
    window.stored = QStringLiteral("SELECT calc_monthes FROM zv_work_plan_const_exps WHERE plan_const_line_key = %1");
    window.change = QStringLiteral("UPDATE zv_work_plan_const_exps SET calc_monthes = %2 WHERE plan_const_line_key = %1");
    window.headDelete = QStringLiteral("DELETE FROM zv_work_plan_const_exps WHERE plan_key = 1;\n"
                                       "DELETE FROM zv_work_plans WHERE plan_key = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_work_plan_const_exps WHERE plan_key = 1");
    return window;
}

LinesWindow planJobResources()
{
    using R = PanelZvWorkPlanJobLines;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new R(host.window, QString(), false));
        panel->LineKey = QStringLiteral("1");
        panel->JobKey = QStringLiteral("2");
        panel->PlanKey = QStringLiteral("1");
        panel->Volume = QStringLiteral("10");
        panel->populate();
        return panel;
    };
    window.edit = [](QWidget *widget, const QString &key, const QString &value) {
        auto *panel = as<R>(widget);
        if (key.isEmpty()) {
            // Element 501 has type 1050 in the fixture, so the type is chosen before the element.
            panel->cmbElementType->select(QStringLiteral("1050"));
            panel->cmbElementKey->select(QStringLiteral("501"));
        } else {
            chooseLine(panel, 1, key);
        }
        panel->cmbMeasureKey->select(value);
    };
    window.input = [](QWidget *panel, const QString &) { return as<R>(panel)->cmbMeasureKey->currentCode(); };
    window.save = [](QWidget *panel) { as<R>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT measure_key FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = %1");
    window.change = QStringLiteral("UPDATE ZV_Work_Plans_Job_Lines SET measure_key = %2 WHERE Work_Plans_job_line_key = %1");
    // Here the head is the plan's job line, not the plan: `line_key` in both tables is the key of
    // that job line.
    window.headDelete = QStringLiteral("DELETE FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1;\n"
                                       "DELETE FROM ZV_Work_Plans_Lines WHERE line_key = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1");
    return window;
}

LinesWindow brigadeMembers()
{
    using B = PanelZvBrigadeLines;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new B(host.window, QString(), false));
        // The brigade is given before populate(), which has no other way to know whose members to
        // list.
        panel->brigadeKey = QStringLiteral("1");
        panel->populate();
        return panel;
    };
    window.edit = [](QWidget *widget, const QString &key, const QString &value) {
        auto *panel = as<B>(widget);
        // A new member needs no more than the worker, so with an empty key the form is used as it
        // stands.
        if (!key.isEmpty())
            chooseLine(panel, 1, key);
        panel->cmbWorker->cmbComboBox->select(value);
    };
    window.input = [](QWidget *panel, const QString &) { return as<B>(panel)->cmbWorker->cmbComboBox->currentCode(); };
    window.save = [](QWidget *panel) { as<B>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT element_key FROM zv_Brigade_lines WHERE line_key = %1");
    window.change = QStringLiteral("UPDATE zv_Brigade_lines SET element_key = %2 WHERE line_key = %1");
    window.headDelete = QStringLiteral("DELETE FROM zv_Brigade_lines WHERE Brigade_key = 1;\n"
                                       "DELETE FROM zv_Brigades WHERE Brigade_key = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_Brigade_lines WHERE Brigade_key = 1");
    return window;
}

LinesWindow jobResources()
{
    using J = PanelZvJobLines;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new J(host.window, QString(), false));
        panel->jobKey = QStringLiteral("2");
        panel->populate();
        return panel;
    };
    window.edit = [](QWidget *widget, const QString &key, const QString &value) {
        auto *panel = as<J>(widget);
        if (key.isEmpty()) {
            panel->cmbElementType->select(QStringLiteral("1050"));
            // Element 502 is of type 1050 and is not yet among the resources of job 2, which are
            // 501, 503 and 504.
            panel->cmbElement->cmbComboBox->select(QStringLiteral("502"));
        } else {
            chooseLine(panel, 1, key);
        }
        typeOver(panel->edComment, value);
    };
    window.input = [](QWidget *panel, const QString &) { return as<J>(panel)->edComment->toPlainText(); };
    window.save = [](QWidget *panel) { as<J>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT comment FROM zv_job_lines WHERE job_line_key = %1");
    window.change = QStringLiteral("UPDATE zv_job_lines SET comment = %2 WHERE job_line_key = %1");
    // All three resource lines go with the job, so a count above zero afterwards could only come
    // from A's save.
    window.headDelete = QStringLiteral("DELETE FROM zv_job_lines WHERE job_key = 2;\n"
                                       "DELETE FROM zv_jobs WHERE job_key = 2;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_job_lines WHERE job_key = 2");
    return window;
}

LinesWindow housePassport()
{
    using H = PanelZvHouseConstructions;
    LinesWindow window;
    window.open = [](PanelHost &host) -> QWidget * {
        auto *panel = host.hold(new H(host.window, QString(), false));
        // The house is the head here, and it is chosen in the window itself instead of being set
        // in a field before populate().
        panel->cmbHouse->select(QStringLiteral("1"));
        return panel;
    };
    window.edit = [](QWidget *widget, const QString &key, const QString &value) {
        auto *panel = as<H>(widget);
        if (key.isEmpty()) {
            panel->cmbHouse->select(QStringLiteral("1"));
            // Construction 2 with material 1 is a pair the house does not have yet: its rows hold
            // 1 with 1, 2 with 2, and 1 with 2.
            panel->cmbConstruction->cmbComboBox->select(QStringLiteral("2"));
            panel->cmbMaterial->cmbComboBox->select(QStringLiteral("1"));
        } else {
            chooseLine(panel, 1, key);
        }
        typeOver(panel->edComment, value);
    };
    window.input = [](QWidget *panel, const QString &) { return as<H>(panel)->edComment->toPlainText(); };
    window.save = [](QWidget *panel) { as<H>(panel)->operateSaving(); };
    window.stored = QStringLiteral("SELECT comment FROM zv_house_constructions WHERE house_construction_key = %1");
    window.change = QStringLiteral("UPDATE zv_house_constructions SET comment = %2 WHERE house_construction_key = %1");
    window.headDelete = QStringLiteral("DELETE FROM zv_house_constructions WHERE house_code = 1;\n"
                                       "DELETE FROM houses WHERE house_code = 1;\n");
    window.headLines = QStringLiteral("SELECT count(*) FROM zv_house_constructions WHERE house_code = 1");
    return window;
}

enum class Meeting { DifferentLines, SameLine, HeadDeleted };

} // namespace

// QTest columns and QFETCH carry these types in a QVariant, which needs them declared. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LinesWindow)
Q_DECLARE_METATYPE(Meeting)

class TestLinesOfTwoUsers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A macro and not a function, because a skip or a failure has to return from init()
        // itself.
        PLAN_DB_OPEN();
        // These rows refer to the plan, the sheet, the jobs and the elements of the plan fixture,
        // so they can only be added after it. Each test starts with them anew.
        QVERIFY(exec(QString::fromUtf8(linesSql)));
    }
    void cleanup() { TestDb::closeMain(); }

    void twoUsersOnTheLines_data()
    {
        QTest::addColumn<LinesWindow>("window");
        QTest::addColumn<Meeting>("meeting");
        const struct
        {
            const char *name;
            LinesWindow window;
            QString a;
            QString b;
        } windows[] = {
            {"plan defect lines", defectLines(), QStringLiteral("от А"), QStringLiteral("'от Б'")},
            {"inspection sheet lines", sheetLines(), QStringLiteral("от А"), QStringLiteral("'от Б'")},
            {"plan constant lines", constLines(), QStringLiteral("7"), QStringLiteral("9")},
            {"plan job resources", planJobResources(), QStringLiteral("5009"), QStringLiteral("5010")},
            {"brigade members", brigadeMembers(), QStringLiteral("506"), QStringLiteral("508")},
            {"job resource lines", jobResources(), QStringLiteral("от А"), QStringLiteral("'от Б'")},
            {"house passport", housePassport(), QStringLiteral("от А"), QStringLiteral("'от Б'")},
        };
        for (const auto &entry : windows) {
            // A copy, because the entries are constant and the values of A and B are filled in
            // here. Each of the seven windows gives three rows, 21 in all.
            LinesWindow window = entry.window;
            window.valueA = entry.a;
            window.valueB = entry.b;
            QTest::addRow("%s: different lines", entry.name) << window << Meeting::DifferentLines;
            QTest::addRow("%s: the same line", entry.name) << window << Meeting::SameLine;
            QTest::addRow("%s: head deleted", entry.name) << window << Meeting::HeadDeleted;
        }
    }

    void twoUsersOnTheLines()
    {
        QFETCH(LinesWindow, window);
        QFETCH(Meeting, meeting);
        // The value as it reads back from the database: 'от Б' becomes от Б, while a number such
        // as 9 stays as it is. The copy keeps the literal in `window` whole for B's statement.
        const QString unquotedB = QString(window.valueB).remove(QLatin1Char('\''));
        PanelHost host;
        QWidget *panel = window.open(host);
        // A panel with a deferred start clears its form once, 100 ms after it is made.
        QTest::qWait(250);
        // An empty key makes A's edit a new line, which is the input that a deleted head has to
        // refuse.
        const QString lineA = meeting == Meeting::HeadDeleted ? QString() : QStringLiteral("1");
        // A reads and edits before B writes. With the order turned round A would load B's values
        // and there would be no conflict to detect.
        window.edit(panel, lineA, window.valueA);
        if (QTest::currentTestFailed())
            return;

        QString error;
        // A connection of its own makes B a separate user to the database; the panel works through
        // the main one.
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        const QString lineB = meeting == Meeting::DifferentLines ? QStringLiteral("2") : QStringLiteral("1");
        if (meeting == Meeting::HeadDeleted) {
            // QSqlQuery runs one statement at a time on some drivers, so the text is split. It
            // ends in a line break, and the empty part after that is dropped.
            for (const QString &statement : window.headDelete.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                QVERIFY2(userB.exec(statement), qPrintable(statement));
        } else {
            // Both places are filled in one call, giving for example "SET calc_monthes = 9 WHERE
            // plan_const_line_key = 2" when the lines differ.
            const QString change = window.change.arg(lineB, window.valueB);
            QVERIFY2(userB.exec(change), qPrintable(change));
        }

        // Made right before the save, so it answers the message boxes of the save and its texts
        // come from there alone.
        DialogAnswerer answerer;
        window.save(panel);
        const QString told = answerer.texts.join(QLatin1Char('\n'));

        switch (meeting) {
        case Meeting::DifferentLines:
            // Only a message about another user is ruled out here, and the text of what was said
            // is shown on failure.
            QVERIFY2(!told.contains(QStringLiteral("другой пользователь")), qPrintable(told));
            QCOMPARE(value(window.stored.arg(1)), window.valueA);
            QCOMPARE(value(window.stored.arg(2)), unquotedB);
            break;
        case Meeting::SameLine:
            QVERIFY2(told.contains(QStringLiteral("изменил другой пользователь")), qPrintable(told));
            QCOMPARE(value(window.stored.arg(1)), unquotedB);
            // A refused save must not reload the line over the input, so that the user can still
            // see what was typed.
            QCOMPARE(window.input(panel, lineA), window.valueA);
            break;
        case Meeting::HeadDeleted:
            QVERIFY2(told.contains(QStringLiteral("удалил другой пользователь")), qPrintable(told));
            // B has removed all lines of the head, so the count is zero only if A's new line was
            // not stored either.
            QCOMPARE(value(window.headLines), QStringLiteral("0"));
            QCOMPARE(window.input(panel, lineA), window.valueA);
            break;
        }
    }

    // What the program keeps by itself moved after A read line 1: B changed the house's
    // area (B's program stored the plan's tariffs at it) or added a job to the line (which
    // stored the line's cost and tariff). A's own edit is saved all the same, and the
    // line's cost and tariff are stored as their parts make them now.
    void figuresKeptByTheProgramRefuseNothing_data()
    {
        QTest::addColumn<LinesWindow>("window");
        QTest::addColumn<QString>("valueA");
        QTest::addColumn<QString>("writtenByB");
        QTest::addColumn<QString>("figures");
        // Raising the tariffs by 1 guarantees that the stored figures no longer match what A has
        // read. The statements are parted by line breaks with none at the end, because the test
        // does not drop empty parts.
        const QString area = QStringLiteral(
            "UPDATE house_additions SET area = 200 WHERE addition_code = 5\n"
            "UPDATE zv_work_plan_const_exps SET tariff_sum = tariff_sum + 1 WHERE plan_key = 1\n"
            "UPDATE zv_work_plan_defect_exps SET tariff_sum = tariff_sum + 1 WHERE plan_key = 1\n"
            "UPDATE zv_work_plans SET tariff_sum = 9 WHERE plan_key = 1");
        // 1000 / (200 x 12); 300 + 100 / (200 x 7).
        QTest::newRow("plan defect lines: the house's area") << defectLines() << "от А" << area << "1000.00|0.4167";
        // The line's total becomes the 300 of its only job in place of the stored 453. With 200 of
        // area and the 7 months that A enters the tariff is 300 / 1400 = 0.2143.
        QTest::newRow("plan constant lines: the house's area") << constLines() << "7" << area << "300.00|0.2143";
        // The area stays at 120.5 here. B stored 0.2766, which is 400 / (120.5 x 12) with the old
        // months; A's 7 months must lead to a new tariff, so B's figure left in place would fail
        // the test.
        QTest::newRow("plan constant lines: a job added")
            << constLines() << "7"
            << "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, sum_full, "
               "number_of_works) VALUES (2, 1, 1, 3, 1, 100, 1)\n"
               "UPDATE zv_work_plan_const_exps SET total_sum = 400, tariff_sum = 0.2766 WHERE plan_const_line_key = 1"
            // (300 + 100) / (120,5 x 7).
            << "400.00|0.4742";
    }

    void figuresKeptByTheProgramRefuseNothing()
    {
        QFETCH(LinesWindow, window);
        QFETCH(QString, valueA);
        QFETCH(QString, writtenByB);
        QFETCH(QString, figures);
        PanelHost host;
        QWidget *panel = window.open(host);
        QTest::qWait(250);
        window.edit(panel, QStringLiteral("1"), valueA);
        if (QTest::currentTestFailed())
            return;
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        for (const QString &statement : writtenByB.split(QLatin1Char('\n')))
            QVERIFY2(userB.exec(statement), qPrintable(statement));

        DialogAnswerer answerer;
        window.save(panel);
        // Stricter than in the test above: no message of any kind may appear, since B touched
        // nothing that A entered.
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(window.stored.arg(1)), valueA);
        // Takes the word after " FROM " and below it the word after "WHERE ". For the defect lines
        // this gives zv_work_plan_defect_exps and plan_defect_line_key, so the figures are read
        // without another field in LinesWindow.
        const QString table = window.stored.section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0);
        const QString key = window.stored.section(QStringLiteral("WHERE "), 1).section(QLatin1Char(' '), 0, 0);
        // Both figures are rounded before comparing, the total to 2 decimals and the tariff to 4,
        // so 1000 / 2400 reads as 0.4167 whatever precision the database keeps.
        QCOMPARE(number(QStringLiteral("SELECT total_sum FROM %1 WHERE %2 = 1").arg(table, key), 2) + '|'
                     + number(QStringLiteral("SELECT tariff_sum FROM %1 WHERE %2 = 1").arg(table, key), 4),
                 figures);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestLinesOfTwoUsers)
#include "tst_db_linesoftwousers.moc"
