// The jobs window of a plan's expense line on the roads that leave what it shows: a resource
// row deleted (Alt+D, "Да") leaves nothing unsaved, so that closing, Esc and Alt+R ask
// nothing; a job copied and its copy's volume changed gives the figures the original gives
// for the same change, its resources with it; a volume or a resource's price typed asks on
// every road that would drop it, and "Нет" keeps it on the job shown; one typed back to what
// was shown asks nothing, and a resource's deletion is refused only for the job's own input. A
// job of a new line found by «Поиск», as one taken from the picker's list, is the user's:
// closing the window asks.
#include "planfixtures.h"
#include "popupkeys.h"
#include "refbookharness.h"
#include "searchchoice.h"

#include "panelzvworkplanjoblines.h"
#include "qabstractbasepanel.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QMessageBox>

using namespace PlanFixture;

namespace {

// Job 9 of constant line 1 of plan 1, volume 4, with a material and a machine of its own.
const char *const jobSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0, 0, NULL, 12);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other, machines_typed, materials_typed) VALUES (9, 1, 1, 2, 4, 3, 12, 80, 24, 8, 15, 25, 1407, 1, 12, "
    "11, 21, 31, 0, 0);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (2, 9, 503, 0.1, 0.4, 5010, 15, 37.5);\n";

// A job's figures as stored, and its resources' (element, consumption, cost).
QStringList storedJob(const QString &key)
{
    QStringList figures = rows(QStringLiteral("SELECT volume, temp_by, sum_by_volume, cost_materials, sum_full "
                                              "FROM ZV_Work_Plans_Lines WHERE line_key = %1")
                                   .arg(key));
    for (QString &row : figures) {
        QStringList values = row.split(QLatin1Char('|'));
        for (QString &v : values)
            v = roundNumber(v, 2);
        row = values.join(QLatin1Char('|'));
    }
    for (const QString &resource : rows(QStringLiteral("SELECT element_key, norm_by, sum_plan FROM "
                                                       "ZV_Work_Plans_Job_Lines WHERE line_key = %1 ORDER BY 1")
                                             .arg(key))) {
        QStringList values = resource.split(QLatin1Char('|'));
        values[1] = roundNumber(values.at(1), 4);
        values[2] = roundNumber(values.at(2), 2);
        figures << values.join(QLatin1Char('|'));
    }
    return figures;
}

bool asks(QWidget *window)
{
    DialogAnswerer answerer({QMessageBox::No});
    QAbstractBasePanel::windowInputMayGo(window, QAbstractBasePanel::closingQuestion());
    return !answerer.texts.isEmpty();
}

// The coefficient `code` chosen in the combo's list by its keys, as a user does.
void chooseKoef(QWidget *window, QPopComboBox *combo, const QString &code)
{
    QApplication::setActiveWindow(window);
    const int from = combo->currentIndex();
    int to = -1;
    for (int row = 0; row < combo->count(); ++row) {
        if (combo->codeAt(row) == code)
            to = row;
    }
    QVERIFY(to >= 0 && to != from);
    QVERIFY(PopupKeys::openList(combo));
    for (int step = from; step != to; step += to > from ? 1 : -1)
        PopupKeys::press(to > from ? Qt::Key_Down : Qt::Key_Up);
    PopupKeys::press(Qt::Key_Return);
    QCOMPARE(combo->currentCode(), code);
}

// Every stored column of a job of a plan, as read back.
QStringList storedLine(const QString &key)
{
    return rows(QStringLiteral("SELECT job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, "
                               "cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
                               "koeff_other, machines_typed, materials_typed, unit_machines, unit_materials "
                               "FROM ZV_Work_Plans_Lines WHERE line_key = %1")
                    .arg(key));
}

} // namespace

