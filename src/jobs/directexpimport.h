#pragma once
// The import of direct expenses: the rows of the first table of a word-processing XML
// document whose first cell holds a job number (it begins with a digit once its spaces
// are removed) give that job's unit costs, cells 2 to 6: direct expenses, workers'
// wages, operation of machines, machine operators' wages, materials. The job is found by
// its number and those five columns of zv_jobs are updated; each update is committed on
// its own and logged.
#include <QString>

class ImportLog;
class QDomDocument;

class DirectExpImport
{
public:
    explicit DirectExpImport(ImportLog &log);

    void run(const QDomDocument &document);

    // Writes the five sums of the job with that number (a sum that is no number is
    // written as NULL). A job that is not found or an update that is refused counts as
    // an error with the line "НЕ удалось обновить работу <number>".
    void updateJob(const QString &jobNumber, const QString &directSum, const QString &workerSum,
                   const QString &mechanismSum, const QString &mechanicSum, const QString &materialSum);

private:
    void refuse(const QString &jobNumber);

    ImportLog &log;
};
