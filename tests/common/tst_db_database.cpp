// The global database functions: literals, display texts, keys, single values,
// numbered settings, row counts, the error report and dropping work objects.
#include "database.h"
#include "storabletext.h"
#include "errordialogs.h"
#include "testdb.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlError>
#include <QLabel>
#include <QtTest>

namespace {

// Filled by collectMessages() and emptied by init(), so a count such as the 3 lines expected after
// one failed statement covers a single test run.
QStringList debugMessages;
// Handler that was active before the test. init() sets it and cleanup() puts it back; in between
// it receives what collectMessages() does not keep.
QtMessageHandler previousHandler = nullptr;

// Keeps debug output out of the log and in the list, where tests can count it. Warnings and worse
// go on to the earlier handler, so the test framework still sees them.
void collectMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        debugMessages << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// Tests the database functions against a real connection. Qt Test calls init() and cleanup()
// around every test function and around each of its data rows, so no row sees another's rows,
// messages or dialogs. A test judges a call by up to three things: the value it returns, the
// dialogs listed by errorDialogs(), and the lines in debugMessages. Several tests create tables
// and do not drop them, relying on init() to open a database without them.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Opening the database and creating t_keys come before the handler is installed and the
        // list is emptied, so debug output of the setup is not counted as output of the test.
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_keys (k INTEGER PRIMARY KEY, name VARCHAR(100), made DATE)");
        debugMessages.clear();
        previousHandler = qInstallMessageHandler(collectMessages);
    }

    void cleanup()
    {
        // The earlier handler goes back first, so messages sent while the dialogs are deleted no
        // longer reach the list. Dialogs left alive would be counted by the next test that
        // compares errorDialogs().size().
        qInstallMessageHandler(previousHandler);
        deleteErrorDialogs();
    }

    void sqlValueQuotesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("null") << QString() << "NULL";
        // A null and an empty QString give the same unquoted NULL, while the single blank in the
        // next row is neither trimmed nor turned into NULL.
        QTest::newRow("empty") << QString("") << "NULL";
        QTest::newRow("blank is a value") << " " << "' '";
        QTest::newRow("plain text") << "Кирпич 250" << "'Кирпич 250'";
        QTest::newRow("quote doubled") << "O'Brien" << "'O''Brien'";
        // Doubling the one quote keeps the whole text inside the literal, so the DROP is stored as
        // characters. If it ran, the later SELECTs on t_keys would fail.
        QTest::newRow("injection attempt") << "x'); DROP TABLE t_keys; --" << "'x''); DROP TABLE t_keys; --'";
    }

    void sqlValueQuotesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(sqlValue(text), literal);
        // The literal stores exactly the text (an empty text as NULL).
        QVERIFY(execSql("INSERT INTO t_keys (k, name) VALUES (1, " + sqlValue(text) + ")"));
        // This check tells NULL from an empty text. The next comparison cannot, because Qt treats
        // QString() and "" as equal.
        QCOMPARE(selectValue("SELECT name FROM t_keys WHERE k = 1").isNull(), text.isEmpty());
        QCOMPARE(selectText("SELECT name FROM t_keys WHERE k = 1"), text.isEmpty() ? QString() : text);
        // One row shows that the INSERT stored a single record and that t_keys still exists after
        // the row containing DROP TABLE.
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_keys"), QStringLiteral("1"));
    }

    // Texts a user may type or paste, quoted into an UPDATE of two columns beside each other
    // and run on the real database: the row reads back with each text as it stands and the
    // neighbour's text in its own column; a text with half a character or NUL is never
    // quoted, its statement fails whole and the row stays as it was.
    void quotedTextsNeverEndTheirLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quoted");
        // U+1F600 lies beyond the 16-bit range, so a QString holds it as two QChars, 0xD83D and
        // 0xDE00. The constants below are these two halves, used alone or swapped to build texts
        // that are not whole.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        QTest::newRow("quote") << "1'" << true;
        QTest::newRow("doubled quotes") << "''''" << true;
        // With its quote left single, this text would close the literal, set b to 'y' in every row
        // and comment out the rest. The untouched second row of t_two guards against that.
        QTest::newRow("quote and statement") << "x', b = 'y' WHERE 1 = 1; --" << true;
        // If a backslash were read as an escape, it would change the meaning of the quote behind
        // it, so the pair has to come back as two plain characters.
        QTest::newRow("backslash before quote") << "\\'" << true;
        QTest::newRow("backslashes") << "C:\\temp\\" << true;
        QTest::newRow("emoji") << "1" + emoji << true;
        QTest::newRow("emoji and quote") << emoji + "'" + emoji << true;
        QTest::newRow("four-byte letters") << QString::fromUcs4(U"\U0001D538\U00020706") << true;
        QTest::newRow("no-break space and separators") << QString::fromUcs4(U"1\u00A0000,50\u2028\u2029") << true;
        // Qt place markers inside the text must survive both the quoting and the building of the
        // UPDATE.
        QTest::newRow("percent and placeholders") << "%1 %% _ %2" << true;
        QTest::newRow("line breaks and tab") << "a\r\nb\tc" << true;
        QTest::newRow("dollar quotes") << "$$ $a$" << true;
        QTest::newRow("half a character at the end") << QStringLiteral("1") + high << false;
        QTest::newRow("half a character before a quote") << QStringLiteral("1") + high + "'" << false;
        QTest::newRow("low half alone") << QString(low) + "x" << false;
        // Both halves are present, but a high half has to come before its low half; in this order
        // they are two broken characters.
        QTest::newRow("halves in the wrong order") << QString(low) + high << false;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + "', b = 'x" << false;
    }

    void quotedTextsNeverEndTheirLiteral()
    {
        QFETCH(QString, text);
        QFETCH(bool, quoted);
        // Row 1 is the target of the UPDATE. Row 2 exists to show that the WHERE clause kept its
        // effect.
        TESTDB_EXEC("CREATE TABLE t_two (k INTEGER PRIMARY KEY, a VARCHAR(100), b VARCHAR(100))");
        TESTDB_EXEC("INSERT INTO t_two (k, a, b) VALUES (1, 'до', 'сосед')");
        TESTDB_EXEC("INSERT INTO t_two (k, a, b) VALUES (2, 'другая', 'строка')");
        const QString neighbour = QString::fromUcs4(U"A\U0001F6B0\U0001F600\U0001D538\U00020706");
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // chained calls, the "%2" inside the percent row would itself be replaced by the
        // neighbour's literal.
        const QString update = QStringLiteral("UPDATE t_two SET a = %1, b = %2 WHERE k = 1")
                                   .arg(sqlQuoted(text), sqlQuoted(neighbour));
        // The check on the text and the outcome of the quoting must agree: a text that is not
        // whole is the one for which the UPDATE has to fail.
        QCOMPARE(StorableText::isWhole(text), quoted);
        // A plain QSqlQuery gives the bare result, since failure is the expected outcome in some
        // rows and execSql() would report it with a dialog.
        QSqlQuery query(mainDatabase);
        QCOMPARE(query.exec(update), quoted);
        // For a refused text sqlQuoted() yields "(,)", which is no valid expression. The statement
        // is rejected as a whole, so b keeps its old value too, although the neighbour's text is
        // valid.
        const QStringList expected = quoted ? QStringList{text, neighbour} : QStringList{"до", "сосед"};
        QCOMPARE(selectText("SELECT a FROM t_two WHERE k = 1"), expected.at(0));
        QCOMPARE(selectText("SELECT b FROM t_two WHERE k = 1"), expected.at(1));
        QCOMPARE(selectText("SELECT a || b FROM t_two WHERE k = 2"), QStringLiteral("другаястрока"));
        // The literal alone reads back as the text.
        if (quoted)
            QCOMPARE(selectText("SELECT " + sqlQuoted(text)), text);
        else
            QCOMPARE(sqlQuoted(text), QStringLiteral("(,)"));
    }

    void charactersAreCountedAsTheUserSeesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("refusal");
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        // 49 letters and one emoji take 51 QChars but count as 50 characters, so the limit of 50
        // is met exactly and the refusal is empty.
        QTest::newRow("49 letters and an emoji fit 50") << QString(49, QChar(0x0416)) + emoji << 50 << "";
        QTest::newRow("51 characters do not")
            << QString(50, QChar(0x0416)) + emoji << 51
            << "Поле «Фамилия» вмещает не более 50 знаков, а введено 51. Сократите текст.";
        // A lone half counts as one character, which makes 2 here. The text is far below the limit
        // and is still refused, with a message about the half and not about the length.
        QTest::newRow("half a character")
            << QStringLiteral("1") + QChar(0xD83D) << 2
            << "В поле «Фамилия» есть половина знака (часть символа, которую нельзя сохранить). Уберите её или "
               "введите знак заново: информация не сохранена.";
    }

    void charactersAreCountedAsTheUserSeesThem()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QFETCH(QString, refusal);
        QCOMPARE(StorableText::characters(text), characters);
        QCOMPARE(StorableText::refusal(QStringLiteral("Фамилия"), text, 50), refusal);
    }

    void variantTextOfValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // A typed null is valid as a QVariant but holds no date; it has to give an empty text, as
        // the wholly invalid variant below does.
        QTest::newRow("null date") << QVariant(QVariant::Date) << "";
        QTest::newRow("date") << QVariant(QDate(2019, 4, 9)) << "09.04.2019";
        QTest::newRow("date-time drops the time") << QVariant(QDateTime(QDate(2019, 4, 9), QTime(13, 45))) << "09.04.2019";
        QTest::newRow("integer") << QVariant(5) << "5";
        QTest::newRow("null integer") << QVariant(QVariant::Int) << "";
        QTest::newRow("invalid") << QVariant() << "";
        QTest::newRow("text") << QVariant("12.50") << "12.50";
    }

    void variantTextOfValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(variantText(value), text);
    }

    // The two functions differ on purpose in these rows: nonZeroText() blanks a zero, while
    // zeroIfEmpty() fills an empty text and leaves anything already written alone.
    void zeroTexts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("nonZero");
        QTest::addColumn<QString>("orZero");
        QTest::newRow("empty") << "" << "" << "0.00";
        QTest::newRow("zero with decimals") << "0.00" << "" << "0.00";
        // A decimal comma is recognised as zero too, yet zeroIfEmpty() keeps "0,0" and does not
        // rewrite it as "0.00".
        QTest::newRow("zero with comma") << "0,0" << "" << "0,0";
        // With a minus sign the text is not taken for zero, so nonZeroText() returns it unchanged.
        QTest::newRow("negative zero") << "-0.00" << "-0.00" << "-0.00";
        QTest::newRow("amount kept as written") << "12.5" << "12.5" << "12.5";
    }

    void zeroTexts()
    {
        QFETCH(QString, number);
        QFETCH(QString, nonZero);
        QFETCH(QString, orZero);
        QCOMPARE(nonZeroText(number), nonZero);
        // The second argument is the number of decimals: 2 gives "0.00", 1 gives "0.0", and 0
        // gives "0" without a decimal point.
        QCOMPARE(zeroIfEmpty(number, 2), orZero);
        QCOMPARE(zeroIfEmpty(QString(), 0), QStringLiteral("0"));
        QCOMPARE(zeroIfEmpty(QString(), 1), QStringLiteral("0.0"));
    }

    void nextKeyValueGivesLargestPlusOne()
    {
        // MAX over an empty table still returns one row, holding NULL, whereas the next query
        // returns no row at all. Both mean that no key exists yet, so the first key is 1.
        QCOMPARE(nextKeyValue("SELECT MAX(k) FROM t_keys"), QStringLiteral("1"));
        QCOMPARE(nextKeyValue("SELECT k FROM t_keys WHERE k > 100"), QStringLiteral("1"));  // no row
        TESTDB_EXEC("INSERT INTO t_keys (k) VALUES (41)");
        TESTDB_EXEC("INSERT INTO t_keys (k) VALUES (7)");
        QCOMPARE(nextKeyValue("SELECT MAX(k) FROM t_keys"), QStringLiteral("42"));
        QVERIFY(errorDialogs().isEmpty());

        // A failed query must not look like an empty table: the result is an empty text and not
        // "1", and one dialog reports the error.
        QCOMPARE(nextKeyValue("SELECT MAX(k) FROM t_missing"), QString());
        QCOMPARE(errorDialogs().size(), 1);
    }

    // Keys of BIGINT columns go on past 2147483647 instead of wrapping to a negative key.
    void nextKeyValueBeyond32Bits_data()
    {
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        // 2147483647 is the largest signed 32-bit value, so adding 1 shows whether the sum is made
        // in a wider type.
        QTest::newRow("largest 32-bit key") << "2147483647" << "2147483648";
        QTest::newRow("beyond 32 bits") << "9000000000123" << "9000000000124";
    }

    void nextKeyValueBeyond32Bits()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        // t_keys will not do here: its INTEGER column has 32 bits on PostgreSQL and could not hold
        // these keys.
        TESTDB_EXEC("CREATE TABLE t_big_keys (k BIGINT PRIMARY KEY)");
        TESTDB_EXEC(QStringLiteral("INSERT INTO t_big_keys (k) VALUES (%1)").arg(largest));
        const QString key = nextKeyValue("SELECT MAX(k) FROM t_big_keys");
        QCOMPARE(key, next);
        // Storing the result proves that it fits the column and does not collide with the existing
        // key.
        TESTDB_EXEC(QStringLiteral("INSERT INTO t_big_keys (k) VALUES (%1)").arg(key));
        QVERIFY(errorDialogs().isEmpty());
    }

    void selectValueReportsOnlyFailures()
    {
        // An empty statement and a query without rows both count as "no value", not as errors, so
        // neither writes a debug line nor opens a dialog.
        QVERIFY(!selectValue(QString()).isValid());
        QCOMPARE(selectText("SELECT name FROM t_keys WHERE k = 1"), QString());  // no row
        QVERIFY(debugMessages.isEmpty());
        QVERIFY(errorDialogs().isEmpty());
        TESTDB_EXEC("INSERT INTO t_keys (k, name) VALUES (1, 'x')");
        QCOMPARE(selectValue("SELECT name FROM t_keys WHERE k = 1").toString(), QStringLiteral("x"));

        QVERIFY(!selectValue("SELECT nothing FROM t_missing").isValid());
        QCOMPARE(errorDialogs().size(), 1);
    }

    void execSqlRunsOrReports()
    {
        // Having nothing to run counts as success, so a caller can pass an empty statement without
        // handling it apart.
        QVERIFY(execSql(QString()));
        QVERIFY(execSql("INSERT INTO t_keys (k) VALUES (1)"));
        QVERIFY(errorDialogs().isEmpty());
        // The first INSERT took key 1, so the same statement now breaks the primary key and
        // execSql() returns false.
        QVERIFY(!execSql("INSERT INTO t_keys (k) VALUES (1)"));  // duplicate key
        QCOMPARE(errorDialogs().size(), 1);
        // Shown without waiting, modal to its window.
        QCOMPARE(errorDialogs().first()->windowModality(), Qt::WindowModal);
        QVERIFY(errorDialogs().first()->isVisible());
        // A key taken by another user at the same moment is told in words, not by the driver.
        QVERIFY2(errorDialogs().first()->lblMessage->text().contains("с тем же ключом"),
                 qPrintable(errorDialogs().first()->lblMessage->text()));
    }

    void errorMessageWritesStatementAndErrorOnce()
    {
        QSqlQuery ok(mainDatabase);
        QVERIFY(ok.exec("SELECT 1"));
        // The query has succeeded and carries no error, so errorMessage() does nothing. It can
        // therefore be called after a query without checking the result first.
        errorMessage(nullptr, ok);
        QVERIFY(debugMessages.isEmpty());
        QVERIFY(errorDialogs().isEmpty());

        QSqlQuery failing(mainDatabase);
        QVERIFY(!failing.exec("SELECT * FROM t_missing"));
        QWidget parent;
        errorMessage(&parent, failing);
        // One report is three lines: the statement, the error text and an empty line as separator.
        // The quotes expected around the statement are those qDebug() puts around a QString.
        QCOMPARE(debugMessages.size(), 3);
        QCOMPARE(debugMessages.at(0), QStringLiteral("\"SELECT * FROM t_missing\""));
        QVERIFY(debugMessages.at(1).contains("t_missing"));
        QCOMPARE(debugMessages.at(2), QString());
        // The dialog is found among the children of the widget passed in, so it belongs to that
        // widget and is destroyed with it at the end of this test.
        auto *dialog = parent.findChild<QErrDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->detailText, failing.lastError().text());

        // Every failed query opens a dialog of its own.
        errorMessage(&parent, failing);
        QCOMPARE(parent.findChildren<QErrDialog *>().size(), 2);
    }

    void errorReportsMaskPasswords_data()
    {
        QTest::addColumn<QString>("statement");
        // The password holds a doubled quote, so masking has to read on past it to the real end of
        // the literal. The unknown last word makes the statement fail, which is what brings it
        // into a report.
        QTest::newRow("quoted") << "ALTER USER velmora WITH PASSWORD 'Secret''1' NOSUCHWORD";
        QTest::newRow("assignment") << "UPDATE no_users SET Password = 'Secret''1' WHERE k = 1";
        // Here the password has no quotes of its own but is part of a longer literal, and it ends
        // at that literal's closing quote.
        QTest::newRow("connection text") << "SELECT dblink('host=x password=Secret1', 'q') FROM no_table";
    }

    void errorReportsMaskPasswords()
    {
        QFETCH(QString, statement);
        QVERIFY(!execSql(statement));
        QCOMPARE(debugMessages.size(), 3);
        // The error text is checked as well as the statement, because a driver may repeat parts of
        // the statement in its message. The dialog's details are checked for the same reason.
        for (const QString &message : qAsConst(debugMessages))
            QVERIFY2(!message.contains("Secret"), qPrintable(message));
        QVERIFY(debugMessages.first().contains("***"));
        QCOMPARE(errorDialogs().size(), 1);
        QVERIFY(!errorDialogs().first()->detailText.contains("Secret"));
    }

    void querySizeCountsAndRewinds()
    {
        TESTDB_EXEC("INSERT INTO t_keys (k, name) VALUES (1, 'a')");
        TESTDB_EXEC("INSERT INTO t_keys (k, name) VALUES (2, 'b')");
        TESTDB_EXEC("INSERT INTO t_keys (k, name) VALUES (3, 'c')");
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec("SELECT name FROM t_keys ORDER BY k"));
        QCOMPARE(querySize(query, mainDatabase), 3);
        // Repeating the call shows that counting does not use up the result: the size is 3 again,
        // and the next() below still lands on the first row, "a".
        QCOMPARE(querySize(query, mainDatabase), 3);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("a"));

        QVERIFY(query.exec("SELECT name FROM t_keys WHERE k > 10"));
        QCOMPARE(querySize(query, mainDatabase), 0);
    }

    void setDefaultConnectionByName()
    {
        // Remembered so that the test can return to the connection the other tests use.
        const QString name = mainConnectionName();
        QCOMPARE(name, QStringLiteral("ZV_BASE"));
        {
            // The inner block ends the life of both local objects. Qt warns that a connection is
            // still in use if QSqlDatabase objects for it exist when it is removed.
            QSqlDatabase plain = QSqlDatabase::addDatabase("QSQLITE");  // the platform's default name
            plain.setDatabaseName(":memory:");
            QSqlDatabase named = QSqlDatabase::addDatabase("QSQLITE", "defaultConnection");
            named.setDatabaseName(":memory:");
        }
        // With an empty name and both connections registered, "defaultConnection" is chosen over
        // Qt's own default one. Neither was opened above, so being open afterwards is the work of
        // this call.
        setDefaultConnection(QString());
        QCOMPARE(mainConnectionName(), QStringLiteral("defaultConnection"));
        QVERIFY(mainDatabase.isOpen());  // opened when it was not
        // The main connection is switched back before the removals below, so that mainDatabase no
        // longer uses the connection being removed.
        setDefaultConnection(name);
        QCOMPARE(mainConnectionName(), name);
        QSqlDatabase::removeDatabase("defaultConnection");
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    // A reference reads "field;key field;table". For key 44 the stored value 7 is looked up as
    // Guid in t_objects and the Name found there is returned; when that lookup gives nothing, the
    // stored value itself is the answer.
    void adjustmentValueReadsSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("empty key runs nothing") << "" << "" << 0;
        QTest::newRow("missing row") << "999" << "" << 0;
        QTest::newRow("plain value") << "78" << "YYNN" << 0;
        QTest::newRow("blank-padded key") << " 78 " << "YYNN" << 0;
        QTest::newRow("reference resolved") << "44" << "Город Н" << 0;
        // The reference "Name;;Guid;t_objects" has an empty second part; it is skipped, which
        // leaves the three parts needed.
        QTest::newRow("reference with empty part resolved") << "45" << "Город Н" << 0;
        QTest::newRow("reference of two parts: stored value") << "46" << "7" << 0;
        QTest::newRow("reference finds nothing: stored value") << "47" << "99" << 0;
        QTest::newRow("stored value holding a quote") << "48" << "найден" << 0;
        // The one row that opens a dialog: the reference is well formed, so the query runs and
        // fails on the missing table. Malformed references are turned down before any query and
        // stay silent.
        QTest::newRow("reference to a missing table: stored value") << "49" << "7" << 1;
        QTest::newRow("non-identifier in reference: stored value") << "50" << "7" << 0;
        // Key 78 exists, so a key pasted unchecked into the condition would return a value here.
        // The empty result without a dialog shows that such a key is rejected before a statement
        // runs.
        QTest::newRow("key that is no integer: empty") << "78 OR 1 = 1" << "" << 0;
        QTest::newRow("key with a quote: empty") << "78'" << "" << 0;
    }

    void adjustmentValueReadsSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, dialogs);
        TESTDB_EXEC("CREATE TABLE t_objects (Guid VARCHAR(40), Name VARCHAR(100))");
        TESTDB_EXEC("INSERT INTO t_objects VALUES ('7', 'Город Н')");
        TESTDB_EXEC("INSERT INTO t_objects VALUES ('O''K', 'найден')");
        TESTDB_EXEC("INSERT INTO Adjustment (Adjustment_Key, Adjustment_Value, Adjustment_Reference) VALUES "
                    "(78, 'YYNN', NULL)");
        // Without a column list the values go by position: key, a text, the stored value, the
        // reference.
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (44, 'адрес', '7', 'Name;Guid;t_objects')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (45, 'адрес', '7', 'Name;;Guid;t_objects')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (46, 'адрес', '7', 'Name;t_objects')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (47, 'адрес', '99', 'Name;Guid;t_objects')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (48, 'адрес', 'O''K', 'Name;Guid;t_objects')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (49, 'адрес', '7', 'Name;Guid;t_no_table')");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (50, 'адрес', '7', 'Name FROM t_objects --;Guid;t_objects')");
        QCOMPARE(adjustmentValue(key, QString()), value);
        QCOMPARE(errorDialogs().size(), dialogs);
    }

    void adjustmentValueWithSchema()
    {
        if (!TestDb::isPostgres())
            QSKIP("schemas are a PostgreSQL feature");
        TESTDB_EXEC("INSERT INTO Adjustment VALUES (78, 'шаблон', 'YN', NULL)");
        QCOMPARE(adjustmentValue("78", "public"), QStringLiteral("YN"));
        // The schema name has to be a plain identifier; otherwise the result is empty. The count
        // below shows that the table and its row are still there.
        QCOMPARE(adjustmentValue("78", "public; DROP TABLE Adjustment"), QString());
        QCOMPARE(selectText("SELECT COUNT(*) FROM Adjustment"), QStringLiteral("1"));
    }

    void dropWorkObjectsRemovesViewsAndTables()
    {
        if (!TestDb::isPostgres())
            QSKIP("reads the PostgreSQL catalog");
        // The views form a chain: view_work2 reads view_work1, which reads table_work1. Dropping
        // the first with CASCADE takes the later ones along, so the loop may meet names that are
        // already gone.
        TESTDB_EXEC("CREATE TABLE table_work1 (k INTEGER)");
        TESTDB_EXEC("CREATE VIEW view_work1 AS SELECT k FROM table_work1");
        TESTDB_EXEC("CREATE VIEW view_work2 AS SELECT k FROM view_work1");
        // Its name starts with neither table_ nor view_, so it must survive even though it is an
        // ordinary table.
        TESTDB_EXEC("CREATE TABLE kept_table (k INTEGER)");
        TESTDB_EXEC("CREATE TABLE table_shared (k INTEGER)");
        TESTDB_EXEC("GRANT SELECT ON table_shared TO PUBLIC");  // has an access list: kept
        dropWorkObjects();
        const QString left = selectText("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relname "
                                        "IN ('table_work1', 'view_work1', 'view_work2', 'kept_table', 'table_shared')");
        QCOMPARE(left, QStringLiteral("kept_table,table_shared"));
        // The view already dropped by CASCADE fails at its own DROP; the loop goes on.
        QVERIFY(errorDialogs().size() <= 1);
    }

    void dropWorkObjectByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("left");
        QTest::newRow("view") << "view_one" << "other_one,table_one";
        // The view reads from table_one, so PostgreSQL refuses a plain DROP; CASCADE removes
        // view_one with it. Dropping the view in the row above leaves its table in place.
        QTest::newRow("table drops its views") << "table_one" << "other_one";
        // other_one exists and could be dropped, so its survival shows that the form of the name
        // decides, not whether the object is there.
        QTest::newRow("neither: nothing runs") << "other_one" << "other_one,table_one,view_one";
        QTest::newRow("not a name: nothing runs") << "table_one; DROP TABLE other_one" << "other_one,table_one,view_one";
    }

    void dropWorkObjectByName()
    {
        if (!TestDb::isPostgres())
            QSKIP("uses DROP ... CASCADE of PostgreSQL");
        QFETCH(QString, name);
        QFETCH(QString, left);
        TESTDB_EXEC("CREATE TABLE table_one (k INTEGER)");
        TESTDB_EXEC("CREATE TABLE other_one (k INTEGER)");
        TESTDB_EXEC("CREATE VIEW view_one AS SELECT k FROM table_one");
        dropWorkObject(name);
        QCOMPARE(selectText("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relname IN "
                            "('table_one', 'other_one', 'view_one')"),
                 left);
        QVERIFY(errorDialogs().isEmpty());
    }
};

// The .moc file included after this line holds the meta-object code of the Q_OBJECT class above. A
// class declared in a .cpp needs it there, or the program does not link.
VELMORA_TEST_MAIN(TestDatabase)
#include "tst_db_database.moc"
