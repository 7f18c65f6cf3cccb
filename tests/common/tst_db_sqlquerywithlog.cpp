// The query class of every write: the row-value UPDATE rewrite, its splitting of value
// lists, and statements run through it on the real database.
#include "database.h"
#include "errordialogs.h"
#include "sqlquerywithlog.h"
#include "testdb.h"

#include <QApplication>
#include <QSqlError>
#include <QtTest>

// Checks the UPDATE rewriting first as pure text, comparing strings, then by running statements on
// a small table and reading the rows back. The text checks take their cases from the _data tables,
// while the others go through a query object on mainDatabase. Qt Test calls init before each
// function and each data row and cleanup after it, so the cases share no rows, and the operation
// log stays off throughout. Expected strings are exact to the blank, so a change in the rewriter's
// spacing fails here even where the SQL means the same.
class TestSqlQueryWithLog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        operationLogEnabled = false;
        TESTDB_OPEN();
        // Plain CREATE TABLE fails if t_rows exists, so the database opened above must come
        // without it on each call.
        TESTDB_EXEC("CREATE TABLE t_rows (k INTEGER PRIMARY KEY, name VARCHAR(100), note VARCHAR(100), amount NUMERIC(15,2))");
        TESTDB_EXEC("INSERT INTO t_rows (k, name, note, amount) VALUES (1, 'old', 'keep', 1.00)");
        // Row 2 is the control: an UPDATE that lost its WHERE part in the rewrite would change it
        // too. The note 'keep' in row 1 does the same for columns the statement doesn't name.
        TESTDB_EXEC("INSERT INTO t_rows (k, name, note, amount) VALUES (2, 'other', 'other', 2.00)");
    }

    // Runs also after a failed check, which leaves the test function early, so dialogs left by one
    // case don't add to the count another case compares.
    void cleanup()
    {
        operationLogEnabled = false;
        deleteErrorDialogs();
    }

    void normalizeUpdate_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The blanks follow from the joining: the pieces are "a", " b" and "1", " 'x'", each pair
        // is joined by " = " and the pairs by ", ", which gives "a = 1,  b =  'x'". One blank is
        // added after the list and the one before WHERE is kept, hence two there.
        QTest::newRow("row-value form") << "UPDATE t SET (a, b) = (1, 'x') WHERE k = 1"
                                        << "UPDATE t SET a = 1,  b =  'x'  WHERE k = 1";
        QTest::newRow("lower-case keyword") << "update t set (a, b) = (1, 2) where k = 1"
                                            << "update t set a = 1,  b =  2  where k = 1";
        QTest::newRow("leading blank: passed unchanged") << " UPDATE t SET (a) = (1) WHERE k = 1"
                                                         << " UPDATE t SET (a) = (1) WHERE k = 1";
        QTest::newRow("no blanks around parentheses") << "UPDATE t SET(a,b)=(1,2) WHERE k=1"
                                                      << "UPDATE t SET a = 1, b = 2  WHERE k=1";
        QTest::newRow("closing parenthesis touches equals") << "UPDATE t SET (a, b)= (1, 2) WHERE k = 1"
                                                            << "UPDATE t SET a = 1,  b =  2  WHERE k = 1";
        // Outside quotes a run of line breaks, tabs and blanks becomes one blank, so ",\n b" still
        // yields the piece " b".
        QTest::newRow("line breaks and tabs") << "UPDATE t\n\tSET (a,\n b) = (1,\n 2)\nWHERE k = 1"
                                              << "UPDATE t SET a = 1,  b =  2  WHERE k = 1";
        QTest::newRow("single column") << "UPDATE t SET (a) = ('x') WHERE k = 1" << "UPDATE t SET a = 'x'  WHERE k = 1";
        QTest::newRow("quoted commas stay one value") << "UPDATE t SET (a, b) = ('x, y', 2) WHERE k = 1"
                                                      << "UPDATE t SET a = 'x, y',  b =  2  WHERE k = 1";
        QTest::newRow("quoted blanks kept") << "UPDATE t SET (a) = ('x   y') WHERE k = 1"
                                            << "UPDATE t SET a = 'x   y'  WHERE k = 1";
        // The value list must end at its own closing parenthesis: neither the quoted one in 'x)'
        // nor those of the condition may be taken for it.
        QTest::newRow("condition in brackets after the values")
            << "UPDATE t SET (a, b) = (1, 'x)') WHERE (k = 1) AND (abs(a - (1)) <= 2 AND b = 'y')"
            << "UPDATE t SET a = 1,  b =  'x)'  WHERE (k = 1) AND (abs(a - (1)) <= 2 AND b = 'y')";
        QTest::newRow("surplus values dropped") << "UPDATE t SET (a) = (1, 2) WHERE k = 1"
                                                << "UPDATE t SET a = 1  WHERE k = 1";
        QTest::newRow("parentheses in the condition")
            << "UPDATE t SET (a, b) = (1, ')') WHERE k = 1 AND abs(c - (0.5)) <= 1e-15 AND (d IS NULL)"
            << "UPDATE t SET a = 1,  b =  ')'  WHERE k = 1 AND abs(c - (0.5)) <= 1e-15 AND (d IS NULL)";
        QTest::newRow("no WHERE part ends in a blank") << "UPDATE t SET (a, b) = (1, 2)" << "UPDATE t SET a = 1,  b =  2 ";
        // Too few values can't be paired, so the statement goes on untouched, whereas surplus
        // values are cut off.
        QTest::newRow("fewer values than columns: unchanged") << "UPDATE t SET (a, b) = (1) WHERE k = 1"
                                                              << "UPDATE t SET (a, b) = (1) WHERE k = 1";
        // The double blank after UPDATE stays: a statement that isn't rewritten comes back as it
        // was, without its blanks being collapsed.
        QTest::newRow("plain assignments unchanged") << "UPDATE  t SET a = 1 WHERE k = 1" << "UPDATE  t SET a = 1 WHERE k = 1";
        // Both "asset" and "offset" contain the keyword; only the whole word SET may start the
        // rewrite.
        QTest::newRow("SET inside a longer name") << "UPDATE asset SET (a) = (1) WHERE offset = 1"
                                                  << "UPDATE asset SET a = 1  WHERE offset = 1";
        QTest::newRow("sub-select unchanged") << "UPDATE t SET a = (SELECT 1) WHERE k = 1"
                                              << "UPDATE t SET a = (SELECT 1) WHERE k = 1";
        QTest::newRow("row-value text inside a quoted value") << "UPDATE t SET a = 'SET (x) = (y)' WHERE k = 1"
                                                              << "UPDATE t SET a = 'SET (x) = (y)' WHERE k = 1";
        QTest::newRow("insert unchanged") << "INSERT INTO t (a) VALUES(1)" << "INSERT INTO t (a) VALUES(1)";
        QTest::newRow("delete unchanged") << "DELETE FROM t WHERE k = 1" << "DELETE FROM t WHERE k = 1";
    }

    void normalizeUpdate()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(QSqlQueryWithLog::normalizeUpdate(query), expected);
    }

    void splitOutsideQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty gives one empty piece") << "" << QStringList{""};
        QTest::newRow("plain") << "1, 2,3" << QStringList{"1", " 2", "3"};
        QTest::newRow("trailing comma") << "1," << QStringList{"1", ""};
        QTest::newRow("empty pieces kept") << ",," << QStringList{"", "", ""};
        QTest::newRow("quoted comma") << "'a, b', 2" << QStringList{"'a, b'", " 2"};
        // The two quotes inside O''Brien close and reopen the text, so the comma after it is still
        // quoted and doesn't split.
        QTest::newRow("doubled quote") << "'O''Brien, J', 3" << QStringList{"'O''Brien, J'", " 3"};
        // Only quotes protect a comma, so a call with two arguments counts as two values.
        QTest::newRow("parentheses do not protect") << "f(1, 2)" << QStringList{"f(1", " 2)"};
    }

    void splitOutsideQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        // Filled beforehand to show that the splitter replaces the list's contents and doesn't
        // append to them.
        QStringList out{"stale"};
        QSqlQueryWithLog::splitOutsideQuotes(text, &out);
        QCOMPARE(out, pieces);
        QSqlQueryWithLog::splitOutsideQuotes(text, nullptr);  // must not crash
    }

    void rewrittenUpdateChangesOnlyItsRow_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::newRow("row-value") << "UPDATE t_rows SET (name, amount) = ('new', 12.50) WHERE k = 1" << "new" << "12.50";
        QTest::newRow("row-value without blanks") << "update t_rows set(name,amount)=('a, b',3) where k=1" << "a, b" << "3.00";
        // The value itself holds a quote and a row-value form; it must reach the column unchanged.
        QTest::newRow("quote and parentheses in the text")
            << "UPDATE t_rows SET (name, amount) = (" + sqlValue("O'Brien (SET (x) = (y))") + ", 0) WHERE k = 1"
            << "O'Brien (SET (x) = (y))" << "0.00";
        QTest::newRow("plain assignment") << "UPDATE t_rows SET name = 'plain' WHERE k = 1" << "plain" << "1.00";
    }

    void rewrittenUpdateChangesOnlyItsRow()
    {
        QFETCH(QString, statement);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        QCOMPARE(selectText("SELECT name FROM t_rows WHERE k = 1"), name);
        QCOMPARE(selectText("SELECT note FROM t_rows WHERE k = 1"), QStringLiteral("keep"));
        // Compared as numbers, since the database may give 12.50 back as 12.5.
        QCOMPARE(selectText("SELECT amount FROM t_rows WHERE k = 1").toDouble(), amount.toDouble());
        QCOMPARE(selectText("SELECT name FROM t_rows WHERE k = 2"), QStringLiteral("other"));
    }

    void insertAndDeleteRunAsWritten()
    {
        QSqlQueryWithLog query(mainDatabase);
        // sqlValue supplies the surrounding quotes as well as escaping the inner one, so none are
        // written here.
        QVERIFY(query.exec("INSERT INTO t_rows (k, name) VALUES(3, " + sqlValue("x'; DROP TABLE t_rows; --") + ")"));
        QCOMPARE(selectText("SELECT name FROM t_rows WHERE k = 3"), QStringLiteral("x'; DROP TABLE t_rows; --"));
        QVERIFY(query.exec("DELETE FROM t_rows WHERE k = 3"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_rows"), QStringLiteral("2"));
    }

    void failedStatementLeavesTheErrorForTheReport()
    {
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(!query.exec("UPDATE t_rows SET (name, missing_column) = ('x', 1) WHERE k = 1"));
        QVERIFY(query.lastError().isValid());
        // Messages must be announced before errorMessage prints them, and Qt Test fails the
        // function if one doesn't come. The pattern expects the rewritten text, showing that the
        // query keeps the statement as sent, not as passed in.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\"UPDATE t_rows SET name = 'x',  missing_column"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("missing_column"));
        QTest::ignoreMessage(QtDebugMsg, "");
        errorMessage(nullptr, query);
        QCOMPARE(errorDialogs().size(), 1);
        QVERIFY(errorDialogs().first()->detailText.contains("missing_column"));
        QCOMPARE(selectText("SELECT name FROM t_rows WHERE k = 1"), QStringLiteral("old"));
    }

    // normalizeUpdate leaves this statement as it is, so the mismatch of two columns and one value
    // reaches the database, which rejects it.
    void fewerValuesThanColumnsIsRefusedByTheDatabase()
    {
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(!query.exec("UPDATE t_rows SET (name, note) = ('x') WHERE k = 1"));
        QCOMPARE(selectText("SELECT note FROM t_rows WHERE k = 1"), QStringLiteral("keep"));
    }

    void withoutTheTrailNothingIsLogged()
    {
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(query.exec("UPDATE t_rows SET (name) = ('x') WHERE k = 1"));
        QVERIFY(query.exec("DELETE FROM t_rows WHERE k = 2"));
        // Zero rows also requires that opening the test database leaves both log tables empty.
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("0"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log_Lines"), QStringLiteral("0"));
    }
};

VELMORA_TEST_MAIN(TestSqlQueryWithLog)
#include "tst_db_sqlquerywithlog.moc"
