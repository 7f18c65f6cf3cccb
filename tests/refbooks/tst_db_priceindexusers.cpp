// Users writing price indexes at the same moment, each in a copy of this program with the
// book's window open: two users typing a value for one type at a start date that neither
// window shows get one row of the pair; one of them is told in words that another user
// stored it, and nobody reads "database is locked". A date that one user deletes while
// another user's file load for it is writing is not deleted, and the load stays whole.
#include "refbookharness.h"

#include "dlgsmetaindex.h"
#include "parallelsessions.h"
#include "priceindexhelpers.h"
#include "programlocale.h"
#include "writepause.h"

#include <QTemporaryDir>

#include <future>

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

// Loads the file 20180101.txt with 7,5 for "МКД, кирпичные" and 8,8 for "МКД, панельные"
// through "Из файла"; reports "loaded" or "refused:" and the texts of the messages.
int runLoad()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("20180101.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write("7.5;20000;\n8.8;20001;\n") < 0) {
        ParallelSessions::report(QStringLiteral("no file: ") + file.errorString());
        return 2;
    }
    file.close();
    RefBook book(makeWindow<DlgSmetaIndex>);
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    FileDialogAnswer answer(file.fileName());
    QTest::mouseClick(book.field<QPushButton>(QStringLiteral("pbFromFile")), Qt::LeftButton);
    QTest::qWait(50);
    ParallelSessions::report(!answer.answered ? QStringLiteral("no file dialog")
                             : answerer.texts.isEmpty() ? QStringLiteral("loaded")
                                                        : QStringLiteral("refused:") + answerer.texts.join(';'));
    return 0;
}


// A user of the test: one loading the file, or one saving the date.
int runUser()
{
    return ParallelSessions::role() == QLatin1String("index load") ? runLoad() : runSession();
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
        QCOMPARE(outcomes, QStringList{"refused:Значения индексов не сохранены: индекс «МКД, кирпичные» с 01.01.2019 "
                                       "добавил другой пользователь. Обновите список."});
        const QString value = sessionValue(winner).replace(',', '.') + QStringLiteral("000");
        QCOMPARE(PriceIndexTest::storedIndexes(), QStringList{"20000|2019-01-01|" + value});
    }

    // This user deletes the date 01.01.2018 (7,5 for "МКД, кирпичные"), shown in the
    // window, while another user's file load for it is writing, held at one of its moments:
    // the deletion waits for the load and, finding the value the load added, is refused;
    // the load keeps both its values.
    void dateDeletedWhileFileLoads_data()
    {
        QTest::addColumn<QString>("moment");  // of the load held (PostgreSQL)
        QTest::newRow("the first row locked, not yet written") << "BEFORE UPDATE";
        QTest::newRow("between the update and the insert") << "BEFORE INSERT";
        QTest::newRow("every row written, before the commit") << "AFTER INSERT";
    }

    void dateDeletedWhileFileLoads()
    {
        QFETCH(QString, moment);
        TESTDB_EXEC("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20000, "
                    "'2018-01-01', 7.5);\n");
        TESTDB_EXEC(WritePause::triggerSql(QStringLiteral("zv_index_price"), moment));
        RefBook book(makeWindow<DlgSmetaIndex>);
        QVERIFY(book.clickKey("01.01.2018"));
        const QString backend = WritePause::mainBackend();

        // Made before the pause, so that a failed check opens the pause before it waits for
        // the copy.
        std::future<QList<ParallelSessions::Session>> load;
        WritePause pause;
        QString error;
        QVERIFY2(pause.hold(&error), qPrintable(error));
        load = std::async(std::launch::async, [] { return ParallelSessions::run(QStringLiteral("index load"), 1); });
        QVERIFY2(pause.waitUntilReached(&error), qPrintable(error));
        pause.openOnceWaiting(backend);
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        book.press(Qt::Key_D, Qt::AltModifier);
        pause.finish();

        const QList<ParallelSessions::Session> sessions = load.get();
        QCOMPARE(sessions.size(), 1);
        const ParallelSessions::Session &loader = sessions.first();
        QVERIFY2(loader.exitCode == 0, qPrintable(loader.lines.join('\n') + loader.errors));
        QCOMPARE(loader.lines, QStringList{"loaded"});
        QCOMPARE(answerer.texts, (QStringList{"Удалить запись «01.01.2018» из справочника?",
                                              "Запись не удалена: её изменил другой пользователь. Обновите список."}));
        QCOMPARE(PriceIndexTest::storedIndexes(), (QStringList{"20000|2018-01-01|7.5000", "20001|2018-01-01|8.8000"}));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestPriceIndexUsers, runUser, useProgramLocale())
#include "tst_db_priceindexusers.moc"
