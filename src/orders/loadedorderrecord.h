#pragma once
// The record that a panel of an order's lines loaded (a material of a job, a status line,
// a document link), for the checks its save and its deletion make inside their
// transaction. Several users share one database: the record is written or deleted only
// while it still holds the values it was loaded with, and a line is written only while the
// order or job it belongs to is there (on PostgreSQL both stay locked until the commit).
#include "loadedrow.h"

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

class LoadedOrderRecord
{
public:
    // `columns`: the columns of `table` that the panel's save writes, as its select query
    // names them.
    LoadedOrderRecord(const QString &table, const QString &keyColumn, const QStringList &columns);

    // Remembers the record of `key` as the query's current row gives its written columns.
    void load(const QString &key, const QSqlQuery &query);
    // Adds a loaded value that the select query does not give (the panel knows it).
    void set(const QString &column, const QVariant &value);
    void clear();

    // " AND <the loaded values still hold>" for the record of `key` when it was loaded,
    // else nothing: the guard of the record's UPDATE or DELETE.
    QString unchangedClause(const QString &key) const;
    // Inside the transaction: what became of the record of `key` since it was loaded
    // (Unchanged for a record that was not loaded), locking it on PostgreSQL; Failed when the
    // look-up failed, which refuses the write as a failed one (failureRefusal).
    StoredRowState lockState(const QString &key) const;
    // lockState() as the refusal of a deletion ("Запись не удалена: её изменил другой
    // пользователь. ..." or "... её уже удалил ...", or the failed look-up in words); empty
    // while the record is as loaded.
    QString deletionRefusal(const QString &key) const;
    // The refusal of a save (or, with `deletion`, a deletion) whose lockState() failed: the
    // database's failure in words, never another user's change.
    QString failureRefusal(bool deletion = false) const;

private:
    QString keyCondition(const QString &key) const;

    QString table;
    QString keyColumn;
    QStringList columns;
    QString loadedKey;
    LoadedRow loaded;
    mutable QSqlError lastFailure;  // of the last lockState() that failed
};

// Inside the transaction: true when the head row that meets `keyCondition` is there, locked
// on PostgreSQL. False when another user deleted it, and also when the look-up (the lock)
// failed: the write relies on the lock, so it is refused as a failed write, with the
// database's failure in words in `failure` (left empty for a head deleted).
bool headRowThere(const QString &table, const QString &keyCondition, QString *failure);
