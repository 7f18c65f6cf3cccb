#pragma once
// The writes of the norm import: sections and jobs of the jobs directory found or made by
// their values, the labour norms of a job, units of work volume, job-ticket elements and
// their units, and the resource lines of jobs. Each write reports itself as a line of the
// run's log; a refused statement is shown in a message box titled "Ошибка", counted and
// logged as "ОШИБКА в запросе : <statement>", and the run goes on.
//
// The import writes a norm table in one transaction (beginTable / commitTable) and each
// write in a savepoint of it (WriteStep), so that a refused statement takes back only
// its own step and an interrupted run leaves no half-written table. No message box waits
// for the user while the transaction and its locks are open: the failures of a table are
// shown once it has been committed or rolled back.
#include <QString>
#include <QStringList>

class ImportLog;

class NormImportWriter
{
public:
    explicit NormImportWriter(ImportLog &log);

    // The key of a row of zv_jobs with these four values (an empty value matches NULL);
    // empty when there is none.
    QString jobExist(const QString &jobNumber, const QString &jobNameFull, const QString &jobName,
                     const QString &measureKey);
    // Updates the row jobExist finds, or inserts one; the row's key, or empty when it
    // could not be inserted. `structure` goes to comment, `hierarchyCode` to
    // hierarchy_code.
    QString insertJob(const QString &jobNumber, const QString &jobNameFull, const QString &jobName,
                      const QString &hierarchyKey, const QString &measureKey, const QString &structure,
                      const QString &hierarchyCode);
    // Writes the labour norms and the grade of the job with that number (a value that is
    // no number is written as NULL).
    void updateJob(const QString &jobNumber, const QString &laborNorm, const QString &mechanicNorm,
                   const QString &workerCategory);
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
    // Adds the resource line of the element to the job with that number, unless the job
    // has one for it. "П" and "(П)" are a norm of 0; a norm that is no number adds
    // nothing.
    void insertJobLine(const QString &jobNumber, const QString &elementKey, const QString &norm,
                       const QString &normBy, const QString &measureKey);
    // The norm a resource line is written with: "П" and "(П)" (labour counted elsewhere)
    // are 0, a number is taken as decimalOrEmpty reads it; empty for anything else.
    static QString lineNorm(const QString &norm);
    // Counts and logs a resource line that is not added to the job.
    void refuseJobLine(const QString &jobNumber, const QString &elementKey);

    // The transaction of one norm table. commitTable is false when the table's rows were
    // not kept (counted and logged).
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

    // The key of the job with that number (spaces removed); the first the database
    // returns when several have it.
    QString jobKeyByNumber(const QString &jobNumber);

private:
    QString lookup(const QString &statement);
    bool write(const QString &statement);
    QString newKey(const QString &maxStatement);
    void statementFailed(const QString &statement, const QString &errorText);
    void showFailures();

    ImportLog &log;
    bool inTable = false;
    int stepDepth = 0;
    bool stepFailed = false;
    bool stepGuarded = false;
    QStringList failures;  // the error texts of the open table's refused statements
};
