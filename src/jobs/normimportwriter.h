#pragma once
// The writes of the norm import: sections and jobs of the jobs directory found or made by
// their values, the labour norms of a job, units of work volume, job-ticket elements and
// their units, and the resource lines of jobs. Each write reports itself as a line of the
// run's log; a refused statement is shown in a message box titled "Ошибка", counted and
// logged as "ОШИБКА в запросе : <statement>", and the run goes on.
//
// A norm document imported again corrects the directory: the rows of its tables and jobs
// are found by their numbers below their section and updated, and the resource lines of
// its resources in its jobs follow it (writeJobLine); lines of other elements, added by
// hand, stay.
//
// The import writes a norm table in one transaction (beginTable / commitTable) and each
// write in a savepoint of it (WriteStep), so that a refused statement takes back only
// its own step and an interrupted run leaves no half-written table. No message box waits
// for the user while the transaction and its locks are open: the failures of a table are
// shown once it has been committed or rolled back.
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ImportLog;

class NormImportWriter
{
public:
    explicit NormImportWriter(ImportLog &log);

    // The keys of the rows of zv_jobs with that number (spaces removed) directly below
    // `parentKey` (at the top when it is empty): a job number names one job of its
    // section, so there is one at most, unless a database made earlier holds twins.
    QStringList jobsNumbered(const QString &parentKey, const QString &jobNumber);
    // Updates the row of that number below `hierarchyKey` (its names, unit, composition
    // and code as the document now gives them), or inserts one; the row's key, or empty
    // when it could not be inserted or when the number names several rows there (said
    // and counted, none of them written). `structure` goes to comment, `hierarchyCode`
    // to hierarchy_code. The names and the structure are stored (and logged) without
    // spaces at their ends and with every run of spaces made one. A row found is
    // written and logged only when the document changes it, with each changed value as
    // it was and as it is now ("job_name = «…» → «…»").
    QString insertJob(const QString &jobNumber, const QString &jobNameFull, const QString &jobName,
                      const QString &hierarchyKey, const QString &measureKey, const QString &structure,
                      const QString &hierarchyCode);
    // Writes the labour norms and the grade of the job of the norm table `tableRowKey`
    // with that number. A dash of any kind or nothing is written as NULL; a value that is no number
    // refuses the job's three values (counted and logged with the cell). A job added by
    // this run is logged with the values the document gives; one that was there before
    // is written and logged only when they change, each changed value from old to new.
    void updateJob(const QString &tableRowKey, const QString &jobNumber, const QString &laborNorm,
                   const QString &mechanicNorm, const QString &workerCategory);
    // The key of the unit of work volume of that name, made when missing; empty when it
    // could not be made.
    QString measureCode(const QString &measureName);
    // The key of the element with that stuff number, made (with the name and type) when
    // missing; empty when it could not be made.
    QString stuffCode(const QString &stuffName, const QString &stuffNumber, const QString &elementType);
    // The unit (code list 50) of an element: its key and its name, both empty when it has
    // none.
    void elementUnit(const QString &elementKey, QString *unitKey, QString *unitName);
    // Gives the element the unit of code list 50 whose name, written with a space after
    // each point, equals `measureName` ("кв. м" finds "кв.м"); NULL when there is none.
    // Returns the unit's key.
    QString giveElementUnit(const QString &elementKey, const QString &measureName);
    // Makes the resource line of the element in the job of the norm table `tableRowKey`
    // with that number what the document gives: added when the job has none, its norm
    // (and its units) updated when they changed, removed when the document gives the job
    // no norm of the element ("-" of any kind, or nothing). Each change is logged; lines
    // of other elements (added by hand) are not touched. "П" and "(П)" are a norm of 0; a
    // norm that cannot be written (the product of a coefficient too long for the column)
    // is refused, counted and logged. The walk refuses a document row with a norm it
    // cannot read before it gets here.
    void writeJobLine(const QString &tableRowKey, const QString &jobNumber, const QString &elementKey,
                      const QString &norm, const QString &normBy, const QString &measureKey);
    // The norm a resource line is written with: "П" and "(П)" (labour counted elsewhere)
    // are 0, a number is taken as readNumberCell reads it, a dash or nothing is no line
    // (empty). Returns what is wrong with anything else (numberCellFault, `where` naming
    // the cell), empty when the norm can be written.
    static QString lineNormFault(const QString &where, const QString &norm, QString *value);
    // Counts and logs a resource line that is not written, and why.
    void refuseJobLine(const QString &jobNumber, const QString &elementKey, const QString &reason);

