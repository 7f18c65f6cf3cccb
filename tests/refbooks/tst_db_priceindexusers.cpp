// Users saving price indexes at the same moment, each in a copy of this program with the
// book's window open: two users typing a value for one type at a start date that neither
// window shows get one row of the pair; one of them is told in words that another user
// stored it, and nobody reads "database is locked".
#include "refbookharness.h"

#include "dlgsmetaindex.h"
#include "parallelsessions.h"
#include "priceindexhelpers.h"
#include "programlocale.h"

using namespace RefBookTest;

namespace {

const int sessionCount = 2;

// The value of session i: 8,1 and 9,2.
QString sessionValue(int session)
{
    return session == 0 ? QStringLiteral("8,1") : QStringLiteral("9,2");
}

// Types the session's value for "МКД, кирпичные" at 01.01.2019 and saves it with the
// others; reports "saved" or "refused:" and the texts of the messages.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    RefBook book(makeWindow<DlgSmetaIndex>);
    book.type("edStartDate", "01.01.2019");
    book.type("edValue0", sessionValue(ParallelSessions::sessionIndex()));
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    book.save();
    // A database-error dialog is not modal: give the answerer its turn.
    QTest::qWait(50);
    ParallelSessions::report(answerer.texts.isEmpty() ? QStringLiteral("saved")
                                                      : QStringLiteral("refused:") + answerer.texts.join(';'));
    return 0;
}

} // namespace

class TestPriceIndexUsers : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void sameNewTypeAndDateAtOnce()
    {
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QStringLiteral("zv_index_price")));
        const QList<ParallelSessions::Session> sessions =
            ParallelSessions::run(QStringLiteral("price index"), sessionCount);
        QStringList outcomes;
        int winner = -1;
        for (int i = 0; i < sessions.size(); ++i) {
            const ParallelSessions::Session &session = sessions.at(i);
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), 1);
            outcomes << session.lines.first();
            if (session.lines.first() == QLatin1String("saved"))
                winner = i;
        }
        QVERIFY2(winner >= 0, qPrintable(outcomes.join('\n')));
        outcomes.removeAt(winner);
        QCOMPARE(outcomes, QStringList{"refused:Значения индексов не сохранены: их изменил другой пользователь. "
                                       "Обновите список."});
        const QString value = sessionValue(winner).replace(',', '.') + QStringLiteral("000");
        QCOMPARE(PriceIndexTest::storedIndexes(), QStringList{"20000|2019-01-01|" + value});
    }
};

int main(int argc, char *argv[])
{
    return EnvironmentSkips::runReporting([&]() -> int {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        useProgramLocale();
        if (ParallelSessions::isSession())
            return runSession();
        TestPriceIndexUsers test;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&test, argc, argv);
    });
}
#include "tst_db_priceindexusers.moc"
