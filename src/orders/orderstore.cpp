/*
 * Builds the SQL of work order heads and carries out the writes that belong together around them.
 * createOrder() runs its own transaction: it locks the numbering, picks key and number, inserts
 * the head and, for a named client, the accepted status line. The other writers open no
 * transaction and leave it to the caller to roll back. writeAcceptedStatus() and deleteOrder()
 * show the database errors of their statements and hand back words for a refusal, whereas the two
 * sum writers show nothing and return the failure as text.
 */
#include "orderstore.h"

#include "appglobals.h"
#include "columnfigures.h"
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "maintransaction.h"
#include "orderinfokey.h"
#include "ordersqltexts.h"
#include "orderstatussql.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"
#include "statuslinechain.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString dateValue(const QDate &date)
{
    return DbDialect::dateLiteral(date);
}

// Columns 2 to 27 of the head in the order of its statements: the values after the key.
QStringList headValues(const OrderHeadRecord &r)
{
    return {dateValue(r.orderDate),
            sqlValue(r.orderNumber),
            sqlValue(r.ukCode),
            sqlValue(r.serviceFirmCode),
            sqlValue(r.houseCode),
            sqlValue(r.flat),
            sqlValue(r.entrance),
            sqlValue(r.level),
            sqlValue(r.enterCode),
            sqlValue(r.client),
            sqlValue(r.phone),
            sqlValue(r.callReason),
            sqlValue(r.priority),
            dateValue(r.executeDateStart),
            dateValue(r.executeDateEnd),
            sqlValue(r.executeTimeStart),
            sqlValue(r.executeTimeEnd),
            sqlValue(r.accepter),
            sqlValue(r.comment),
            sqlValue(r.planKey),
            sqlValue(r.sumFact),
            sqlValue(r.sumPlan),
            sqlValue(r.serviceCode),
            sqlValue(r.expenditureCode),
            sqlValue(r.orderTime),
            sqlValue(r.email)};
}

// The order must match headValues() value for value, since both statements pair the two lists by
// position; sum_fact stands before sum_plan in both. The key is left out so that one list serves
// INSERT and UPDATE.
const char *const headColumns =
    "order_date, order_number, UK_code, ServiseFirm_code, house_code, object_info, entrance, level_num, "
    "enter_code, client, telefon, call_reason, priority, execute_date_start, execute_date_end, "
    "execute_time_start, execute_time_end, accepter_name, comment, plan_key, sum_fact, sum_plan, service_code, "
    "expenditure_code, order_time, email";

// Told when the order head saves a request (a new order has no status line yet): there
// Alt+R reads the request anew.
QString vanishedStatusLine()
{
    return QObject::tr("Заявка не сохранена: её строку статуса \"принята\" удалил другой пользователь. "
                       "Обновите (Alt+R), чтобы увидеть, что записано.");
}

bool execReported(QWidget *parent, QSqlQueryWithLog &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    errorMessage(parent, query);
    return false;
}

} // namespace

namespace OrderStore {

// Reads a key without reserving it, so two writers asking at once would get the same one;
// createOrder() calls it only under the number lock. With 41 as the largest stored key the result
// is 42.
QString newOrderKey()
{
    return nextKeyValue(QStringLiteral("SELECT MAX(order_key) FROM %1ZV_Orders").arg(tablePrefix));
}

QString newStatusLineKey()
{
    return nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Orders_log").arg(tablePrefix));
}

DocumentNumberGuard numberGuard()
{
    return DocumentNumberGuard(QStringLiteral("zv_orders"), QStringLiteral("order_key"), QStringLiteral("order_date"),
                               QStringLiteral("order_number"));
}

// The text also marks the duplicate case: createOrder() compares its refusal with it to choose
// between an error box and a warning.
QString duplicateText()
{
    return QObject::tr("Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! ");
}

// All parts go in through one arg() call, which does not scan inserted text again, so "%3" typed
// into a comment stays as typed. Chained calls would replace it.
QString insertStatement(const QString &orderKey, const OrderHeadRecord &record)
{
    return QStringLiteral("INSERT INTO ZV_Orders (order_key, %1) VALUES (%2, %3)")
        .arg(QLatin1String(headColumns), keyLiteral(orderKey), headValues(record).join(QLatin1String(", ")));
}

// Writes all the head columns, so the record must be filled in whole: a field left empty
// overwrites the stored value.
QString updateStatement(const QString &orderKey, const OrderHeadRecord &record)
{
    return QStringLiteral("UPDATE ZV_Orders SET (%1) = (%2) WHERE order_key = %3")
        .arg(QLatin1String(headColumns), headValues(record).join(QLatin1String(", ")), keyLiteral(orderKey));
}

QString deleteStatement(const QString &orderKey)
{
    return QStringLiteral("DELETE FROM %2ZV_Orders WHERE order_key = %1").arg(sqlValue(orderKey), tablePrefix);
}

// After a database error `refusal` stays as it was, because the error has been shown; the caller
// can tell the two failures apart by it. A null `refusal` drops the words.
bool execTouchingRow(QWidget *parent, const QString &statement, const QString &refusalText, QString *refusal)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!execReported(parent, query, statement))
        return false;
    if (query.numRowsAffected() > 0)
        return true;
    if (refusal)
        *refusal = refusalText;
    return false;
}

