#pragma once
// A page of the SQLite database damaged while the program runs, as a disk fault or another
// program writing over the file damages it.
#include "database.h"

#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <QtEndian>

// Writes garbage over the root page of `table` in the database file `path` (its b-tree
// page header: no page of SQLite's kinds), and counts the file as changed, so that every
// connection reads its pages from the file again.
inline bool damageTable(const QString &path, const QString &table, QString *error)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND lower(name) = %1")
                        .arg(sqlValue(table.toLower())))
        || !query.next()) {
        *error = QStringLiteral("no table %1").arg(table);
        return false;
    }
    const qint64 page = query.value(0).toLongLong();
    query.finish();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray header = file.read(100);
    const quint16 sizeField = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(header.constData()) + 16);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    const quint32 changes = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(header.constData()) + 24);
    uchar counter[4];
    qToBigEndian<quint32>(changes + 1, counter);
    const bool written = file.seek((page - 1) * pageSize) && file.write(QByteArray(16, '\xEE')) == 16
                         && file.seek(24) && file.write(reinterpret_cast<const char *>(counter), 4) == 4
                         && file.flush();
    if (!written)
        *error = file.errorString();
    return written;
}

