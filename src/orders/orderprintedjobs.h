#pragma once
// The jobs of work orders as their documents print them: the one list of an order's
// fact lines (ZV_Order_Lines rows with plan = 1) and their amounts in kopecks, behind the
// work order's list of jobs and the acts of completed work alike. So a figure that both
// state is the same by construction.
//
// The work order lists every fact line of the order, as its tab "Состав" lists the jobs:
// also one whose job another user deleted from the directory (named as the tab names it,
// orderJobNameSql) and one whose job has no plan line; a job of several plan lines once.
// The lines come in the order of the jobs' names, lines of one name by their keys. Their
// amounts of money (insurance, other costs, the sum for the volume, the cost of
// materials, the sum) print in kopecks: a line's sum for the volume and cost of materials
// add up to its sum, the kopeck of a tie going in turn down the list (PrintedLines); the
// totals row is the sum of the printed lines.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The values of a fact line, as stored (PrintedJobLine::stored).
enum PrintedJobValue {
    JobFullName,
    JobVolume,
    JobTime,
    JobNorm,
    JobNormBy,
    JobPrice,
    JobInsurance,
    JobOther,
    JobSumByVolume,
    JobCostMaterials,
    JobSumFull,
    JobValueCount,
    // The amounts printed in kopecks: JobInsurance to JobSumFull.
    FirstJobAmount = JobInsurance,
    JobAmountCount = JobValueCount - JobInsurance
};

struct PrintedJobLine
{
    QString lineKey;
    QString jobKey;
    // The stored values by PrintedJobValue (numbers without the zeros of their column's
    // scale; empty for none); the name as orderJobNameSql gives it.
    QStringList stored;
    // The amounts JobInsurance to JobSumFull as printed, by PrintedJobValue minus
    // FirstJobAmount; empty where the line has none.
    QStringList printed;

    QString printedAmount(int value) const { return printed.value(value - FirstJobAmount); }
};

struct PrintedOrderJobs
{
    QString orderKey;
    // The lines in the order of the list.
    QList<PrintedJobLine> lines;
    // The totals row of the list: the sums of the printed amounts of the lines (by
    // PrintedJobValue minus FirstJobAmount); empty where no line has one.
    QStringList totals;
};

// Each order of the keys that `orderKeys` gives (a SELECT of order keys, or one key as an
// SQL literal) handed to `take` as soon as its lines are read, by their keys; orders
// without fact lines are left out. With `amountsOnly` the lines' stored values before
// JobInsurance are left empty (not read). False after a failed statement, which is shown
// in a message box ("Ошибка") when `tell`; the orders handed over before it stay so.
bool forEachPrintedOrder(const QString &orderKeys, bool tell, bool amountsOnly,
                         const std::function<void(const PrintedOrderJobs &)> &take);

// The one order; its key, and no lines, when it has no fact line.
PrintedOrderJobs printedOrderJobs(const QString &orderKey, bool tell, bool *ok = nullptr);

// The name of a job of an order's line that is gone from the directory, as the order's
// tab "Состав", its questions and its documents name it: "работа с кодом 12 (нет в
// списке)".
QString unlistedOrderJobName(const QString &jobKey);

// SQL text of the name of an order line's job: `name`, the full name of a job joined to
// the line (LEFT JOIN, its key `joinedKey`), or unlistedOrderJobName of the key the line
// holds (`storedKey`) where the join found none.
QString orderJobNameSql(const QString &name, const QString &storedKey, const QString &joinedKey);
