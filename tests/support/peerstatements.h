#pragma once
// Another user's write, done and committed at once: the statements run on a second
// connection to the current test database (TestDb::openPeer).
#include "testdb.h"

#include <QSqlError>
#include <QSqlQuery>

// Runs the other user's statements (separated by ";\n"); false after the first that fails,
// which is written to the test's output.
inline bool otherUserRuns(const QString &statements)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
    if (!peer.isOpen()) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    for (const QString &statement : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QSqlQuery query(peer);
        if (!query.exec(statement)) {
            qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}
