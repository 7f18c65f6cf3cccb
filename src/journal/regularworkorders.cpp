/*
 * Writes one work order per call for a month of a series, and offers the arithmetic and
 * coefficient lookups behind its figures. writeOrder drives the writing in one transaction: lock,
 * look for the month's existing orders, take a number, check the references, insert the head, then
 * the plan and fact lines, and commit. A step that fails gives an empty text or false, and the
 * later ones are skipped. The reason gathers in failure and details, which the next writeOrder
 * clears, so a caller reads them between calls.
 */
#include "regularworkorders.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "calendardays.h"
#include "columnfigures.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "maintransaction.h"
#include "orderinfokey.h"
#include "orderstore.h"
#include "regularworklist.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "transactionlock.h"

#include <QObject>
#include <QSqlError>
#include <QStringList>

#include <tuple>

namespace {

// Decimals of the sums and prices the order tables keep.
const int storedDecimals = 4;

// Serves both as a type that coefficient() compares with and as a fragment of the LIKE patterns;
// those are matched against lower(), so it has to stay in lower case.
QString executionType()
{
    return QStringLiteral("вып");
}

// An empty text counts as zero, so the decimal helpers get a number for figures left blank.
QString numberOrZero(const QString &number)
{
    return number.isEmpty() ? QStringLiteral("0") : number;
}

// A sum of zero or more cut (not rounded) to whole kopecks.
QString truncatedKopecks(const QString &sum)
{
    // With "66.6666" the point is at 2 and left(5) keeps "66.66"; the rounding that follows then
    // has nothing left to round up.
    const int point = sum.indexOf(QLatin1Char('.'));
    return roundNumber(point < 0 ? sum : sum.left(point + 3), 2);
}

} // namespace

// In the initialisers the outer name is the member and the inner one the parameter. The series is
// copied, so later changes in the caller's record do not reach a run.
RegularWorkOrders::RegularWorkOrders(const RegularWorkSeries &series, QWidget *parent)
    : series(series)
    , parent(parent)
{
}

QStringList RegularWorkOrders::monthSums(const QString &plannedSum, int months)
{
    if (months < 1)
        return QStringList();
    const QString whole = roundNumber(numberOrZero(plannedSum), 2);
    const QString count = QString::number(months);
    // Each month's share cut to kopecks; the kopecks that leaves over go one each to the
    // first months.
    const QString share = truncatedKopecks(divideNumbers(whole, count));
    // What the cut shares leave is fewer kopecks than there are months, so one pass of the loop
    // hands out all of them. For 0.02 over three months the share is 0.00 and two kopecks are
    // left: 0.01, 0.01, 0.00.
    const QString left = subtractNumbers(whole, multiplyNumbers(share, count, 2));
    QString kopecksLeft = multiplyNumbers(left, QStringLiteral("100"), 0);
    QStringList sums;
    for (int month = 0; month < months; ++month) {
        const bool extra = compareNumbers(kopecksLeft, QStringLiteral(">"), QStringLiteral("0"));
        sums << (extra ? addNumbers(share, QStringLiteral("0.01")) : share);
        if (extra)
            kopecksLeft = subtractNumbers(kopecksLeft, QStringLiteral("1"));
    }
    return sums;
}

QString RegularWorkOrders::coefficient(bool plan, const QString &type, const QDate &date, const QString &jobKey)
{
    if (type != executionType())
        return validCoefficient(date, shortNameCondition(plan, type));
    // Without a job the key stays empty and executionCoefficient answers "1" without a query.
    const QString key = jobKey.isEmpty() ? QString()
                                         : selectByFilter(QStringLiteral("zv_jobs"), QStringLiteral("koeff_vyp"),
                                                          QStringLiteral("job_key"), sqlValue(jobKey), true);
    return executionCoefficient(date, key);
}

