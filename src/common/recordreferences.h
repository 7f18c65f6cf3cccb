#pragma once
// The records that other rows name by their key (a house, a call reason, a material …) and
// the check that keeps every stored row naming a record that exists. Several users share
// one database: a save that refers to a record writes only while the record is there, and
// a deletion removes a record only while no row uses it (rowreferences.h), both checked
// inside their own transaction:
//  - the save locks each record it names until it commits (PostgreSQL: FOR KEY SHARE,
//    which lets other users change the record but not delete it) and is refused, naming
//    the first record that is gone;
//  - the deletion locks its record (FOR UPDATE, which waits for such saves and makes them
//    wait: the deletion's check that the record is still as the form read it) before it
//    looks for the rows that use it.
// So neither passes the other: the later one sees what the earlier one committed. SQLite
// runs one writing transaction at a time (BEGIN IMMEDIATE), so the checks hold there as
// they are. A key of a record that an earlier release left with no record is kept where
// the row holds it already: the save that does not change it is not refused.
#include "storedlinks.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlError;

// A key that a save writes into a column that names a record (an entry of storedlinks.h,
// which gives the book and the word of the refusal).
struct RecordReference
{
    RecordReference(const StoredLink &link, QString key, QString shown, bool held = false)
        : book(link.book), column(QLatin1String(link.column)), key(std::move(key)), shown(std::move(shown)), held(held)
    {
    }

    const ReferencedBook *book = nullptr;
    QString column;  // the column of the row written (the save's own, for what it holds)
    QString key;     // empty: the row names no record there
    QString shown;   // the record as the window shows it (its name in the drop-down)
    bool held = false;  // the stored row holds this very key already (nothing changes there)
};

namespace RecordReferences {

// "Запись не сохранена: другой пользователь удалил <word> «<shown>». …"; the key
// stands for the name when the window shows none.
QString goneText(const ReferencedBook &book, const QString &shown, const QString &key);

// Inside a save's transaction on mainDatabase, before it writes: every record named by
// `references` is there, and is locked against deletion until the transaction ends
// (PostgreSQL). Empty when all are; else the refusal to tell once the transaction is
// rolled back: goneText of the first record that is gone (one `held` is passed over), or
// the failed look-up's error.
QString refusal(const QList<RecordReference> &references);

// The same for keys of one table read together (the lines of a table saved at once):
// locks the rows of `table` whose `keyColumn` is one of `keys` (numbers) and gives the
// keys found, as the database writes them. False with the database's error in `error`
// when the look-up failed.
bool lockExisting(const QString &table, const QString &keyColumn, const QStringList &keys, QStringList *found,
                  QSqlError *error);

// For rows copied as they are stored (INSERT … SELECT): the records that the column of
// `link` names in the rows of its table meeting `condition` are there, and locked as
// refusal() locks them. Empty when all are; else goneText of the first one missing (by its
// key: a record that is gone has no name to show) or the failed look-up's error.
QString copiedRefusal(const StoredLink &link, const QString &condition);

// A default a window proposes to a new record (the firm of a role, the firm of the plan an
// order is made from): `key` while its record is there, else empty, so that the user is
// never proposed a record that is gone (the field stays empty for a choice of the user's).
// A look-up that fails proposes `key`: the save checks it then.
QString proposable(const ReferencedBook &book, const QString &key);

} // namespace RecordReferences
