/*
 * Builds UPDATE and DELETE statements whose WHERE also demands that the row still holds its loaded
 * values, and when nothing matched looks the row up to tell a change from a deletion. LoadedRecord
 * keeps two snapshots, the row as loaded and the one a save staged. Records with a staged snapshot
 * stand by address in one shared set until settleAll() ends their wait. Within a transaction the
 * head is locked first, then the statement runs, then afterWrite() stages the outcome.
 */
#include "guardedwrite.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"

#include <QSet>
#include <QSqlQuery>

namespace GuardedWrite {

QString updateStatement(const QString &table, const QStringList &columns, const QStringList &values,
                        const QString &keyCondition, const LoadedRow &loaded)
{
    QStringList assignments;
    assignments.reserve(columns.size());
    // A value missing from the end of the list is written as NULL: columns a, b with the single
    // value 5 give "a = 5, b = NULL".
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns.at(i) + QLatin1String(" = ") + values.value(i, QStringLiteral("NULL"));
    // The table name goes in as given, without the tablePrefix that deleteStatement() puts before
    // it.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
        .arg(table, assignments.join(QLatin1String(", ")), keyCondition, loaded.unchangedCondition());
}

QString deleteStatement(const QString &table, const QString &keyCondition, const LoadedRow &loaded)
{
    return QStringLiteral("DELETE FROM %1%2 WHERE %3 AND %4")
        .arg(tablePrefix, table, keyCondition, loaded.unchangedCondition());
}

Result exec(QSqlQueryWithLog &query, const QString &statement, const QString &table, const QString &keyCondition)
{
    if (!query.exec(statement))
        return Result::Failed;
    // Without a table the count of touched rows is not looked at, so a statement that matched
    // nothing is Done as well.
    if (table.isEmpty() || query.numRowsAffected() > 0)
        return Result::Done;
    return missingRowState(table, keyCondition) == StoredRowState::Deleted ? Result::Deleted : Result::Changed;
}

HeadRowState lockHead(const QString &table, const QString &keyCondition, QWidget *parent)
{
    // One lock for saving lines and for deleting the head: a save that also writes its head
    // (a plan's tariff) cannot deadlock with another holding a shared lock.
    QSqlError error;
    const HeadRowState state = lockHeadRow(tablePrefix + table, keyCondition, &error);
    if (state == HeadRowState::Failed)
        reportStatementFailure(parent, QStringLiteral("SELECT 1 FROM %1%2 WHERE %3").arg(tablePrefix, table, keyCondition),
                               error);
    return state;
}

QString refusal(Result result, const QString &changed, const QString &deleted)
{
    switch (result) {
    case Result::Changed:
        return changed;
    case Result::Deleted:
        return deleted;
    case Result::Done:
    case Result::Failed:
        break;
    }
    return QString();
}

bool keepHead(const QString &table, const QString &keyCondition, const QString &gone, QString *refusal,
              QWidget *parent)
{
    const HeadRowState state = lockHead(table, keyCondition, parent);
    if (state == HeadRowState::Missing && refusal)
        *refusal = gone;
    return state == HeadRowState::Present;
}

} // namespace GuardedWrite

namespace {

// The records whose save waits for its transaction to end.
QSet<LoadedRecord *> &pendingRecords()
{
    // The set holds plain addresses and owns nothing, so a record has to take itself out before it
    // dies.
    static QSet<LoadedRecord *> records;
    return records;
}

} // namespace

LoadedRecord::LoadedRecord(const QString &table, const QStringList &writtenColumns)
    : table(table)
    , columns(writtenColumns)
{
}

LoadedRecord::LoadedRecord(const LoadedRecord &other)
    : table(other.table)
    , columns(other.columns)
    , row(other.row)
    , staged(other.staged)
    , pending(other.pending)
{
    // The copy has its own address: unregistered, it would be passed over by settleAll() and stay
    // pending.
    if (pending)
        pendingRecords().insert(this);
}

LoadedRecord &LoadedRecord::operator=(const LoadedRecord &other)
{
    if (this == &other)
        return *this;
    table = other.table;
    columns = other.columns;
    row = other.row;
    staged = other.staged;
    pending = other.pending;
    // Assignment can also end a wait. An entry left behind would let a later commit overwrite row
    // with staged.
    if (pending)
        pendingRecords().insert(this);
    else
        pendingRecords().remove(this);
    return *this;
}

LoadedRecord::~LoadedRecord()
{
    pendingRecords().remove(this);
}

void LoadedRecord::settleAll(bool committed)
{
    const QSet<LoadedRecord *> records = pendingRecords();
    pendingRecords().clear();
    for (LoadedRecord *record : records) {
        // Loaded as A and saved as B, the record compares with B after a commit, but still with A
        // after a rollback, which is what the table then holds again.
        if (committed)
            record->row = record->staged;
        record->staged.clear();
        record->pending = false;
    }
}

void LoadedRecord::stage(const LoadedRow &written)
{
    staged = written;
    pending = true;
    pendingRecords().insert(this);
}

void LoadedRecord::unstage()
{
    staged.clear();
    pending = false;
    pendingRecords().remove(this);
}

void LoadedRecord::load(const QSqlQuery &query)
{
    // A write still waiting is dropped first, or its commit would replace the values read here.
    unstage();
    row = LoadedRow::fromQuery(query, columns);
}

void LoadedRecord::clear()
{
    unstage();
    row.clear();
}

void LoadedRecord::reload(const QString &select)
{
    QSqlQuery query(mainDatabase);
    // A failed read and a read without a row end alike, in an empty snapshot.
    const bool found = execRead(query, select) && query.next();
    const LoadedRow read = found ? LoadedRow::fromQuery(query, columns) : LoadedRow();
    if (pending)
        stage(read);
    else
        row = read;
}

QString LoadedRecord::updateStatement(const QStringList &values, const QString &keyCondition) const
{
    return GuardedWrite::updateStatement(table, columns, values, keyCondition, row);
}

void LoadedRecord::explainRefusal(const QString &keyCondition, QString *refusal) const
{
    if (refusal && !refusal->isEmpty())
        *refusal = refusalText(missingRowState(table, keyCondition));
}

bool LoadedRecord::afterWrite(bool written, bool updating, const QString &keyCondition, const QString &select,
                              QString *refusal)
{
    if (!written) {
        if (updating)
            explainRefusal(keyCondition, refusal);
        return false;
    }
    if (updating) {
        QSqlQuery query(mainDatabase);
        // The write already succeeded, so a failed read here stages an empty snapshot and the
        // result stays true.
        stage(execRead(query, select) && query.next() ? LoadedRow::fromQuery(query, columns) : LoadedRow());
    } else {
        stage(LoadedRow());
    }
    return true;
}

bool LoadedRecord::holds(const QString &column, const QString &key) const
{
    // The comparison is between texts, so the key must be spelled as variantText() writes the
    // loaded value.
    return variantText(row.value(column)) == key;
}
