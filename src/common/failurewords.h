#pragma once
// The words for a failed statement, chosen in one place for every message box (failureText,
// database.h) and for the database-error dialog, and the read whose failure is told and never
// taken for no row.
#include <QString>

class QSqlError;
class QWidget;

// True when PostgreSQL refused a figure too large for its column (numeric_value_out_of_range).
bool isNumericOverflow(const QSqlError &error);
// The words for such a refusal.
QString numericOverflowText();

// The words for a failed statement whose cause the program knows: a lost server connection
// (also a statement the driver did not run for it: no error at all), the words of
// concurrentSaveText (another user's work, a busy database: SQLite's held file, a lock or a
// statement PostgreSQL gave up at its lock_timeout or statement_timeout; a database that may
// only be read), a figure too large for its column, a damaged SQLite file; a statement of a
// transaction spoiled by an earlier refusal is told by that one. Empty for any other error.
QString failureWords(const QSqlError &error);
// The words for an error the program does not know: the server's own text is never the
// message (it goes to the debug output, and behind "Подробнее" of the dialog).
QString unknownFailureText();

// The text of the first column of the statement's first row ("" when it gives none): false
// after a failure told over `parent`, which the caller never takes for no row (a record
// gone) and after which it asks nothing.
bool readText(QWidget *parent, const QString &statement, QString *text);
