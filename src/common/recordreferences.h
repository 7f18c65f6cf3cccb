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
//    wait) before it looks for the rows that use it.
// So neither passes the other: the later one sees what the earlier one committed. SQLite
// runs one writing transaction at a time (BEGIN IMMEDIATE), so the checks hold there as
// they are. A key of a record that an earlier release left with no record is kept where
// the row holds it already: the save that does not change it is not refused.
#include <QList>
#include <QString>
#include <QStringList>

class QSqlError;

// A table of records that other rows name by their key, and how a refusal names one of
// its records ("дом", "причину вызова": the object of "другой пользователь удалил …").
struct ReferencedBook
{
    const char *table;
    const char *keyColumn;
    const char *word;
};

namespace ReferencedBooks {
extern const ReferencedBook house;
extern const ReferencedBook firm;
extern const ReferencedBook callReason;
extern const ReferencedBook service;
extern const ReferencedBook expenditure;
extern const ReferencedBook defect;
extern const ReferencedBook construction;
extern const ReferencedBook material;
extern const ReferencedBook houseConstruction;
extern const ReferencedBook job;
// Elements of the jobs directory's resources (zv_job_ticket_elements) by their kind.
extern const ReferencedBook resource;
extern const ReferencedBook materialElement;
extern const ReferencedBook employee;
} // namespace ReferencedBooks

// A key that a save writes into a column that names a record of `book`.
struct RecordReference
{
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

} // namespace RecordReferences
