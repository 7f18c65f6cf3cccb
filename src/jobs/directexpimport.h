#pragma once
// The import of direct expenses: the rows of the first table of a word-processing XML
// document whose first cell holds a job number (it begins with a digit once its spaces
// are removed) give that job's unit costs, cells 2 to 6: direct expenses, workers'
// wages, operation of machines, machine operators' wages, materials. The job is found by
// its number and those five columns of zv_jobs are updated; each update is committed on
// its own and logged.
//
// A row is written whole or not at all: a sum cell that holds neither a number nor a dash
// ("-", "–", "—" or "−", the documents' sign for none), a row without all five sums, a
// number that no job or several jobs have, or an update the database refuses leaves
// every stored sum of the job as it was, counts as an error and is logged with its
// reason ("нет в справочнике работ" for a number the directory does not have). A number
// that a row above gave is written as that row gives it: the later row is refused alike,
// naming both rows of the table. A fault
// after which nothing can be written (stopsImport: the server's connection lost, the
// disk full, …) stops the run at its row: told once, and logged with the rows not
// written.
#include <QString>
#include <QStringList>
#include <QVector>

class ImportLog;
class QDomDocument;
class QSqlError;
class QDomElement;

class DirectExpImport
{
public:
    explicit DirectExpImport(ImportLog &log);

    void run(const QDomDocument &document);

    // What keeps the document from holding the table the import reads (its first table,
    // with rows that begin with a job number), in words that tell what it is instead;
    // empty when it holds one.
    static QString documentFault(const QDomDocument &document);
    // True when a row of the table begins with a job number.
    static bool holdsJobRows(const QDomElement &table);

    // The captions of the five sums, in the order of their cells, and their columns.
    static const QStringList &sumCaptions();
    static const QStringList &sumColumns();

    // Writes the five sums of the job with that number, as the row's cells read them
    // (spaces removed, "," read as "."): a number, or a dash or nothing for none (NULL).
    // A sum that is neither refuses the row. Only a job whose sums the document changes
    // is written and logged, each changed sum from old to new; the others are counted
    // and the count logged at the end of the run.
    void updateJob(const QString &jobNumber, const QString &directSum, const QString &workerSum,
                   const QString &mechanismSum, const QString &mechanicSum, const QString &materialSum);

private:
    // The job number of a row: its first cell without spaces when it begins with a digit,
    // else empty (headers, section rows).
    static QString jobNumberOf(const QVector<QDomElement> &cells);
    // Counts the row and logs "НЕ удалось обновить работу <number>: <reason>".
    void refuse(const QString &jobNumber, const QString &reason);
    // Ends the run at the row of that job: the fault told, the log's line.
    void stop(const QString &jobNumber, const QSqlError &error);

    ImportLog &log;
    int unchanged = 0;
    bool stopped = false;
};