// For "страх" the plan's condition is LIKE '%страх%' and not LIKE '%страх%вып%', the fact's just
// the latter. The text starts with " AND" because validCoefficient appends it straight to its
// WHERE clause.
QString RegularWorkOrders::shortNameCondition(bool plan, const QString &type)
{
    const QString typePattern = likeEscaped(type.toLower());
    const QString withExecution = sqlQuoted(QStringLiteral("%%1%%2%").arg(typePattern, executionType()));
    return plan ? QStringLiteral(" AND lower(koef_name_short) LIKE %1 AND NOT (lower(koef_name_short) LIKE %2)")
                      .arg(sqlQuoted(QStringLiteral("%%1%").arg(typePattern)), withExecution)
                : QStringLiteral(" AND lower(koef_name_short) LIKE %1").arg(withExecution);
}

QString RegularWorkOrders::executionCoefficient(const QDate &date, const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("1");
    return validCoefficient(date, QStringLiteral(" AND koef_key = %1").arg(keyLiteral(key)));
}

// The start date is inclusive and the end date exclusive: a coefficient running from 1 January to
// 1 March still counts on 28 February but not on 1 March. Equal start dates are settled by the
// higher koef_key, so the choice does not vary between runs.
QString RegularWorkOrders::validCoefficient(const QDate &date, const QString &condition)
{
    // Of several coefficients valid at once the latest started counts.
    const QString value = selectText(
        fillPlaceholders(QStringLiteral("SELECT koef_value FROM %2zv_koeff WHERE (start_date<=%1) AND "
                                        "(end_date IS NULL OR end_date>%1)%3 ORDER BY start_date DESC, koef_key DESC"),
                         {DbDialect::dateLiteral(date), tablePrefix, condition}));
    return value.isEmpty() ? QStringLiteral("1") : value;
}

// For a sum of 1000, a time of 4, other 0.1 and insurance 0.15 the surcharges are 1.25 and the
// price is 1000 / 4 / 1.25 = 200. Adding back 20 and 30 gives 250 a unit, and four units give the
// 1000 again.
QString RegularWorkOrders::price(const QString &sumFull, const QString &laborTime, const QString &other,
                                 const QString &insurance)
{
    const QString surcharges = addNumbers(addNumbers(numberOrZero(other), numberOrZero(insurance)), QStringLiteral("1"));
    const QString time = numberOrZero(laborTime);
    const QString sum = numberOrZero(sumFull);
    // A time of zero skips the first division, and the whole sum is then priced as one unit.
    if (compareNumbers(time, QStringLiteral(">"), QStringLiteral("0")))
        return divideNumbers(divideNumbers(sum, time), surcharges);
    return divideNumbers(sum, surcharges);
}

// An empty list means a free month only while *failed is unset. The flag is only ever set to true
// here, so the caller initialises it to false and passes a valid pointer.
QStringList RegularWorkOrders::monthOrders(int year, int month, bool *failed) const
{
    RegularWorkListCriteria c;
    c.expenditureCode = series.expenditureCode;
    c.callReason = series.callReason;
    c.ukCode = series.ukCode;
    c.serviceCode = series.serviceCode;
    c.serviceFirmCode = series.serviceFirmCode;
    c.houseCode = series.houseCode;
    QSqlQuery query(mainDatabase);
    QStringList orders;
    const QDate first(year, month, 1);
    // The last day comes from stepping a month ahead and a day back, which gives 28 or 29 February
    // as the year has it.
    if (!query.exec(regularWorkSeriesOrdersQuery(c, series.jobKey, first, first.addMonths(1).addDays(-1)))) {
        errorMessage(parent, query);
        *failed = true;
        return orders;
    }
    while (query.next())
        orders << QObject::tr("№ %1 от %2").arg(variantText(query.value(0)), variantText(query.value(1)));
    return orders;
}

