#pragma once
// The statuses of a resident's request (code list 3005) and the order in which a request
// may pass through them.
#include <QString>
#include <QStringList>

namespace OrderStatus {

extern const QString Accepted;      // 30022 "принята"
extern const QString Assigned;      // 30023 "назначен исполнитель"
extern const QString InWork;        // 30024 "в работе"
extern const QString Suspended;     // 30025 "выполнение приостановлено"
extern const QString Completed;     // 30026 "завершена"
extern const QString Refused;       // 30027 "отказ в исполнении"
extern const QString ClientRefused; // 30028 "отказ заявителя"

// The name of a status code as the status window words it; "" for any other code.
QString name(const QString &code);

} // namespace OrderStatus

// The statuses that may follow the given one, as a flat list of name and code pairs in
// the order they are offered; none after a final status (completed or refused) or none.
QStringList statusTransitions(const QString &currentStatus);

// statusTransitions() less the statuses whose rows of the code list another user deleted:
// a status that is gone is never offered (nor stored). When the list cannot be read, all of
// them: the save checks the status chosen.
QStringList offeredStatusTransitions(const QString &currentStatus);
