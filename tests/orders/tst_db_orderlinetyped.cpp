// What the user typed into the job editor of "Состав" — a coefficient picked, a time, a
// sum for the volume — stays until the user agrees to drop it, in each state of the
// editor: no job chosen, a job the order does not hold yet, a stored job. Alt+R keeps the
// input of a job not stored and asks over a stored one («Нет» keeps it all, «Да» shows the
// job as stored); the order read anew as the dock does when its head is read keeps it;
// closing the window and clicking another job ask. What the program proposes when a job
// is chosen or loaded is no input: nothing typed asks nothing.
#include "orderlinesharness.h"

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
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineTyped)
#include "tst_db_orderlinetyped.moc"
