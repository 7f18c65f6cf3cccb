#include "statuslinechain.h"

#include "appglobals.h"
#include "database.h"
#include "refbookdates.h"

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

} // namespace

bool StatusLineChain::read(QWidget *parent, const QString &orderKey)
{
    lines.clear();
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT line_key, status_key, date_start, time_start, date_end, time_end FROM "
                                   "%2ZV_Orders_log WHERE order_key = %1")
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
        lines << line;
    }
    std::sort(lines.begin(), lines.end(), earlier);
    return true;
}

int StatusLineChain::indexOf(const QString &key) const
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).key == key)
            return i;
    }
    return -1;
}

const StatusLineChain::Line *StatusLineChain::before(const QString &key) const
{
    const int at = indexOf(key);
    return at > 0 ? &lines.at(at - 1) : nullptr;
}

const StatusLineChain::Line *StatusLineChain::after(const QString &key) const
{
    const int at = indexOf(key);
    return at >= 0 && at + 1 < lines.size() ? &lines.at(at + 1) : nullptr;
}

const StatusLineChain::Line *StatusLineChain::latestBut(const QString &key) const
{
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).key != key)
            return &lines.at(i);
    }
    return nullptr;
}

const StatusLineChain::Line *StatusLineChain::line(const QString &key) const
{
    const int at = indexOf(key);
    return at >= 0 ? &lines.at(at) : nullptr;
}

QString StatusLineChain::shownStart(const QDateTime &start)
{
    return start.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
