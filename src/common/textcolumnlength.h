#pragma once
// How many characters a text column of the database holds: the length its type declares
// ("varchar(500)" holds 500). A field whose text goes into such a column takes no more
// than that (textlimits.h), so that nothing the user typed is cut when it is stored.
#include <QSqlDatabase>
#include <QString>

// The declared length of the column of the table on the connection (the main one by
// default); 0 when the column holds texts of any length (text, varchar without a length)
// or the table or the column is not found. Names are matched ignoring case.
int textColumnLength(const QString &table, const QString &column, const QSqlDatabase &db = QSqlDatabase());
