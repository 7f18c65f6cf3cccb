#include "normimportwriter.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "importlog.h"
#include "importstatement.h"
#include "importtexts.h"
#include "maintransaction.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "transactionlock.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// "column = 'value'", or "column IS NULL" for an empty value, which the writes store
// as NULL.
QString equalsValue(const QString &column, const QString &value)
{
    if (value.isEmpty())
        return column + QLatin1String(" IS NULL");
    return column + QLatin1String(" = ") + sqlQuoted(value);
}

// A value bound where the statement as it stands quotes it (sqlQuoted: '' for an empty
// text).
QVariant quotedValue(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// A value bound where the statement as it stands has it through sqlValue (NULL for an
// empty text), or unquoted (a key).
QVariant valueOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

} // namespace

NormImportWriter::NormImportWriter(ImportLog &log)
    : log(log)
{
}

// ---- transaction and savepoints ---------------------------------------------------

void NormImportWriter::beginTable()
{
    // As every writer begins: another user's write in progress is waited for (SQLite).
    reusedQueries.clear();
    toldTwins.clear();
    tableAdded.clear();
    tableFound.clear();
    tableChanged.clear();
    QSqlError error;
    inTable = MainTransaction::beginOn(mainDatabase, &error);
    if (!inTable) {
        statementFailed(QStringLiteral("BEGIN"), importErrorText(error));
        return;
    }
    // Norm imports run one norm table after the other, whoever starts them: a second
    // import of the same document waits here for the first one's table and then finds
    // its rows, instead of looking them up while they are being written and adding them
    // a second time. (SQLite's writers run one after the other anyway.)
    if (DbDialect::isSqlite())
        return;
    const QString lock =
        QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(transactionLockKey(QStringLiteral("norm import")));
    QSqlQuery query(mainDatabase);
    if (!query.exec(lock)) {
        const QString text = importErrorText(query.lastError());
        mainDatabase.rollback();
        inTable = false;
        statementFailed(lock, text);
    }
}

bool NormImportWriter::commitTable(const QString &tableNumber)
{
    if (!inTable)
        return true;
    inTable = false;
    if (mainDatabase.commit()) {
        runFound.unite(tableFound);
        runChanged.unite(tableChanged);
        log.checkpoint();
        showFailures();
        return true;
    }
    const QString error = importErrorText(mainDatabase.lastError());
    mainDatabase.rollback();
    showFailures();
    statementFailed(QStringLiteral("COMMIT"), error);
    log.indentedLine(QStringLiteral("Пропущена таблица %1").arg(tableNumber));
    log.flush();
    return false;
}

