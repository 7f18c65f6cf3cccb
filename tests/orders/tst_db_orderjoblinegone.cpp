// A material, machine or worker of an order's job that another user deleted while "Состав"
// showed it: Alt+R says so naming the element and the job (it named the element's kind,
// «Запись «Материал» удалил другой пользователь.»), the job stays shown and the line's
// editor holds nothing of it for "Ok" to store anew.
#include "orderlinesharness.h"
#include "peerwrite.h"

#include <QtTest>

using namespace OrderLinesTest;

class TestOrderJobLineGone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC("INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, "
                    "norm_by_fact, price_plan, price_fact, sum_plan, sum_fact) "
                    "VALUES (21, 2, 1, 1.25, 2.5, 3.75, 70, 70, 175, 262.5);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void lineDeletedMeanwhileIsNamed()
    {
        LinesPanel panel;
        QVERIFY(panel.openJob(QStringLiteral("3")));
        QVERIFY(panel.openJobLine(QStringLiteral("21")));
        PEER_WRITE(QStringLiteral("DELETE FROM ZV_Order_Job_Lines WHERE order_job_line_key = 21"));
        DialogAnswerer answerer;
        panel.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{"Ресурс «Рубероид» работы «Ремонт желобов» удалил другой пользователь."});
        QCOMPARE(panel.lines->jobKey, QStringLiteral("3"));
        QCOMPARE(panel.jobLines->cmbList->currentCode(), QString());
        QCOMPARE(panel.jobLines->cmbElementKey->currentCode(), QString());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderJobLineGone)
#include "tst_db_orderjoblinegone.moc"
