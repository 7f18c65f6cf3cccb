#pragma once
// What the panel tests read back: the rows of a statement as text, and the
// database-error dialogs the panel opened.
#include "../common/errordialogs.h"
#include "database.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// The rows of a statement, fields joined by "|", rows by a line end; the error text
// when the statement fails.
inline QString rows(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(sql))
        return QStringLiteral("error: ") + query.lastError().text();
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << variantText(query.value(i));
        result << fields.join(QLatin1Char('|'));
    }
    return result.join(QLatin1Char('\n'));
}

inline int visibleErrorDialogs()
{
    int count = 0;
    for (QErrDialog *dialog : errorDialogs()) {
        if (dialog->isVisible())
            ++count;
    }
    return count;
}

inline void closeErrorDialogs()
{
    for (QErrDialog *dialog : errorDialogs())
        dialog->close();
}
