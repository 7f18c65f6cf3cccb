#pragma once
// The stored values of a row as a user loaded it, so that a later save writes the row only
// while it is still so. Several users share one database: an UPDATE or DELETE adds
// unchangedCondition() to its WHERE, and when it touches no row, rowState() tells whether
// another user deleted the row or changed it meanwhile. Values are the ones the query gave
// (QVariant as read, never a text made from them): exact texts of PostgreSQL's numerics,
// SQLite's binary reals (compared within a few units of their last digit, which no real
// edit of an amount is), dates and times as the driver gives them. NULL compares as NULL.
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;
class QSqlRecord;

class LoadedRow
{
public:
    LoadedRow() = default;

    // The named columns of the query's current row (names as the table has them, which
    // must also be the query's field names); every field when `columns` is empty.
    static LoadedRow fromQuery(const QSqlQuery &query, const QStringList &columns = QStringList());
    static LoadedRow fromRecord(const QSqlRecord &record, const QStringList &columns = QStringList());

    // Adds or replaces one column's loaded value.
    void set(const QString &column, const QVariant &value);
    bool contains(const QString &column) const;
    QVariant value(const QString &column) const;
    QStringList columns() const;
    bool isEmpty() const { return values.isEmpty(); }
    void clear() { values.clear(); }

    // "col1 IS NOT DISTINCT FROM ... AND col2 ..." (SQLite: "IS") for every loaded column,
    // the columns qualified by `alias` when given; "1 = 1" when nothing was loaded.
    QString unchangedCondition(const QSqlDatabase &db, const QString &alias = QString()) const;
    QString unchangedCondition() const;  // on mainDatabase

    // The condition that one column still holds `value` (NULL-safe), on the dialect of db.
    static QString columnCondition(const QSqlDatabase &db, const QString &column, const QVariant &value);

private:
    QVector<QPair<QString, QVariant>> values;
};

// What became of a row that a guarded UPDATE or DELETE did not touch.
enum class StoredRowState {
    Unchanged,  // the row is there as loaded (the statement touched it)
    Changed,    // another user changed it meanwhile
    Deleted,    // another user deleted it meanwhile
    Failed      // the look-up failed: nothing is known of the row, and the write it guards
                // is refused as a failed write (the database's failure told in its words)
};

// After a guarded statement touched no row: Deleted when no row of `table` meets
// `keyCondition` any more, else Changed. The statement runs on `db` inside the caller's
// transaction; a failed look-up counts as Changed (the save is refused either way).
StoredRowState missingRowState(const QString &table, const QString &keyCondition,
                               const QSqlDatabase &db);
StoredRowState missingRowState(const QString &table, const QString &keyCondition);

// "Запись не сохранена: её изменил другой пользователь. Обновите список."
QString changedMeanwhileText();
// "Запись не сохранена: её удалил другой пользователь. Обновите список."
QString deletedMeanwhileText();
// The text that the state calls for: the two above, and for Failed that the record could
// not be checked (empty for Unchanged). A caller that knows the database's error tells it in
// its words instead (failedCheckText, rowlocks.h).
QString refusalText(StoredRowState state);
