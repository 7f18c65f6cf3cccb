#include "normimportwriter.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "importlog.h"
#include "importstatement.h"
#include "importtexts.h"
#include "maintransaction.h"
#include "preparedstatement.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "textcolumnlength.h"
#include "transactionlock.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The tables whose keys the writer counts and their key columns, in the order of
// NormImportWriter::KeyTable.
struct KeyColumn
{
    const char *table;
    const char *column;
};
const KeyColumn keyColumns[] = {{"zv_jobs", "job_key"},
                                {"zv_job_lines", "job_line_key"},
                                {"zv_job_ticket_elements", "element_key"},
                                {"zv_measures", "measure_key"}};

// The INSERTs of the rows added together, and the columns of their values, in the order
// of NormImportWriter::Pending.
struct PendingInsert
{
    const char *head;
    int columns;
};
const PendingInsert pendingInserts[] = {
    {"INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, stuff_number, measure_key) "
     "VALUES ",
     5},
    {"INSERT INTO zv_jobs (job_key, job_number, job_name_full, job_name, hierarchy_key, measure_key, comment, "
     "hierarchy_code, labor_norm, mechanic_norm, worker_category) VALUES ",
     11},
    {"INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key) VALUES ", 6}};
// The values of one statement at most: well within what both databases bind.
const int valuesPerStatement = 900;

// The session of the connection: a connection opened again has another one.
const void *sessionOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<const void *const *>(handle.constData()) : nullptr;
}

} // namespace

NormImportWriter::NormImportWriter(ImportLog &log)
    : log(log)
{
}

int NormImportWriter::columnLength(const QString &table, const QString &column)
{
    const QString name = table + QLatin1Char('.') + column;
    const auto known = columnLengths.constFind(name);
    if (known != columnLengths.constEnd())
        return *known;
    const int length = textColumnLength(table, column);
    columnLengths.insert(name, length);
    return length;
}

// ---- transaction and savepoints ---------------------------------------------------

void NormImportWriter::forgetTable()
{
    toldTwins.clear();
    tableAdded.clear();
    tableFound.clear();
    tableChanged.clear();
    jobs.clear();
    childrenOf.clear();
    numbered.clear();
    lines.clear();
    elementOfStuff.clear();
    unitOfElement.clear();
    measureOfName.clear();
    listUnitOfName.clear();
    keysRead = false;
    for (int i = 0; i < PendingCount; ++i) {
        pending[i].clear();
        pendingAt[i].clear();
    }
}

void NormImportWriter::beginTable(bool writeOneByOne)
{
    forgetTable();
    oneByOne = writeOneByOne;
    spoiledTable = false;
    if (haltedRun)
        return;
    // As every writer begins: another user's write in progress is waited for (SQLite).
    QSqlError error;
    inTable = MainTransaction::beginOn(mainDatabase, &error);
    if (!inTable) {
        // Nothing may be written outside the table's transaction.
        haltedRun = true;
        haltFault = error;
        return;
    }
    // Norm imports run one norm table after the other, whoever starts them: a second
    // import of the same document waits here for the first one's table and then finds
    // its rows, instead of looking them up while they are being written and adding them
    // a second time. (SQLite's writers run one after the other anyway.)
    if (!DbDialect::isSqlite()) {
        QSqlQuery query(mainDatabase);
        if (!query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                            .arg(transactionLockKey(QStringLiteral("norm import"))))) {
            haltedRun = true;
            haltFault = query.lastError();
            return;
        }
    }
    // Written one statement at a time, each in a savepoint: the locks of new keys are
    // taken before any savepoint, which would give them back with a refused step.
    if (!batching())
        readKeys();
}

bool NormImportWriter::flushTable()
{
    for (int i = 0; i < PendingCount && !idle(); ++i)
        sendPending(Pending(i));
    return !idle();
}

bool NormImportWriter::sendPending(Pending kind)
{
    const QVector<QVariantList> &rows = pending[kind];
    const PendingInsert &insert = pendingInserts[kind];
    const int rowsPerStatement = valuesPerStatement / insert.columns;
    const QString tuple = QLatin1Char('(') + QStringLiteral("?, ").repeated(insert.columns - 1) + QLatin1String("?)");
    for (int first = 0; first < rows.size(); first += rowsPerStatement) {
        const int count = qMin(rowsPerStatement, rows.size() - first);
        const QString text = QLatin1String(insert.head) + (tuple + QLatin1String(", ")).repeated(count - 1) + tuple;
        QVariantList values;
        for (int row = first; row < first + count; ++row)
            values += rows.at(row);
        QSqlQuery *query = reused(text, values);
        if (!query || !query->exec()) {
            const QSqlError error = query ? query->lastError() : unprepared.lastError();
            writeFailed(text, error, importErrorText(error));
            return false;
        }
    }
    pending[kind].clear();
    pendingAt[kind].clear();
    return true;
}

