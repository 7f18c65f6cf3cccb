#pragma once
// The jobs of the jobs directory as an estimate line takes them: the job's number and
// unit, its overhead and profit shares (its own coefficients, or for a job without one the
// estimate's default shares of the code lists, keys 20051 and 20101), and its unit costs.
// One statement reads them for the window that prices a line, for the repricing of an
// estimate's stored lines and for the upgrade that judges lines of an earlier release.
#include "smetalinecosts.h"

#include <QHash>
#include <QString>

class QSqlDatabase;
class QSqlError;

namespace SmetaJobs {

struct Job
{
    QString key;
    QString number;
    QString measureKey;
    QString overheadShare;
    QString profitShare;
    SmetaLineCosts::DirectoryCosts costs;
};

// The jobs that `condition` names (a condition on zv_jobs under the alias ZJ, its values
// written as literals), by their keys, read on `db` by one statement. False with the
// database's error when it failed.
bool read(const QSqlDatabase &db, const QString &condition, QHash<QString, Job> *jobs, QSqlError *error);

// The condition of the jobs of an estimate's stored lines, and of every stored line.
QString ofEstimateLines(const QString &smetaKey);
QString ofAllEstimateLines();

} // namespace SmetaJobs
