#pragma once
// The rows of other tables that still point at a reference-book entry. A book refuses
// to delete an entry while such rows exist: its key would be given to the next new
// entry (largest key plus one), which would silently inherit them.
//
// The book looks before its question (allowDeletion), so that the user is not asked in
// vain, and again inside the deletion's transaction after it (deletionRefusal), the entry
// locked first: a row that another user saved meanwhile with the entry in it is seen, and
// a save that refers to the entry waits for the deletion and then finds it gone
// (recordreferences.h).
#include <QList>
#include <QString>
#include <QStringList>

class QSqlError;
class QWidget;

class RowReferences
{
public:
    // One table column that holds keys of the book; `what` names its rows in the
    // refusal ("подчинённые элементы").
    struct Use
    {
        QString table;
        QString column;
        QString what;
    };

    // The uses of the entries of `table`, keyed by `keyColumn`.
    RowReferences(QString table, QString keyColumn, QList<Use> uses)
        : table(std::move(table)), keyColumn(std::move(keyColumn)), uses(std::move(uses))
    {
    }

    // The descriptions of the uses that hold `key`; tables or columns missing from the
    // database hold nothing. Empty for an empty key.
    QStringList usesOf(const QString &key) const;

    // True when nothing points at `key`; otherwise a warning box over `parent` says
    // why the entry stays, and the result is false.
    bool allowDeletion(QWidget *parent, const QString &key) const;

    // Inside the deletion's transaction on mainDatabase: the entry `key` locked until the
    // transaction ends (PostgreSQL: FOR UPDATE), then its uses looked up. The refusal to
    // tell once the transaction is rolled back (the uses, or the failed look-up's error);
    // empty when nothing points at it (also when it is gone: the deletion says so).
    QString deletionRefusal(const QString &key) const;

private:
    // Adds to `found` the descriptions of the uses that hold `key` (a number); false with
    // the database's error when a look-up failed.
    bool findUses(const QString &key, QStringList *found, QSqlError *error) const;
    QString refusalText(const QStringList &found) const;

    QString table;
    QString keyColumn;
    QList<Use> uses;
};

// What must not lose the record that a panel deletes: the uses of its book and its key
// (none when `uses` is null).
struct UsedRecord
{
    const RowReferences *uses = nullptr;
    QString key;
};
