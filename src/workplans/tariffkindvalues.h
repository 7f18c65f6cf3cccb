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

    // A value right-justified to ten characters with "," as decimal point ("         0"
    // for an empty text); a longer value is kept whole.
    static QString columnText(const QString &value);

    static bool isKind(const QString &kind);

private:
    QString total(bool tariffs) const;

    QHash<QString, QString> costs;
    QHash<QString, QString> tariffs;
};
