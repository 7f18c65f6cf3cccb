// The audit trail of writes: with the switch on, every INSERT, UPDATE and DELETE sent
// through QSqlQueryWithLog leaves a head row and one row per column with the values
// before and after. It needs the PostgreSQL catalog; on SQLite statements run untraced.
#include "appglobals.h"
#include "database.h"
#include "errordialogs.h"
#include "sqlquerywithlog.h"
#include "testdb.h"

#include <QApplication>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QtTest>

namespace {

// Stands for SQL NULL in the compared texts, so a NULL column and an empty string stay distinct:
// "k|<null>|2" is a line with no old value, "k||2" would be one with an empty old value.
const QString nullText = QStringLiteral("<null>");

QString cell(const QVariant &value)
{
    return value.isNull() ? nullText : value.toString();
}

// "column|old|new" for every line of the trail, in the order they were written.
QStringList trailLines(const QString &logCode = QString())
{
    QSqlQuery query(mainDatabase);
    // The code is spliced in unquoted, as a number. An empty code drops the condition and reads
    // the lines of every logged statement.
    const QString where = logCode.isEmpty() ? QString() : QStringLiteral(" WHERE Log_Code = %1").arg(logCode);
    // Within one Log_Code the order rests on ctid, the physical row position in PostgreSQL, which
    // follows insertion while rows are only appended. SQLite has no such column, so callers skip
    // there first.
    query.exec("SELECT Column_Name, Column_Old_Value, Column_New_Value FROM Operation_Log_Lines" + where
               + " ORDER BY Log_Code, ctid");
    QStringList lines;
    while (query.next())
        lines << cell(query.value(0)) + "|" + cell(query.value(1)) + "|" + cell(query.value(2));
    return lines;
}

// Returns the eleven columns in SELECT order, or an empty list when there is no such head. Tests
// index into it: 1 is the operation type, 6 the table name, 7 to 10 the two periods.
QStringList headRow(const QString &logCode)
{
    QSqlQuery query(mainDatabase);
    query.exec("SELECT Log_Code, Operation_Type, Operation_Date, Operation_Time, Host_Name, User_Name, Table_Name, "
               "Current_Year, Current_Month, Real_Current_Year, Real_Current_Month FROM Operation_Log WHERE Log_Code = "
               + logCode);
    QStringList row;
    if (query.next()) {
        for (int i = 0; i < 11; ++i)
            row << cell(query.value(i));
    }
    return row;
}

// Sends one statement through the logging query. The error is copied out here because the query
// object ends with this function.
bool runLogged(const QString &statement, QSqlError *error = nullptr)
{
    QSqlQueryWithLog query(mainDatabase);
    const bool ok = query.exec(statement);
    if (error)
        *error = query.lastError();
    return ok;
}

} // namespace

