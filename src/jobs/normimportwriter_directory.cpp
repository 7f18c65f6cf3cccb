// The rows of the jobs directory that the norm import finds, adds and changes: sections and
// jobs, labour norms, units, elements and resource lines (NormImportWriter's statements and
// its transaction: normimportwriter.cpp).
#include "normimportwriter.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "importlog.h"
#include "importtexts.h"
#include "shownnumbers.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// "column = 'value'", or "column IS NULL" for an empty value, which the writes store
// as NULL.
QString equalsValue(const QString &column, const QString &value)
{
    // In SQL a comparison with NULL is never true, so `column = ''` would miss the rows stored
    // with NULL; a top-level row with an empty parent key is found through this branch.
    if (value.isEmpty())
        return column + QLatin1String(" IS NULL");
    return column + QLatin1String(" = ") + sqlQuoted(value);
}

// A value bound where the statement as it stands quotes it (sqlQuoted: '' for an empty
// text).
QVariant quotedValue(const QString &text)
{
    // Qt binds a null QString as SQL NULL, and `= NULL` matches no row. Turning it into an empty
    // but non-null text keeps the bound form of a statement equal to its quoted form.
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// A value bound where the statement as it stands has it through sqlValue (NULL for an
// empty text), or unquoted (a key).
QVariant valueOrNull(const QString &text)
{
    // The null variant still carries the string type, so the driver binds a typed NULL; both a
    // null and an empty text end up here.
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

// The lock a look-up puts on the rows the import's new rows will name (an element of a
// resource line, a unit of a job), as every writer locks what it names: another user may
// change them, but not delete them until the norm table's transaction ends (PostgreSQL;
// SQLite's writer holds the whole file). `of`: the table of a join to lock.
QString keptForTable(const QString &of = QString())
{
    // SQLite has no row-locking clause in its grammar, so the statement has to end without one
    // there.
    if (DbDialect::isSqlite())
        return QString();
    return of.isEmpty() ? QStringLiteral(" FOR KEY SHARE") : QStringLiteral(" FOR KEY SHARE OF ") + of;
}

// The columns of zv_jobs that JobRow holds, in its order.
const char *const jobColumns = "job_key, job_number, job_name_full, job_name, measure_key, comment, hierarchy_code, "
                               "labor_norm, mechanic_norm, worker_category";

} // namespace

// ---- jobs -------------------------------------------------------------------------------

NormImportWriter::JobRow NormImportWriter::jobRowOf(const QSqlQuery &query)
{
    // The values are read by position, so this list and jobColumns have to change together: column
    // 0 is job_key, column 9 is worker_category. The query must already stand on a row.
    JobRow row;
    row.key = variantText(query.value(0));
    row.number = variantText(query.value(1));
    row.nameFull = columnText(query, 2);
    row.name = columnText(query, 3);
    row.measureKey = columnText(query, 4);
    row.comment = columnText(query, 5);
    row.hierarchyCode = columnText(query, 6);
    row.laborNorm = columnText(query, 7);
    row.mechanicNorm = columnText(query, 8);
    row.workerCategory = columnText(query, 9);
    return row;
}

// Takes a row into the cache once it is written or waiting to be sent. The lists by parent and by
// number are extended only if they exist: starting one here would make a single job look like the
// parent's complete list, and numberedKeys would then miss the jobs still unread in the table.
void NormImportWriter::keepJob(const JobRow &row, const QString &parentKey)
{
    jobs.insert(row.key, row);
    auto children = childrenOf.find(parentKey);
    if (children != childrenOf.end())
        children->append(row.key);
    // The slot is spelled as numberedKeys spells it, parent, bar, number without spaces: parent 12
    // and number "1 - 2" give "12|1-2". An empty list remembered for that slot becomes a list of
    // one, so a second look-up finds the job just added.
    auto same = numbered.find(parentKey + QLatin1Char('|') + ImportTexts::withoutSpaces(row.number));
    if (same != numbered.end())
        same->append(row.key);
}

// Answers from three places in turn: the parent's full list of children if it was read, the
// remembered answer for this parent and number, and last the table. `number` must come without
// spaces, as jobsNumbered passes it. More than one key is a possible answer and is left to the
// callers to refuse.
QStringList NormImportWriter::numberedKeys(const QString &parentKey, const QString &number)
{
    const auto children = childrenOf.constFind(parentKey);
    // A parent present with an empty list is a known answer too: it has no jobs, and no query is
    // made.
    if (children != childrenOf.constEnd()) {
        QStringList keys;
        for (const QString &key : *children) {
            if (jobs.value(key).number == number)
                keys << key;
        }
        return keys;
    }
    const QString slot = parentKey + QLatin1Char('|') + number;
    const auto known = numbered.constFind(slot);
    if (known != numbered.constEnd())
        return *known;
    // The same question in two forms, with the values written in and with placeholders. Both must
    // select the same columns and rows in the same order, since the loop below reads either result
    // alike.
    const QString reusedText =
        QStringLiteral("SELECT %1 FROM %2zv_jobs WHERE %3 AND job_number = ? ORDER BY job_key")
            .arg(QLatin1String(jobColumns), tablePrefix,
                 parentKey.isEmpty() ? QStringLiteral("hierarchy_key IS NULL") : QStringLiteral("hierarchy_key = ?"));
    // The values have to match the placeholders in number and order: two with a parent key, but
    // one for a top-level row, where the condition is IS NULL and has no placeholder.
    QVariantList values;
    if (!parentKey.isEmpty())
        values << quotedValue(parentKey);
    values << quotedValue(number);
    QSqlQuery *query = runLookup(QStringLiteral("SELECT %1 FROM %4zv_jobs WHERE %2 AND %3 ORDER BY job_key")
                                     .arg(QLatin1String(jobColumns),
                                          equalsValue(QStringLiteral("hierarchy_key"), parentKey),
                                          equalsValue(QStringLiteral("job_number"), number), tablePrefix),
                                 reusedText, values);
    QStringList keys;
    // A failed look-up also gives an empty list, but it is not remembered. Callers therefore test
    // idle() before they take an empty list to mean that there is no such job.
    if (!query)
        return keys;
    while (query->next()) {
        // The whole row goes into `jobs`, not just its key, because insertJob and updateJob
        // compare the document with the stored values without asking again.
        const JobRow row = jobRowOf(*query);
        jobs.insert(row.key, row);
        keys << row.key;
    }
    // Releases the result set, so that the statement can be run again with other values.
    query->finish();
    // The answer is remembered only while a table is being worked on, and an empty one as well;
    // keepJob adds later rows to it.
    if (inTable)
        numbered.insert(slot, keys);
    return keys;
}

QStringList NormImportWriter::jobsNumbered(const QString &parentKey, const QString &jobNumber)
{
    // A row without a number is no job of a norm document.
    const QString number = ImportTexts::withoutSpaces(jobNumber);
    // An empty number matches nothing, so insertJob adds a new row for such an entry each time
    // instead of reusing an earlier one.
    if (number.isEmpty() || idle())
        return QStringList();
    return numberedKeys(parentKey, number);
}

// Reads all jobs of a table row and all their lines with two queries, after which numberedKeys and
// linesOf answer for this table from memory. It is an aid to speed: if it is not called or fails,
// those methods still ask job by job.
void NormImportWriter::readTableJobs(const QString &tableRowKey)
{
    // A parent already listed is not read again: its lists may hold rows that are still waiting in
    // `pending`, which a query would not return. A row insertJob has just added is listed with no
    // children and is passed over for the same reason.
    if (idle() || !inTable || tableRowKey.isEmpty() || childrenOf.contains(tableRowKey))
        return;
    QSqlQuery *query = runLookup(
        QStringLiteral("SELECT %1 FROM %3zv_jobs WHERE hierarchy_key = %2 ORDER BY job_key")
            .arg(QLatin1String(jobColumns), sqlValue(tableRowKey), tablePrefix),
        QStringLiteral("SELECT %1 FROM %2zv_jobs WHERE hierarchy_key = ? ORDER BY job_key")
            .arg(QLatin1String(jobColumns), tablePrefix),
        {quotedValue(tableRowKey)});
    if (!query)
        return;
    QStringList keys;
    QHash<QString, QVector<LineRow>> read;
    while (query->next()) {
        const JobRow row = jobRowOf(*query);
        jobs.insert(row.key, row);
        keys << row.key;
        // Each job starts with an empty list of lines, so a job without lines is remembered as
        // having none. Without this entry linesOf would take it for unread and query it.
        read.insert(row.key, QVector<LineRow>());
    }
    query->finish();
    // Stored before the lines are read, and for a table row without jobs as well, so that the same
    // question is not put twice.
    childrenOf.insert(tableRowKey, keys);
    if (keys.isEmpty())
        return;
    query = runLookup(
        QStringLiteral("SELECT job_line_key, job_key, element_key, norm, norm_by, measure_key FROM %2zv_job_lines "
                       "WHERE job_key IN (SELECT job_key FROM %2zv_jobs WHERE hierarchy_key = %1) "
                       "ORDER BY job_line_key")
            .arg(sqlValue(tableRowKey), tablePrefix),
        QStringLiteral("SELECT job_line_key, job_key, element_key, norm, norm_by, measure_key FROM %1zv_job_lines "
                       "WHERE job_key IN (SELECT job_key FROM %1zv_jobs WHERE hierarchy_key = ?) "
                       "ORDER BY job_line_key")
            .arg(tablePrefix),
        {quotedValue(tableRowKey)});
    // Nothing goes into `lines` after a failure: a job missing there counts as unread, while an
    // empty list would count as a job without lines and lead to its lines being added a second
    // time.
    if (!query)
        return;
    while (query->next()) {
        const QString job = variantText(query->value(1));
        // job_key stands at position 1 here, so the fields of LineRow come from positions 0, 2, 3,
        // 4 and 5; linesOf selects no job_key and reads 0 to 4. A line whose job the first query
        // did not return, for instance one committed by another user in between, is passed over.
        auto jobLines = read.find(job);
        if (jobLines != read.end())
            jobLines->append({variantText(query->value(0)), variantText(query->value(2)),
                              variantText(query->value(3)), variantText(query->value(4)),
                              variantText(query->value(5))});
    }
    query->finish();
    // The lists are handed over only after the last row was read, so `lines` never holds a job
    // with part of its lines from this query.
    for (auto each = read.cbegin(); each != read.cend(); ++each)
        lines.insert(each.key(), each.value());
}

// Gives the cached lines of a job, reading them at the first request. A null pointer means that
// the look-up failed, an empty list that the job has no lines. The pointer leads into the `lines`
// hash itself, so changes through it change the cache, and it should be used before other jobs are
// entered there.
QVector<NormImportWriter::LineRow> *NormImportWriter::linesOf(const QString &jobKey)
{
    auto known = lines.find(jobKey);
    if (known != lines.end())
        return &known.value();
    QSqlQuery *query =
        runLookup(QStringLiteral("SELECT job_line_key, element_key, norm, norm_by, measure_key FROM %2zv_job_lines "
                                 "WHERE job_key = %1 ORDER BY job_line_key")
                      .arg(sqlValue(jobKey), tablePrefix),
                  QStringLiteral("SELECT job_line_key, element_key, norm, norm_by, measure_key FROM %1zv_job_lines "
                                 "WHERE job_key = ? ORDER BY job_line_key")
                      .arg(tablePrefix),
                  {valueOrNull(jobKey)});
    if (!query)
        return nullptr;
    QVector<LineRow> read;
    while (query->next())
        read.append({variantText(query->value(0)), variantText(query->value(1)), variantText(query->value(2)),
                     variantText(query->value(3)), variantText(query->value(4))});
    query->finish();
    // Kept whether or not a table is being worked on, unlike the answers of numberedKeys.
    return &lines.insert(jobKey, read).value();
}

QString NormImportWriter::twinsText(int count)
{
    return QStringLiteral("этот номер носят %1 работы одного раздела; оставьте его одной из них").arg(count);
}

// Gives a key only when exactly one job has the number. With none or with several the result is
// empty, and `count` tells the cases apart for refuseJob: keys 15 and 27 under one number give an
// empty text and a count of 2.
QString NormImportWriter::jobOfTable(const QString &tableRowKey, const QString &jobNumber, int *count)
{
    const QStringList keys = jobsNumbered(tableRowKey, jobNumber);
    *count = keys.size();
    // Picking the first of several would write the norms to a job chosen by key order, so twins
    // give no key at all.
    return keys.size() == 1 ? keys.first() : QString();
}

// Reports that a number leads to no single job. `line` is the start of the message, and the reason
// is added here according to `count`.
void NormImportWriter::refuseJob(const QString &parentKey, const QString &jobNumber, int count, const QString &line)
{
    // A missing job is counted and told at each call, in contrast to twins.
    if (count < 2) {
        log.countError();
        log.indentedLine(line + QStringLiteral(": нет среди работ этой таблицы в справочнике работ"));
        return;
    }
    // Said once for the table, at the job itself: its norms and lines are not written
    // either, which needs no further word.
    const QString twins = parentKey + QLatin1Char('|') + ImportTexts::withoutSpaces(jobNumber);
    // Later refusals of the same number under the same parent end here and do not raise the error
    // count again.
    if (toldTwins.contains(twins))
        return;
    toldTwins.insert(twins);
    log.countError();
    log.indentedLine(line + QLatin1String(": ") + twinsText(count));
}

// False has several causes: the writer is idle, the row is gone, or the query failed. `refusal` is
// filled just for a failure that does not halt the import, so a caller can tell a vanished section
// from one it may not lock. Both pointers may be null.
bool NormImportWriter::sectionExists(const QString &sectionKey, QString *refusal, QString *code)
{
    if (idle())
        return false;
    WriteStep step(*this);
    // The shared row lock needs the right to change the table: a login that may only
    // read is refused here, which is no deletion by another user.
    QSqlQuery query(mainDatabase);
    // FOR SHARE is stronger than the key lock used for units and elements: until the transaction
    // ends, other users can neither delete the section nor change its row, so the hierarchy code
    // read here stays valid.
    const QString statement = QStringLiteral("SELECT job_key, hierarchy_code FROM %2zv_jobs WHERE job_key = %1%3")
                                  .arg(sqlValue(sectionKey), tablePrefix,
                                       DbDialect::isSqlite() ? QString() : QStringLiteral(" FOR SHARE"));
    if (query.exec(statement)) {
        // The query succeeded without a row: the section does not exist, which is neither counted
        // as an error nor explained in `refusal`.
        if (!query.next())
            return false;
        if (code)
            *code = variantText(query.value(1));
        return true;
    }
    // Set while the WriteStep above is still open, and before either return, so the step ends as
    // failed whichever way the method is left.
    stepFailed = true;
    // On an error that halts the import the method leaves without counting it or filling
    // `refusal`.
    if (haltOn(query.lastError()))
        return false;
    log.countError();
    if (refusal)
        *refusal = failureText(query.lastError());
    errorMessage(nullptr, query);
    return false;
}

// Finds the row by its number under its parent and brings it to the document's values, or adds it
// if there is none. Returns the key of the row, or an empty text if the writer is idle, the number
// has twins or the row could not be added. An existing row's key is returned even when its update
// was not written, so the rows below it can still be attached.
QString NormImportWriter::insertJob(const QString &jobNumber, const QString &documentNameFull,
                                    const QString &documentName, const QString &hierarchyKey,
                                    const QString &measureKey, const QString &documentStructure,
                                    const QString &hierarchyCode)
{
    if (idle())
        return QString();
    // The names as the pickers and lists show them: without the spaces the joining of
    // the document's paragraphs and runs leaves at their ends and between them.
    const QString jobNameFull = documentNameFull.simplified();
    const QString jobName = documentName.simplified();
    const QString structure = documentStructure.simplified();
    WriteStep step(*this);
    // One list serves both statements: the UPDATE names these seven columns in this order, and the
    // INSERT names the same after job_key. A column added here has to be added to both, and to the
    // pending row below.
    const QString values = QStringList{sqlValue(jobNumber), sqlValue(jobNameFull), sqlValue(jobName),
                                       sqlValue(hierarchyKey), sqlValue(measureKey), sqlValue(structure),
                                       sqlValue(hierarchyCode)}
                               .join(QLatin1String(", "));
    const QStringList found = jobsNumbered(hierarchyKey, jobNumber);
    // The look-up itself may have stopped the import; its empty list must not be read as a job to
    // be added.
    if (idle())
        return QString();
    if (found.size() > 1) {
        refuseJob(hierarchyKey, jobNumber, found.size(), QStringLiteral("НЕ удалось обновить работу %1").arg(jobNumber));
        return QString();
    }
    if (!found.isEmpty()) {
        const QString existing = found.first();
        // Noted before the comparison, so a job that the document leaves unchanged still counts as
        // found.
        tableFound.insert(existing);
        // Only what the document changes is written and told.
        const JobRow stored = jobs.value(existing);
        // job_number and hierarchy_key are written by the UPDATE but not compared, since the
        // look-up has just matched the row by them.
        QStringList changes;
        if (stored.nameFull != jobNameFull)
            changes << ImportTexts::textChange(QStringLiteral("job_name_full"), stored.nameFull, jobNameFull);
        if (stored.name != jobName)
            changes << ImportTexts::textChange(QStringLiteral("job_name"), stored.name, jobName);
        if (stored.measureKey != measureKey)
            changes << QStringLiteral("measure_key = %1 → %2").arg(stored.measureKey, measureKey);
        if (stored.comment != structure)
            changes << ImportTexts::textChange(QStringLiteral("comment"), stored.comment, structure);
        if (stored.hierarchyCode != hierarchyCode)
            changes << ImportTexts::textChange(QStringLiteral("hierarchy_code"), stored.hierarchyCode, hierarchyCode);
        // With nothing to change there is no statement and no log line, so importing the same
        // document again leaves the row alone.
        if (changes.isEmpty())
            return existing;
        if (write(QStringLiteral("UPDATE zv_jobs SET (job_number, job_name_full, job_name, hierarchy_key, "
                                 "measure_key, comment, hierarchy_code) = (%2) WHERE job_key = %1")
                      .arg(existing, values))) {
            // The cached row follows only a successful write. If the same job comes up again, it
            // is compared with what the table now holds and not written twice.
            JobRow &row = jobs[existing];
            row.nameFull = jobNameFull;
            row.name = jobName;
            row.measureKey = measureKey;
            row.comment = structure;
            row.hierarchyCode = hierarchyCode;
            tableChanged.insert(existing);
            log.line(QStringLiteral("Обновили работу %1: %2").arg(jobNumber, changes.join(QLatin1String(", "))));
        }
        return existing;
    }
    const QString key = newKey(JobKeys);
    if (key.isEmpty())
        return QString();
    // In a batch the row is not sent yet. Its place in the list is remembered by key, so that
    // updateJob can still complete it.
    if (batching()) {
        // Must come before the append: the size is then the index the new row will get, for
        // example 3 when rows 0 to 2 are waiting.
        pendingAt[PendingJobs].insert(key, pending[PendingJobs].size());
        // The order of the values is fixed: 0 to 7 are the key and the seven columns above, 8 to
        // 10 are labor_norm, mechanic_norm and worker_category, empty until updateJob fills them
        // by these positions.
        pending[PendingJobs].append({valueOrNull(key), valueOrNull(jobNumber), valueOrNull(jobNameFull),
                                     valueOrNull(jobName), valueOrNull(hierarchyKey), valueOrNull(measureKey),
                                     valueOrNull(structure), valueOrNull(hierarchyCode), valueOrNull(QString()),
                                     valueOrNull(QString()), valueOrNull(QString())});
    } else if (!write(QStringLiteral("INSERT INTO zv_jobs (job_key, job_number, job_name_full, job_name, "
                                     "hierarchy_key, measure_key, comment, hierarchy_code) VALUES (%1, %2)")
                          .arg(key, values))) {
        return QString();
    }
    // Reached only when the row is written or waiting, so the key of a refused INSERT is not
    // reported as taken.
    keyTaken(JobKeys, key);
    keepJob({key, jobNumber, jobNameFull, jobName, measureKey, structure, hierarchyCode, QString(), QString(),
             QString()},
            hierarchyKey);
    // A row added now has nothing below it.
    childrenOf.insert(key, QStringList());
    // The empty list spares linesOf a query, which for a row still waiting in `pending` could find
    // nothing anyway.
    lines.insert(key, QVector<LineRow>());
    // updateJob looks here to decide whether to set the norms outright or to compare them with
    // stored ones first.
    tableAdded.insert(key);
    log.line(QStringLiteral("Добавили работу job_number = %1, job_name_full = %2, job_name = %3, measure_key = %4")
                 .arg(jobNumber, jobNameFull, jobName, measureKey));
    return key;
}

// Sets the three figures of a job already found or added by insertJob. All cells are read before
// anything is looked up or written: one unreadable figure refuses the whole update, so a job never
// gets just some of the figures from a row.
void NormImportWriter::updateJob(const QString &tableRowKey, const QString &jobNumber, const QString &laborNorm,
                                 const QString &mechanicNorm, const QString &workerCategory)
{
    if (idle())
        return;
    // Named as the rows of the resource table name them.
    static const QStringList captions{QStringLiteral("Затраты труда рабочих"),
                                      QStringLiteral("Затраты труда машинистов"),
                                      QStringLiteral("Средний разряд работы")};
    // texts, digits, numbers and the columns below are all walked by the same index: 0 labour, 1
    // machine operators, 2 category. Their order must stay the same.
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
        // Appended for an unreadable cell as well, to keep the positions in step; the faults are
        // gathered, so one message names all the bad cells.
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
    // Asked before the empty key is interpreted, so that a halted look-up is not reported as a job
    // missing from the table.
    if (idle())
        return;
    if (key.isEmpty()) {
        refuseJob(tableRowKey, jobNumber, count, QStringLiteral("НЕ удалось обновить работу %1").arg(jobNumber));
        return;
    }
    const QString statement = QStringLiteral("UPDATE zv_jobs SET (labor_norm, mechanic_norm, worker_category) = "
                                             "(%2, %3, %4) WHERE job_key = %1")
                                  .arg(key, sqlValue(numbers.at(0)), sqlValue(numbers.at(1)), sqlValue(numbers.at(2)));
    // Brings the cached row up to date; called after the figures were written or placed in the
    // waiting row, not before.
    const auto keep = [this, &key, &numbers] {
        JobRow &row = jobs[key];
        row.laborNorm = numbers.at(0);
        row.mechanicNorm = numbers.at(1);
        row.workerCategory = numbers.at(2);
    };
    // A job this run added gets the document's values as they stand (those of a row still
    // to be sent go with it).
    if (tableAdded.contains(key)) {
        // A row still waiting is not in the table yet, so an UPDATE would find nothing to change.
        // The figures go into positions 8 to 10 of the row instead.
        const auto waiting = pendingAt[PendingJobs].constFind(key);
        if (waiting != pendingAt[PendingJobs].constEnd()) {
            QVariantList &row = pending[PendingJobs][*waiting];
            for (int i = 0; i < 3; ++i)
                row[8 + i] = valueOrNull(numbers.at(i));
        } else if (!write(statement)) {
            return;
        }
        keep();
        log.line(QStringLiteral("Обновили работу job_number = %1, labor_norm = %2, mechanic_norm = %3, "
                                "worker_category = %4")
                     .arg(jobNumber, ImportTexts::figureText(numbers.at(0), 0, digits[0].fraction),
                          ImportTexts::figureText(numbers.at(1), 0, digits[1].fraction),
                          ImportTexts::figureText(numbers.at(2), 0, digits[2].fraction)));
        return;
    }
    // A job that was there before: only what the document changes is written and told.
    const JobRow stored = jobs.value(key);
    // Here the cached values stand for the table's: they were read with the job or set by an
    // earlier update.
    const QStringList storedValues{stored.laborNorm, stored.mechanicNorm, stored.workerCategory};
    static const QStringList columns{QStringLiteral("labor_norm"), QStringLiteral("mechanic_norm"),
                                     QStringLiteral("worker_category")};
    QStringList changes;
    for (int i = 0; i < columns.size(); ++i) {
        if (ImportTexts::figuresDiffer(storedValues.at(i), numbers.at(i)))
            changes << ImportTexts::figureChange(columns.at(i), storedValues.at(i), numbers.at(i), 0,
                                                 digits[i].fraction);
    }
    if (changes.isEmpty())
        return;
    // The statement sets all three columns even if one differs; the log names just the changed
    // ones.
    if (write(statement)) {
        keep();
        tableChanged.insert(key);
        log.line(QStringLiteral("Обновили работу %1: %2").arg(jobNumber, changes.join(QLatin1String(", "))));
    }
}

// ---- units and elements -------------------------------------------------------------

QString NormImportWriter::measureCode(const QString &measureName)
{
    if (idle())
        return QString();
    // Names are matched exactly as passed, and a name once resolved, whether found or added, needs
    // no further query.
    const auto known = measureOfName.constFind(measureName);
    if (known != measureOfName.constEnd())
        return *known;
    WriteStep step(*this);
    const QString found = lookup(QStringLiteral("SELECT measure_key FROM %2zv_measures WHERE measure_name = %1%3")
                                     .arg(sqlQuoted(measureName), tablePrefix, keptForTable()));
    // Without this check a failed look-up would pass for an unknown unit, and the unit would be
    // added a second time.
    if (idle())
        return QString();
    if (!found.isEmpty()) {
        measureOfName.insert(measureName, found);
        return found;
    }
    // Unlike jobs and elements, a new unit is written at once even during a batch, so its row is
    // already there when the jobs naming its key are sent.
    const QString key = newKey(MeasureKeys);
    if (key.isEmpty()
        || !write(QStringLiteral("INSERT INTO zv_measures (measure_key, measure_name) values (%1, %2)")
                      .arg(key, sqlQuoted(measureName))))
        return QString();
    keyTaken(MeasureKeys, key);
    // Remembered after the write succeeded, so a refused unit is tried again at its next mention.
    measureOfName.insert(measureName, key);
    return key;
}

// Looks up many elements and their units with one query, to spare stuffCode and elementUnit a
// query for each. It does nothing outside a table, where its answers would not be kept.
void NormImportWriter::readElements(const QStringList &stuffNumbers)
{
    if (idle() || !inTable)
        return;
    QStringList wanted;
    for (const QString &number : stuffNumbers) {
        // Numbers already known or repeated are left out: "A", "A", "B" with B known asks for A
        // alone. An empty list must not reach the query, as `IN ()` is no valid condition in
        // PostgreSQL.
        if (!elementOfStuff.contains(number) && !wanted.contains(number))
            wanted << number;
    }
    if (wanted.isEmpty())
        return;
    QStringList quoted;
    for (const QString &number : qAsConst(wanted))
        quoted << sqlQuoted(number);
    // The LEFT JOIN keeps elements that have no unit. The lock names E alone because PostgreSQL
    // refuses to lock the side of an outer join that may be missing.
    QSqlQuery *query = runLookup(
        QStringLiteral("SELECT E.stuff_number, E.element_key, E.measure_key, L.internal_list_name "
                       "FROM %1zv_job_ticket_elements E LEFT JOIN %1internal_lists L "
                       "ON L.internal_list_key = E.measure_key WHERE E.stuff_number IN (%2) ORDER BY E.element_key%3")
            .arg(tablePrefix, quoted.join(QLatin1String(", ")), keptForTable(QStringLiteral("E"))));
    if (!query)
        return;
    QHash<QString, QString> found;
    while (query->next()) {
        const QString number = variantText(query->value(0));
        const QString key = variantText(query->value(1));
        // Several elements may carry one stuff number; the rows come ordered by element_key, so
        // the first key is kept and the others are ignored.
        if (found.contains(number))
            continue;
        found.insert(number, key);
        unitOfElement.insert(key, {variantText(query->value(2)), variantText(query->value(3))});
    }
    query->finish();
    // Numbers without an element are stored too, with an empty key. For stuffCode this means
    // "known to be absent", and it goes on to add the element without a query.
    for (const QString &number : qAsConst(wanted))
        elementOfStuff.insert(number, found.value(number));
}

// Returns the key of the element with this stuff number, adding the element if there is none. The
// name and type are used for a new element only: an existing one is neither compared nor changed.
// The result is empty when the writer is idle or the row could not be added.
QString NormImportWriter::stuffCode(const QString &stuffName, const QString &stuffNumber, const QString &elementType)
{
    if (idle())
        return QString();
    WriteStep step(*this);
    QString found;
    // Three cases: an entry with a key is the answer, an entry with an empty key means the element
    // must be added, and no entry means the table has to be asked.
    const auto known = elementOfStuff.constFind(stuffNumber);
    if (known != elementOfStuff.constEnd()) {
        found = *known;
    } else {
        found = lookupValue(
            QStringLiteral("SELECT element_key FROM %2zv_job_ticket_elements WHERE stuff_number = %1 "
                           "ORDER BY element_key%3")
                .arg(sqlQuoted(stuffNumber), tablePrefix, keptForTable()),
            QStringLiteral("SELECT element_key FROM %1zv_job_ticket_elements WHERE stuff_number = ? "
                           "ORDER BY element_key%2")
                .arg(tablePrefix, keptForTable()),
            {quotedValue(stuffNumber)});
        // A failure leaves `found` empty as well; going on would add an element that may already
        // exist.
        if (idle())
            return QString();
        if (inTable && !found.isEmpty())
            elementOfStuff.insert(stuffNumber, found);
    }
    if (!found.isEmpty())
        return found;
    const QString key = newKey(ElementKeys);
    if (key.isEmpty())
        return QString();
    if (batching()) {
        // As with jobs, the index is taken before the append; giveElementUnit uses it to reach the
        // waiting row.
        pendingAt[PendingElements].insert(key, pending[PendingElements].size());
        // Position 4 is measure_key, empty for now; giveElementUnit fills it by this index.
        pending[PendingElements].append({valueOrNull(key), quotedValue(stuffName), valueOrNull(elementType),
                                         quotedValue(stuffNumber), valueOrNull(QString())});
    } else if (!write(QStringLiteral("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, "
                                     "stuff_number) values (%1, %2, %3, %4)")
                          .arg(key, sqlQuoted(stuffName), elementType, sqlQuoted(stuffNumber)))) {
        return QString();
    }
    keyTaken(ElementKeys, key);
    if (inTable) {
        // Replaces the empty key that readElements may have left, so the next resource line with
        // this number gets the new element instead of adding another.
        elementOfStuff.insert(stuffNumber, key);
        // Two empty texts say that the element has no unit yet. elementUnit can then answer
        // without asking the table for a row that may still be waiting.
        unitOfElement.insert(key, {QString(), QString()});
    }
    return key;
}

void NormImportWriter::elementUnit(const QString &elementKey, QString *unitKey, QString *unitName)
{
    // Cleared first, so that each early return leaves both results empty and not at the caller's
    // old values.
    unitKey->clear();
    unitName->clear();
    if (idle())
        return;
    const auto known = unitOfElement.constFind(elementKey);
    if (known != unitOfElement.constEnd()) {
        *unitKey = known->value(0);
        *unitName = known->value(1);
        return;
    }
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
    // After a halted look-up the empty texts are not an answer and must not be remembered as "no
    // unit".
    if (inTable && !idle())
        unitOfElement.insert(elementKey, {*unitKey, *unitName});
}

// Sets the unit of an element by the unit's name in the document and returns the unit's key. If
// the list has no such name, the result is empty and the element's measure_key is set to NULL.
QString NormImportWriter::giveElementUnit(const QString &elementKey, const QString &measureName)
{
    if (idle())
        return QString();
    WriteStep step(*this);
    // An empty list means the name was not looked up yet. A name looked up in vain is kept as a
    // list of two empty texts, which is not empty, so it is not queried again.
    QStringList unit = listUnitOfName.value(measureName);
    if (unit.isEmpty()) {
        // The stored name with a space after each point, doubled spaces made single and
        // ". -" made ".-", without spaces at its ends.
        const QString storedName = DbDialect::trimSpaces(QStringLiteral(
            "replace(replace(replace(internal_list_name, '.', '. ') , '  ', ' '), '. -', '.-')"));
        // The comparison works if measureName already has the same spacing: a stored "куб.м"
        // becomes "куб. м", and "чел.-ч" becomes first "чел. -ч" and then "чел.-ч" again. With
        // several matches the lowest key wins through the ordering.
        QSqlQuery *query =
            runLookup(QStringLiteral("SELECT internal_list_key, internal_list_name FROM %3internal_lists WHERE %1 = %2 "
                                     "AND internal_list_type_key = 50 ORDER BY internal_list_key")
                          .arg(storedName, sqlQuoted(measureName), tablePrefix));
        if (!query)
            return QString();
        unit = query->next() ? QStringList{variantText(query->value(0)), variantText(query->value(1))}
                             : QStringList{QString(), QString()};
        query->finish();
        if (inTable)
            listUnitOfName.insert(measureName, unit);
    }
    const QString key = unit.at(0);
    // An element still waiting gets its unit in the waiting row, at position 4; an UPDATE would
    // not find it in the table yet.
    const auto waiting = pendingAt[PendingElements].constFind(elementKey);
    if (waiting != pendingAt[PendingElements].constEnd())
        pending[PendingElements][*waiting][4] = valueOrNull(key);
    else
        write(QStringLiteral("UPDATE zv_job_ticket_elements SET measure_key = %2 WHERE element_key = %1")
                  .arg(elementKey, sqlValue(key)));
    // Keeps elementUnit in step, so that the next line of the same element sees the unit just
    // given.
    if (inTable && !idle())
        unitOfElement.insert(elementKey, unit);
    return key;
}

// ---- resource lines -------------------------------------------------------------------

QString NormImportWriter::projectQuantity(const QString &norm)
{
    // Spaces and no-break spaces are dropped before the comparison, so "( П )" is recognised as
    // "(П)". Any other text gives an empty result and is treated as a figure.
    QString compact = ImportTexts::withoutSpaces(norm);
    compact.remove(QChar(0x00A0));
    return compact == QStringLiteral("П") || compact == QStringLiteral("(П)") ? compact : QString();
}

// A norm given as "П" is stored as 0; the log shows the document's sign so that it is not mistaken
// for a real zero.
QString NormImportWriter::loggedNorm(const QString &norm, const QString &value)
{
    const QString project = projectQuantity(norm);
    return project.isEmpty() ? shownFigure(value, 0, ImportTexts::normDigits.fraction, false) : project;
}

// Returns the fault, or an empty text with the norm in `value`. An empty `value` without a fault
// means that the cell holds no norm, which is different from "0": writeJobLine deletes or skips
// the line for the first and keeps it for the second.
QString NormImportWriter::lineNormFault(const QString &where, const QString &norm, QString *value)
{
    if (!projectQuantity(norm).isEmpty()) {
        *value = QStringLiteral("0");
        return QString();
    }
    return ImportTexts::numberCellFault(where, norm, ImportTexts::normDigits, value);
}

// For reasons found by a caller before writeJobLine is reached; the message starts as the refusals
// of writeJobLine do. Once the writer is idle nothing more is counted or told.
void NormImportWriter::refuseJobLine(const QString &jobNumber, const QString &elementKey, const QString &reason)
{
    if (idle())
        return;
    log.countError();
    log.indentedLine(jobLineRefusal(jobNumber, elementKey) + QLatin1String(": ") + reason);
}

QString NormImportWriter::jobLineRefusal(const QString &jobNumber, const QString &elementKey)
{
    return QStringLiteral("НЕ удалось добавить строку в работу %1, element_key %2").arg(jobNumber, sqlValue(elementKey));
}

// Brings one element's line in a job to the document's state. A norm without a line adds it, a
// line without a norm is deleted, both together update what differs, and neither does nothing. The
// job must already be in the directory: it is looked up here, not added.
void NormImportWriter::writeJobLine(const QString &tableRowKey, const QString &jobNumber,
                                    const QString &elementKey, const QString &norm, const QString &normBy,
                                    const QString &measureKey)
{
    if (idle())
        return;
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
    // An empty key from a halted look-up is not a missing job and must not be counted as one.
    if (idle())
        return;
    if (jobKey.isEmpty()) {
        // No norm for a job the table does not have asks for nothing.
        if (!value.isEmpty())
            refuseJob(tableRowKey, jobNumber, count, jobLineRefusal(jobNumber, elementKey));
        return;
    }
    // The job's line of the element as the document gave it before (its first one: a
    // further line of the same element was added by hand and is left to the user).
    QVector<LineRow> *jobLines = linesOf(jobKey);
    // Null means the lines could not be read. Treating that as a job without lines would add a
    // line that may already exist.
    if (!jobLines)
        return;
    // The lines stand in the order of job_line_key with new ones at the end, so the search meets
    // the earliest line of the element first. `at` equal to the size means there is none.
    int at = 0;
    while (at < jobLines->size() && jobLines->at(at).elementKey != elementKey)
        ++at;
    if (at == jobLines->size()) {
        if (!value.isEmpty())
            addJobLine(jobKey, elementKey, value, loggedNorm(norm, value), normBy, measureKey);
        return;
    }
    // A copy, since the entry in the list is removed or overwritten below while the old values are
    // still needed for the log.
    const LineRow stored = jobLines->at(at);
    const QString shownStored = shownFigure(stored.norm, 0, ImportTexts::normDigits.fraction, false);
    // The document no longer gives the job a norm of the element: the line goes, as a
    // first import of the document would not have made it.
    if (value.isEmpty()) {
        // The list follows the table only after a successful DELETE; otherwise the line stays
        // known and a later call can still find it.
        if (write(QStringLiteral("DELETE FROM zv_job_lines WHERE job_line_key = %1").arg(stored.key))) {
            jobLines->remove(at);
            tableChanged.insert(jobKey);
            log.line(QStringLiteral("Удалили строку работы %1: element_key = %2, norm = %3 (в документе нормы нет)")
                         .arg(jobNumber, elementKey, shownStored));
        }
        return;
    }
    QStringList changes;
    // `value` is not empty here, so a stored line without a norm always counts as changed. A "П"
    // compares as 0: against a stored 0 it is no change, although the log would show it as "П".
    if (stored.norm.isEmpty() || !compareNumbers(stored.norm, QStringLiteral("="), value))
        changes << QStringLiteral("norm = %1 → %2").arg(shownStored, loggedNorm(norm, value));
    if (stored.normBy != normBy)
        changes << QStringLiteral("norm_by = %1 → %2").arg(stored.normBy, normBy);
    if (stored.measureKey != measureKey)
        changes << QStringLiteral("measure_key = %1 → %2").arg(stored.measureKey, measureKey);
    if (changes.isEmpty())
        return;
    if (write(QStringLiteral("UPDATE zv_job_lines SET (norm, norm_by, measure_key) = (%2, %3, %4) "
                             "WHERE job_line_key = %1")
                  .arg(stored.key, sqlValue(value), sqlValue(normBy), sqlValue(measureKey)))) {
        // `at` is still valid, as nothing was added to or removed from the list since the search.
        LineRow &line = (*jobLines)[at];
        line.norm = value;
        line.normBy = normBy;
        line.measureKey = measureKey;
        tableChanged.insert(jobKey);
        log.line(QStringLiteral("Обновили строку работы %1: element_key = %2, %3")
                     .arg(jobNumber, elementKey, changes.join(QLatin1String(", "))));
    }
}

// Adds a line that writeJobLine has found missing; the caller must have made sure of that, as no
// look-up is made here. `shownNorm` is for the log alone, `value` is what is stored: "П" and 0 for
// a project quantity.
void NormImportWriter::addJobLine(const QString &jobKey, const QString &elementKey, const QString &value,
                                  const QString &shownNorm, const QString &normBy, const QString &measureKey)
{
    const QString key = newKey(LineKeys);
    if (key.isEmpty())
        return;
    // The order is that of the columns in the INSERT and of its placeholders, and the waiting rows
    // use it too.
    const QVariantList values{valueOrNull(key),   valueOrNull(jobKey), valueOrNull(elementKey),
                              valueOrNull(value), valueOrNull(normBy), valueOrNull(measureKey)};
    // No index is remembered here, in contrast to waiting jobs and elements, whose rows are
    // completed later through pendingAt.
    if (batching()) {
        pending[PendingLines].append(values);
    } else if (!write(QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                                     "measure_key) VALUES (%1, %2, %3, %4, %5, %6)")
                          .arg(key, jobKey, sqlValue(elementKey), sqlValue(value), sqlValue(normBy),
                               sqlValue(measureKey)),
                      QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                                     "measure_key) VALUES (?, ?, ?, ?, ?, ?)"),
                      values)) {
        return;
    }
    keyTaken(LineKeys, key);
    // writeJobLine has already loaded this list through linesOf. For a job not loaded, the index
    // operator would create a list with this one line, and it would pass for the complete one.
    lines[jobKey].append({key, elementKey, value, normBy, measureKey});
    // The job counts as changed through its lines even if its own row stays as it was.
    tableChanged.insert(jobKey);
    log.line(QStringLiteral("Добавили строку в работу element_key = %1, norm = %2, norm_by = %3, measure_key = %4")
                 .arg(elementKey, shownNorm, normBy, measureKey));
}
