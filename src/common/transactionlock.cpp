/*
 * Turns a name into a number and, outside SQLite, asks the server for the advisory lock of that
 * number.
 */
#include "transactionlock.h"

#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QtEndian>

qint64 transactionLockKey(const QString &name)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    // Takes the first 8 of the 20 digest bytes, in a fixed byte order so that machines agree.
    return qFromBigEndian<qint64>(digest.constData());
}

bool lockForTransaction(QWidget *parent, const QString &name)
{
    if (DbDialect::isSqlite())
        return true;
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(transactionLockKey(name))))
        return true;
    noteFailedStatement(query);
    errorMessage(parent, query);
    return false;
}