    // True when the row `sectionKey` is still in the directory; on PostgreSQL it is kept
    // there (a shared row lock) until the norm table's transaction ends. False also when
    // the database refused the look-up (shown, counted): `refusal` then says why in words
    // (a login without the right to change the directory), and is left empty when the
    // section is simply gone.
    bool sectionExists(const QString &sectionKey, QString *refusal = nullptr);

    // The transaction of one norm table, begun after the norm imports of other users
    // have written theirs (PostgreSQL: an advisory lock held until the table ends).
    // commitTable is false when the table's rows were not kept (counted and logged).
    void beginTable();
    bool commitTable(const QString &tableNumber);
    // Takes back what the table's transaction wrote, with the failures it met and has not
    // shown (the table is written again from its beginning).
    void rollbackTable();

    // One write and the lookups it rests on, in a savepoint of the table's transaction
    // (on PostgreSQL): taken back when one of its statements is refused. Steps may nest;
    // the outermost one holds the savepoint.
    class WriteStep
    {
    public:
        explicit WriteStep(NormImportWriter &writer);
        ~WriteStep();
        WriteStep(const WriteStep &) = delete;
        WriteStep &operator=(const WriteStep &) = delete;

    private:
        NormImportWriter &writer;
        bool outermost = false;
    };

    // The rows of zv_jobs that the run found in the directory and left as they were (their
    // values, labour norms and resource lines), counted over the committed norm tables.
    int unchangedRows() const;

    // The key of the job of the norm table `tableRowKey` with that number, and in `count`
    // the number of such jobs; empty unless there is exactly one.
    QString jobOfTable(const QString &tableRowKey, const QString &jobNumber, int *count);
    // The words for a number that several rows of one section have.
    static QString twinsText(int count);

private:
    QString lookup(const QString &statement);
    // The statements of every resource row and line run compiled once in a norm table's
    // transaction, again and again with other values: compiling one costs more than
    // running it. Such a statement is given as its text with a "?" for each of its
    // values (`reusedText`, `values`: an empty text binds what the statement as it stands
    // says, '' or NULL) beside the statement as it stands (`statement`), which runs
    // instead where the database does not take the text and names the statement in the
    // log and the messages. The compiled statement for `reusedText` bound to `values`,
    // null when it does not compile.
    QSqlQuery *reused(const QString &reusedText, const QVariantList &values);
    // The query that ran the lookup, before its first row; null when it was refused
    // (shown, counted and logged).
    QSqlQuery *runLookup(const QString &statement, const QString &reusedText = QString(),
                         const QVariantList &values = QVariantList());
    // The first column of the first row, empty when none.
    QString lookupValue(const QString &statement, const QString &reusedText, const QVariantList &values);
    // The columns of the first row of a query as texts (numbers as numberColumnText);
    // empty when there is no row or the query failed (counted and logged).
    QStringList lookupRow(const QString &statement);
    QStringList lookupAll(const QString &statement, const QString &reusedText = QString(),
                          const QVariantList &values = QVariantList());
    bool write(const QString &statement, const QString &reusedText = QString(),
               const QVariantList &values = QVariantList());
    QString newKey(const QString &maxStatement);
    // Counts and logs `line` for a job that is not written because `count` rows (none, or
    // several) below `parentKey` have its number; several are said once per table.
    void refuseJob(const QString &parentKey, const QString &jobNumber, int count, const QString &line);
    static QString jobLineRefusal(const QString &jobNumber, const QString &elementKey);
    // Inserts the line; `norm` as the document shows it (for the log), `value` as stored.
    void addJobLine(const QString &jobKey, const QString &elementKey, const QString &norm, const QString &value,
                    const QString &normBy, const QString &measureKey);
    void statementFailed(const QString &statement, const QString &errorText);
    void showFailures();

    ImportLog &log;
    bool inTable = false;
    int stepDepth = 0;
    bool stepFailed = false;
    bool stepGuarded = false;
    QStringList failures;  // the error texts of the open table's refused statements
    QSet<QString> toldTwins;  // "<parent key>|<number>" of twins said in the open table
    // Keys of zv_jobs rows the open table added, found there before, and changed; the
    // found and changed ones of the committed tables.
    QSet<QString> tableAdded;
    QSet<QString> tableFound;
    QSet<QString> tableChanged;
    QSet<QString> runFound;
    QSet<QString> runChanged;
    // The compiled statements of the open norm table by their texts (made anew for each
    // table: a server connection reopened between tables has none of the earlier ones).
    QHash<QString, QSqlQuery> reusedQueries;
    QSqlQuery plainQuery;  // a lookup run as its statement stands
};
