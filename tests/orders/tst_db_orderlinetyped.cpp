// What the user typed into the job editor of "Состав" — a coefficient picked, a time, a
// sum for the volume — stays until the user agrees to drop it, in each state of the
// editor: no job chosen, a job the order does not hold yet, a stored job. Alt+R keeps the
// input of a job not stored and asks over a stored one («Нет» keeps it all, «Да» shows the
// job as stored); the order read anew as the dock does when its head is read keeps it;
// closing the window and clicking another job ask. What the program proposes when a job
// is chosen or loaded is no input: nothing typed asks nothing.
#include "orderlinesharness.h"

#include "decimaltext.h"
#include "qabstractbasepanel.h"

#include <QtTest>

using namespace OrderLinesTest;

namespace {

// The editor's inputs of the plan and the fact as shown: the coefficients, the norms
// under them, the times and the sums they give.
QStringList editorShown(const LinesPanel &panel)
{
    QStringList shown;
    for (const char *name : {"cmbKoefNormPlan", "edNormPlan", "edTimePlan", "edSumByVolumePlan", "edSumFullPlan",
                             "cmbKoefNormFact", "edNormFact", "edTimeFact", "edSumByVolumeFact", "edSumFullFact"})
        shown << QStringLiteral("%1=%2").arg(QLatin1String(name), panel.shown(QLatin1String(name)));
    return shown;
}

void pressAltR(LinesPanel &panel)
{
    QApplication::setActiveWindow(panel.window);
    panel.press(Qt::Key_R, Qt::AltModifier);
}

const QString RefreshQuestion =
    QStringLiteral("Изменения в окне не сохранены. Показать то, что записано в базе данных, и отказаться от них?");

} // namespace