class TestPlanJobRoads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(jobSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    // A resource row of the job shown deleted by Alt+D in its table, "Да": the job's figures
    // stored without it are what the form shows, and nothing is left to ask about.
    void deletedResourceLeavesNothingUnsaved()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        QVERIFY(!asks(jobs.window));
        const int row = modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("2"));
        QVERIFY(row >= 0);
        resources->tblReference->setFocus(Qt::MouseFocusReason);
        resources->cmbList->select(row);
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(resources->tblReference, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList{"Удалить строку «Подъемник» (Механизм) из описания работы?"});
        }
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 9"), QStringLiteral("1"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        QCOMPARE(panel->edSumFull->dbText(), roundNumber(value("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 9"), 2));
        QVERIFY(!asks(jobs.window));
        DialogAnswerer none;
        QTest::keyClick(resources->tblReference, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(panel->edVolume, Qt::Key_Escape);
        QCOMPARE(none.texts, QStringList());
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        QVERIFY(!asks(jobs.window));
    }

    // Job 9 copied, the copy's volume doubled and saved; the original's volume then doubled
    // and saved: both stored alike, the resources following the volume in both.
    void copiedJobFollowsLikeItsOriginal()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        const QStringList before = storedJob("9");
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel->operateCopying();
        }
        const QString copy = panel->cmbList->currentCode();
        QVERIFY(!copy.isEmpty() && copy != QLatin1String("9"));
        QStringList copied = storedJob(copy);
        QCOMPARE(copied, before);
        QVERIFY(!asks(jobs.window));

        enter(panel->edVolume, "8");
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel->operateSaving();
        }
        jobs.chooseRow("9");
        enter(panel->edVolume, "8");
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel->operateSaving();
        }
        QCOMPARE(storedJob(copy), storedJob("9"));
        QVERIFY(storedJob("9") != before);
        QVERIFY(!asks(jobs.window));
    }

    // A new job's volume, time, pay, materials and insurance coefficient typed or chosen, then
    // the job picked (job 3 has a labour norm and costs of its own in the directory): what was
    // typed stays, counts as typed, and is what "Ok" stores; the figures not typed are the
    // job's.
    void typedFiguresStayWhenTheJobIsPicked()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        enter(panel->edVolume, "4");
        enter(panel->edTime, "7");
        enter(panel->edPrice, "100");
        enter(panel->edMaterials, "55");
        // "Страх. льгот." (0,15) chosen from the list in place of the default "Страх." (0,3).
        QPopComboBox *insurance = panel->cmbKoefInsurance->cmbComboBox;
        chooseKoef(jobs.window, insurance, QStringLiteral("23"));
        jobs.pickJob({"1", "3"});
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel->edVolume->dbText().toDouble(), 4.0);
        QCOMPARE(panel->edTime->dbText().toDouble(), 7.0);
        QCOMPARE(panel->edPrice->dbText().toDouble(), 100.0);
        QCOMPARE(panel->edMaterials->dbText().toDouble(), 55.0);
        QCOMPARE(insurance->currentCode(), QStringLiteral("23"));
        QCOMPARE(panel->edInsurance->dbText().toDouble(), 15.0);
        // The job's norm: 1,8 for a unit.
        QCOMPARE(panel->edNormBy->dbText().toDouble(), 7.2);
        QVERIFY(asks(jobs.window));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel->operateSaving();
        }
        QCOMPARE(rows("SELECT job_key, volume, temp_by, price, cost_materials FROM ZV_Work_Plans_Lines WHERE line_key <> 9")
                     .value(0)
                     .split(QLatin1Char('|'))
                     .mid(0, 1),
                 QStringList{"3"});
        QCOMPARE(number("SELECT temp_by FROM ZV_Work_Plans_Lines WHERE line_key <> 9", 2), QStringLiteral("7.00"));
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key <> 9", 2), QStringLiteral("100.00"));
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key <> 9", 2), QStringLiteral("55.00"));
        QCOMPARE(value("SELECT koeff_insur FROM ZV_Work_Plans_Lines WHERE line_key <> 9"), QStringLiteral("23"));
        QVERIFY(!asks(jobs.window));
    }

    void typedInputAsks_data()
    {
        QTest::addColumn<bool>("resource");
        QTest::addColumn<QString>("road");
        for (const bool resource : {false, true}) {
            const char *part = resource ? "a resource's price" : "the volume";
            QTest::addRow("%s, another job clicked", part) << resource << "list";
            QTest::addRow("%s, Alt+R", part) << resource << "refresh";
            QTest::addRow("%s, Esc", part) << resource << "esc";
            QTest::addRow("%s, the window closed", part) << resource << "close";
        }
    }

    // The volume of job 9, or the price of its material, typed: the road asks once; "Нет"
    // keeps job 9 with what was typed, "Да" drops it.
    void typedInputAsks()
    {
        QFETCH(bool, resource);
        QFETCH(QString, road);
        QVERIFY(exec(QStringLiteral("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, "
                                    "volume, sum_full, number_of_works) VALUES (10, 1, 1, 3, 2, 100, 1)")));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        QDoubleEdit *typedInto = resource ? resources->edPrice : panel->edVolume;
        if (resource)
            resources->cmbList->select(modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1")));
        enter(typedInto, "5");
        const auto take = [&] {
            if (road == QLatin1String("list")) {
                const int row = jobs.listKeys().indexOf(QStringLiteral("10"));
                const QRect cell = panel->tblReference->visualRect(panel->tblReference->model()->index(row, 0));
                QTest::mouseClick(panel->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            } else if (road == QLatin1String("refresh")) {
                QTest::keyClick(typedInto, Qt::Key_R, Qt::AltModifier);
            } else if (road == QLatin1String("esc")) {
                QTest::keyClick(typedInto, Qt::Key_Escape);
            } else {
                jobs.window->close();
            }
            QApplication::processEvents();
        };
        {
            DialogAnswerer answerer({QMessageBox::No, QMessageBox::No});
            take();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QVERIFY(jobs.window && jobs.window->isVisible());
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        QCOMPARE(panel->tblReference->currentIndex().row(), jobs.listKeys().indexOf(QStringLiteral("9")));
        QCOMPARE(typedInto->dbText().toDouble(), 5.0);
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
            take();
            QCOMPARE(answerer.texts.size(), 1);
        }
        if (road == QLatin1String("close")) {
            QTRY_VERIFY(!jobs.window || !jobs.window->isVisible());
            return;
        }
        QVERIFY(typedInto->dbText().toDouble() != 5.0);
        QVERIFY(!asks(jobs.window));
    }

    void typedBackAsksNothing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("road");
        for (const char *input : {"volume", "pay", "insurance coefficient", "volume as shown, in its field"}) {
            for (const char *road : {"list", "refresh", "esc", "close", "save"})
                QTest::addRow("%s, %s", input, road) << input << road;
        }
    }

    // A job saved through the form (job 2, volume 4), shown again: its volume, its pay or its
    // insurance coefficient changed and then typed or chosen back to what was shown, and the
    // figures computed from it with it; or the volume typed as the figure it shows, the field
    // not left. Another job clicked, Alt+R, Esc and closing the window ask nothing; "Ok"
    // stores the job as it was stored.
    void typedBackAsksNothing()
    {
        QFETCH(QString, input);
        QFETCH(QString, road);
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2"});
        enter(panel->edVolume, "4");
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel->operateSaving();
        }
        const QString key = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QVERIFY(key != QLatin1String("9"));
        jobs.chooseRow(key);
        QCOMPARE(panel->cmbList->currentCode(), key);
        const QStringList stored = storedLine(key);
        const QString sum = panel->edSumFull->text();
        QVERIFY(!asks(jobs.window));

        if (input == QLatin1String("volume")) {
            enter(panel->edVolume, "5");
            QVERIFY(panel->edSumFull->text() != sum);
            enter(panel->edVolume, "4");
        } else if (input.startsWith(QLatin1String("volume as shown"))) {
            // "4" over "4,0000", the field not left: the same figure.
            QApplication::setActiveWindow(jobs.window);
            QLineEdit *volume = panel->edVolume;
            volume->setFocus(Qt::OtherFocusReason);
            volume->selectAll();
            QTest::keyClick(volume, Qt::Key_Delete);
            typeText(volume, QStringLiteral("4"));
            QCOMPARE(panel->edVolume->text(), QStringLiteral("4"));
        } else if (input == QLatin1String("pay")) {
            const QString shown = panel->edPrice->text();
            enter(panel->edPrice, "100");
            QVERIFY(panel->edSumFull->text() != sum);
            enter(panel->edPrice, shown);
        } else {
            QPopComboBox *insurance = panel->cmbKoefInsurance->cmbComboBox;
            const QString shown = insurance->currentCode();
            chooseKoef(jobs.window, insurance, QStringLiteral("23"));
            QVERIFY(panel->edSumFull->text() != sum);
            chooseKoef(jobs.window, insurance, shown);
        }
        QCOMPARE(panel->edSumFull->text(), sum);

        DialogAnswerer none({QMessageBox::No});
        if (road == QLatin1String("list")) {
            const int row = jobs.listKeys().indexOf(QStringLiteral("9"));
            const QRect cell = panel->tblReference->visualRect(panel->tblReference->model()->index(row, 0));
            QTest::mouseClick(panel->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else if (road == QLatin1String("refresh")) {
            QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
        } else if (road == QLatin1String("esc")) {
            QTest::keyClick(panel->edVolume, Qt::Key_Escape);
        } else if (road == QLatin1String("close")) {
            jobs.window->close();
        } else {
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        }
        QApplication::processEvents();
        QCOMPARE(none.texts, QStringList());
        QCOMPARE(storedLine(key), stored);
        if (road == QLatin1String("close")) {
            QTRY_VERIFY(!jobs.window || !jobs.window->isVisible());
            return;
        }
        QCOMPARE(panel->cmbList->currentCode(), road == QLatin1String("list") ? QStringLiteral("9") : key);
        QVERIFY(!asks(jobs.window));
    }

    void resourceDeletionWeighsTheJob_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the paint's price typed") << "price" << true;
        QTest::newRow("the job's volume typed") << "volume" << false;
    }

    // Job 9 shown, its paint chosen in the resources, the paint's price typed in the edit row:
    // the job's materials and sum follow it, the program's figures, no input of the job's.
    // Alt+D on the paint asks only the deletion's question, "Да" deletes it and stores the
    // job's figures without it, as the form then shows them. The job's volume typed instead:
    // the deletion is refused, told why, and the volume stays.
    void resourceDeletionWeighsTheJob()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        resources->cmbList->select(modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1")));
        QCOMPARE(resources->cmbList->currentCode(), QStringLiteral("1"));
        const QString materials = panel->edMaterials->text();
        if (typed == QLatin1String("price")) {
            enter(resources->edPrice, "30");
            QVERIFY(panel->edMaterials->text() != materials);
        } else {
            enter(panel->edVolume, "5");
        }
        resources->tblReference->setFocus(Qt::MouseFocusReason);
        resources->cmbList->select(modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1")));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(resources->tblReference, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(answerer.texts.first().startsWith(QStringLiteral("Удалить строку «Краска масляная»")), deleted);
        }
        QCOMPARE(rows("SELECT element_key FROM ZV_Work_Plans_Job_Lines WHERE line_key = 9 ORDER BY 1"),
                 deleted ? QStringList({"503"}) : QStringList({"501", "503"}));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        if (!deleted) {
            QCOMPARE(panel->edVolume->dbText().toDouble(), 5.0);
            QVERIFY(asks(jobs.window));
            return;
        }
        QCOMPARE(panel->edSumFull->dbText(),
                 roundNumber(value("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 9"), 2));
        QCOMPARE(panel->edVolume->dbText().toDouble(), 4.0);
        QVERIFY(!asks(jobs.window));
    }

    void pickedJobAsks_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("found by «Поиск»") << true;
        QTest::newRow("taken from the picker's list") << false;
    }

    // A new line, nothing typed: a job found by «Поиск» and taken with "OK", as one taken from
    // the picker's list, asks before the window closes; "Нет" keeps the window and the job.
    void pickedJobAsks()
    {
        QFETCH(bool, search);
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        QCOMPARE(panel->cmbList->currentCode(), QString());
        QVERIFY(!asks(jobs.window));
        if (search)
            QVERIFY(SearchChoice::choose(panel->pbContextSearchJob, QStringLiteral("Штукатурка")));
        else
            QVERIFY(RefBookTest::RefBook::pick(panel->pnlJob->cmbName[0], QStringLiteral("Отделочные работы")));
        QApplication::processEvents();
        QVERIFY(!panel->pnlJob->currentKey().isEmpty());
        const QString job = panel->pnlJob->currentKey();
        {
            DialogAnswerer answerer({QMessageBox::No});
            jobs.window->close();
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QVERIFY(jobs.window && jobs.window->isVisible());
        QCOMPARE(panel->pnlJob->currentKey(), job);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobRoads)
#include "tst_db_planjobroads.moc"
