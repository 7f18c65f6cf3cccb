#include "statuslinechain.h"

#include "appglobals.h"
#include "database.h"
#include "orderstatuses.h"
#include "refbookdates.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Earlier in the chain: no start before a start, then by start, then by key.
bool earlier(const StatusLineChain::Line &a, const StatusLineChain::Line &b)
{
    if (a.start.isValid() != b.start.isValid())
        return !a.start.isValid();
    if (a.start != b.start)
        return a.start < b.start;
    return a.key.toLongLong() < b.key.toLongLong();
}

// A stored date and time as one moment: invalid without a date, 00:00 without a time.
QDateTime storedMoment(const QVariant &date, const QVariant &time)
{
    const QDate day = RefBookDates::storedDate(date);
    if (!day.isValid())
        return QDateTime();
    const QTime clock = QTime::fromString(variantText(time).left(5), QStringLiteral("HH:mm"));
    return QDateTime(day, clock.isValid() ? clock : QTime(0, 0));
}

// A status as the refusals name it: its name, or its code when it has none.
QString statusName(const QString &code)
{
    const QString name = OrderStatus::name(code);
    return name.isEmpty() ? code : name;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("StatusLineChain", text);
}

} // namespace

QString StatusLineChain::executor(const QString &workerKey, const QString &brigadeKey)
{
    if (!brigadeKey.isEmpty())
        return QLatin1Char('b') + brigadeKey;
    if (!workerKey.isEmpty())
        return QLatin1Char('w') + workerKey;
    return QString();
}

QString StatusLineChain::shown(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

bool StatusLineChain::read(QWidget *parent, const QString &orderKey)
{
    lines.clear();
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT line_key, status_key, date_start, time_start, date_end, time_end, "
                                   "worker_key, brigade_key FROM %2ZV_Orders_log WHERE order_key = %1")
                        .arg(sqlValue(orderKey), tablePrefix))) {
        errorMessage(parent, query);
        return false;
    }
    while (query.next()) {
        Line line;
        line.key = variantText(query.value(0));
        line.status = variantText(query.value(1));
        line.start = storedMoment(query.value(2), query.value(3));
        line.end = storedMoment(query.value(4), query.value(5));
        line.executor = executor(variantText(query.value(6)), variantText(query.value(7)));
        lines << line;
    }
    std::sort(lines.begin(), lines.end(), earlier);
    return true;
}

const StatusLineChain::Line *StatusLineChain::line(const QString &key) const
{
    for (const Line &stored : lines) {
        if (stored.key == key)
            return &stored;
    }
    return nullptr;
}

const StatusLineChain::Line *StatusLineChain::accepted() const
{
    for (const Line &stored : lines) {
        if (stored.status == OrderStatus::Accepted)
            return &stored;
    }
    return nullptr;
}

bool StatusLineChain::sameChain(const QString &executor, const Line &other)
{
    return executor.isEmpty() || other.executor.isEmpty() || other.executor == executor;
}

bool StatusLineChain::latestOfChain(const QString &executor, const Line *replaced, Line *latest) const
{
    bool found = false;
    for (const Line &stored : lines) {
        const Line &asItWillStand = replaced && stored.key == replaced->key ? *replaced : stored;
        if (!sameChain(executor, asItWillStand))
            continue;
        if (!found || earlier(*latest, asItWillStand))
            *latest = asItWillStand;
        found = true;
    }
    return found;
}

StatusLineChain::Fault StatusLineChain::corrected(const Line &changed) const
{
    Fault fault;
    fault.status = changed.status;
    fault.start = changed.start;
    fault.end = changed.end;
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i) {
        if (lines.at(i).key == changed.key)
            at = i;
    }
    if (at >= 0) {
        const Line &stored = lines.at(at);
        if (stored.start == changed.start && stored.end == changed.end && stored.executor == changed.executor)
            return fault;
    }
    if (changed.end.isValid() && changed.start.isValid() && changed.end < changed.start) {
        fault.kind = Fault::EndsBeforeStart;
        return fault;
    }
    // Its neighbours in its chain, as stored.
    const Line *prior = nullptr;
    const Line *next = nullptr;
    for (int i = at - 1; i >= 0 && !prior; --i) {
        if (sameChain(changed.executor, lines.at(i)))
            prior = &lines.at(i);
    }
    for (int i = at + 1; i < lines.size() && !next; ++i) {
        if (sameChain(changed.executor, lines.at(i)))
            next = &lines.at(i);
    }
    const auto passes = [&fault](Fault::Kind kind, const Line *other) {
        fault.kind = kind;
        fault.otherStatus = other->status;
        fault.since = other->start;
        return fault;
    };
    if (prior && prior->start.isValid() && changed.start < prior->start)
        return passes(Fault::StartsBefore, prior);
    if (next && next->start.isValid() && changed.start > next->start)
        return passes(Fault::StartsAfter, next);
    if (next && next->start.isValid() && changed.end.isValid() && changed.end > next->start)
        return passes(Fault::EndsAfterNext, next);
    return fault;
}

StatusLineChain::Fault StatusLineChain::added(const Line &line, const Line *follows) const
{
    Fault fault;
    fault.status = line.status;
    fault.start = line.start;
    const auto before = [&fault](const Line &other) {
        fault.kind = Fault::StartsBefore;
        fault.otherStatus = other.status;
        fault.since = other.start;
        return fault;
    };
    if (follows && follows->start.isValid() && line.start < follows->start)
        return before(*follows);
    Line latest;
    if (latestOfChain(line.executor, follows, &latest) && latest.start.isValid() && line.start < latest.start)
        return before(latest);
    return fault;
}

QString StatusLineChain::Fault::statusText() const
{
    const QString name = statusName(status);
    switch (kind) {
    case EndsBeforeStart:
        return tr("Статус «%1» не сохранен: он не может окончиться раньше, чем начался (%2). Укажите окончание не "
                  "раньше начала.")
            .arg(name, shown(start));
    case StartsBefore:
        return tr("Статус «%1» не сохранен: он не может начинаться раньше статуса «%2», начатого %3. Укажите дату и "
                  "время не раньше.")
            .arg(name, statusName(otherStatus), shown(since));
    case StartsAfter:
        return tr("Статус «%1» не сохранен: он не может начинаться позже статуса «%2», начатого %3. Укажите дату и "
                  "время не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case EndsAfterNext:
        return tr("Статус «%1» не сохранен: он не может окончиться позже начала статуса «%2», начатого %3. Укажите "
                  "окончание не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case None:
        break;
    }
    return QString();
}

QString StatusLineChain::Fault::requestText() const
{
    const QString name = statusName(status);
    switch (kind) {
    case EndsBeforeStart:
        return tr("Заявка не сохранена: её статус «%1» окончен %2 и не может начинаться позже. Укажите дату и время "
                  "заявки не позже.")
            .arg(name, shown(end));
    case StartsBefore:
        return tr("Заявка не сохранена: её статус «%1» не может начинаться раньше статуса «%2», начатого %3. Укажите "
                  "дату и время заявки не раньше.")
            .arg(name, statusName(otherStatus), shown(since));
    case StartsAfter:
        return tr("Заявка не сохранена: её статус «%1» не может начинаться позже статуса «%2», начатого %3. Укажите "
                  "дату и время заявки не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case EndsAfterNext:
        return tr("Заявка не сохранена: её статус «%1» окончен %2, позже начала статуса «%3», начатого %4. Исправьте "
                  "окончание в окне «Статус заявки».")
            .arg(name, shown(end), statusName(otherStatus), shown(since));
    case None:
        break;
    }
    return QString();
}
