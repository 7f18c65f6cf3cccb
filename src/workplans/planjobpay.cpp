/*
 * Keeps wages and norm separately and divides only on request. Wages of 100 at index 1.2 with a
 * norm of 8 give 120 / 8 = 15.
 */
#include "planjobpay.h"

#include "decimaltext.h"

PlanJobPay::PlanJobPay(const QString &wagesPerUnit, const QString &priceIndex, const QString &labourNorm)
{
    // Returning here leaves the norm empty, which is what isEmpty tests.
    if (wagesPerUnit.isEmpty() || labourNorm.isEmpty()
        || !compareNumbers(labourNorm, QStringLiteral(">"), QStringLiteral("0")))
        return;
    wages = roundNumber(multiplyNumbers(wagesPerUnit, priceIndex, 4), 2);
    norm = labourNorm;
}

QString PlanJobPay::rounded(int decimals) const
{
    return isEmpty() ? QString() : roundNumber(divideNumbers(wages, norm), decimals);
}