RegularWorkOrders::Outcome RegularWorkOrders::writeOrder(int year, int month, const QString &monthSum,
                                                         QString *orderKey, QStringList *holders)
{
    failure.clear();
    details.clear();
    QSqlError beginError;
    if (!MainTransaction::beginOn(mainDatabase, &beginError)) {
        noteFailure(beginError);
        fail();
        return Failed;
    }
    // The series' months are read and written by one writer at a time; then the order
    // numbers, as every creator of orders takes them.
    bool failed = !lockForTransaction(parent, QStringLiteral("regular works of house ") + series.houseCode);
    // The lookup has to follow the lock: made earlier, it could miss an order that another run
    // commits while this one waits.
    const QStringList issued = failed ? QStringList() : monthOrders(year, month, &failed);
    if (!failed && !issued.isEmpty()) {
        MainTransaction::rollback(parent);
        if (holders)
            *holders = issued;
        return AlreadyIssued;
    }
    // Declared at function level, so the guard stays in scope until after the commit or the
    // rollback.
    DocumentNumberGuard numbers = OrderStore::numberGuard();
    failed = failed || !numbers.lock(parent);
    const QDate date(year, month, firstWorkingDay(month, year));
    // From here an empty text carries a failure onward: no key means no number, and no number
    // means no reference check and no insert.
    const QString key = failed ? QString() : OrderStore::newOrderKey();
    const QString number = key.isEmpty() ? QString() : numbers.propose(date);
    // What the order names is there, and stays until it is committed.
    if (!number.isEmpty())
        failure = RecordReferences::refusal(series.references);
    bool ok = !number.isEmpty() && failure.isEmpty() && writeHead(key, number, date, monthSum);
    if (ok && !series.jobKey.isEmpty()) {
        // Worked out once, so the plan and fact lines share the same norm and labour time.
        const Line line = jobLine(date);
        ok = writeLine(true, key, date, monthSum, line) && writeLine(false, key, date, monthSum, line);
    }
    if (!ok) {
        fail();
        return Failed;
    }
    if (!mainDatabase.commit()) {
        noteFailure(mainDatabase.lastError());
        fail();
        return Failed;
    }
    // Handed out only after the commit, so the caller never gets the key of an order that was
    // rolled back.
    if (orderKey)
        *orderKey = key;
    return Issued;
}

bool RegularWorkOrders::writeHead(const QString &orderKey, const QString &orderNumber, const QDate &date,
                                  const QString &monthSum)
{
    OrderHeadRecord head;
    head.orderDate = date;
    head.orderNumber = orderNumber;
    head.ukCode = series.ukCode;
    head.serviceFirmCode = series.serviceFirmCode;
    head.houseCode = series.houseCode;
    head.callReason = series.callReason;
    // Plan and fact start out with the same sum, as both lines do in writeLine.
    head.sumPlan = monthSum;
    head.sumFact = monthSum;
    head.serviceCode = series.serviceCode;
    head.expenditureCode = series.expenditureCode;
    head.executeDateStart = date;
    head.executeDateEnd = date;
    return exec(OrderStore::insertStatement(orderKey, head));
}

// A norm of 0.5 with a coefficient of 1.2 gives 0.6, and a volume of 10 makes the time 6; a typed
// execution time replaces only the time. The coefficient's key is kept but its value is looked up
// for each date, since it may change between the months of a run.
RegularWorkOrders::Line RegularWorkOrders::jobLine(const QDate &date)
{
    // The job's norm and execution coefficient are read once a run.
    if (!jobRead) {
        laborNorm = selectByFilter(QStringLiteral("zv_jobs"), QStringLiteral("labor_norm"), QStringLiteral("job_key"),
                                   sqlValue(series.jobKey), true);
        executionKey = selectByFilter(QStringLiteral("zv_jobs"), QStringLiteral("koeff_vyp"),
                                      QStringLiteral("job_key"), sqlValue(series.jobKey), true);
        jobRead = true;
    }
    const QString execution = executionCoefficient(date, executionKey);
    Line line;
    line.norm = roundNumber(multiplyNumbers(numberOrZero(laborNorm), execution, 8), 6);
    line.laborTime = series.executionTime.isEmpty()
                         ? roundNumber(multiplyNumbers(line.norm, numberOrZero(series.volume), 8), 6)
                         : series.executionTime;
    return line;
}