// Each test sends statements through runLogged or its own QSqlQueryWithLog, then reads the head
// with headRow and the column lines with trailLines. They share mainDatabase, the switch
// operationLogEnabled and the globals currentYear and currentMonth, which init sets and cleanup
// resets. The tests count on an empty log at their start: the first logged statement is looked up
// as code 1.
class TestOperationLog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_audit (k INTEGER PRIMARY KEY, name VARCHAR(100), made DATE, amount NUMERIC(15,2))");
        TESTDB_EXEC("INSERT INTO t_audit (k, name, made, amount) VALUES (1, 'Иванов', '2026-03-09', 1.25)");
        // The month here is 5 while the global below is 4, so a head shows which source filled
        // which pair: Current_* comes out as 2026 and 4, Real_Current_* as 2026 and 5.
        TESTDB_EXEC("INSERT INTO Period (Current_Year, Current_Month) VALUES (2026, 5)");
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("4");
        // Goes on last, once the table, its row and the period are in place.
        operationLogEnabled = true;
    }

    void cleanup()
    {
        operationLogEnabled = false;
        currentYear.clear();
        currentMonth.clear();
        // A failed QVERIFY returns from the test at once and can leave its transaction open. The
        // result is ignored, since a test may have opened none.
        if (mainDatabase.isOpen())
            mainDatabase.rollback();
        deleteErrorDialogs();
    }

    void sqliteRunsStatementsWithoutTrail()
    {
        if (TestDb::isPostgres())
            QSKIP("SQLite only");
        QVERIFY(runLogged("INSERT INTO t_audit (k, name) VALUES (2, 'x')"));
        QVERIFY(runLogged("UPDATE t_audit SET (name) = ('y') WHERE k = 2"));
        // Removes the seeded row, so the SELECT without a condition below can only meet row 2,
        // renamed from x to y.
        QVERIFY(runLogged("DELETE FROM t_audit WHERE k = 1"));
        QCOMPARE(selectText("SELECT name FROM t_audit"), QStringLiteral("y"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("0"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log_Lines"), QStringLiteral("0"));
    }

    void insertRecordsHeadAndListedColumns()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QVERIFY(runLogged("INSERT INTO t_audit (k, name, made, amount) VALUES (2, 'Петров', '2026-04-01', NULL)"));
        QCOMPARE(selectText("SELECT name FROM t_audit WHERE k = 2"), QStringLiteral("Петров"));

        const QStringList head = headRow("1");
        QCOMPARE(head.size(), 11);
        // The operation types pinned by these tests are 1 for INSERT, 2 for UPDATE and 3 for
        // DELETE.
        QCOMPARE(head.at(1), QStringLiteral("1"));
        QCOMPARE(head.at(2), QDate::currentDate().toString("yyyy-MM-dd"));
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(head.at(3)).hasMatch());
        // An empty host name is expected as NULL, not as an empty string.
        QCOMPARE(head.at(4), QHostInfo::localHostName().isEmpty() ? nullText : QHostInfo::localHostName());
        QCOMPARE(head.at(5), mainDatabase.userName());
        // From index 6 on: the table, the period from the globals, then the period from table
        // Period.
        QCOMPARE(head.mid(6), (QStringList{"t_audit", "2026", "4", "2026", "5"}));
        // A NULL literal is recorded as the text NULL.
        QCOMPARE(trailLines(), (QStringList{"k|<null>|2", "name|<null>|Петров", "made|<null>|2026-04-01",
                                            "amount|<null>|NULL"}));
    }

    // Expected lines start with the assigned columns in SET order, followed by the rest in table
    // order with a NULL new value. Old dates read as 09.03.2026 for the stored 2026-03-09, while
    // new values keep the text typed in the statement.
    void updateRecordsAssignedColumnsThenTheOthers_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("row-value form")
            << "UPDATE t_audit SET (name, amount) = ('Петров', 5.5) WHERE k = 1"
            << QStringList{"name|Иванов|Петров", "amount|1.25|5.5", "k|1|<null>", "made|09.03.2026|<null>"};
        // "SET(" is no word "SET": the from-text runs to the end, the old values stay unread.
        QTest::newRow("row-value without blanks")
            << "UPDATE t_audit SET(made)=('2026-04-01') WHERE k = 1"
            << QStringList{"made|<null>|2026-04-01", "k|<null>|<null>", "name|<null>|<null>", "amount|<null>|<null>"};
        // Splitting at every comma would cut the name into three pieces. The apostrophe must come
        // back single in the recorded value.
        QTest::newRow("plain assignments with a quoted comma and quote")
            << "UPDATE t_audit SET name = " + sqlValue("O'Brien, ул. Ленина, 5") + ", amount = 2 WHERE k = 1"
            << QStringList{"name|Иванов|O'Brien, ул. Ленина, 5", "amount|1.25|2", "k|1|<null>", "made|09.03.2026|<null>"};
        // Only the first equals sign divides column from value, so the new value is the whole "a =
        // b".
        QTest::newRow("value holding an equals sign")
            << "UPDATE t_audit SET name = 'a = b' WHERE k = 1"
            << QStringList{"name|Иванов|a = b", "k|1|<null>", "made|09.03.2026|<null>", "amount|1.25|<null>"};
        // The letters "where" in the value must not end the SET part: the new value stays whole
        // and the old ones are read by the real condition, k = 1.
        QTest::newRow("WHERE inside a quoted value")
            << "UPDATE t_audit SET name = 'somewhere' WHERE k = 1"
            << QStringList{"name|Иванов|somewhere", "k|1|<null>", "made|09.03.2026|<null>", "amount|1.25|<null>"};
        // The three columns not assigned get no lines here, though the old value of the assigned
        // one is still read.
        QTest::newRow("schema-qualified table: assigned columns only")
            << "UPDATE public.t_audit SET name = 'x' WHERE k = 1" << QStringList{"name|Иванов|x"};
    }

    void updateRecordsAssignedColumnsThenTheOthers()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QFETCH(QString, statement);
        QFETCH(QStringList, lines);
        QVERIFY(runLogged(statement));
        QCOMPARE(headRow("1").at(1), QStringLiteral("2"));
        QCOMPARE(trailLines(), lines);
        // However many lines an update leaves, it has a single head.
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("1"));
    }

    void keywordsInsideNamesAreNotKeywords()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // The table name contains "set" and the column name "where", so a keyword search by bare
        // letters would cut the statement in the wrong places.
        TESTDB_EXEC("CREATE TABLE t_asset (k INTEGER PRIMARY KEY, elsewhere VARCHAR(20), note VARCHAR(20))");
        TESTDB_EXEC("INSERT INTO t_asset VALUES (1, 'a', 'b')");
        QVERIFY(runLogged("UPDATE t_asset SET elsewhere = 'x', note = 'y' WHERE k = 1"));
        QCOMPARE(trailLines(), (QStringList{"elsewhere|a|x", "note|b|y", "k|1|<null>"}));
    }

    void deleteRecordsEveryColumnWithItsOldValue()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QVERIFY(runLogged("DELETE FROM t_audit WHERE k = 1"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_audit"), QStringLiteral("0"));
        QCOMPARE(headRow("1").at(1), QStringLiteral("3"));
        QCOMPARE(trailLines(), (QStringList{"k|1|<null>", "name|Иванов|<null>", "made|09.03.2026|<null>",
                                            "amount|1.25|<null>"}));
    }

    void schemaQualifiedDeleteWritesHeadWithoutLines()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // The head keeps the table name as typed, schema included, and the row is deleted even
        // though no column lines are written.
        QVERIFY(runLogged("DELETE FROM public.t_audit WHERE k = 1"));
        QCOMPARE(headRow("1").at(6), QStringLiteral("public.t_audit"));
        QVERIFY(trailLines().isEmpty());
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_audit"), QStringLiteral("0"));
    }

    void insertWithoutBlankBeforeColumnListNamesTheTable()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // The table name has to end at the parenthesis, not at the next blank, which would give
        // "t_audit(k,".
        QVERIFY(runLogged("INSERT INTO t_audit(k, name) VALUES(2, 'x')"));
        QCOMPARE(headRow("1").at(6), QStringLiteral("t_audit"));
        QCOMPARE(trailLines(), (QStringList{"k|<null>|2", "name|<null>|x"}));
    }

    void failedOldValuesReadKeepsTheTransactionUsable()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // Lower-case keywords: the from-text runs to the end and the old-values read fails.
        QVERIFY(mainDatabase.transaction());
        // In PostgreSQL a failed statement aborts the open transaction until a rollback, at least
        // to a savepoint. If the failed read of old values were not undone that way, this update,
        // the insert after it and the commit would fail too.
        QVERIFY(runLogged("UPDATE t_audit set name = 'x' where k = 1"));
        QVERIFY(runLogged("INSERT INTO t_audit (k, name) VALUES (2, 'y')"));
        QVERIFY(mainDatabase.commit());
        QCOMPARE(selectText("SELECT name FROM t_audit WHERE k = 1"), QStringLiteral("x"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("2"));
        // The new value is still parsed from the statement; only the old values are lost, and they
        // are written as NULL.
        QCOMPARE(trailLines("1"), (QStringList{"name|<null>|x", "k|<null>|<null>", "made|<null>|<null>",
                                               "amount|<null>|<null>"}));
        // The period held in table Period is still read after the failed read.
        QCOMPARE(headRow("1").mid(7), (QStringList{"2026", "4", "2026", "5"}));
    }

    void missingPeriodIsWrittenAsNull()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // Both sources of the period are emptied, the table and the globals, so all four period
        // columns of the head must be NULL.
        TESTDB_EXEC("DELETE FROM Period");
        currentYear.clear();
        currentMonth.clear();
        QVERIFY(runLogged("DELETE FROM t_audit WHERE k = 1"));
        QCOMPARE(headRow("1").mid(7), (QStringList{nullText, nullText, nullText, nullText}));
    }

    void failedHeadInsertRunsNothingAndReportsTheError_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("autocommit") << false;
        QTest::newRow("in a transaction") << true;
    }

    void failedHeadInsertRunsNothingAndReportsTheError()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QFETCH(bool, inTransaction);
        // Codes start at 1, so this check refuses every head row. Its name, no_rows, is what the
        // assertions look for in the server's error text.
        TESTDB_EXEC("ALTER TABLE Operation_Log ADD CONSTRAINT no_rows CHECK (Log_Code < 0)");
        if (inTransaction)
            QVERIFY(mainDatabase.transaction());
        // The query is kept in the test instead of using runLogged, because errorMessage later
        // needs it with its error still set.
        QSqlQueryWithLog query(mainDatabase);
        // QTest fails a test whose expected message never arrives, so these lines also assert the
        // output: the statement, the error, then an empty line. They must stand before the call
        // that prints.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\"INSERT INTO Operation_Log "));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no_rows"));
        QTest::ignoreMessage(QtDebugMsg, "");
        QVERIFY(!query.exec("UPDATE t_audit SET (name) = ('x') WHERE k = 1"));
        QVERIFY(query.lastError().isValid());
        QVERIFY(query.lastError().text().contains("no_rows"));
        // The savepoint was rolled back: the caller's transaction goes on.
        QCOMPARE(selectText("SELECT name FROM t_audit WHERE k = 1"), QStringLiteral("Иванов"));
        if (inTransaction)
            QVERIFY(mainDatabase.commit());
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log_Lines"), QStringLiteral("0"));

        // Each ignoreMessage covers one message, and errorMessage prints the same three again.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\"INSERT INTO Operation_Log "));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no_rows"));
        QTest::ignoreMessage(QtDebugMsg, "");
        errorMessage(nullptr, query);
        QCOMPARE(errorDialogs().size(), 1);
        QVERIFY(errorDialogs().first()->detailText.contains("no_rows"));
    }

    void failedLineInsertStopsTheStatement()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        // Of the lines for k, name and amount only the last breaks this check, so the failure
        // comes from a column line while the head itself is acceptable.
        TESTDB_EXEC("ALTER TABLE Operation_Log_Lines ADD CONSTRAINT no_amount CHECK (Column_Name <> 'amount')");
        QVERIFY(mainDatabase.transaction());
        QSqlError error;
        QVERIFY(!runLogged("INSERT INTO t_audit (k, name, amount) VALUES (2, 'x', 1)", &error));
        QVERIFY(error.text().contains("no_amount"));
        // Takes back whatever part of the trail was already written; the counts below show neither
        // head nor lines left, and t_audit with its seeded row alone.
        QVERIFY(mainDatabase.rollback());
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_audit"), QStringLiteral("1"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("0"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log_Lines"), QStringLiteral("0"));
    }

    void otherStatementsAndMissingLogTableAreNotRecorded()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QVERIFY(runLogged("SELECT 1"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log"), QStringLiteral("0"));
        // Without the head table an update still runs and succeeds, and it leaves no column lines
        // either.
        TESTDB_EXEC("DROP TABLE Operation_Log");
        QVERIFY(runLogged("UPDATE t_audit SET (name) = ('x') WHERE k = 1"));
        QCOMPARE(selectText("SELECT name FROM t_audit WHERE k = 1"), QStringLiteral("x"));
        QCOMPARE(selectText("SELECT COUNT(*) FROM Operation_Log_Lines"), QStringLiteral("0"));
    }

    void logCodesFollowOneAnother()
    {
        if (!TestDb::isPostgres())
            QSKIP("the audit trail reads the PostgreSQL catalog");
        QVERIFY(runLogged("INSERT INTO t_audit (k) VALUES (2)"));
        QVERIFY(runLogged("INSERT INTO t_audit (k) VALUES (3)"));
        QCOMPARE(selectText("SELECT MAX(Log_Code) FROM Operation_Log"), QStringLiteral("2"));
        // Reading by code 2 must give the second insert alone, not the line for k = 2.
        QCOMPARE(trailLines("2"), QStringList{"k|<null>|3"});
    }

    // Expected texts are joined without cell(), so a missing old value shows as nothing between
    // the bars: "a||1".
    void parseQueryOfAnInsert_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("quoted commas") << "INSERT INTO t (a, b) VALUES ('x, y', 2)" << QStringList{"a||x, y", "b||2"};
        QTest::newRow("doubled quote") << "INSERT INTO t (a) VALUES ('O''Brien')" << QStringList{"a||O'Brien"};
        // Lower-case "values" with no blank before the parenthesis is found, while the same word
        // inside the quoted text is left alone.
        QTest::newRow("keyword inside a typed text") << "INSERT INTO t (a, b) values(1, 'new values (x), y')"
                                                     << QStringList{"a||1", "b||new values (x), y"};
        QTest::newRow("fewer values than columns") << "INSERT INTO t (a, b) VALUES (1)" << QStringList{"a||1", "b||"};
        // The one pair of parentheses serves as column list and as values, so 1 and 2 appear on
        // both sides.
        QTest::newRow("no column list: first parentheses taken") << "INSERT INTO t VALUES (1, 2)"
                                                                 << QStringList{"1||1", "2||2"};
        QTest::newRow("insert from a select") << "INSERT INTO t (a) SELECT 1" << QStringList{"a||"};
    }

    void parseQueryOfAnInsert()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, lines);
        QSqlQueryWithLog query(mainDatabase);
        QStringList got;
        for (const OperationLogLines &line : query.parseQuery(statement, 1, "t"))
            got << line.columnName + "|" + line.oldValue + "|" + line.newValue;
        QCOMPARE(got, lines);
        // Type 4 is none of the three recorded operations, so the same text yields no lines.
        QVERIFY(query.parseQuery(statement, 4, "t").isEmpty());
    }
};

VELMORA_TEST_MAIN(TestOperationLog)
#include "tst_db_operationlog.moc"
