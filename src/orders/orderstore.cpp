#include "orderstore.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"
#include "orderinfokey.h"
#include "orderstatussql.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>
#include <QObject>
#include <QSqlQuery>

namespace {

const int commentLength = 500;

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
            sqlValue(r.comment.left(commentLength)),
            sqlValue(r.planKey),
            sqlValue(r.sumFact),
            sqlValue(r.sumPlan),
            sqlValue(r.serviceCode),
            sqlValue(r.expenditureCode),
            sqlValue(r.orderTime),
            sqlValue(r.email)};
}

const char *const headColumns =
    "order_date, order_number, UK_code, ServiseFirm_code, house_code, object_info, entrance, level_num, "
    "enter_code, client, telefon, call_reason, priority, execute_date_start, execute_date_end, "
    "execute_time_start, execute_time_end, accepter_name, comment, plan_key, sum_fact, sum_plan, service_code, "
    "expenditure_code, order_time, email";

// Told when the order head saves a request (a new order has no status line yet): there
// "Фильтр" reads the list anew.
QString vanishedStatusLine()
{
    return QObject::tr("Заявка не сохранена: её строку статуса \"принята\" удалил другой пользователь. "
                       "Нажмите \"Фильтр\" и выберите заявку в списке снова.");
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

QString newOrderKey()
{
    return nextKeyValue(QStringLiteral("SELECT MAX(order_key) FROM %1ZV_Orders").arg(tablePrefix));
}

DocumentNumberGuard numberGuard()
{
    return DocumentNumberGuard(QStringLiteral("zv_orders"), QStringLiteral("order_key"), QStringLiteral("order_date"),
                               QStringLiteral("order_number"));
}

QString duplicateText()
{
    return QObject::tr("Наряд-заказ с таким номером и такой датой уже существует. Информация не сохранена! ");
}

QString insertStatement(const QString &orderKey, const OrderHeadRecord &record)
{
    return QStringLiteral("INSERT INTO ZV_Orders (order_key, %1) VALUES (%2, %3)")
        .arg(QLatin1String(headColumns), keyLiteral(orderKey), headValues(record).join(QLatin1String(", ")));
}

QString updateStatement(const QString &orderKey, const OrderHeadRecord &record)
{
    return QStringLiteral("UPDATE ZV_Orders SET (%1) = (%2) WHERE order_key = %3")
        .arg(QLatin1String(headColumns), headValues(record).join(QLatin1String(", ")), keyLiteral(orderKey));
}

QString deleteStatement(const QString &orderKey)
{
    return QStringLiteral("DELETE FROM %2ZV_Orders WHERE order_key = %1").arg(sqlValue(orderKey), tablePrefix);
}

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
    const QString lineKey =
        selectText(QStringLiteral("SELECT line_key FROM %1zv_orders_log WHERE order_key = %2 AND status_key = %3")
                       .arg(tablePrefix, keyLiteral(orderKey), QLatin1String(acceptedOrderStatus)));
    if (!lineKey.isEmpty()) {
        return execTouchingRow(parent,
                               QStringLiteral("UPDATE ZV_Orders_log SET (date_start, time_start)= (%2, %3) "
                                              "WHERE line_key = %1")
                                   .arg(lineKey, dateValue(date), sqlValue(time)),
                               vanishedStatusLine(), refusal);
    }
    const QString newLineKey = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Orders_log").arg(tablePrefix));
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
    const QStringList children = {
        QStringLiteral("DELETE FROM %1ZV_Order_Job_Lines WHERE line_key IN "
                       "(SELECT line_key FROM %1ZV_Order_Lines WHERE order_key = %2)"),
        QStringLiteral("DELETE FROM %1ZV_Order_Lines WHERE order_key = %2"),
        QStringLiteral("DELETE FROM %1ZV_Orders_log WHERE order_key = %2"),
        QStringLiteral("DELETE FROM %1zv_scanned_documents WHERE Order_key = %2"),
    };
    // The order is locked first, as the savings of its lines lock it: lines another user
    // is saving are either committed before and deleted here, or refused after.
    lockHeadRow(tablePrefix + QLatin1String("ZV_Orders"), QLatin1String("order_key = ") + key);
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
    const QString key = ok ? newOrderKey() : QString();
    ok = ok && !key.isEmpty();
    QString refusal;
    if (ok && head.orderNumber.isEmpty()) {
        head.orderNumber = numbers.propose(head.orderDate);
        ok = !head.orderNumber.isEmpty();
    } else if (ok) {
        bool failed = false;
        if (!numbers.holder(parent, head.orderDate, head.orderNumber, QString(), &failed).isEmpty())
            refusal = duplicateText();
        ok = !failed && refusal.isEmpty();
    }
    if (ok) {
        QSqlQueryWithLog query(mainDatabase);
        ok = execReported(parent, query, insertStatement(key, head));
    }
    if (ok && !head.client.isEmpty())
        ok = writeAcceptedStatus(parent, key, head.orderDate, head.orderTime, &refusal);
    if (!ok) {
        MainTransaction::rollback(parent);
        if (refusal == duplicateText())
            QMessageBox::critical(nullptr, QObject::tr("Ошибка"), refusal, QMessageBox::Ok);
        else if (!refusal.isEmpty())
            QMessageBox::warning(parent, QObject::tr("Внимание!"), refusal, QMessageBox::Ok);
        return false;
    }
    if (!MainTransaction::commit(parent))
        return false;
    if (orderKey)
        *orderKey = key;
    return true;
}

} // namespace OrderStore
