#pragma once
// The cost and the tariff last given for each kind of expense ("const", "defect",
// "manage"), their exact totals and the column form in which the summary shows them.
#include <QHash>
#include <QString>

class TariffKindValues
{
public:
    // Takes the cost and tariff of the kind (decimal texts with "," or ".", possibly
    // empty); false for a word that names no kind, which changes nothing.
    bool set(const QString &kind, const QString &cost, const QString &tariff);

    // Exact sums over the three kinds, "." as decimal point; "0" when all are empty.
    QString costTotal() const;
    QString tariffTotal() const;

    // A cost in roubles and kopecks, a tariff with its four decimals, in the Russian form
    // and right-justified to ten characters, so that the kinds' figures stand in one
    // column ("      0,00" for an empty cost); a longer figure is kept whole.
    static QString costText(const QString &value);
    static QString tariffText(const QString &value);

    static bool isKind(const QString &kind);

private:
    QString total(bool tariffs) const;

    QHash<QString, QString> costs;
    QHash<QString, QString> tariffs;
};