bool NormImportWriter::commitTable(const QString &tableNumber)
{
    if (!inTable)
        return true;
    if (flushTable() && mainDatabase.commit()) {
        inTable = false;
        runFound.unite(tableFound);
        runChanged.unite(tableChanged);
        forgetTable();
        log.checkpoint();
        showFailures();
        return true;
    }
    const bool spoilt = idle();
    const QSqlError error = spoilt ? QSqlError() : mainDatabase.lastError();
    inTable = false;
    mainDatabase.rollback();
    forgetTable();
    if (haltedRun || haltOn(error)) {
        failures.clear();
        return false;
    }
    showFailures();
    if (spoilt)
        log.countError();
    else
        statementFailed(QStringLiteral("COMMIT"), importErrorText(error));
    spoiledTable = false;
    log.indentedLine(QStringLiteral("Пропущена таблица %1").arg(tableNumber));
    log.flush();
    return false;
}

void NormImportWriter::rollbackTable()
{
    failures.clear();
    forgetTable();
    spoiledTable = false;
    if (!inTable)
        return;
    inTable = false;
    mainDatabase.rollback();
}

void NormImportWriter::showFailures()
{
    if (failures.isEmpty())
        return;
    log.flush();
    const QStringList shown = failures;
    failures.clear();
    for (const QString &text : shown)
        showImportError(text);
}

NormImportWriter::WriteStep::WriteStep(NormImportWriter &writer)
    : writer(writer)
{
    if (writer.stepDepth++ > 0)
        return;
    outermost = true;
    writer.stepFailed = false;
    writer.stepGuarded = false;
    // SQLite takes back a refused statement by itself and goes on with the transaction,
    // and a step writes with one statement: only PostgreSQL, which spoils the whole
    // transaction at a refused statement, needs the savepoint, and only where the table
    // is written one statement at a time (else a refused statement writes it so anew).
    if (writer.inTable && !writer.batching() && !writer.idle() && !DbDialect::isSqlite()) {
        QSqlQuery savepoint(mainDatabase);
        writer.stepGuarded = savepoint.exec(QStringLiteral("SAVEPOINT norm_import_step"));
    }
}

NormImportWriter::WriteStep::~WriteStep()
{
    --writer.stepDepth;
    if (!outermost || !writer.stepGuarded)
        return;
    QSqlQuery savepoint(mainDatabase);
    // A lookup refused by PostgreSQL spoils the transaction without failing a write of
    // the step: the RELEASE then fails, and the step is taken back all the same.
    if (writer.stepFailed || !savepoint.exec(QStringLiteral("RELEASE SAVEPOINT norm_import_step"))) {
        savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT norm_import_step"));
        savepoint.exec(QStringLiteral("RELEASE SAVEPOINT norm_import_step"));
    }
}

// ---- statements -------------------------------------------------------------------------

int NormImportWriter::unchangedRows() const
{
    return (runFound - runChanged).size();
}

bool NormImportWriter::batching() const
{
    return inTable && !oneByOne && !operationLogEnabled;
}

bool NormImportWriter::leftAsItWas(const QString &key) const
{
    return tableFound.contains(key) && !tableChanged.contains(key);
}

QSqlQuery *NormImportWriter::reused(const QString &reusedText, const QVariantList &values)
{
    const void *session = sessionOf(mainDatabase);
    if (session != reusedSession) {
        reusedQueries.clear();
        reusedSession = session;
    }
    auto found = reusedQueries.find(reusedText);
    if (found == reusedQueries.end()) {
        QSqlQuery query(mainDatabase);
        if (!prepareStatement(query, reusedText)) {
            unprepared = query;
            return nullptr;
        }
        found = reusedQueries.insert(reusedText, query);
    }
    for (int i = 0; i < values.size(); ++i)
        found->bindValue(i, values.at(i));
    return &found.value();
}

bool NormImportWriter::haltOn(const QSqlError &error)
{
    if (!stopsImport(error))
        return false;
    haltedRun = true;
    haltFault = error;
    return true;
}

void NormImportWriter::lookupFailed(const QSqlQuery &query, const QString &statement)
{
    if (haltOn(query.lastError()))
        return;
    if (batching()) {
        spoiledTable = true;
        return;
    }
    errorMessage(nullptr, query);
    stepFailed = true;
    log.countError();
    log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(statement));
}

