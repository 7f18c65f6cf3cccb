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
#include <QHash>
#include <QString>
#include <QStringList>
#include <Qt>

class QSqlQuery;
class QStandardItemModel;

// The reason criterion of the lines whose call reason belongs to no group of reasons
// (or that have none): the acts of the groups and this one hold every line once.
extern const QString ActsUngroupedReasons;

// Kinds of the detail rows (column ActsKindColumn of the detail).
enum ActsRowKind { ActsLineRow = 1, ActsReasonRow = 2, ActsHouseRow = 3 };
// Columns of the detail: 0 line number, 1 order number, 2 order date, 3 execution
// start, 4 house and flat (or the house total's caption), 5 call reason (or the reason
// subtotal's caption), 6 job number, 7 full job name, 8 unit, 9 volume, 10 sum,
// 11 materials, 12 working time, 13 the row kind.
enum { ActsDetailColumns = 14, ActsKindColumn = 13, ActsSumColumn = 10, ActsMaterialsColumn = 11 };
// Columns of actsLinesStatement: those of a line row of the detail from the order number
// to the working time (the dates as stored), then the house's name, the call reason's
// key, the house's code and the line's key.
enum ActsLineValue {
    ActsOrderNumberValue,
    ActsOrderDateValue,
    ActsExecuteDateValue,
    ActsObjectValue,
    ActsReasonNameValue,
    ActsJobNumberValue,
    ActsJobNameValue,
    ActsMeasureValue,
    ActsVolumeValue,
    ActsSumValue,
    ActsMaterialsValue,
    ActsTimeValue,
    ActsHouseNameValue,
    ActsReasonKeyValue,
    ActsHouseCodeValue,
    ActsLineKeyValue
};
// The amounts of the detail are those the acts print: the volume and the working time to
// four places, the sum and the cost of materials in kopecks as the line's work order
// prints them (actsPrintedAmounts), each subtotal and house total the sum of the printed
// lines it stands for. A line row keeps its exact stored amounts under this role.
enum { ActsExactRole = Qt::UserRole + 1 };

// A fact line's sum and cost of materials in kopecks.
struct ActsLineAmounts
{
    QString sum;
    QString materials;
};

// " AND ..." conditions of the criteria on the orders ZVO and their lines OL.
QString actsCriteriaCondition(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                              const QString &reasonKey, const QString &expenditureCode, const QString &jobKey);

// The sum of sum_full of the fact lines as the database gives it; empty when there is no
// line or the statement fails (a message box shows the driver's error).
QString sumOrdersForCriteria(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                             const QString &reasonKey, const QString &expenditureCode, const QString &jobKey);

// The sums and costs of materials of the fact lines that the condition (of
// actsCriteriaCondition) picks, by line key, as the orders' documents print them: every
// fact line of such an order is read through the one list of the order's printed jobs
// (orderprintedjobs.h) that its work order prints, so an amount of an order is printed
// the same on the work order, the act and the acts summary. A failing statement is shown
// in a message box and gives no amounts.
QHash<QString, ActsLineAmounts> actsPrintedAmounts(const QString &condition);

// How many reads of the acts have failed (each told) since the program started: a print
// that counts more after filling than before has not read all it would show.
int actsFailedReads();

// The fact lines that the condition picks (columns ActsLineValue), as the acts and the
// acts summary list them: houses by street code and house number, within a house by
// date, order and line. A line whose job is gone from the directory is listed, named as
// the order's tab "Состав" names it (orderJobNameSql), without a number or unit; lines of
// a house missing from its table come after the others, the house marked «нет в списке»
// as the order list marks it.
QString actsLinesStatement(const QString &condition);

// The amounts of a line of actsLinesStatement as the acts and the summary show them:
// volume and working time to four places, the sum and the cost of materials in kopecks
// as the line's work order prints them (`printed`, by line key, of actsPrintedAmounts).
QStringList actsLineAmounts(const QSqlQuery &line, const QHash<QString, ActsLineAmounts> &printed);

// Clears the detail and fills it with the line rows (numbered from 1) of each house by
// date (then by order and line), as the acts summary lists them; a run of lines of one
// call reason is followed by its subtotal (left out with collapseReasons), the house's
// lines by the house total; houses by street code and house number. A failing statement
// is shown in a message box and leaves the rows read so far.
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
