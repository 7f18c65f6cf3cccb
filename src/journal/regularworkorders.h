#pragma once
// The work orders of a series of regular works, one per month: the order head (a work
// order without request, dated on the first working day of its month, numbered within
// the month) and, when the series names a job, its plan line and fact line, costed with
// the job's labour norm and the coefficients valid at the order date. Each order is
// written in a transaction of its own on mainDatabase, through the order-creation steps
// of the work orders; a failed statement rolls its order back whole, and why it failed
// is kept for the caller to tell (failureReason), so that a run over many months tells
// its failures once.
//
// The series is the orders of its house, its attributes and its job: an attribute left
// empty is an order without it, and another job of the same house and attributes is
// another series. A month is issued under a lock keyed by the house, and only when the
// series has no order of that month yet, checked inside the month's transaction: two
// users, or two runs, never issue a month twice, and a run repeated after a failure
// issues just the months still missing.
#include "recordreferences.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlError;
class QWidget;

// What every order of the series carries: codes as the combos hold them (empty for
// none), decimal texts with ".".
struct RegularWorkSeries
{
    QString houseCode;
    QString ukCode;
    QString serviceFirmCode;
    QString callReason;
    QString serviceCode;
    QString expenditureCode;
    QString jobKey;          // empty: orders without lines
    QString volume;
    QString executionTime;   // typed labour time; empty: the norm times the volume
    // The records the codes above name, as the window shows them: each month's order is
    // written only while they are all there (recordreferences.h).
    QList<RecordReference> references;
};

class RegularWorkOrders
{
public:
    explicit RegularWorkOrders(const RegularWorkSeries &series, QWidget *parent = nullptr);

    enum Outcome {
        Issued,         // the month's order was committed
        AlreadyIssued,  // the series has an order of the month: nothing written
        Failed          // nothing written; failureReason says why
    };
    // Writes the order of the month with the sum for the month, unless the series has
    // one already (its orders of the month, "№ 5 от 01.03.2013", go to `holders`). The
    // new key goes to `orderKey`.
    Outcome writeOrder(int year, int month, const QString &monthSum, QString *orderKey = nullptr,
                       QStringList *holders = nullptr);

    // Why the last writeOrder failed: a sentence in Russian (a full disk, a busy database,
    // a database that may only be read, another user's save at the same moment, or a
    // database error of no such kind, whose text is then in failureDetails).
    QString failureReason() const { return failure; }
    QString failureDetails() const { return details; }

    // The series' orders dated in the month, as "№ 5 от 01.03.2013"; *failed is set when
    // the lookup failed (it is reported).
    QStringList monthOrders(int year, int month, bool *failed) const;

    // The planned sum shared by the months in kopecks that add up to it: each month has the
    // sum divided by the months, cut to kopecks, and the kopecks that leaves over go one
    // each to the first months (1000 over three months: 333.34, 333.33, 333.33; 200:
    // 66.67, 66.67, 66.66; 10000.01: 3333.34, 3333.34, 3333.33).
    static QStringList monthSums(const QString &plannedSum, int months);

    // The value of a coefficient valid at the date (started on or before it, not yet
    // ended), "1" when there is none. `type` "вып" is the job's execution coefficient
    // (koeff_vyp of the job; "1" without asking when the job names none); any other
    // type is found by the short name: the plan's contains the type and not the type
    // followed by "вып", the fact's contains the type followed by "вып".
    static QString coefficient(bool plan, const QString &type, const QDate &date, const QString &jobKey);

    // The price of a unit of labour time: the sum divided by the labour time when that
    // is above zero, then by 1 + other + insurance; truncated quotients.
    static QString price(const QString &sumFull, const QString &laborTime, const QString &other,
                         const QString &insurance);

private:
    struct Line
    {
        QString norm;
        QString laborTime;
    };

    bool writeHead(const QString &orderKey, const QString &orderNumber, const QDate &date, const QString &monthSum);
    bool writeLine(bool plan, const QString &orderKey, const QDate &date, const QString &monthSum, const Line &line);
    Line jobLine(const QDate &date);
    // The condition on the coefficients' short names of the type, of the plan or of the
    // fact (see coefficient).
    static QString shortNameCondition(bool plan, const QString &type);
    // The value of the job's execution coefficient `key` valid at the date; "1" without one.
    static QString executionCoefficient(const QDate &date, const QString &key);
    // The value of the coefficient of the condition valid at the date; "1" without one.
    static QString validCoefficient(const QDate &date, const QString &condition);
    bool exec(const QString &statement);
    // Keeps the words for the database's error `error` of a failed statement.
    void noteFailure(const QSqlError &error);
    // Rolls the order back; a failure that was reported where it happened is named so.
    void fail();

    RegularWorkSeries series;
    QWidget *parent = nullptr;
    QString failure;
    QString details;
    // The job's labour norm and the key of its execution coefficient, once read.
    bool jobRead = false;
    QString laborNorm;
    QString executionKey;
};