void NormImportWriter::writeFailed(const QString &statement, const QSqlError &error, const QString &errorText)
{
    if (haltOn(error))
        return;
    if (batching()) {
        spoiledTable = true;
        return;
    }
    statementFailed(statement, errorText);
}

QSqlQuery *NormImportWriter::runLookup(const QString &statement, const QString &reusedText,
                                       const QVariantList &values)
{
    QSqlQuery *query = reusedText.isEmpty() ? nullptr : reused(reusedText, values);
    bool ran = false;
    if (query) {
        ran = query->exec();
    } else if (!reusedText.isEmpty()) {
        query = &unprepared;
    } else {
        plainQuery = QSqlQuery(mainDatabase);
        query = &plainQuery;
        ran = query->exec(statement);
    }
    if (ran)
        return query;
    lookupFailed(*query, statement);
    return nullptr;
}

QString NormImportWriter::lookupValue(const QString &statement, const QString &reusedText,
                                      const QVariantList &values)
{
    QSqlQuery *query = runLookup(statement, reusedText, values);
    if (!query)
        return QString();
    const QString value = query->next() ? variantText(query->value(0)) : QString();
    query->finish();
    return value;
}

QString NormImportWriter::lookup(const QString &statement)
{
    return lookupValue(statement, QString(), QVariantList());
}

bool NormImportWriter::write(const QString &statement, const QString &reusedText, const QVariantList &values)
{
    QString errorText;
    QSqlError error;
    // An INSERT compiled once; with the audit trail on every write goes as it stands, to
    // be recorded (runImportWrite).
    const bool compiled = !reusedText.isEmpty() && !operationLogEnabled;
    QSqlQuery *query = compiled ? reused(reusedText, values) : nullptr;
    if (query) {
        if (query->exec())
            return true;
        error = query->lastError();
        errorText = importErrorText(error);
    } else if (compiled) {
        error = unprepared.lastError();
        errorText = importErrorText(error);
    } else if (runImportWrite(statement, &errorText, &error)) {
        return true;
    }
    writeFailed(statement, error, errorText);
    return false;
}

bool NormImportWriter::readKeys()
{
    // The locks every writer takes before it reads the largest key of a table
    // (nextKeyValue), in one statement; the largest keys after them, in another, which
    // then sees what the writers before wrote.
    if (!DbDialect::isSqlite()) {
        QStringList locks;
        for (const KeyColumn &key : keyColumns)
            locks << QStringLiteral("pg_advisory_xact_lock(%1)")
                         .arg(transactionLockKey(QStringLiteral("new keys of ")
                                                 + (tablePrefix + QLatin1String(key.table)).toLower()));
        QSqlQuery *query = runLookup(QStringLiteral("SELECT ") + locks.join(QLatin1String(", ")));
        if (!query)
            return false;
        query->finish();
    }
    QStringList largest;
    for (const KeyColumn &key : keyColumns)
        largest << QStringLiteral("(SELECT max(%1) FROM %2%3)").arg(QLatin1String(key.column), tablePrefix,
                                                                    QLatin1String(key.table));
    QSqlQuery *query = runLookup(QStringLiteral("SELECT ") + largest.join(QLatin1String(", ")));
    if (!query)
        return false;
    const bool read = query->next();
    for (int i = 0; i < KeyTableCount; ++i)
        lastKey[i] = read ? query->value(i).toLongLong() : 0;
    query->finish();
    keysRead = read;
    return read;
}

QString NormImportWriter::newKey(KeyTable table)
{
    if (inTable) {
        if (!keysRead && !readKeys())
            return QString();
        return QString::number(lastKey[table] + 1);
    }
    // Outside a norm table, as every writer takes a key.
    const QString maxStatement =
        QStringLiteral("SELECT max(%1) FROM %2%3")
            .arg(QLatin1String(keyColumns[table].column), tablePrefix, QLatin1String(keyColumns[table].table));
    const QString key = nextKeyValue(maxStatement);
    if (key.isEmpty()) {
        stepFailed = true;
        log.countError();
        log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(maxStatement));
    }
    return key;
}

void NormImportWriter::keyTaken(KeyTable table, const QString &key)
{
    lastKey[table] = qMax(lastKey[table], key.toLongLong());
}

void NormImportWriter::statementFailed(const QString &statement, const QString &errorText)
{
    stepFailed = true;
    log.countError();
    log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(statement));
    // Inside the table's transaction the message waits for its end (commitTable).
    if (inTable) {
        failures << errorText;
        return;
    }
    log.flush();
    showImportError(errorText);
}