bool writeAcceptedStatus(QWidget *parent, const QString &orderKey, const QDate &date, const QString &time,
                         QString *refusal)
{
    // The accepted line as it will stand is checked with the request's other lines as
    // they are stored now: it opens every executor's course.
    StatusLineChain chain;
    if (!chain.read(parent, orderKey))
        return false;
    // The copy keeps the stored line's key and other fields, so the chain judges it with only
    // status and start changed. Without a stored line the key stays empty, which selects the
    // INSERT below.
    StatusLineChain::Line accepted;
    if (const StatusLineChain::Line *stored = chain.accepted())
        accepted = *stored;
    accepted.status = QLatin1String(acceptedOrderStatus);
    accepted.start = StatusLineChain::moment(date, time);
    StatusLineChain::Save save;
    save.corrected = &accepted;
    const StatusLineChain::Fault fault = chain.refusal(save);
    if (fault.refused()) {
        if (refusal)
            *refusal = fault.requestText();
        return false;
    }
    // Only the start moves; the end and the executor stay as stored. A line started at 09:00 and
    // now given 10:30 keeps its key and takes the new time.
    if (!accepted.key.isEmpty()) {
        return execTouchingRow(parent,
                               QStringLiteral("UPDATE ZV_Orders_log SET (date_start, time_start)= (%2, %3) "
                                              "WHERE line_key = %1")
                                   .arg(keyLiteral(accepted.key), dateValue(date), sqlValue(time)),
                               vanishedStatusLine(), refusal);
    }
    // The key goes into the INSERT unquoted, so an empty one, left by a failed read, would make
    // broken SQL.
    const QString newLineKey = newStatusLineKey();
    if (newLineKey.isEmpty())
        return false;
    QSqlQueryWithLog query(mainDatabase);
    return execReported(parent, query,
                        QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, "
                                       "date_end, time_start, time_end, worker_key) VALUES (%1, %2, %3, %4, NULL, "
                                       "%5, NULL, NULL)")
                            .arg(keyLiteral(orderKey), newLineKey, QLatin1String(acceptedOrderStatus),
                                 dateValue(date), sqlValue(time)));
}