bool RegularWorkOrders::writeLine(bool plan, const QString &orderKey, const QDate &date, const QString &monthSum,
                                  const Line &line)
{
    // The key follows the highest one in the table, so the plan line must be inserted before the
    // fact line asks for its own, or both would get the same key.
    const QString lineKey = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Order_Lines").arg(tablePrefix));
    if (lineKey.isEmpty())
        return false;
    const QString insurance = validCoefficient(date, shortNameCondition(plan, QStringLiteral("страх")));
    const QString other = validCoefficient(date, shortNameCondition(plan, QStringLiteral("проч")));
    // Insurance and other are multiplied from the unrounded price; each figure is rounded only
    // once, for storing.
    const QString unitPrice = price(monthSum, line.laborTime, other, insurance);
    const QString linePrice = roundNumber(unitPrice, storedDecimals);
    const QString lineInsurance = roundNumber(multiplyNumbers(unitPrice, insurance, 6), storedDecimals);
    const QString lineOther = roundNumber(multiplyNumbers(unitPrice, other, 6), storedDecimals);
    // Every figure as its column keeps it (NUMERIC(17,4); the norm and the time, in columns
    // of no shape, with their six decimals), or no line written.
    const QString side = plan ? QObject::tr("план") : QObject::tr("факт");
    const ColumnFigures::Column column = ColumnFigures::numeric(17, storedDecimals);
    const ColumnFigures::Column hours = ColumnFigures::numeric(21, 6);
    const QList<std::tuple<QString, QString, ColumnFigures::Column>> figures{
        {QObject::tr("Норма"), line.norm, hours},
        {QObject::tr("Время"), line.laborTime, hours},
        {QObject::tr("Стоимость единицы"), linePrice, column},
        {QObject::tr("Страховые взносы"), lineInsurance, column},
        {QObject::tr("Прочие"), lineOther, column}};
    for (const auto &figure : figures) {
        const QString beyond = ColumnFigures::refusal(QObject::tr("«%1» (%2)").arg(std::get<0>(figure), side),
                                                      std::get<1>(figure), std::get<2>(figure));
        if (!beyond.isEmpty()) {
            failure = QObject::tr("%1 Измените объем, время или сумму.").arg(beyond);
            return false;
        }
    }
    // The order matches placeholders %1 to %12. The month's sum fills both sum_by_volume and
    // sum_full, and the labour time both norm_by and temp_by. The plan flag is appended as %13
    // although its column comes first; it is '0' for the plan line and '1' for the fact line, the
    // reverse of the bool.
    const QStringList values = {
        sqlValue(lineKey),
        sqlValue(orderKey),
        sqlValue(series.jobKey),
        sqlValue(series.volume),
        sqlValue(line.norm),
        sqlValue(line.laborTime),
        sqlValue(linePrice),
        sqlValue(lineInsurance),
        sqlValue(lineOther),
        sqlValue(monthSum),
        sqlValue(monthSum),
        sqlValue(line.laborTime),
    };
    return exec(fillPlaceholders(
        QStringLiteral("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, "
                       "insurance, other, sum_by_volume, sum_full, temp_by) VALUES (%13, %1, %2, %3, %4, %5, %6, %7, "
                       "%8, %9, %10, %11, %12)"),
        values + QStringList{plan ? QStringLiteral("'0'") : QStringLiteral("'1'")}));
}

// Keeps the error for the caller instead of showing it; the rollback is left to writeOrder, which
// calls fail() once a step returns false.
bool RegularWorkOrders::exec(const QString &statement)
{
    QSqlQueryWithLog query(mainDatabase);
    if (query.exec(statement))
        return true;
    debugSqlFailure(statement, query.lastError().text());
    noteFailure(query.lastError());
    return false;
}

void RegularWorkOrders::noteFailure(const QSqlError &error)
{
    // A recognised kind of error has a sentence of its own and needs no details; otherwise the
    // general sentence is kept and the raw text goes to details.
    failure = concurrentSaveText(error);
    if (!failure.isEmpty())
        return;
    failure = QObject::tr("Ошибка базы данных: сообщите о ней администратору (её текст — в подробностях "
                          "сообщения).");
    details = error.text();
}

void RegularWorkOrders::fail()
{
    // Nothing waits for the user here: the caller tells the run's failures at its end, a
    // lost server connection (opened again for the months that follow) among them.
    QString lost;
    // A lost connection replaces whatever reason was noted before, along with its details.
    if (MainTransaction::rollbackUntold(&lost)) {
        failure = lost;
        details.clear();
        return;
    }
    // Still empty when the failing step left no reason here, as after a failed lookup in
    // monthOrders, which shows its own message.
    if (failure.isEmpty())
        failure = QObject::tr("Ошибка базы данных: её текст показан в отдельном сообщении.");
}