void NormImportWriter::rollbackTable()
{
    failures.clear();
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
    // transaction at a refused statement, needs the savepoint.
    if (writer.inTable && !DbDialect::isSqlite()) {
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

QSqlQuery *NormImportWriter::reused(const QString &reusedText, const QVariantList &values)
{
    auto found = reusedQueries.find(reusedText);
    if (found == reusedQueries.end()) {
        QSqlQuery query(mainDatabase);
        if (!query.prepare(reusedText))
            return nullptr;
        found = reusedQueries.insert(reusedText, query);
    }
    for (int i = 0; i < values.size(); ++i)
        found->bindValue(i, values.at(i));
    return &found.value();
}

QSqlQuery *NormImportWriter::runLookup(const QString &statement, const QString &reusedText,
                                       const QVariantList &values)
{
    QSqlQuery *query = reusedText.isEmpty() ? nullptr : reused(reusedText, values);
    bool ran = false;
    if (query) {
        ran = query->exec();
    } else {
        plainQuery = QSqlQuery(mainDatabase);
        query = &plainQuery;
        ran = query->exec(statement);
    }
    if (ran)
        return query;
    errorMessage(nullptr, *query);
    stepFailed = true;
    log.countError();
    log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(statement));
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

QStringList NormImportWriter::lookupRow(const QString &statement)
{
    QStringList row;
    QSqlQuery *query = runLookup(statement);
    if (!query)
        return row;
    if (query->next()) {
        for (int column = 0; column < query->record().count(); ++column)
            row << columnText(*query, column);
    }
    query->finish();
    return row;
}

QString NormImportWriter::lookup(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    if (query.exec(statement))
        return query.next() ? variantText(query.value(0)) : QString();
    errorMessage(nullptr, query);
    stepFailed = true;
    log.countError();
    log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(statement));
    return QString();
}

bool NormImportWriter::write(const QString &statement, const QString &reusedText, const QVariantList &values)
{
    QString error;
    // An INSERT compiled once; with the audit trail on every write goes as it stands, to
    // be recorded (runImportWrite).
    QSqlQuery *query = reusedText.isEmpty() || operationLogEnabled ? nullptr : reused(reusedText, values);
    if (query) {
        if (query->exec())
            return true;
        error = importErrorText(query->lastError());
    } else if (runImportWrite(statement, &error)) {
        return true;
    }
    statementFailed(statement, error);
    return false;
}

QStringList NormImportWriter::lookupAll(const QString &statement, const QString &reusedText,
                                        const QVariantList &values)
{
    QStringList found;
    QSqlQuery *query = runLookup(statement, reusedText, values);
    if (!query)
        return found;
    while (query->next())
        found << variantText(query->value(0));
    query->finish();
    return found;
}

QString NormImportWriter::newKey(const QString &maxStatement)
{
    // The largest key plus one (nextKeyValue). On SQLite, where no lock of the keys comes
    // before it (the writer runs alone, begun IMMEDIATE), with the statement compiled
    // once: a norm table takes a key for each of its lines.
    QString key;
    QSqlQuery *query = DbDialect::isSqlite() ? reused(maxStatement, QVariantList()) : nullptr;
    if (!query) {
        key = nextKeyValue(maxStatement);
    } else if (query->exec()) {
        key = query->next() ? QString::number(query->value(0).toLongLong() + 1) : QStringLiteral("1");
        query->finish();
    } else {
        errorMessage(nullptr, *query);
    }
    if (key.isEmpty()) {
        stepFailed = true;
        log.countError();
        log.indentedEntry(QStringLiteral("ОШИБКА в запросе : %1").arg(maxStatement));
    }
    return key;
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

// ---- jobs -------------------------------------------------------------------------------

QStringList NormImportWriter::jobsNumbered(const QString &parentKey, const QString &jobNumber)
{
    // A row without a number is no job of a norm document.
    const QString number = ImportTexts::withoutSpaces(jobNumber);
    if (number.isEmpty())
        return QStringList();
    const QString reusedText =
        QStringLiteral("SELECT job_key FROM %1zv_jobs WHERE %2 AND job_number = ? ORDER BY job_key")
            .arg(tablePrefix, parentKey.isEmpty() ? QStringLiteral("hierarchy_key IS NULL")
                                                  : QStringLiteral("hierarchy_key = ?"));
    QVariantList values;
    if (!parentKey.isEmpty())
        values << quotedValue(parentKey);
    values << quotedValue(number);
    return lookupAll(QStringLiteral("SELECT job_key FROM %3zv_jobs WHERE %1 AND %2 ORDER BY job_key")
                         .arg(equalsValue(QStringLiteral("hierarchy_key"), parentKey),
                              equalsValue(QStringLiteral("job_number"), number), tablePrefix),
                     reusedText, values);
}

QString NormImportWriter::twinsText(int count)
{
    return QStringLiteral("этот номер носят %1 работы одного раздела; оставьте его одной из них").arg(count);
}

QString NormImportWriter::jobOfTable(const QString &tableRowKey, const QString &jobNumber, int *count)
{
    const QStringList keys = jobsNumbered(tableRowKey, jobNumber);
    *count = keys.size();
    return keys.size() == 1 ? keys.first() : QString();
}

void NormImportWriter::refuseJob(const QString &parentKey, const QString &jobNumber, int count, const QString &line)
{
    if (count < 2) {
        log.countError();
        log.indentedLine(line + QStringLiteral(": нет среди работ этой таблицы в справочнике работ"));
        return;
    }
    // Said once for the table, at the job itself: its norms and lines are not written
    // either, which needs no further word.
    const QString twins = parentKey + QLatin1Char('|') + ImportTexts::withoutSpaces(jobNumber);
    if (toldTwins.contains(twins))
        return;
    toldTwins.insert(twins);
    log.countError();
    log.indentedLine(line + QLatin1String(": ") + twinsText(count));
}

bool NormImportWriter::sectionExists(const QString &sectionKey, QString *refusal)
{
    WriteStep step(*this);
    // The shared row lock needs the right to change the table: a login that may only
    // read is refused here, which is no deletion by another user.
    QSqlQuery query(mainDatabase);
    const QString statement = QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE job_key = %1%3")
                                  .arg(sqlValue(sectionKey), tablePrefix,
                                       DbDialect::isSqlite() ? QString() : QStringLiteral(" FOR SHARE"));
    if (query.exec(statement))
        return query.next();
    stepFailed = true;
    log.countError();
    if (refusal)
        *refusal = failureText(query.lastError());
    errorMessage(nullptr, query);
    return false;
}

QString NormImportWriter::insertJob(const QString &jobNumber, const QString &documentNameFull,
                                    const QString &documentName, const QString &hierarchyKey,
                                    const QString &measureKey, const QString &documentStructure,
                                    const QString &hierarchyCode)
{
    // The names as the pickers and lists show them: without the spaces the joining of
    // the document's paragraphs and runs leaves at their ends and between them.
    const QString jobNameFull = documentNameFull.simplified();
    const QString jobName = documentName.simplified();
    const QString structure = documentStructure.simplified();
    WriteStep step(*this);
    const QString values = QStringList{sqlValue(jobNumber), sqlValue(jobNameFull), sqlValue(jobName),
                                       sqlValue(hierarchyKey), sqlValue(measureKey), sqlValue(structure),
                                       sqlValue(hierarchyCode)}
                               .join(QLatin1String(", "));
    const QStringList found = jobsNumbered(hierarchyKey, jobNumber);
    if (found.size() > 1) {
        refuseJob(hierarchyKey, jobNumber, found.size(), QStringLiteral("НЕ удалось обновить работу %1").arg(jobNumber));
        return QString();
    }
    if (!found.isEmpty()) {
        const QString existing = found.first();
        tableFound.insert(existing);
        // Only what the document changes is written and told.
        const QStringList stored =
            lookupRow(QStringLiteral("SELECT job_name_full, job_name, measure_key, comment, hierarchy_code FROM "
                                     "%2zv_jobs WHERE job_key = %1")
                          .arg(existing, tablePrefix));
        if (stored.size() < 5)
            return existing;
        QStringList changes;
        if (stored.at(0) != jobNameFull)
            changes << ImportTexts::textChange(QStringLiteral("job_name_full"), stored.at(0), jobNameFull);
        if (stored.at(1) != jobName)
            changes << ImportTexts::textChange(QStringLiteral("job_name"), stored.at(1), jobName);
        if (stored.at(2) != measureKey)
            changes << QStringLiteral("measure_key = %1 → %2").arg(stored.at(2), measureKey);
        if (stored.at(3) != structure)
            changes << ImportTexts::textChange(QStringLiteral("comment"), stored.at(3), structure);
        if (stored.at(4) != hierarchyCode)
            changes << ImportTexts::textChange(QStringLiteral("hierarchy_code"), stored.at(4), hierarchyCode);
        if (changes.isEmpty())
            return existing;
        if (write(QStringLiteral("UPDATE zv_jobs SET (job_number, job_name_full, job_name, hierarchy_key, "
                                 "measure_key, comment, hierarchy_code) = (%2) WHERE job_key = %1")
                      .arg(existing, values))) {
            tableChanged.insert(existing);
            log.line(QStringLiteral("Обновили работу %1: %2").arg(jobNumber, changes.join(QLatin1String(", "))));
        }
        return existing;
    }
    const QString key = newKey(QStringLiteral("SELECT max(job_key) FROM %1zv_jobs").arg(tablePrefix));
    if (key.isEmpty())
        return QString();
    if (!write(QStringLiteral("INSERT INTO zv_jobs (job_key, job_number, job_name_full, job_name, hierarchy_key, "
                              "measure_key, comment, hierarchy_code) VALUES (%1, %2)")
                   .arg(key, values)))
        return QString();
    tableAdded.insert(key);
    log.line(QStringLiteral("Добавили работу job_number = %1, job_name_full = %2, job_name = %3, measure_key = %4")
                 .arg(jobNumber, jobNameFull, jobName, measureKey));
    return key;
}

void NormImportWriter::updateJob(const QString &tableRowKey, const QString &jobNumber, const QString &laborNorm,
                                 const QString &mechanicNorm, const QString &workerCategory)
{
    // Named as the rows of the resource table name them.
    static const QStringList captions{QStringLiteral("Затраты труда рабочих"),
                                      QStringLiteral("Затраты труда машинистов"),
                                      QStringLiteral("Средний разряд работы")};
    const QStringList texts{laborNorm, mechanicNorm, workerCategory};
    const ImportTexts::Digits digits[] = {ImportTexts::normDigits, ImportTexts::normDigits,
                                          ImportTexts::categoryDigits};
    QStringList numbers;
    QStringList unreadable;
    for (int i = 0; i < texts.size(); ++i) {
        QString number;
        const QString fault = ImportTexts::numberCellFault(QStringLiteral("в ячейке «%1»").arg(captions.at(i)),
                                                           texts.at(i), digits[i], &number);
        if (!fault.isEmpty())
            unreadable << fault;
        numbers << number;
    }
    if (!unreadable.isEmpty()) {
        log.countError();
        log.indentedLine(QStringLiteral("НЕ удалось обновить работу %1: %2")
                             .arg(jobNumber, unreadable.join(QLatin1String("; "))));
        return;
    }
    WriteStep step(*this);
    int count = 0;
    const QString key = jobOfTable(tableRowKey, jobNumber, &count);
    if (key.isEmpty()) {
        refuseJob(tableRowKey, jobNumber, count, QStringLiteral("НЕ удалось обновить работу %1").arg(jobNumber));
        return;
    }
    const QString statement = QStringLiteral("UPDATE zv_jobs SET (labor_norm, mechanic_norm, worker_category) = "
                                             "(%2, %3, %4) WHERE job_key = %1")
                                  .arg(key, sqlValue(numbers.at(0)), sqlValue(numbers.at(1)), sqlValue(numbers.at(2)));
    // A job this run added gets the document's values as they stand.
    if (tableAdded.contains(key)) {
        if (write(statement))
            log.line(QStringLiteral("Обновили работу job_number = %1, labor_norm = %2, mechanic_norm = %3, "
                                    "worker_category = %4")
                         .arg(jobNumber, laborNorm, mechanicNorm, workerCategory));
        return;
    }
    // A job that was there before: only what the document changes is written and told.
    const QStringList stored = lookupRow(
        QStringLiteral("SELECT labor_norm, mechanic_norm, worker_category FROM %2zv_jobs WHERE job_key = %1")
            .arg(key, tablePrefix));
    if (stored.size() < 3)
        return;
    static const QStringList columns{QStringLiteral("labor_norm"), QStringLiteral("mechanic_norm"),
                                     QStringLiteral("worker_category")};
    QStringList changes;
    for (int i = 0; i < columns.size(); ++i) {
        if (ImportTexts::figuresDiffer(stored.at(i), numbers.at(i)))
            changes << ImportTexts::figureChange(columns.at(i), stored.at(i), numbers.at(i), 0, digits[i].fraction);
    }
    if (changes.isEmpty())
        return;
    if (write(statement)) {
        tableChanged.insert(key);
        log.line(QStringLiteral("Обновили работу %1: %2").arg(jobNumber, changes.join(QLatin1String(", "))));
    }
}

// ---- units and elements -------------------------------------------------------------

QString NormImportWriter::measureCode(const QString &measureName)
{
    WriteStep step(*this);
    const QString found = lookup(QStringLiteral("SELECT measure_key FROM %2zv_measures WHERE measure_name = %1")
                                     .arg(sqlQuoted(measureName), tablePrefix));
    if (!found.isEmpty())
        return found;
    const QString key = newKey(QStringLiteral("SELECT max(measure_key) FROM %1zv_measures").arg(tablePrefix));
    if (key.isEmpty()
        || !write(QStringLiteral("INSERT INTO zv_measures (measure_key, measure_name) values (%1, %2)")
                      .arg(key, sqlQuoted(measureName))))
        return QString();
    return key;
}

QString NormImportWriter::stuffCode(const QString &stuffName, const QString &stuffNumber, const QString &elementType)
{
    WriteStep step(*this);
    const QString found =
        lookupValue(QStringLiteral("SELECT element_key FROM %2zv_job_ticket_elements WHERE stuff_number = %1")
                        .arg(sqlQuoted(stuffNumber), tablePrefix),
                    QStringLiteral("SELECT element_key FROM %1zv_job_ticket_elements WHERE stuff_number = ?")
                        .arg(tablePrefix),
                    {quotedValue(stuffNumber)});
    if (!found.isEmpty())
        return found;
    const QString key =
        newKey(QStringLiteral("SELECT max(element_key) FROM %1zv_job_ticket_elements").arg(tablePrefix));
    if (key.isEmpty()
        || !write(QStringLiteral("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, "
                                 "stuff_number) values (%1, %2, %3, %4)")
                      .arg(key, sqlQuoted(stuffName), elementType, sqlQuoted(stuffNumber))))
        return QString();
    return key;
}

void NormImportWriter::elementUnit(const QString &elementKey, QString *unitKey, QString *unitName)
{
    WriteStep step(*this);
    *unitKey = lookupValue(
        QStringLiteral("SELECT measure_key FROM %2zv_job_ticket_elements WHERE element_key = %1")
            .arg(sqlValue(elementKey), tablePrefix),
        QStringLiteral("SELECT measure_key FROM %1zv_job_ticket_elements WHERE element_key = ?").arg(tablePrefix),
        {valueOrNull(elementKey)});
    *unitName = unitKey->isEmpty()
                    ? QString()
                    : lookupValue(QStringLiteral("SELECT internal_list_name FROM %2internal_lists WHERE "
                                                 "internal_list_key = %1")
                                      .arg(sqlValue(*unitKey), tablePrefix),
                                  QStringLiteral("SELECT internal_list_name FROM %1internal_lists WHERE "
                                                 "internal_list_key = ?")
                                      .arg(tablePrefix),
                                  {valueOrNull(*unitKey)});
}

QString NormImportWriter::giveElementUnit(const QString &elementKey, const QString &measureName)
{
    WriteStep step(*this);
    // The stored name with a space after each point, doubled spaces made single and
    // ". -" made ".-", without spaces at its ends.
    const QString storedName = DbDialect::trimSpaces(QStringLiteral(
        "replace(replace(replace(internal_list_name, '.', '. ') , '  ', ' '), '. -', '.-')"));
    const QString key = lookup(QStringLiteral("SELECT internal_list_key FROM %3internal_lists WHERE %1 = %2 "
                                              "AND internal_list_type_key = 50")
                                   .arg(storedName, sqlQuoted(measureName), tablePrefix));
    write(QStringLiteral("UPDATE zv_job_ticket_elements SET measure_key = %2 WHERE element_key = %1")
              .arg(elementKey, sqlValue(key)));
    return key;
}

// ---- resource lines -------------------------------------------------------------------

QString NormImportWriter::lineNormFault(const QString &where, const QString &norm, QString *value)
{
    QString compact = ImportTexts::withoutSpaces(norm);
    compact.remove(QChar(0x00A0));
    if (compact == QStringLiteral("П") || compact == QStringLiteral("(П)")) {
        *value = QStringLiteral("0");
        return QString();
    }
    return ImportTexts::numberCellFault(where, norm, ImportTexts::normDigits, value);
}

void NormImportWriter::refuseJobLine(const QString &jobNumber, const QString &elementKey, const QString &reason)
{
    log.countError();
    log.indentedLine(jobLineRefusal(jobNumber, elementKey) + QLatin1String(": ") + reason);
}

QString NormImportWriter::jobLineRefusal(const QString &jobNumber, const QString &elementKey)
{
    return QStringLiteral("НЕ удалось добавить строку в работу %1, element_key %2").arg(jobNumber, sqlValue(elementKey));
}

void NormImportWriter::writeJobLine(const QString &tableRowKey, const QString &jobNumber,
                                    const QString &elementKey, const QString &norm, const QString &normBy,
                                    const QString &measureKey)
{
    QString value;
    const QString fault = lineNormFault(QStringLiteral("норма"), norm, &value);
    if (!fault.isEmpty()) {
        log.countError();
        log.indentedLine(jobLineRefusal(jobNumber, elementKey) + QLatin1String(": ") + fault);
        return;
    }
    WriteStep step(*this);
    int count = 0;
    const QString jobKey = jobOfTable(tableRowKey, jobNumber, &count);
    if (jobKey.isEmpty()) {
        // No norm for a job the table does not have asks for nothing.
        if (!value.isEmpty())
            refuseJob(tableRowKey, jobNumber, count, jobLineRefusal(jobNumber, elementKey));
        return;
    }
    // The job's line of the element as the document gave it before (its first one: a
    // further line of the same element was added by hand and is left to the user).
    QSqlQuery *existing =
        runLookup(QStringLiteral("SELECT job_line_key, norm, norm_by, measure_key FROM %3zv_job_lines "
                                 "WHERE job_key = %1 AND element_key = %2 ORDER BY job_line_key")
                      .arg(jobKey, sqlValue(elementKey), tablePrefix),
                  QStringLiteral("SELECT job_line_key, norm, norm_by, measure_key FROM %1zv_job_lines "
                                 "WHERE job_key = ? AND element_key = ? ORDER BY job_line_key")
                      .arg(tablePrefix),
                  {valueOrNull(jobKey), valueOrNull(elementKey)});
    if (!existing)
        return;
    if (!existing->next()) {
        existing->finish();
        if (!value.isEmpty())
            addJobLine(jobKey, elementKey, norm, value, normBy, measureKey);
        return;
    }
    const QString lineKey = variantText(existing->value(0));
    const QString storedNorm = variantText(existing->value(1));
    const QString storedNormBy = variantText(existing->value(2));
    const QString storedMeasure = variantText(existing->value(3));
    existing->finish();
    const QString shownStored = shownFigure(storedNorm, 0, ImportTexts::normDigits.fraction, false);
    // The document no longer gives the job a norm of the element: the line goes, as a
    // first import of the document would not have made it.
    if (value.isEmpty()) {
        if (write(QStringLiteral("DELETE FROM zv_job_lines WHERE job_line_key = %1").arg(lineKey))) {
            tableChanged.insert(jobKey);
            log.line(QStringLiteral("Удалили строку работы %1: element_key = %2, norm = %3 (в документе нормы нет)")
                         .arg(jobNumber, elementKey, shownStored));
        }
        return;
    }
    QStringList changes;
    if (storedNorm.isEmpty() || !compareNumbers(storedNorm, QStringLiteral("="), value))
        changes << QStringLiteral("norm = %1 → %2")
                       .arg(shownStored, shownFigure(value, 0, ImportTexts::normDigits.fraction, false));
    if (storedNormBy != normBy)
        changes << QStringLiteral("norm_by = %1 → %2").arg(storedNormBy, normBy);
    if (storedMeasure != measureKey)
        changes << QStringLiteral("measure_key = %1 → %2").arg(storedMeasure, measureKey);
    if (changes.isEmpty())
        return;
    if (write(QStringLiteral("UPDATE zv_job_lines SET (norm, norm_by, measure_key) = (%2, %3, %4) "
                             "WHERE job_line_key = %1")
                  .arg(lineKey, sqlValue(value), sqlValue(normBy), sqlValue(measureKey)))) {
        tableChanged.insert(jobKey);
        log.line(QStringLiteral("Обновили строку работы %1: element_key = %2, %3")
                     .arg(jobNumber, elementKey, changes.join(QLatin1String(", "))));
    }
}

void NormImportWriter::addJobLine(const QString &jobKey, const QString &elementKey, const QString &norm,
                                  const QString &value, const QString &normBy, const QString &measureKey)
{
    const QString key = newKey(QStringLiteral("SELECT max(job_line_key) FROM %1zv_job_lines").arg(tablePrefix));
    if (key.isEmpty()
        || !write(QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                                 "measure_key) VALUES (%1, %2, %3, %4, %5, %6)")
                      .arg(key, jobKey, sqlValue(elementKey), sqlValue(value), sqlValue(normBy),
                           sqlValue(measureKey)),
                  QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                                 "measure_key) VALUES (?, ?, ?, ?, ?, ?)"),
                  {valueOrNull(key), valueOrNull(jobKey), valueOrNull(elementKey), valueOrNull(value),
                   valueOrNull(normBy), valueOrNull(measureKey)}))
        return;
    tableChanged.insert(jobKey);
    log.line(QStringLiteral("Добавили строку в работу element_key = %1, norm = %2, norm_by = %3, measure_key = %4")
                 .arg(elementKey, norm, normBy, measureKey));
}
