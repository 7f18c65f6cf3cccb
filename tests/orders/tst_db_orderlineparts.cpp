// The parts of "Состав" that the form reads apart from the order's list, and rows whose
// reference is gone: a job clicked whose rows or materials cannot be read at that moment
// (another session has the table away) is never saved or deleted in the place of the job
// shown; «Нет» to a deletion or to clearing the form writes nothing; a job, a payment source
// or a material gone from its book is listed and marked «нет в списке», kept as it is while
// the user leaves it, mended in place when another job is chosen, and deletable.
#include "orderlinesharness.h"

#include "qabstractbasepanel.h"
#include "peerstatements.h"

#include <QtTest>

using namespace OrderLinesTest;

namespace {

// Job 2 of order 1 beside the stored job 3, and a pair of a job and a payment source gone
// from their books (999999, 77), counted in the order's sums.
QString moreJobsSql()
{
    return QStringLiteral(
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 3, 1, 2, 1.2, 3, 3.6, 200, 260.4, 230, 2483.28, NULL, 2483.28, 2, 3.6);\n"
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 4, 1, 2, 1.25, 3, 3.75, 200, 260.4, 230, 2586.75, NULL, 2586.75, 2, 3.75);\n"
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, sum_full, source_key) VALUES (0, 11, 1, 999999, 1.5, 100, 100, 77);\n"
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, sum_full, source_key) VALUES (1, 12, 1, 999999, 2, 150, 150, 77);\n"
        "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, price_plan, price_fact, sum_plan, sum_fact) VALUES (31, 2, 999, 1, 1, 2, 10, 10, 10, 20);\n"
        "UPDATE ZV_Orders SET sum_plan = 4654.48, sum_fact = 5843.55 WHERE order_key = 1;\n");
}

const QString GoneJob = QStringLiteral("работа с кодом 999999 (нет в списке)");

QString goneRows()
{
    return rows(QStringLiteral("SELECT line_key, job_key, volume, source_key FROM ZV_Order_Lines WHERE line_key IN "
                               "(11, 12) ORDER BY line_key"))
        .join(QLatin1Char(' '));
}

} // namespace

