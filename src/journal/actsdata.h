#pragma once
// The reads behind the acts of completed work: the condition that picks the fact lines
// of work orders (ZV_Order_Lines rows with plan = 1; plan lines never count) for the
// criteria of the acts, their total sum, the detail rows with the subtotals of each call
// reason in a house and the total of each house, and the names and posts of the
// organisations that sign. The database is only read.
//
// Criteria are texts, an empty one leaving its criterion out: periodFrom and periodTo
// "yyyymm" as the period picker gives them, a house code, a call-reason key (a group of
// reasons stands for its member reasons), an expenditure code and a job key.
#include <QString>
#include <Qt>

class QStandardItemModel;

// Kinds of the detail rows (column ActsKindColumn of the detail).
enum ActsRowKind { ActsLineRow = 1, ActsReasonRow = 2, ActsHouseRow = 3 };
// Columns of the detail: 0 line number, 1 order number, 2 order date, 3 execution
// start, 4 house and flat (or the house total's caption), 5 call reason (or the reason
// subtotal's caption), 6 job number, 7 full job name, 8 unit, 9 volume, 10 sum,
// 11 materials, 12 working time, 13 the row kind.
enum { ActsDetailColumns = 14, ActsKindColumn = 13, ActsSumColumn = 10 };
// The amounts of the detail are those the acts print: the volume and the working time to
// four places, the sums in kopecks, each subtotal and house total the sum of the printed
// lines it stands for. A line row keeps its exact stored amounts under this role.
enum { ActsExactRole = Qt::UserRole + 1 };

// " AND ..." conditions of the criteria on the orders ZVO and their lines OL.
QString actsCriteriaCondition(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                              const QString &reasonKey, const QString &expenditureCode, const QString &jobKey);

// The sum of sum_full of the fact lines as the database gives it; empty when there is no
// line or the statement fails (a message box shows the driver's error).
QString sumOrdersForCriteria(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                             const QString &reasonKey, const QString &expenditureCode, const QString &jobKey);

// Clears the detail and fills it with the line rows (numbered from 1) of each house by
// date, then the subtotal of each of the house's call reasons (left out with
// collapseReasons), then the house total; houses by street code and house number. A
// failing statement is shown in a message box and leaves the rows read so far.
void actsDetailQuery(QStandardItemModel *detail, const QString &periodFrom, const QString &periodTo,
                     const QString &houseCode, const QString &reasonKey, const QString &expenditureCode,
                     const QString &jobKey, bool collapseReasons);

// The total of the acts as they print it: the sum of the printed line rows of the detail
// and, rounded to kopecks, what the stored total of the criteria (sumOrdersForCriteria)
// holds beyond their exact amounts (lines that the detail cannot show).
QString actsPrintedTotal(const QStandardItemModel &detail, const QString &storedTotal);

// Of the one organisation marked with contractorType in zv_contractors (0 customer,
// 1 contractor): kind 0 its name, kind 1 the post of the signer, a blank and its name,
// kind 2 the signer's name; signer 1 the first, 2 the second, any other the third
// signatory. Empty when no organisation or more than one has the mark.
QString contractorSigner(int kind, int contractorType, int signer);
