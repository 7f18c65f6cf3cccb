#pragma once
// One write of a jobs import, committed with whatever transaction is open.
#include <QString>

// Runs the INSERT or UPDATE through QSqlQueryWithLog on mainDatabase. False when it was
// refused, and also when an UPDATE touched no row (another user deleted the row
// meanwhile); `errorText` then says why.
bool runImportWrite(const QString &statement, QString *errorText);

// The critical message box (no parent) titled "Ошибка" with the text and the button Ok
// that reports a refused statement.
void showImportError(const QString &text);
