// A stored job of the demo plan's current repair (the painting of walls, with its paint and
// drying oil) changes in the database only where the user changed an input: a field the
// focus only passed through, or one typed and typed back to its stored figure, leaves the
// job, its resources, its expense line's cost and tariff and the plan's tariff as stored on
// "Ok", while the book's coefficients changed meanwhile; and a resource whose element is
// gone from the directory is counted in the job's materials as it was stored.
#include "planfixtures.h"
#include "refbookharness.h"

#include "panelzvworkplanjoblines.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

#include <QLabel>

using namespace PlanFixture;

namespace {

// The stored figures the job's window writes, each as a number of 7 places, so that both
// databases read alike.
QStringList storedFigures()
{
    const QStringList queries{
        "SELECT volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, "
        "number_of_works, temp_by, koeff_norm, koeff_insur, koeff_other, machines_typed, materials_typed, "
        "unit_machines, unit_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1",
        "SELECT Work_Plans_job_line_key, element_key, norm, norm_by, sum_plan, price FROM ZV_Work_Plans_Job_Lines "
        "WHERE line_key = 1 ORDER BY Work_Plans_job_line_key",
        "SELECT total_sum, tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3",
        "SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1"};
    QStringList figures;
    for (const QString &query : queries) {
        for (const QString &row : rows(query)) {
            QStringList values = row.split(QLatin1Char('|'));
            for (QString &value : values)
                value = value.isEmpty() ? value : roundNumber(value, 7);
            figures << values.join(QLatin1Char('|'));
        }
    }
    return figures;
}

// The focus leaves the field as the user's Tab takes it away.
void leave(QWidget *field)
{
    QApplication::setActiveWindow(field->window());
    QTest::keyClick(field, Qt::Key_Tab);
    if (field->hasFocus())
        field->clearFocus();
    QApplication::processEvents();
}

// Types `text` over the field's text, as a user does, and leaves it.
void typeAndLeave(QLineEdit *field, const QString &text)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    leave(field);
}

// The jobs window of the current repair with the painting chosen.
struct PaintingWindow
{
    JobsWindow jobs{"1", "const", "3"};
    PanelWorkPlanLines *panel = jobs.panel;
    PanelZvWorkPlanJobLines *resources = jobs.panel->pnlJobLines;

    PaintingWindow() { jobs.chooseRow("1"); }

    // The resource `key` in the edit row of the resources.
    bool chooseResource(const QString &key)
    {
        const int row = modelColumn(resources->tblReference->model(), 1).indexOf(key);
        if (row < 0)
            return false;
        resources->cmbList->select(row);
        return resources->cmbList->currentCode() == key;
    }

    void save()
    {
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
    }
};

} // namespace

