/*
 * Keeps the latest cost and tariff text of each expense kind in two hashes, and sums or formats
 * them on request. Only set() fills the hashes, so both hold the same keys.
 */
#include "tariffkindvalues.h"

#include "decimaltext.h"
#include "shownnumbers.h"

#include <QStringList>

namespace {

const QStringList &kindWords()
{
    // The match is case-sensitive: "CONST" is no kind here.
    static const QStringList words{QStringLiteral("const"), QStringLiteral("defect"), QStringLiteral("manage")};
    return words;
}

} // namespace

bool TariffKindValues::isKind(const QString &kind)
{
    return kindWords().contains(kind);
}

bool TariffKindValues::set(const QString &kind, const QString &cost, const QString &tariff)
{
    if (!isKind(kind))
        return false;
    // Replaces an earlier entry, so a kind given twice counts once in the totals.
    costs.insert(kind, cost);
    tariffs.insert(kind, tariff);
    return true;
}

QString TariffKindValues::total(bool ofTariffs) const
{
    QString sum = QStringLiteral("0");
    // A kind not yet set yields an empty text and adds nothing: "10,50", "2.25" and an unset kind
    // give "12.75".
    for (const QString &kind : kindWords())
        sum = addNumbers(sum, (ofTariffs ? tariffs : costs).value(kind));
    return sum;
}

QString TariffKindValues::costTotal() const
{
    return total(false);
}

QString TariffKindValues::tariffTotal() const
{
    return total(true);
}

QString TariffKindValues::costText(const QString &value)
{
    return shownMoney(value.isEmpty() ? QStringLiteral("0") : value).rightJustified(10, QLatin1Char(' '));
}

QString TariffKindValues::tariffText(const QString &value)
{
    return shownNumber(value.isEmpty() ? QStringLiteral("0") : value, 4, false).rightJustified(10, QLatin1Char(' '));
}
