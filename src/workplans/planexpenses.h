#pragma once
// What the three kinds of expense lines of a work plan ("const", "defect", "manage")
// share: the key column of a kind, the monthly tariff of a line, whether a line has jobs,
// the link of a line to its work order, and the removal of a line's jobs with their
// resources.
#include "loadedrow.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlQueryWithLog;
class QWidget;

namespace PlanExpenses {

// "plan_const_line_key", "plan_defect_line_key" or "plan_manage_line_key"; "" for any
// other word, so that no other text reaches SQL as a column name.
QString lineKeyColumn(const QString &kind);

// The statement with %1, %2, ... replaced by the values, all in one pass: a value that
// holds a "%" followed by digits stays as it is. A placeholder without a value is kept.
QString fillStatement(const QString &statement, const QStringList &values);

// A key as SQL: the digits themselves, "NULL" for an empty key, any other text quoted.
QString keyLiteral(const QString &key);

// The monthly tariff per square metre: total / (area x months), the product rounded to
// 2 decimals and the quotient to 4. Empty when the area is not above zero (the caller
// decides what such a line shows).
QString lineTariff(const QString &area, const QString &months, const QString &total);

// Whether a save of a line writes the column as its user gave it, and is refused when
// another user changed it since the line was read: never the tariff (it follows the
// house's area and the line's cost), nor the cost of a line made of its jobs ("total_sum",
// and "work_sum" of a defect line). PlanTariffs writes those in the save's transaction,
// so that another user's write that moved them turns no edit into a conflict.
bool isTypedColumn(const QString &column, bool costOfJobs);

// The loaded values of those columns of a line: what a save or a deletion of the line
// expects to find still stored.
LoadedRow typedPart(const LoadedRow &loaded, bool costOfJobs);

// Whether the expense line has jobs: its cost is then theirs.
bool lineHasJobs(const QString &planKey, const QString &kind, const QString &lineKey);

// A LEFT JOIN that adds the column `alias`.order_key to the rows of an expense line table
// aliased `lineAlias`: the smallest order made for the line, so that a line linked to
// several orders stays one row.
QString orderJoin(const QString &kind, const QString &lineAlias, const QString &alias);

// Deletes what belongs to an expense line that is deleted: its jobs with their resources,
// and its links to work orders (ZV_Plans_Orders), through `query` (inside the caller's
// transaction); false when a statement fails.
bool deleteLineParts(QSqlQueryWithLog &query, const QString &kind, const QString &lineKey);

// Deletes the links to work orders that name the expense line `lineKey` of the kind. Run
// in the transaction that inserts a line with that key: a link left by a line deleted
// before (by an earlier release, or after its order went) is not passed on to the new
// line, whose "Сформировать наряд-заказ" would open that order.
bool deleteOrderLinks(QSqlQueryWithLog &query, const QString &kind, const QString &lineKey);

// Copies the jobs of an expense line with their resources to the line `toLine` of the
// same kind, inside the caller's transaction: new keys, one after the other in the order
// of the old ones, every other column as stored. False after the first failed statement,
// which is shown over `parent`, or with `refusal` naming a job, coefficient or resource
// element the copies would name and that is no longer there: those they name are locked
// against deletion until the copy is committed (recordreferences.h).
bool copyLineJobs(QWidget *parent, const QString &kind, const QString &lineKey, const QString &toLine,
                  QString *refusal);

// Deletes the resources of one job of a plan through `query`; false when it fails.
bool deleteJobResources(QSqlQueryWithLog &query, const QString &jobLineKey);

// Date of the plan; invalid when the plan has none or is not found.
QDate planDate(const QString &planKey);

} // namespace PlanExpenses
