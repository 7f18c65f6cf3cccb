#include "orderstatuses.h"

#include <QCoreApplication>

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
    const int index = code.toInt() - Accepted.toInt();
    if (index < 0 || index > 6 || code != QString::number(code.toInt()))
        return QString();
    return QCoreApplication::translate("OrderStatus", names[index]);
}

} // namespace OrderStatus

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
