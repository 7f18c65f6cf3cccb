#pragma once
// Another user's write, done at once and committed: statements (separated by ";\n") run on
// a second connection to the current test database (TestDb::openPeer), as the other
// program would store them while this one shows what it read before.
//
//   QVERIFY2(PeerWrite::run("DELETE FROM ...", &error), qPrintable(error));
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace PeerWrite {

inline bool run(const QString &statements, QString *error)
{
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), error);
    if (!peer.isOpen())
        return false;
    for (const QString &statement : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QSqlQuery query(peer);
        if (!query.exec(statement)) {
            *error = statement + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace PeerWrite

#define PEER_WRITE(statements)                                                             \
    do {                                                                                   \
        QString peerWriteError_;                                                           \
        QVERIFY2(PeerWrite::run((statements), &peerWriteError_), qPrintable(peerWriteError_)); \
    } while (0)
