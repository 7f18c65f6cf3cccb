#pragma once
// Writes of rows that a user loaded, for the windows that save their own rows (tables of
// lines, a line's form below a head record). Several users share one database: a row is
// updated or deleted only while it still holds the values it was loaded with (LoadedRow),
// and lines are written under a head record only while the head is there. Every
// statement runs through QSqlQueryWithLog inside the caller's transaction; the caller
// rolls back on any failure and only then tells the user.
#include "loadedrow.h"
#include "rowlocks.h"

#include <QString>
#include <QStringList>

class QSqlQuery;
class QSqlQueryWithLog;
class QWidget;

namespace GuardedWrite {

enum class Result {
    Done,     // the statement ran and, when guarded, touched its row
    Failed,   // the database refused the statement (the query holds the error)
    Changed,  // another user changed the row meanwhile
    Deleted   // another user deleted the row meanwhile
};

// "UPDATE table SET c1 = v1, c2 = v2 WHERE keyCondition AND <loaded unchanged>": plain
// assignments (the condition may hold parentheses, which the row-value form's rewrite
// cannot take); `values` are SQL literals in the order of `columns`.
QString updateStatement(const QString &table, const QStringList &columns, const QStringList &values,
                        const QString &keyCondition, const LoadedRow &loaded);
// "DELETE FROM table WHERE keyCondition AND <loaded unchanged>".
QString deleteStatement(const QString &table, const QString &keyCondition, const LoadedRow &loaded);

// Runs a statement; with `table` given it must touch a row of it, else the row meeting
// `keyCondition` was changed or deleted meanwhile.
Result exec(QSqlQueryWithLog &query, const QString &statement, const QString &table = QString(),
            const QString &keyCondition = QString());

// The head record of lines (a plan, a sheet, a job, a brigade, a house) is there and stays
// until the transaction ends: PostgreSQL locks the row (lockHeadRow), so that a save of its
// lines and the head's deletion wait for each other; SQLite's writer holds the whole file.
// Missing when another user deleted it; Failed when the look-up failed, which is then told
// over `parent` as a failed statement is (a dialog that waits for no one, so that the
// transaction is not held open): the caller refuses its write either way, and tells
// nothing more of a failure.
HeadRowState lockHead(const QString &table, const QString &keyCondition, QWidget *parent);

// The text of a guarded write's result (empty for Done and Failed): `changed` or
// `deleted`, the messages in the style of the window that saves.
QString refusal(Result result, const QString &changed, const QString &deleted);

// In a save's transaction, before its lines are written: true while the head is there
// (locked as lockHead does); false with `gone` in `refusal` when another user deleted it,
// and false with `refusal` left as it is when the look-up failed (told over `parent` by
// lockHead): the save is refused either way.
bool keepHead(const QString &table, const QString &keyCondition, const QString &gone, QString *refusal,
              QWidget *parent = nullptr);

} // namespace GuardedWrite

// The record that a line's form edits (a plan's expense line or job, a job's resource, a
// brigade member, a passport row), as it was loaded: the values of the columns its save
// writes, for the WHERE of the save's UPDATE. What a save wrote becomes the record as
// loaded only when its transaction commits (settleAll): a save refused or cut off after
// its write leaves the record as it was, so that the same save may run again.
class LoadedRecord
{
public:
    LoadedRecord(const QString &table, const QStringList &writtenColumns);
    LoadedRecord(const LoadedRecord &other);
    LoadedRecord &operator=(const LoadedRecord &other);
    ~LoadedRecord();

    // The transaction of mainDatabase ended: committed, every record takes what its save
    // wrote in it as loaded; rolled back, every record stays as it was before.
    static void settleAll(bool committed);

    // The written columns of the record query's current row (columns the query lacks are
    // not compared).
    void load(const QSqlQuery &query);
    // Reads the record anew with `select` (after it was saved); nothing loaded when it
    // gives no row. While a write of the record waits for its transaction, what it reads
    // waits too.
    void reload(const QString &select);
    void clear();
    const LoadedRow &loaded() const { return row; }
    // Whether the record was loaded with `key` in `column`: a reference it keeps as it holds
    // it (one an earlier release left naming no record is not refused on save).
    bool holds(const QString &column, const QString &key) const;

    // The guarded UPDATE of the record: the written columns take `values` (SQL literals).
    QString updateStatement(const QStringList &values, const QString &keyCondition) const;
    // After the guarded UPDATE touched no row: the text that tells whether another user
    // changed the record or deleted it, in place of the one in `refusal` (kept when empty).
    void explainRefusal(const QString &keyCondition, QString *refusal) const;
    // After the form's write (`written`, an update when `updating`): a refused update gets
    // explainRefusal(); a saved update reads the record anew with `select`, an insert
    // forgets what was loaded, either taken once the transaction commits. Gives `written`.
    bool afterWrite(bool written, bool updating, const QString &keyCondition, const QString &select,
                    QString *refusal);

private:
    void stage(const LoadedRow &written);
    void unstage();

    QString table;
    QStringList columns;
    LoadedRow row;
    // What the save wrote, until its transaction ends.
    LoadedRow staged;
    bool pending = false;
};