class TestOrderLineParts : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql() + storedJobSql() + moreJobsSql());
    }

    void cleanup() { TestDb::closeMain(); }

    // Job 3 shown, job 2 clicked while its rows (or its materials) cannot be read: the
    // failure is told; the rows' failure leaves the form and the list on job 3, so that Ok
    // writes job 3's row; the materials' failure leaves the form empty, so that Ok and
    // Alt+D act on nothing. Job 2's rows stay as stored.
    void jobWhoseReadFailed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("rows") << "ZV_Order_Lines";
        QTest::newRow("materials") << "ZV_Order_Job_Lines";
    }

    void jobWhoseReadFailed()
    {
        QFETCH(QString, table);
        LinesPanel panel;
        QVERIFY(panel.openJob(QStringLiteral("3")));
        const QStringList before = orderLines();
        {
            DialogAnswerer answerer;
            QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE %1 RENAME TO away_lines").arg(table)));
            panel.openJob(QStringLiteral("2"));
            QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE away_lines RENAME TO %1").arg(table)));
            QTRY_VERIFY2(!answerer.titles.isEmpty(), "the failed read was not told");
        }
        const bool rowsFailed = table == QLatin1String("ZV_Order_Lines");
        QCOMPARE(panel.currentKey(), rowsFailed ? QStringLiteral("3") : QString());
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), rowsFailed ? QStringLiteral("3") : QString());
        QCOMPARE(panel.shown("edVolumePlan"), rowsFailed ? QStringLiteral("2.0000") : QString());

        const QString others = QStringLiteral("SELECT * FROM ZV_Order_Lines WHERE line_key <> 1 ORDER BY line_key");
        const QStringList othersBefore = rows(others);
        panel.typeNumber("edVolumePlan", "4");
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.save();
        QCOMPARE(rows(others), othersBefore);
        if (rowsFailed) {
            QCOMPARE(value("SELECT job_key, volume FROM ZV_Order_Lines WHERE line_key = 1"), QStringLiteral("3|4"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList{"Не выбрана работа!"});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(orderLines(), before);
    }

    // «Нет» to the deletion of a stored job, and any answer to clearing a form that shows no
    // stored job, leave the order's sums as stored (here as typed by hand, 1 and 2).
    void answersThatDeleteNothingWriteNothing_data()
    {
        QTest::addColumn<bool>("jobShown");
        QTest::addColumn<int>("answer");
        QTest::newRow("stored job, Нет") << true << int(QMessageBox::No);
        QTest::newRow("no job, Нет") << false << int(QMessageBox::No);
        QTest::newRow("no job, Да") << false << int(QMessageBox::Yes);
    }

    void answersThatDeleteNothingWriteNothing()
    {
        QFETCH(bool, jobShown);
        QFETCH(int, answer);
        TESTDB_EXEC("UPDATE ZV_Orders SET sum_plan = 1, sum_fact = 2 WHERE order_key = 1;\n");
        LinesPanel panel;
        if (jobShown)
            QVERIFY(panel.openJob(QStringLiteral("3")));
        const QStringList before = orderLines();
        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        panel.lines->jobHierarchy->cmbName[0]->setFocus();
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(orderSums(), QStringLiteral("1|2"));
        QCOMPARE(orderLines(), before);
    }

    // The pair of a job and a payment source gone from their books: listed and marked; Ok
    // leaves it as stored, a volume typed keeps its job and source, another job chosen takes
    // the same rows, Alt+D deletes them. The order's sums add up the listed jobs.
    void jobGoneFromDirectory_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("stored");
        QTest::newRow("left as it is") << "ok" << "11|999999|1.5|77 12|999999|2|77";
        QTest::newRow("volume typed") << "volume" << "11|999999|3|77 12|999999|2|77";
        QTest::newRow("another job chosen") << "mend" << "11|4|1.5|77 12|4|2|77";
        QTest::newRow("deleted") << "delete" << "";
    }

    void jobGoneFromDirectory()
    {
        QFETCH(QString, way);
        QFETCH(QString, stored);
        LinesPanel panel;
        const int row = panel.listColumn(PanelOrderLines::JobKeyColumn).indexOf(QStringLiteral("999999"));
        QVERIFY(row >= 0);
        QCOMPARE(panel.listColumn(PanelOrderLines::NameColumn).value(row), GoneJob);
        QCOMPARE(panel.listColumn(PanelOrderLines::SourceColumn).value(row), QStringLiteral("нет в списке"));
        QVERIFY(panel.openJob(QStringLiteral("999999")));
        QPopComboBox *picker = panel.lines->jobHierarchy->cmbName[0];
        QVERIFY(picker->showsUnlistedCode());
        QCOMPARE(picker->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        QVERIFY(panel.lines->cmbSource->cmbComboBox->showsUnlistedCode());

        DialogAnswerer answerer({QMessageBox::Yes});
        if (way == QLatin1String("volume")) {
            panel.typeNumber("edVolumePlan", "3");
        } else if (way == QLatin1String("mend")) {
            QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Окраска")}));
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            // The job picked for the rows is the user's input: closing the window asks first
            // (answered «Да» here, so the window would close and Ok below still stores it).
            QVERIFY(QAbstractBasePanel::windowInputMayGo(panel.window, QAbstractBasePanel::closingQuestion()));
            QCOMPARE(answerer.texts, QStringList{QAbstractBasePanel::closingQuestion()});
            answerer.texts.clear();
        }
        if (way == QLatin1String("delete")) {
            picker->setFocus();
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList{"Удалить работу «" + GoneJob + "» из наряд-заказа?"});
        } else {
            panel.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(goneRows(), stored);
        QCOMPARE(rows("SELECT line_key FROM ZV_Order_Lines").size(), stored.isEmpty() ? 4 : 6);
        // The sums are those of the rows the list shows.
        const QString listed = value("SELECT sum(case when plan = 0 then sum_full else 0 end), sum(case when plan = 1 "
                                     "then sum_full else 0 end) FROM ZV_Order_Lines WHERE order_key = 1");
        if (way != QLatin1String("ok"))
            QCOMPARE(orderSums(), listed);
        QCOMPARE(panel.listColumn(PanelOrderLines::NameColumn).contains(GoneJob), way == QLatin1String("ok")
                                                                                      || way == QLatin1String("volume"));
    }

    // Another user deletes the section of the job shown (by SQL: the directory refuses a
    // section with rows). Read anew, the picker shows the job by its name under the section,
    // which alone is marked "нет в списке"; a volume typed and Ok keep the job.
    void jobUnderAGoneSection()
    {
        LinesPanel panel;
        QVERIFY(panel.openJob(QStringLiteral("3")));
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM zv_jobs WHERE job_key = 1")));
        panel.press(Qt::Key_R, Qt::AltModifier);
        QPopComboBox *section = panel.lines->jobHierarchy->cmbName[0];
        QPopComboBox *job = panel.lines->jobHierarchy->cmbName[1];
        QCOMPARE(section->currentCode(), QStringLiteral("1"));
        QVERIFY(section->showsUnlistedCode());
        QCOMPARE(section->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        QCOMPARE(job->currentCode(), QStringLiteral("3"));
        QCOMPARE(job->currentText(), QStringLiteral("Ремонт желобов"));
        QVERIFY(!job->showsUnlistedCode());
        DialogAnswerer answerer;
        panel.typeNumber("edVolumePlan", "4");
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(rows("SELECT line_key, plan, job_key, volume FROM ZV_Order_Lines WHERE line_key IN (1, 2) "
                      "ORDER BY line_key"),
                 (QStringList{"1|0|3|4", "2|1|3|3"}));
    }

    // A material of the job gone from the book is listed and marked; its line can be deleted.
    void materialGoneFromBook()
    {
        LinesPanel panel;
        QVERIFY(panel.openJob(QStringLiteral("3")));
        QVERIFY(panel.jobLineRows().join(QLatin1Char('\n')).contains(QStringLiteral("|31|999|нет в списке|")));
        QVERIFY(panel.openJobLine(QStringLiteral("31")));
        QVERIFY(panel.jobLines->cmbElementKey->showsUnlistedCode());
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.jobLines->tblReference->setFocus();
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(value("SELECT count(*) FROM ZV_Order_Job_Lines WHERE order_job_line_key = 31"), QStringLiteral("0"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineParts)
#include "tst_db_orderlineparts.moc"