class TestOrderLineTyped : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql() + storedJobSql());
    }

    void cleanup() { TestDb::closeMain(); }

    void typedInputStays_data()
    {
        QTest::addColumn<QString>("job");     // the job chosen in the picker, or none
        QTest::addColumn<bool>("stored");     // opened from the order's list
        QTest::newRow("no job") << QString() << false;
        QTest::newRow("job the order does not hold") << QStringLiteral("2") << false;
        QTest::newRow("stored job") << QStringLiteral("3") << true;
    }

    void typedInputStays()
    {
        QFETCH(QString, job);
        QFETCH(bool, stored);
        LinesPanel panel;
        if (stored)
            QVERIFY(panel.openJob(job));
        else if (!job.isEmpty())
            panel.chooseJob(job);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), job);
        const QStringList proposed = editorShown(panel);

        // What the program shows of the job is no input.
        {
            DialogAnswerer untouched({QMessageBox::No});
            panel.lines->edVolumeFact->setFocus();
            pressAltR(panel);
            QVERIFY(QAbstractBasePanel::windowInputMayGo(panel.window, QAbstractBasePanel::closingQuestion()));
            QVERIFY2(untouched.texts.isEmpty(), qPrintable(untouched.texts.join(QLatin1Char('|'))));
            QCOMPARE(editorShown(panel), proposed);
        }

        // The fact's coefficient «1,05 (с даты)», the plan's time 7 and its sum 12,34.
        QVERIFY(panel.pickCode(QStringLiteral("cmbKoefNormFact"), QStringLiteral("8")));
        panel.typeNumber("edTimePlan", "7");
        panel.typeNumber("edSumByVolumePlan", "12.34");
        const QStringList typed = editorShown(panel);
        QVERIFY(typed.contains(QStringLiteral("cmbKoefNormFact=1,05 (с даты)")));
        QVERIFY(typed.contains(QStringLiteral("edTimePlan=7.00")));
        QVERIFY(typed.contains(QStringLiteral("edSumByVolumePlan=12.34")));

        // Alt+R: a job not stored keeps it unasked; over a stored job «Нет» keeps it.
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressAltR(panel);
            QCOMPARE(answerer.texts, stored ? QStringList{RefreshQuestion} : QStringList());
            QCOMPARE(editorShown(panel), typed);
        }
        // The order read anew, as the dock does whenever its head shows the order again.
        panel.lines->populate();
        QCOMPARE(editorShown(panel), typed);
        // Closing the window asks, and «Нет» keeps the window.
        {
            DialogAnswerer answerer({QMessageBox::No});
            QVERIFY(!QAbstractBasePanel::windowInputMayGo(panel.window, QAbstractBasePanel::closingQuestion()));
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(editorShown(panel), typed);
        }
        if (!stored) {
            // The stored job clicked in the list asks, and «Нет» keeps the input.
            DialogAnswerer answerer({QMessageBox::No});
            panel.openJob(QStringLiteral("3"));
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().endsWith(QStringLiteral("Перейти к работе «Ремонт желобов» без них?")),
                     qPrintable(answerer.texts.first()));
            QCOMPARE(panel.lines->jobHierarchy->currentKey(), job);
            QCOMPARE(editorShown(panel), typed);
            return;
        }
        // «Да» shows the job as stored, and nothing was written.
        const QStringList before = orderLines();
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            pressAltR(panel);
            QCOMPARE(answerer.texts, QStringList{RefreshQuestion});
        }
        QCOMPARE(editorShown(panel), proposed);
        QCOMPARE(orderLines(), before);
    }

    // A volume and a time typed before the job is chosen: the job's norms come, the plan's
    // time follows the volume typed, the time typed stays, and both stay the user's input
    // (closing the window asks).
    void inputTypedBeforeTheJobStays()
    {
        LinesPanel panel;
        panel.typeNumber("edVolumePlan", "5");
        panel.typeNumber("edTimeFact", "7");
        panel.chooseJob(QStringLiteral("2"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("2"));
        QVERIFY(compareNumbers(panel.lines->edVolumePlan->dbText(), QStringLiteral("="), QStringLiteral("5")));
        QVERIFY(compareNumbers(panel.lines->edNormPlan->dbText(), QStringLiteral("="), QStringLiteral("3")));
        QVERIFY(compareNumbers(panel.lines->edTimePlan->dbText(), QStringLiteral("="), QStringLiteral("15")));
        QVERIFY2(compareNumbers(panel.lines->edTimeFact->dbText(), QStringLiteral("="), QStringLiteral("7")),
                 qPrintable(panel.lines->edTimeFact->text()));
        DialogAnswerer answerer({QMessageBox::No});
        QVERIFY(!QAbstractBasePanel::windowInputMayGo(panel.window, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(answerer.texts.size(), 1);
    }

    // A stored job whose rows were stored under another norm coefficient than the job's own
    // («1,05 (с даты)» where the job proposes «1,2 (норма)»): shown as stored, the norm and
    // its coefficient as stored, nothing asked; "Ok" after the payment source changed stores
    // the norms, labour and times unchanged.
    void storedNormShownAsStored()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, "
            "other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 3, 1, 2, 2, 2.625, 5.25, "
            "100, 130.2, 115, 1812.3, NULL, 1812.3, 1, 5.25);\n"
            "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, "
            "other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 4, 1, 2, 2, 2.625, 5.25, "
            "100, 130.2, 115, 1812.3, NULL, 1812.3, 1, 5.25);\n"));
        LinesPanel panel;
        QVERIFY(panel.openJob(QStringLiteral("2")));
        for (const char *row : {"Plan", "Fact"}) {
            QCOMPARE(panel.shown(QStringLiteral("edNorm") + QLatin1String(row)), QStringLiteral("2.625"));
            QCOMPARE(panel.text(QStringLiteral("cmbKoefNorm") + QLatin1String(row)), QStringLiteral("1,05 (с даты)"));
        }
        {
            DialogAnswerer none;
            QVERIFY(QAbstractBasePanel::windowInputMayGo(panel.window, QAbstractBasePanel::closingQuestion()));
            QCOMPARE(none.texts, QStringList());
        }
        QVERIFY(panel.pickCode(QStringLiteral("cmbSource"), QStringLiteral("2")));
        DialogAnswerer answerer;
        QTest::mouseClick(panel.lines->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT plan, norm, norm_by, temp_by, insurance, other, sum_by_volume, source_key "
                                     "FROM ZV_Order_Lines WHERE job_key = 2 ORDER BY plan")),
                 (QStringList{"0|2.625|5.25|5.25|130.2|115|1812.3|2", "1|2.625|5.25|5.25|130.2|115|1812.3|2"}));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineTyped)
#include "tst_db_orderlinetyped.moc"
