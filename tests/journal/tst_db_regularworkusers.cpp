// Two users press "Ok" on the same regular-works series at the same moment, each in a
// process of its own with its own connection: every month of the series is issued
// once, with its two lines, and neither user meets a database error.
#include "regularworkharness.h"

#include "parallelsessions.h"

using namespace RegularWorkTest;

namespace {

const int sessionCount = 2;

// One user: the series of house 1, March to August 2013, job 101; after "Ok" the titles
// and texts of the messages met, "titles|texts".
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    currentYear = QStringLiteral("2013");
    currentMonth = QStringLiteral("2");
    DialogAnswerer answerer;
    RegularWorkForm form;
    form.setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("8"));
    form.fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("600"));
    ParallelSessions::waitForStart();
    form.ok();
    QTest::qWait(30);
    // A message of several lines is reported on one.
    ParallelSessions::report(answerer.titles.join(QLatin1Char(';')) + QLatin1Char('|')
                             + answerer.texts.join(QLatin1Char(';')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return 0;
}

} // namespace

class TestRegularWorkUsers : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    void twoRunsIssueEachMonthOnce()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QStringLiteral("ZV_Orders")));
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("series"), sessionCount);
        QStringList told;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), 1);
            told << session.lines.first();
        }
        QCOMPARE(TestDb::rows("SELECT substr(cast(order_date as text), 1, 7), count(*) FROM ZV_Orders "
                              "GROUP BY substr(cast(order_date as text), 1, 7) ORDER BY 1"),
                 (QStringList{"2013-03|1", "2013-04|1", "2013-05|1", "2013-06|1", "2013-07|1", "2013-08|1"}));
        QCOMPARE(TestDb::rows("SELECT count(*) FROM ZV_Order_Lines"), QStringList{"12"});
        QCOMPARE(TestDb::rows("SELECT count(DISTINCT order_number) FROM ZV_Orders"), QStringList{"1"});
        // No error: whoever found months issued before said what it did itself.
        for (const QString &line : told) {
            QVERIFY2(line == QLatin1String("|") || line.startsWith(QStringLiteral("Наряды для регулярных работ|")),
                     qPrintable(line));
        }
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestRegularWorkUsers, runSession, )

#include "tst_db_regularworkusers.moc"
