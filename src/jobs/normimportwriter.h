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
// The import writes a norm table in one transaction (beginTable / commitTable), so that
// an interrupted run leaves no half-written table. What the table compares is read once
// in it (its row, its jobs with their lines, the elements of a resource table), the keys
// of new rows are counted from the largest ones, read once, and the rows it adds are sent
// together when it ends (flushTable): a few statements a table instead of several a
// norm. A refused statement then spoils the whole table (spoiled()): the walk takes it
// back and writes it again one statement at a time (beginTable(true)), each write in a
// savepoint of the transaction (WriteStep), so that a refused statement takes back only
// its own step and is told as above. No message box waits for the user while the
// transaction and its locks are open: the failures of a table are shown once it has
// been committed or rolled back.
//
// A fault after which nothing can be written (stopsImport: the server's connection lost,
// the disk full, …) halts the writer (halted()): every later call does nothing, and the
// walk ends the run.
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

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
    // this run is logged with the values it gets; one that was there before is written
    // and logged only when they change, each changed value from old to new. Figures are
    // logged in one form (shownFigure, "нет" for none).
    void updateJob(const QString &tableRowKey, const QString &jobNumber, const QString &laborNorm,
                   const QString &mechanicNorm, const QString &workerCategory);
    // The key of the unit of work volume of that name, made when missing; empty when it
    // could not be made. A unit found stays in its book until the norm table's transaction
    // ends (PostgreSQL: a key share lock), as the elements below.
    QString measureCode(const QString &measureName);
    // The key of the element with that stuff number (the first one, when a database made
    // earlier holds several), made (with the name and type) when missing; empty when it
    // could not be made. An element found is kept from deletion until the norm table's
    // transaction ends (PostgreSQL: a key share lock), so that no resource line the table
    // writes names an element another user deleted meanwhile.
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
    // no norm of the element ("-" of any kind, or nothing). Each change is logged, the
    // norm as loggedNorm names it; lines of other elements (added by hand) are not
    // touched. "П" and "(П)" are stored as a norm of 0; a norm that cannot be written (the
    // product of a coefficient too long for the column) is refused, counted and logged.
    // The walk refuses a document row with a norm it cannot read before it gets here.
    void writeJobLine(const QString &tableRowKey, const QString &jobNumber, const QString &elementKey,
                      const QString &norm, const QString &normBy, const QString &measureKey);
    // The norm a resource line is written with: "П" and "(П)" (labour counted elsewhere)
    // are 0, a number is taken as readNumberCell reads it, a dash or nothing is no line
    // (empty). Returns what is wrong with anything else (numberCellFault, `where` naming
    // the cell), empty when the norm can be written.
    static QString lineNormFault(const QString &where, const QString &norm, QString *value);
    // The norm as the log names it: a quantity by the project ("П", "(П)") as the document
    // gives it, a figure in its Russian form (shownFigure), "нет" for none; `value` is
    // what lineNormFault made of `norm`.
    static QString loggedNorm(const QString &norm, const QString &value);
    // Counts and logs a resource line that is not written, and why.
    void refuseJobLine(const QString &jobNumber, const QString &elementKey, const QString &reason);

    // True when the row `sectionKey` is still in the directory, with its hierarchy code in
    // `code`; on PostgreSQL it is kept there (a shared row lock) until the norm table's
    // transaction ends. False also when the database refused the look-up: `refusal` then
    // says why in words, and is left empty when the section is simply gone (or the writer
    // halted).
    bool sectionExists(const QString &sectionKey, QString *refusal = nullptr, QString *code = nullptr);

    // Reads the jobs below a norm table's row and their resource lines at once, for the
    // rest of the norm table's transaction (a row the run added has none).
    void readTableJobs(const QString &tableRowKey);
    // Reads the elements of these stuff numbers and their units at once, for the rest of
    // the norm table's transaction, locked as stuffCode locks them.
    void readElements(const QStringList &stuffNumbers);
    // True when the row `key` was found in the directory and the open table has left it
    // as it was so far.
    bool leftAsItWas(const QString &key) const;

    // The transaction of one norm table, begun after the norm imports of other users
    // have written theirs (PostgreSQL: an advisory lock held until the table ends).
    // `oneByOne`: every write at once, each in its own savepoint; else the rows to add
    // wait for flushTable. commitTable sends them (when the caller did not) and is false
    // when the table's rows were not kept (counted and logged).
    void beginTable(bool oneByOne = false);
    // Sends the rows the table adds; false when the writer halted or the table is spoiled.
    bool flushTable();
    bool commitTable(const QString &tableNumber);
    // Takes back what the table's transaction wrote, with the failures it met and has not
    // shown (the table is written again from its beginning).
    void rollbackTable();

    // A statement refused while the rows were written together: the table is to be taken
    // back and written again one statement at a time. Calls do nothing meanwhile.
    bool spoiled() const { return spoiledTable; }
    // A fault after which nothing can be written (stopsImport): calls do nothing any more;
    // haltError says what it was.
    bool halted() const { return haltedRun; }
    QSqlError haltError() const { return haltFault; }
    // Either: the walk stops writing the table.
    bool idle() const { return haltedRun || spoiledTable; }

    // One write and the lookups it rests on, in a savepoint of the table's transaction
    // (on PostgreSQL, when the table is written one statement at a time): taken back when
    // one of its statements is refused. Steps may nest; the outermost one holds the
    // savepoint.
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

    // The characters that `column` of `table` holds (textColumnLength), read once for the
    // run; 0 for any number. The walk refuses a document's text longer than that.
    int columnLength(const QString &table, const QString &column);

    // The rows of zv_jobs that the run found in the directory and left as they were (their
    // values, labour norms and resource lines), counted over the committed norm tables.
    int unchangedRows() const;

    // The key of the job of the norm table `tableRowKey` with that number, and in `count`
    // the number of such jobs; empty unless there is exactly one.
    QString jobOfTable(const QString &tableRowKey, const QString &jobNumber, int *count);
    // The words for a number that several rows of one section have.
    static QString twinsText(int count);

