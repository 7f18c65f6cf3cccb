#pragma once
// The application's one way of talking to its database: the main connection,
// SQL literals, new keys, single values, numbered settings and the report of a
// failed statement.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QSqlError;
class QWidget;

extern QSqlDatabase mainDatabase;  // connection "ZV_BASE"
extern QSqlDatabase fiasDatabase;  // connection "FIAS_BASE" (address register)

// "NULL" for an empty text, else the text in single quotes (inner quotes doubled).
QString sqlValue(const QString &text);
// The text in single quotes with inner quotes doubled, also when it is empty (''): the one
// way a text is written into a statement, read back by both databases as the text itself.
// A text with half a surrogate pair or NUL is never quoted: its literal is "(,)", which no
// statement parses, so nothing runs (StorableText::isWhole; saves refuse such a text first).
QString sqlQuoted(const QString &text);
// Display text of a database value; dates as "dd.MM.yyyy", null as "", a binary REAL as
// the plain decimal text of its 15 significant digits (realText: "2000000", "0.00005");
// integers and exact numeric texts unchanged.
QString variantText(const QVariant &value);
// Display text of a value read from a number column: variantText, where the exact text
// PostgreSQL gives of a NUMERIC loses the trailing zeros it writes out to the column's
// scale ("1.302000", "1960.2000", "2000.00" read as "1.302", "1960.2", "2000"), as SQLite
// gives the same number. A value that is no plain decimal text stays as variantText has it.
QString numberColumnText(const QVariant &value);
// The text of column `column` of the query's current row: numberColumnText for a number
// column (by the type of its field), variantText for any other.
QString columnText(const QSqlQuery &query, int column);

// The number unchanged when it is not zero, else an empty text.
QString nonZeroText(const QString &number);
// The number unchanged when it is not empty, else "0" with that many decimals (0.00).
QString zeroIfEmpty(const QString &number, int decimals);

void setDefaultConnection(const QString &connectionName);
QString mainConnectionName();

int querySize(QSqlQuery &query, const QSqlDatabase &connection);
// Reports the query's last error, if any: the statement and the driver's error go to the
// debug output, and a QErrDialog modal to the window of `parent`, shown without waiting
// (freed when closed), shows the error text behind "Подробнее", with words in place of the
// warning where there are some (failureWords, failurewords.h; a plain read refused for lack
// of the right). A statement
// that failed, or was not run, because its server connection is gone opens the connection
// again where no writer's transaction may be open and says so in words, in one dialog for
// the failed statements of one action (connectionrecovery.h).
void errorMessage(QWidget *parent, const QSqlQuery &query);
// The words for a statement refused because of another user's work at the same moment (a
// key taken meanwhile, transactions that waited for each other, a database held longer
// than the connection waits) or because the database may only be read (a read-only file, a
// login without the right to change it); a statement of a transaction spoiled by an
// earlier refusal is told by that one. Empty for any other error.
QString concurrentSaveText(const QSqlError &error);
// The text a message box shows for a failed statement: failureWords (failurewords.h), else
// unknownFailureText, the driver's text going to the debug output. (A writer whose rollback
// told a lost connection, MainTransaction::rollback, shows no words of its own.)
QString failureText(const QSqlError &error);
// The three debug messages of a failed statement: its text, the error text, an empty line.
void debugSqlFailure(const QString &statement, const QString &errorText);
// The text with every password literal ("PASSWORD '...'", "password=...") replaced by "***".
QString maskPasswords(const QString &text);

// The largest key that `maxStatement` ("SELECT MAX(key) FROM table") reads, plus one ("1"
// for an empty table); empty after a reported failure. Inside a transaction on PostgreSQL
// it first waits for the lock of the table's new keys, held until the transaction ends,
// so that two users saving new rows of one table at the same moment take different keys.
// A failure is told over the window whose writer began the transaction and marked, so that
// the writer sends nothing after it (transactionowner.h).
QString nextKeyValue(const QString &maxStatement);
QVariant selectValue(const QString &statement);
QString selectText(const QString &statement);
bool execSql(const QString &statement);
QString adjustmentValue(const QString &key, const QString &schema = QString());
void dropWorkObjects(const QString &schema = QString());
void dropWorkObject(const QString &name, const QString &schema = QString());

// True when the statement only reads, without locking rows (a SELECT or WITH without FOR
// UPDATE / SHARE).
bool isPlainRead(const QString &statement);

// True when the text is a plain SQL identifier (letters, digits, "_", optionally
// one "schema." prefix); used where a name read from a table becomes SQL.
bool isSqlIdentifier(const QString &name);
