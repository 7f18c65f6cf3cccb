#pragma once
// The order-creation steps and the statements of an order head, shared by every writer
// of work orders (the order head, the copy of an order, the regular-works generator):
// the new key, the next number of the month, the head's INSERT and UPDATE, the accepted
// status line of a request and the deletion of an order with everything hanging on it;
// and the sums that follow an order's lines: a job's materials cost and the order's sums.
// Statements run on mainDatabase through QSqlQueryWithLog; a failed statement is shown
// in the database-error dialog and reported by a false result. An UPDATE or DELETE that
// finds no row (another user deleted it) fails too, with its message put into `refusal`
// for the caller to show once the transaction is rolled back.
#include "documentnumberguard.h"
#include "loadedrow.h"

#include <QDate>
#include <QString>
#include <QVector>

class QWidget;

// The values of one order head as the user sees them: texts as typed, codes and keys as
// the combos hold them, decimal texts with ".", empty for no value.
struct OrderHeadRecord
{
    QDate orderDate;
    QString orderNumber;
    QString ukCode;
    QString serviceFirmCode;
    QString houseCode;
    QString flat;
    QString entrance;
    QString level;
    QString enterCode;
    QString client;          // empty: an order without request (client stays NULL)
    QString phone;
    QString callReason;
    QString priority;
    QDate executeDateStart;
    QDate executeDateEnd;
    QString executeTimeStart;
    QString executeTimeEnd;
    QString accepter;
    QString comment;         // stored cut to its first 500 characters
    QString planKey;
    QString sumFact;
    QString sumPlan;
    QString serviceCode;
    QString expenditureCode;
    QString orderTime;
    QString email;
};

namespace OrderStore {

// Largest stored order key plus one ("1" for no orders); "" after a reported error.
QString newOrderKey();
// The same of the status lines' keys (unique over all orders' lines).
QString newStatusLineKey();
// The guard of the order numbers (unique with the order date; the next number within
// the month of the date by the numbering pattern) for one form or writer; every writer
// of new orders takes its lock before the new key and the number.
DocumentNumberGuard numberGuard();
// "Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! "
QString duplicateText();

QString insertStatement(const QString &orderKey, const OrderHeadRecord &record);
QString updateStatement(const QString &orderKey, const OrderHeadRecord &record);
QString deleteStatement(const QString &orderKey);

// The accepted line (status 30022) of a request: its start moves to the given date and
// time when it exists, else it is written with a new line key. Inside the caller's
// transaction. Refused (the words in `refusal`, nothing written) when the line would start
// after a status that follows it (StatusLineChain).
bool writeAcceptedStatus(QWidget *parent, const QString &orderKey, const QDate &date, const QString &time,
                         QString *refusal);

// Runs an UPDATE or DELETE that must touch at least one row; when it touches none,
// `refusalText` goes to `refusal` and the result is false.
bool execTouchingRow(QWidget *parent, const QString &statement, const QString &refusalText, QString *refusal);

// Deletes the order's job lines, lines, status lines and document links, then the head,
// which must exist. Inside the caller's transaction.
bool deleteOrder(QWidget *parent, const QString &orderKey, QString *refusal);

// The creation steps in one transaction: the lock of the order numbers, new key, the
// next number of the month when the record has none (a given number held by another
// order is refused with duplicateText()), the head, and for a request (a client given)
// its accepted line. The new key goes to `orderKey`; nothing stays written after a
// failure, which is shown to the user.
bool createOrder(QWidget *parent, const OrderHeadRecord &record, QString *orderKey);

// The order's totals of its plan rows and of its fact rows (sum_full), written into the
// order (NULL for an order without jobs) inside the caller's transaction. False with the
// failure in words in `failure` (the database's error, or the order deleted meanwhile).
bool writeOrderSums(const QString &orderKey, QString *sumPlan, QString *sumFact, QString *failure);

// One row of a job as writeJobMaterialsCost() left it: its materials cost and its sum as
// stored (as a query reads them).
struct WrittenJobRow
{
    QString lineKey;
    LoadedRow values;  // cost_materials, sum_full
};

// The plan and fact rows of a job take the materials, machines and personnel stored under
// its fact row `factLineKey`: the materials cost of each row is the total of the lines'
// planned or actual sums, and its sum the sum for the volume plus that cost, as the order
// lines compute them (4 and 2 decimals). Inside the caller's transaction; the rows as
// written go to `written`. False with the failure in words in `failure`.
bool writeJobMaterialsCost(const QString &orderKey, const QString &jobKey, const QString &factLineKey,
                           QVector<WrittenJobRow> *written, QString *failure);

} // namespace OrderStore
