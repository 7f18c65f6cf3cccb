#include "tariffkindvalues.h"

#include "decimaltext.h"

#include <QStringList>

namespace {

const QStringList &kindWords()
{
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
    costs.insert(kind, cost);
    tariffs.insert(kind, tariff);
    return true;
}

QString TariffKindValues::total(bool ofTariffs) const
{
    QString sum = QStringLiteral("0");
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

QString TariffKindValues::columnText(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("         0");
    return value.rightJustified(10, QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(','));
}
