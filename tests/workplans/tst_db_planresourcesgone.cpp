// A resource of a plan's job in the plan's jobs window that another user deleted or changed
// after this user opened it: Ok, Alt+D and "Скопировать" name it by its element and its kind
// and tell a deletion as a deletion; nothing is stored of what the window still shows of it.
#include "planfixtures.h"
#include "otherwriter.h"
#include "peerstatements.h"

#include "panelzvworkplanjoblines.h"

using namespace PlanFixture;

namespace {

// Job 9 of constant line 1 of plan 1 with its resource 1, the paint.
const char *const jobSql =
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by) VALUES (9, 1, 1, 2, 4, 2.5, "
    "10, 80, 24, 8, 1120, 25, 1145, 1, 10);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n";

const QString paint = QStringLiteral("«Краска масляная» (Материал)");

// The jobs window on job 9 with its resource 1 chosen and the focus in its price.
struct OpenResource
{
    JobsWindow jobs{"1", "const", "1"};
    PanelZvWorkPlanJobLines *resources = jobs.panel->pnlJobLines;

    bool open()
    {
        jobs.chooseRow("9");
        const int row = modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1"));
        if (row < 0)
            return false;
        resources->cmbList->select(row);
        resources->edPrice->QWidget::setFocus(Qt::OtherFocusReason);
        return resources->cmbList->currentCode() == QLatin1String("1");
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(jobs.window);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
};

} // namespace

class TestPlanResourcesGone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(jobSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    // The resource's price typed, the other user deletes or changes the resource: Ok stores
    // neither the job nor the resource and says which resource stopped it and how.
    void okNamesTheResource_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1"
                                 << QStringLiteral("Работа не сохранена: строку %1 удалил другой пользователь. "
                                                   "Обновите список.")
                                        .arg(paint);
        // As the other user's program deletes it: the job's figures are stored without it.
        QTest::newRow("deleted with the job's figures")
            << "DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1;\n"
               "UPDATE ZV_Work_Plans_Lines SET cost_materials = 0, sum_full = 1120 WHERE line_key = 9"
            << QStringLiteral("Работа не сохранена: строку %1 удалил другой пользователь. Обновите список.").arg(paint);
        QTest::newRow("changed") << "UPDATE ZV_Work_Plans_Job_Lines SET price = 26 WHERE Work_Plans_job_line_key = 1"
                                 << QStringLiteral("Работа не сохранена: строку %1 изменил другой пользователь. "
                                                   "Обновите список.")
                                        .arg(paint);
    }

    void okNamesTheResource()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        OpenResource window;
        QVERIFY(window.open());
        enter(window.resources->edPrice, "30");
        QVERIFY(otherUserRuns(other));
        const QStringList stored = rows("SELECT * FROM ZV_Work_Plans_Lines") + rows("SELECT * FROM ZV_Work_Plans_Job_Lines");

        DialogAnswerer answerer;
        window.jobs.panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines") + rows("SELECT * FROM ZV_Work_Plans_Job_Lines"), stored);
        QCOMPARE(window.resources->edPrice->dbText(), QStringLiteral("30.0000"));
    }

    // Alt+D on the resource shown after the other user changed or deleted it: the question
    // names it, and the refusal tells what the other user did; a changed resource stays.
    void deletionNamesTheResource_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");
        QTest::newRow("deleted") << "DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1"
                                 << QStringLiteral("Строка не удалена: строку %1 уже удалил другой пользователь. "
                                                   "Обновите список.")
                                        .arg(paint)
                                 << "0";
        QTest::newRow("changed") << "UPDATE ZV_Work_Plans_Job_Lines SET price = 26 WHERE Work_Plans_job_line_key = 1"
                                 << QStringLiteral("Строка не удалена: строку %1 изменил другой пользователь. "
                                                   "Обновите список.")
                                        .arg(paint)
                                 << "1";
    }

    void deletionNamesTheResource()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QString, left);
        OpenResource window;
        QVERIFY(window.open());
        QVERIFY(otherUserRuns(other));
        const QString job = rows("SELECT sum_full, cost_materials FROM ZV_Work_Plans_Lines").join(QLatin1Char(';'));
        DialogAnswerer answerer({QMessageBox::Yes});
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 (QStringList{QStringLiteral("Удалить строку %1 из описания работы?").arg(paint), message}));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), left);
        QCOMPARE(rows("SELECT sum_full, cost_materials FROM ZV_Work_Plans_Lines").join(QLatin1Char(';')), job);
    }

    // A new resource of the job: the other user deletes its element (and the directory's
    // resource line that offered it) before Ok, or at the same moment and commits while the
    // save waits. Nothing of the job is stored, the refusal names the element, the edit row
    // keeps what was typed.
    void newResourceOfDeletedElement_data()
    {
        QTest::addColumn<bool>("sameMoment");
        QTest::newRow("deleted before Ok") << false;
        QTest::newRow("deleted at the same moment") << true;
    }

    void newResourceOfDeletedElement()
    {
        QFETCH(bool, sameMoment);
        JobsWindow jobs("1", "const", "1");
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = jobs.panel->pnlJobLines;
        resources->cmbElementType->select(QStringLiteral("1051"));
        resources->cmbElementKey->select(QStringLiteral("503"));
        QCOMPARE(resources->cmbElementKey->currentCode(), QStringLiteral("503"));
        enter(resources->edNormBy, "3");
        enter(resources->edPrice, "40");
        const QString planRows = QStringLiteral("SELECT * FROM ZV_Work_Plans_Lines");
        const QString resourceRows = QStringLiteral("SELECT * FROM ZV_Work_Plans_Job_Lines");
        const QStringList stored = rows(planRows) + rows(resourceRows);
        const QString deletion = QStringLiteral("DELETE FROM zv_job_lines WHERE element_key = 503;\n"
                                                "DELETE FROM zv_job_ticket_elements WHERE element_key = 503");
        QString error;
        DialogAnswerer answerer;
        const auto save = [&] {
            jobs.panel->pbOk->click();
            QApplication::processEvents();
        };
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, save, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил ресурс «Подъемник». "
                                             "Обновите список и выберите другое значение."});
        QCOMPARE(rows(planRows) + rows(resourceRows), stored);
        QCOMPARE(resources->cmbElementKey->currentText(), QStringLiteral("Подъемник"));
        QCOMPARE(resources->edPrice->dbText(), QStringLiteral("40.0000"));
    }

    // The job copied after the other user deleted its resource: the copy, which would lack
    // what the window shows, is refused naming the resource; no copy is stored.
    void copyNamesTheResource()
    {
        JobsWindow jobs("1", "const", "1");
        jobs.chooseRow("9");
        QVERIFY(otherUserRuns("DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1"));
        DialogAnswerer answerer;
        jobs.panel->operateCopying();
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("Работа не скопирована: строку %1 удалил другой пользователь. "
                                            "Обновите список.")
                                 .arg(paint)});
        QCOMPARE(rows("SELECT line_key FROM ZV_Work_Plans_Lines"), QStringList{"9"});
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanResourcesGone)
#include "tst_db_planresourcesgone.moc"