bool deleteOrder(QWidget *parent, const QString &orderKey, QString *refusal)
{
    const QString key = keyLiteral(orderKey);
    // Job lines are found through ZV_Order_Lines, so they must go while those rows still exist;
    // with the lines deleted first the subselect would be empty and the job lines would stay
    // behind. In each text %1 is the table prefix and %2 the order key.
    const QStringList children = {
        QStringLiteral("DELETE FROM %1ZV_Order_Job_Lines WHERE line_key IN "
                       "(SELECT line_key FROM %1ZV_Order_Lines WHERE order_key = %2)"),
        QStringLiteral("DELETE FROM %1ZV_Order_Lines WHERE order_key = %2"),
        QStringLiteral("DELETE FROM %1ZV_Orders_log WHERE order_key = %2"),
        QStringLiteral("DELETE FROM %1zv_scanned_documents WHERE Order_key = %2"),
        // A plan's expense line made for the order no longer names it: a line given the
        // same key later never opens an order that is gone.
        QStringLiteral("DELETE FROM %1ZV_Plans_Orders WHERE order_key = %2"),
    };
    // The order is locked first, as the savings of its lines lock it: lines another user
    // is saving are either committed before and deleted here, or refused after. A lock
    // that could not be taken refuses the deletion.
    QSqlError lockError;
    const HeadRowState head =
        lockHeadRow(tablePrefix + QLatin1String("ZV_Orders"), QLatin1String("order_key = ") + key, &lockError);
    // Only a failed lock stops here. For an order already gone the child deletions still run, and
    // the last DELETE, touching no row, gives the refusal.
    if (head == HeadRowState::Failed) {
        if (refusal)
            *refusal = failureText(lockError);
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    for (const QString &statement : children) {
        if (!execReported(parent, query, statement.arg(tablePrefix, key)))
            return false;
    }
    return execTouchingRow(parent, deleteStatement(orderKey),
                           QObject::tr("Запись не удалена: её уже удалил другой пользователь. Обновите список."),
                           refusal);
}

bool createOrder(QWidget *parent, const OrderHeadRecord &record, QString *orderKey)
{
    if (!MainTransaction::begin(parent))
        return false;
    OrderHeadRecord head = record;
    DocumentNumberGuard numbers = numberGuard();
    // The key and the number are read under the lock, so that two creations at once
    // neither take the same key nor the same number.
    bool ok = numbers.lock(parent);
    // From here each step runs only while `ok` holds, so the first failure skips the rest and
    // reaches the rollback below.
    const QString key = ok ? newOrderKey() : QString();
    ok = ok && !key.isEmpty();
    QString refusal;
    if (ok && head.orderNumber.isEmpty()) {
        head.orderNumber = numbers.propose(head.orderDate);
        ok = !head.orderNumber.isEmpty();
    } else if (ok) {
        // An empty holder can mean a free number or a failed read; `failed` tells them apart, so
        // that an unreadable table is not taken for a free number.
        bool failed = false;
        if (!numbers.holder(parent, head.orderDate, head.orderNumber, QString(), &failed).isEmpty())
            refusal = duplicateText();
        ok = !failed && refusal.isEmpty();
    }
    if (ok) {
        QSqlQueryWithLog query(mainDatabase);
        ok = execReported(parent, query, insertStatement(key, head));
    }
    // The head is inserted first because the status line refers to its key. The line starts at the
    // order's own date and time.
    if (ok && !head.client.isEmpty())
        ok = writeAcceptedStatus(parent, key, head.orderDate, head.orderTime, &refusal);
    if (!ok) {
        // The rollback comes before the message box, which waits for the user; otherwise the
        // transaction would stay open as long as the box does. With an empty refusal nothing is
        // shown here.
        MainTransaction::rollback(parent);
        if (refusal == duplicateText())
            WindowMessage::critical(parent, QObject::tr("Ошибка"), refusal, QMessageBox::Ok);
        else if (!refusal.isEmpty())
            WindowMessage::warning(parent, QObject::tr("Внимание!"), refusal, QMessageBox::Ok);
        return false;
    }
    if (!MainTransaction::commit(parent))
        return false;
    if (orderKey)
        *orderKey = key;
    return true;
}

// One query splits sum_full by the plan flag. Lines of 100 and 50 with plan = 0 and one of 120
// with plan = 1 give a planned sum of 150 and an actual sum of 120. An order with plan lines alone
// gets an actual sum of 0, not an empty one. Both outputs are set before the checks, so they count
// only with a true result.
bool writeOrderSums(const QString &orderKey, QString *sumPlan, QString *sumFact, QString *failure)
{
    QSqlQuery totals(mainDatabase);
    if (!totals.exec(QStringLiteral("SELECT sum(case when zv_order_lines.plan = 0 then zv_order_lines.sum_full else 0 "
                                    "end), sum(case when zv_order_lines.plan = 1 then zv_order_lines.sum_full else 0 "
                                    "end) FROM %2zv_order_lines WHERE zv_order_lines.order_key = %1")
                         .arg(sqlValue(orderKey), tablePrefix))) {
        *failure = failureText(totals.lastError());
        return false;
    }
    // An order without jobs has no sums, as a new order.
    const bool summed = totals.next();
    *sumPlan = summed ? variantText(totals.value(0)) : QString();
    *sumFact = summed ? variantText(totals.value(1)) : QString();
    // The sums as their columns keep them, or nothing written.
    const ColumnFigures::Column column = ColumnFigures::numeric(17, 4);
    // NUMERIC(17,4) leaves 13 digits before the point. The actual sum is checked only when the
    // planned one fits, so the message names one figure at a time.
    QString beyond = ColumnFigures::refusal(QObject::tr("Сумма наряд-заказа по плану"), *sumPlan, column);
    if (beyond.isEmpty())
        beyond = ColumnFigures::refusal(QObject::tr("Сумма наряд-заказа по факту"), *sumFact, column);
    if (!beyond.isEmpty()) {
        *failure = QObject::tr("%1 Уменьшите объемы или цены работ.").arg(beyond);
        return false;
    }
    QSqlQueryWithLog update(mainDatabase);
    if (!update.exec(OrderSqlTexts::updateStatement(QStringLiteral("ZV_Orders"),
                                                    {QStringLiteral("sum_plan"), QStringLiteral("sum_fact")},
                                                    OrderSqlTexts::literals({*sumPlan, *sumFact}),
                                                    QStringLiteral("order_key = ") + sqlValue(orderKey)))) {
        *failure = failureText(update.lastError());
        return false;
    }
    if (update.numRowsAffected() == 0) {
        *failure = QObject::tr("Суммы наряд-заказа не записаны: его удалил другой пользователь. Обновите список.");
        return false;
    }
    return true;
}

// Totals the lines under the fact row, reads the job's plan and fact rows, then updates and
// rereads each. After a failure `written` may hold the rows done so far, so it counts only with a
// true result; a job without rows succeeds with an empty list. The order's own sums are not
// touched: writeOrderSums() has to follow.
bool writeJobMaterialsCost(const QString &orderKey, const QString &jobKey, const QString &factLineKey,
                           QVector<WrittenJobRow> *written, QString *failure)
{
    written->clear();
    // The totals as the job lines add their list up: exactly, a line without a sum adding
    // nothing.
    QSqlQuery lines(mainDatabase);
    if (!lines.exec(QStringLiteral("SELECT sum_plan, sum_fact FROM %2ZV_Order_Job_Lines WHERE line_key = %1")
                        .arg(sqlValue(factLineKey), tablePrefix))) {
        *failure = failureText(lines.lastError());
        return false;
    }
    // Index 0 collects sum_plan and index 1 sum_fact, matching both the SELECT's column order and
    // the plan flag of the order lines. Planned sums of 10.5 and 4.25 leave 14.75 in totals[0].
    QString totals[2];
    while (lines.next()) {
        for (int plan = 0; plan <= 1; ++plan)
            totals[plan] = addNumbers(totals[plan], variantText(lines.value(plan)));
    }
    lines.finish();
    QSqlQuery rows(mainDatabase);
    if (!rows.exec(QStringLiteral("SELECT line_key, plan, sum_by_volume FROM %3ZV_Order_Lines WHERE order_key = %1 "
                                  "AND job_key = %2 AND plan IN (0, 1)")
                       .arg(sqlValue(orderKey), sqlValue(jobKey), tablePrefix))) {
        *failure = failureText(rows.lastError());
        return false;
    }
    // Read whole before any of them is written.
    struct JobRow
    {
        QString lineKey;
        int plan;
        QString sumByVolume;
    };
    QVector<JobRow> jobRows;
    while (rows.next())
        jobRows.append({variantText(rows.value(0)), rows.value(1).toInt() == 0 ? 0 : 1, variantText(rows.value(2))});
    rows.finish();
    const QStringList columns = {QStringLiteral("cost_materials"), QStringLiteral("sum_full")};
    for (const JobRow &row : jobRows) {
        const QString lineKey = row.lineKey;
        const QString total = totals[row.plan];
        // The fields of the order lines: the cost with 4 decimals, the sum with 2.
        const QString cost = total.isEmpty() ? QString() : roundNumber(total, 4);
        // The sum is built from the cost already rounded, so the two stored figures agree. A total
        // of 10.12344 gives a cost of 10.1234; with 5 for the volume the sum is 15.1234, stored as
        // 15.12.
        QString sumFull = addNumbers(row.sumByVolume, cost);
        if (!sumFull.isEmpty())
            sumFull = roundNumber(sumFull, 2);
        // As the columns keep them (NUMERIC(17,4)), or nothing written.
        const ColumnFigures::Column column = ColumnFigures::numeric(17, 4);
        const QString side = row.plan == 0 ? QObject::tr("план") : QObject::tr("факт");
        // Rows handled earlier in the loop are already updated when this one is refused, so the
        // caller has to roll back.
        QString beyond = ColumnFigures::refusal(QObject::tr("«Затраты на материалы» (%1)").arg(side), cost, column);
        if (beyond.isEmpty())
            beyond = ColumnFigures::refusal(QObject::tr("«Сумма работы» (%1)").arg(side), sumFull, column);
        if (!beyond.isEmpty()) {
            *failure = QObject::tr("%1 Уменьшите объемы или цены.").arg(beyond);
            return false;
        }
        const QString condition = QStringLiteral("line_key = ") + sqlValue(lineKey);
        QSqlQueryWithLog update(mainDatabase);
        if (!update.exec(OrderSqlTexts::updateStatement(QStringLiteral("ZV_Order_Lines"), columns,
                                                        OrderSqlTexts::literals({cost, sumFull}), condition))) {
            *failure = failureText(update.lastError());
            return false;
        }
        // Reading the row back gives `written` the figures as the database returns them, not the
        // texts computed here. The SELECT must name its columns in the order of `columns`.
        QSqlQuery stored(mainDatabase);
        if (!stored.exec(QStringLiteral("SELECT cost_materials, sum_full FROM %1ZV_Order_Lines WHERE %2")
                             .arg(tablePrefix, condition))
            || !stored.next()) {
            *failure = failureText(stored.lastError());
            return false;
        }
        written->append({lineKey, LoadedRow::fromQuery(stored, columns)});
    }
    return true;
}

} // namespace OrderStore
