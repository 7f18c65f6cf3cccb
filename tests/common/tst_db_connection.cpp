// The connection set-up every part of the program relies on: the schema applies,
// amounts arrive as exact texts, dates and case-insensitive Cyrillic searches work.
#include "database.h"
#include "dbconnection.h"
#include "schemainstaller.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QtTest>

// Runs small SQL statements through the program's own helpers and compares the answers as texts,
// so that SQLite and PostgreSQL can be held to the same results. Where the two differ, the SQL
// comes from DbDialect or the expected text depends on TestDb::isPostgres(). The slots that need a
// table create their own, and the remaining ones select from plain expressions. The last slot
// needs no query: it checks how SchemaInstaller cuts a script into statements.
class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test slot, and again for each row of a data-driven one.
    void init() { TESTDB_OPEN(); }

    // The value fills all 15 digits of NUMERIC(15,2), 13 before the point and 2 after, so rounding
    // or an exponent on the way to text would show.
    void amountsArriveAsExactTexts()
    {
        TESTDB_EXEC("CREATE TABLE t_amounts (k INTEGER PRIMARY KEY, amount NUMERIC(15,2))");
        TESTDB_EXEC("INSERT INTO t_amounts VALUES (1, 1234567890123.45)");
        QCOMPARE(selectText("SELECT amount FROM t_amounts WHERE k = 1"), QStringLiteral("1234567890123.45"));
    }

    void cyrillicFoldsInLowerAndLike()
    {
        TESTDB_EXEC("CREATE TABLE t_names (k INTEGER PRIMARY KEY, name VARCHAR(50))");
        TESTDB_EXEC("INSERT INTO t_names VALUES (1, 'Кирпич силикатный')");
        TESTDB_EXEC("INSERT INTO t_names VALUES (2, 'Бетон')");
        // SQLite's built-in lower() folds only ASCII letters, so this answer depends on what the
        // connection set-up adds.
        QCOMPARE(selectText("SELECT lower(name) FROM t_names WHERE k = 1"), QStringLiteral("кирпич силикатный"));
        QCOMPARE(selectText("SELECT k FROM t_names WHERE " + DbDialect::containsCondition("name", sqlValue("%КИРП%"))),
                 QStringLiteral("1"));
        // Only "Бетон" contains the letter, so a count of 1 shows that the condition also leaves
        // rows out.
        QCOMPARE(selectText("SELECT count(*) FROM t_names WHERE " + DbDialect::containsCondition("name", sqlValue("%о%"))),
                 QStringLiteral("1"));
    }

    // Only the spaces at both ends go; inner ones and other white space stay.
    void trimSpacesOfBothDialects()
    {
        // The bar appended in SQL marks where the trimmed text ends, so a space left there would
        // be visible.
        QCOMPARE(selectText("SELECT " + DbDialect::trimSpaces(sqlValue("  кв.  м  ")) + " || '|'"),
                 QStringLiteral("кв.  м|"));
        QCOMPARE(selectText("SELECT " + DbDialect::trimSpaces(sqlValue("\tм ")) + " || '|'"), QStringLiteral("\tм|"));
    }

    // SQLite runs its own LIKE; it must answer as PostgreSQL does.
    void likePatterns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("contains") << "Кирпич силикатный" << "%СИЛ%" << true;
        QTest::newRow("anchored at both ends") << "Кирпич" << "ирпич" << false;
        QTest::newRow("one character") << "дом 12" << "дом _2" << true;
        // An underscore stands for exactly one character: the pattern needs six characters and the
        // text has five.
        QTest::newRow("one character is not none") << "дом 2" << "дом _2" << false;
        QTest::newRow("run may be empty") << "ab" << "a%b" << true;
        // The first "a" fits but is followed by another "a", not "b"; the search must go on from
        // the next character.
        QTest::newRow("retry after a partial match") << "aab" << "%ab" << true;
        // "abc" occurs at the start, but the pattern has no final percent sign, so it must fit the
        // end of the text, which is "abd".
        QTest::newRow("tail must match") << "abcabd" << "%abc" << false;
        QTest::newRow("only runs") << "" << "%%" << true;
        QTest::newRow("escaped percent") << "50%" << "50!%" << true;
        QTest::newRow("escaped percent is literal") << "500" << "50!%" << false;
        // No "b" exists, so the answer is false. Trying every way to share 60 letters among the
        // twelve runs would take far too long, so the matcher has to give up early.
        QTest::newRow("many runs without a match")
            << QString(60, QLatin1Char('a')) << QStringLiteral("%a").repeated(12) + QStringLiteral("%b") << false;
    }

    void likePatterns()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // CASE turns the truth value into 1 or 0, which reads the same from both databases. Both
        // sides go through lower(), so letter case does not matter, and an empty text is written
        // as a literal of its own.
        QCOMPARE(selectText(QStringLiteral("SELECT CASE WHEN lower(%1) LIKE lower(%2) ESCAPE '!' THEN 1 ELSE 0 END")
                                .arg(text.isEmpty() ? QStringLiteral("''") : sqlValue(text), sqlValue(pattern))),
                 matches ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void datesRoundTripInTheDialectForm()
    {
        TESTDB_EXEC("CREATE TABLE t_dates (k INTEGER PRIMARY KEY, d DATE)");
        QVERIFY(execSql("INSERT INTO t_dates VALUES (1, " + DbDialect::dateLiteral(QDate(2026, 3, 9)) + ")"));
        // A date is read back in the form of the database: day first from PostgreSQL, year first
        // from SQLite.
        QCOMPARE(selectText("SELECT d FROM t_dates"), TestDb::isPostgres() ? QStringLiteral("09.03.2026")
                                                                          : QStringLiteral("2026-03-09"));
        // PostgreSQL reads day-first texts (DateStyle DMY).
        if (TestDb::isPostgres())
            QCOMPARE(selectText("SELECT CAST('02.01.2026' AS DATE)"), QStringLiteral("02.01.2026"));
    }

    // Positions count from 1, so the semicolon after three letters is at 4. SQLite has instr()
    // built in; PostgreSQL does not and needs it supplied.
    void instrIsAvailable()
    {
        QCOMPARE(selectText("SELECT instr('abc;def', ';')"), QStringLiteral("4"));
    }

    // Semicolons between the $$ marks belong to the function body and must not end the statement.
    // The last statement counts without a closing semicolon, and the line break before it is
    // dropped.
    void splitStatementsKeepsFunctionBodies()
    {
        const QStringList statements = SchemaInstaller::splitStatements(
            "-- comment\nCREATE TABLE a (x INTEGER);\n\nCREATE FUNCTION f() RETURNS int AS $$\n  SELECT 1;\n$$ LANGUAGE sql;\nINSERT INTO a VALUES (1)");
        QCOMPARE(statements.size(), 3);
        QVERIFY(statements.at(1).contains("SELECT 1;"));
        QCOMPARE(statements.at(2), QStringLiteral("INSERT INTO a VALUES (1)"));
    }
};

VELMORA_TEST_MAIN(TestConnection)
#include "tst_db_connection.moc"
