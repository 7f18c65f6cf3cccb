/*
 * Names the statuses of a request and tells which may follow the current one. Choices travel as a
 * flat list of name and code in turn, so codes sit at the odd indexes. The offered choices are the
 * permitted ones narrowed to the codes present in the internal lists table.
 */
#include "orderstatuses.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace OrderStatus {

const QString Accepted = QStringLiteral("30022");
const QString Assigned = QStringLiteral("30023");
const QString InWork = QStringLiteral("30024");
const QString Suspended = QStringLiteral("30025");
const QString Completed = QStringLiteral("30026");
const QString Refused = QStringLiteral("30027");
const QString ClientRefused = QStringLiteral("30028");

QString name(const QString &code)
{
    static const char *const names[] = {"принята",   "назначен исполнитель", "в работе",       "выполнение приостановлено",
                                        "завершена", "отказ в исполнении",   "отказ заявителя"};
    // The codes run without gaps, so the distance from the first is the index: "30024" gives 2, "в
    // работе". The names must keep that order.
    const int index = code.toInt() - Accepted.toInt();
    // Text that is no number becomes 0 and falls below the range; comparing the text back turns
    // down forms such as "030024".
    if (index < 0 || index > 6 || code != QString::number(code.toInt()))
        return QString();
    return QCoreApplication::translate("OrderStatus", names[index]);
}

} // namespace OrderStatus

// A completed, refused or unknown status matches no branch and gives an empty list.
QStringList statusTransitions(const QString &currentStatus)
{
    using namespace OrderStatus;
    QStringList codes;
    if (currentStatus == Accepted)
        codes = QStringList{Assigned, Refused, ClientRefused};
    else if (currentStatus == Assigned)
        codes = QStringList{InWork, Refused, ClientRefused};
    else if (currentStatus == InWork)
        codes = QStringList{Suspended, Completed};
    else if (currentStatus == Suspended)
        codes = QStringList{Assigned, InWork, Completed};
    QStringList pairs;
    for (const QString &code : qAsConst(codes))
        pairs << name(code) << code;
    return pairs;
}

QStringList offeredStatusTransitions(const QString &currentStatus)
{
    const QStringList all = statusTransitions(currentStatus);
    // Also keeps the IN list below from being empty.
    if (all.isEmpty())
        return all;
    QStringList codes;
    for (int i = 1; i < all.size(); i += 2)
        codes << all.at(i);
    QSqlQuery query(mainDatabase);
    // If the read fails, the choices are offered unfiltered.
    if (!execRead(query, QStringLiteral("SELECT internal_list_key FROM %1internal_lists WHERE internal_list_key IN (%2)")
                             .arg(tablePrefix, codes.join(QLatin1String(", ")))))
        return all;
    QStringList present;
    while (query.next())
        present << variantText(query.value(0));
    // Walking the full list again keeps its order, whatever order the rows came in.
    QStringList offered;
    for (int i = 1; i < all.size(); i += 2) {
        if (present.contains(all.at(i)))
            offered << all.at(i - 1) << all.at(i);
    }
    return offered;
}
