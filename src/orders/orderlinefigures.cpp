/*
 * Computes the hour-price shares and the volume sum of an order line from decimal texts, with one
 * rounding rule in product().
 */
#include "orderlinefigures.h"

#include "decimaltext.h"

namespace OrderLineFigures {

namespace {

QString product(const QString &a, const QString &b)
{
    return roundNumber(multiplyNumbers(a, b, 8), storedDecimals);
}

} // namespace

QString priceShare(const QString &price, const QString &coefficient)
{
    return product(price, coefficient);
}

QString sumByVolume(const QString &price, const QString &insurance, const QString &other, const QString &time)
{
    // With price 250, insurance 75.5, other 10 and time 1.5 this is 335.5 × 1.5 = 503.25.
    return product(addNumbers(addNumbers(insurance, other), price), time);
}

} // namespace OrderLineFigures
