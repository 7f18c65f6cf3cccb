/*
 * Gathers the price indexes to try for a house, tests a stored figure at them through the caller's
 * predicate, and words the change for the notes. The order of the list matters: judge stops at the
 * first index that gives the figure, while indexesGiving tries them all.
 */
#include "upgradedfigures.h"

#include "businesslookups.h"
#include "decimaltext.h"
#include "shownnumbers.h"

#include <QCoreApplication>

namespace UpgradedFigures {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UpgradedFigures", text);
}

} // namespace

HouseIndexes::HouseIndexes(const QSqlDatabase &db)
    : m_db(db)
{
}

bool HouseIndexes::of(const QString &houseCode, const QString &own, QStringList *indexes, QSqlError *error)
{
    // A failed read returns before the insert, so the next call reads again and `indexes` stays
    // untouched; an empty result is kept like any other.
    if (!m_read.contains(houseCode)) {
        QStringList read;
        if (!housePriceIndexes(m_db, houseCode, &read, error))
            return false;
        m_read.insert(houseCode, read);
    }
    indexes->clear();
    if (!own.isEmpty())
        indexes->append(own);
    for (const QString &index : m_read.value(houseCode)) {
        // With own 8.55 and 7.1, 8.55 read, the list is 8.55, 7.1.
        if (own.isEmpty() || !compareNumbers(index, QStringLiteral("="), own))
            indexes->append(index);
    }
    return true;
}

Verdict judge(const QStringList &indexes, const GivesAt &givesAt)
{
    for (const QString &index : indexes) {
        if (givesAt(index))
            return {false, index};
    }
    // The default verdict is typed, also for an empty list.
    return {};
}

QStringList indexesGiving(const QStringList &indexes, const GivesAt &givesAt)
{
    QStringList giving;
    for (const QString &index : indexes) {
        if (givesAt(index))
            giving << index;
    }
    return giving;
}

QString shownIndex(const QString &index)
{
    return shownFigure(index, 2, 7, false);
}

QString change(const QString &what, const QString &before, const QString &after, const QString &unit)
{
    const auto figure = [&unit](const QString &shown) {
        if (shown.isEmpty())
            return tr("без суммы");
        return unit.isEmpty() ? shown : shown + QLatin1Char(' ') + unit;
    };
    // One arg() call fills all three places, so a "%2" inside `what` stays text.
    return tr("%1 %2 → %3").arg(what, figure(before), figure(after));
}

} // namespace UpgradedFigures
