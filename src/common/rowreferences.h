#pragma once
// The rows of other tables that still point at a reference-book entry. A book refuses
// to delete an entry while such rows exist: its key would be given to the next new
// entry (largest key plus one), which would silently inherit them. Which columns point at
// a book's entries is the list of storedlinks.h.
//
// The book looks before its question (allowDeletion), so that the user is not asked in
// vain, and again inside the deletion's transaction after it (deletionRefusal). By then the
// deletion holds the entry locked (its check that the entry is still as the form read it,
// FOR UPDATE on PostgreSQL): a row that another user saved meanwhile with the entry in it
// is seen, and a save that refers to the entry waits for the deletion and then finds it
// gone (recordreferences.h).
#include <QList>
#include <QString>
#include <QStringList>

class QSqlError;
class QWidget;
struct ReferencedBook;
struct StoredLink;

class RowReferences
{
public:
    // The uses of the entries of `book`: every column of storedlinks.h that names them,
    // but those of `passedOver`.
    explicit RowReferences(const ReferencedBook &book, const QList<const StoredLink *> &passedOver = {});

    // The descriptions of the uses that hold `key`; tables or columns missing from the
    // database hold nothing. Empty for an empty key.
    QStringList usesOf(const QString &key) const;

    // True when nothing points at `key`; otherwise a warning box over `parent` says
    // why the entry stays, and the result is false.
    bool allowDeletion(QWidget *parent, const QString &key) const;

    // Inside the deletion's transaction on mainDatabase, the entry locked by then: the uses
    // of `key` looked up. The refusal to tell once the transaction is rolled back (the uses,
    // or the failed look-up's error); empty when nothing points at it.
    QString deletionRefusal(const QString &key) const;

private:
    // One table column that holds keys of the book; `what` names its rows in the
    // refusal ("подчинённые элементы").
    struct Use
    {
        QString table;
        QString column;
        QString what;
    };

    // Adds to `found` the descriptions of the uses that hold `key` (a number); false with
    // the database's error when a look-up failed.
    bool findUses(const QString &key, QStringList *found, QSqlError *error) const;
    QString refusalText(const QStringList &found) const;

    QList<Use> uses;
};

// What must not lose the record that a panel deletes: the uses of its book and its key
// (none when `uses` is null).
struct UsedRecord
{
    const RowReferences *uses = nullptr;
    QString key;
};