private:
    // A row of zv_jobs as the table read or wrote it.
    struct JobRow
    {
        QString key;
        QString number;
        QString nameFull;
        QString name;
        QString measureKey;
        QString comment;
        QString hierarchyCode;
        QString laborNorm;
        QString mechanicNorm;
        QString workerCategory;
    };
    // A resource line of a job.
    struct LineRow
    {
        QString key;
        QString elementKey;
        QString norm;
        QString normBy;
        QString measureKey;
    };
    // The tables whose new keys the writer counts, in the order of keyTables().
    enum KeyTable { JobKeys, LineKeys, ElementKeys, MeasureKeys, KeyTableCount };
    // Rows waiting for flushTable, by table.
    enum Pending { PendingElements, PendingJobs, PendingLines, PendingCount };

    // Rows wait for flushTable: in a table's transaction not written one by one, unless
    // the audit trail records every write as it stands.
    bool batching() const;

    QString lookup(const QString &statement);
    // The statements run again and again with other values, compiled once for the run
    // (for the connection's session: a connection opened again has none of them). Such
    // a statement is given as its text with a "?" for each of its values (`reusedText`,
    // `values`: an empty text binds what the statement as it stands says, '' or NULL)
    // beside the statement as it stands (`statement`), which names the statement in the
    // log and the messages. The compiled statement for `reusedText` bound to `values`; null
    // when it could not be compiled, a failed statement whose error `unprepared` holds
    // (nothing is run in its place).
    QSqlQuery *reused(const QString &reusedText, const QVariantList &values);
    // The query that ran the lookup, before its first row; null when it was refused
    // (lookupFailed).
    QSqlQuery *runLookup(const QString &statement, const QString &reusedText = QString(),
                         const QVariantList &values = QVariantList());
    // The first column of the first row, empty when none.
    QString lookupValue(const QString &statement, const QString &reusedText, const QVariantList &values);
    bool write(const QString &statement, const QString &reusedText = QString(),
               const QVariantList &values = QVariantList());
    // A refused lookup: the writer halted (a fault nothing gets past), the table spoiled
    // (rows written together), or the failure shown, counted and logged.
    void lookupFailed(const QSqlQuery &query, const QString &statement);
    // A refused write, told the same way (statementFailed).
    void writeFailed(const QString &statement, const QSqlError &error, const QString &errorText);
    // Halts the writer when the error is a fault nothing gets past; true then.
    bool haltOn(const QSqlError &error);
    void statementFailed(const QString &statement, const QString &errorText);
    void showFailures();

    // The key a new row of `table` gets: its largest key plus one, the largest keys read
    // once in the table's transaction (on PostgreSQL under the locks of new keys that
    // every writer takes, held to its end) and counted on as rows are added (keyTaken).
    // Outside a table: nextKeyValue. Empty when it could not be read (counted and logged).
    QString newKey(KeyTable table);
    void keyTaken(KeyTable table, const QString &key);
    bool readKeys();

    // The rows numbered `number` below `parentKey`: from the rows read below it, or read.
    QStringList numberedKeys(const QString &parentKey, const QString &number);
    void keepJob(const JobRow &row, const QString &parentKey);
    static JobRow jobRowOf(const QSqlQuery &query);
    // The resource lines of a job, read when they have not been.
    QVector<LineRow> *linesOf(const QString &jobKey);

    // Counts and logs `line` for a job that is not written because `count` rows (none, or
    // several) below `parentKey` have its number; several are said once per table.
    void refuseJob(const QString &parentKey, const QString &jobNumber, int count, const QString &line);
    static QString jobLineRefusal(const QString &jobNumber, const QString &elementKey);
    // Inserts the line (or keeps it for flushTable); `shownNorm` is its norm as the log
    // names it (loggedNorm).
    void addJobLine(const QString &jobKey, const QString &elementKey, const QString &value, const QString &shownNorm,
                    const QString &normBy, const QString &measureKey);
    // "П" or "(П)", spaces taken away, when the document gives the norm so; else empty.
    static QString projectQuantity(const QString &norm);
    // Sends the rows waiting for `pending` together, a few hundred values a statement.
    bool sendPending(Pending pending);
    // Forgets what the table read and counted.
    void forgetTable();

    ImportLog &log;
    bool inTable = false;
    bool oneByOne = false;
    bool spoiledTable = false;
    bool haltedRun = false;
    QSqlError haltFault;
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

    // What the open table read and wrote of the directory.
    QHash<QString, JobRow> jobs;                  // by key
    QHash<QString, QStringList> childrenOf;       // parent key → the keys of all its rows
    QHash<QString, QStringList> numbered;         // "<parent key>|<number>" → keys
    QHash<QString, QVector<LineRow>> lines;       // job key → all its lines, by key
    QHash<QString, QString> elementOfStuff;       // stuff number → element key, empty: none
    QHash<QString, QStringList> unitOfElement;    // element key → {unit key, unit name}
    QHash<QString, QString> measureOfName;        // unit of work volume → key
    QHash<QString, QStringList> listUnitOfName;   // a unit's name → {key, stored name}
    QHash<QString, int> columnLengths;            // "<table>.<column>" → characters, 0: any
    bool keysRead = false;
    qint64 lastKey[KeyTableCount] = {};

    // The rows waiting for flushTable, their values in the order of the statement's
    // columns, and where a row of a key stands among them.
    QVector<QVariantList> pending[PendingCount];
    QHash<QString, int> pendingAt[PendingCount];

    // The compiled statements by their texts, for the session `reusedSession`.
    QHash<QString, QSqlQuery> reusedQueries;
    const void *reusedSession = nullptr;
    QSqlQuery plainQuery;  // a lookup run as its statement stands
    QSqlQuery unprepared;  // the last statement that could not be compiled, with its error
};