class TestPlanJobTypedBack : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    // The road of each figure field of the job and of its resource row; "" types nothing.
    void storedFiguresStay_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typedFirst");
        for (const char *field : {"edNumberOfWorks", "edVolume", "edTime", "edPrice", "edMachines", "resource edNormBy",
                                  "resource edPrice", "resource edSumPlan"}) {
            QTest::addRow("%s passed through", field) << field << QString();
            QTest::addRow("%s typed back", field) << field << QStringLiteral("4");
        }
    }

    // The job stored with a time, a paint consumption and its cost typed by hand (the labour,
    // the norm and the price would give others), the book's coefficients of the norm, the insurance and the
    // other charges changed since: the field's road and "Ok" store every figure as it was.
    void storedFiguresStay()
    {
        QFETCH(QString, field);
        QFETCH(QString, typedFirst);
        {
            PaintingWindow window;
            typeAndLeave(window.panel->edTime, QStringLiteral("90"));
            QVERIFY(window.chooseResource("1"));
            typeAndLeave(window.resources->edNormBy, QStringLiteral("0,06"));
            typeAndLeave(window.resources->edSumPlan, QStringLiteral("11000"));
            window.save();
        }
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4),
                 QStringLiteral("14676.5000"));
        QCOMPARE(value("SELECT temp_by FROM ZV_Work_Plans_Lines WHERE line_key = 1").toDouble(), 90.0);
        QCOMPARE(value("SELECT norm_by FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1").toDouble(),
                 0.06);
        QVERIFY(exec("UPDATE ZV_Koeff SET koef_value = 1.2 WHERE koef_key = 4;\n"
                     "UPDATE ZV_Koeff SET koef_value = 1.4 WHERE koef_key = 2;\n"
                     "UPDATE ZV_Koeff SET koef_value = 1.1 WHERE koef_key = 8;\n"));
        const QStringList stored = storedFigures();

        PaintingWindow window;
        const bool ofResource = field.startsWith(QLatin1String("resource "));
        if (ofResource)
            QVERIFY(window.chooseResource("1"));
        QWidget *owner = ofResource ? static_cast<QWidget *>(window.resources) : window.panel;
        auto *edit = owner->findChild<QLineEdit *>(field.section(QLatin1Char(' '), -1));
        QVERIFY(edit);
        QVERIFY(edit->isEnabled());
        const QString shown = edit->text();
        if (typedFirst.isEmpty()) {
            QApplication::setActiveWindow(edit->window());
            edit->setFocus(Qt::MouseFocusReason);
            leave(edit);
        } else {
            typeAndLeave(edit, typedFirst);
            QVERIFY(edit->text() != shown);
            typeAndLeave(edit, shown);
        }
        QCOMPARE(edit->text(), shown);
        window.save();
        QCOMPARE(storedFigures(), stored);
    }

    // A coefficient picked and picked back, the book's value changed since: as stored.
    void coefficientPickedBack()
    {
        {
            PaintingWindow window;
            window.save();
        }
        // The book's other charges changed, and a second coefficient of them to pick.
        QVERIFY(exec("UPDATE ZV_Koeff SET koef_value = 1.2 WHERE koef_key = 4;\n"
                     "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
                     "VALUES (902, 'Прочие расходы 2', 1.1, '2000-01-01', NULL, 'проч');\n"));
        const QStringList stored = storedFigures();
        PaintingWindow window;
        QPopComboBox *other = window.panel->cmbKoefOther->cmbComboBox;
        const int storedIndex = other->currentIndex();
        QVERIFY(other->count() > 1);
        for (const int index : {storedIndex == 0 ? 1 : 0, storedIndex})
            QVERIFY(RefBookTest::RefBook::pick(other, other->itemText(index)));
        QCOMPARE(window.panel->edOther->dbText(), QStringLiteral("402.5000"));
        window.save();
        QCOMPARE(storedFigures(), stored);
    }

    void goneElementCounts_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("materials");
        QTest::addColumn<QString>("sum");
        // 10 518,75 of the gone paint and 3 676,52 of the oil at its new price; the labour
        // (350 + 455,70 + 402,50) x 71,25 = 86 084,25 and the machines 494,825 with them.
        QTest::newRow("the oil's price typed") << "price" << "14195.2700" << "100774.35";
        // The oil deleted: the paint alone.
        QTest::newRow("the oil deleted") << "deletion" << "10518.7500" << "97097.83";
    }

    // The paint's element deleted from the directory by another program: its row counts in
    // the job's materials as stored, in the window's label and in what "Ok" or the deletion
    // of another resource stores, until the user deletes it.
    void goneElementCounts()
    {
        QFETCH(QString, road);
        QFETCH(QString, materials);
        QFETCH(QString, sum);
        QVERIFY(exec("DELETE FROM zv_job_ticket_elements WHERE element_key = 3;\n"));
        PaintingWindow window;
        QCOMPARE(window.panel->edMaterials->dbText(), QStringLiteral("14195.2500"));
        QVERIFY2(window.resources->lblSumFull->text().contains(QStringLiteral("14 195,25")),
                 qPrintable(window.resources->lblSumFull->text()));
        QVERIFY(window.chooseResource("2"));
        if (road == QLatin1String("price")) {
            typeAndLeave(window.resources->edPrice, QStringLiteral("183826"));
            QCOMPARE(window.panel->edMaterials->dbText(), materials);
            window.save();
        } else {
            DialogAnswerer yes({QMessageBox::Yes});
            window.resources->tblReference->setFocus();
            window.resources->operateDeletion();
        }
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), materials);
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), sum);
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2), sum);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobTypedBack)
#include "tst_db_planjobtypedback.moc"
