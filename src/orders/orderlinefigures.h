#pragma once
// The figures of a row of an order's job that follow from its hour price: the insurance
// and other costs of an hour and the sum for the volume. The window computes them with
// these functions as the user types, and a save writes what the window shows; the print
// reads what is stored. So the window, the database and the print hold one figure.
//
// Each product is rounded twice, first to 8 places and then to the 4 places the columns
// keep.
#include <QString>

namespace OrderLineFigures {

// Decimals of the columns of the insurance, other costs and sum for the volume.
const int storedDecimals = 4;

// The hour price's share under a coefficient (insurance or other costs):
// price × coefficient, 4 places.
QString priceShare(const QString &price, const QString &coefficient);

// The sum for the volume: (insurance + other + price) × time, 4 places; an empty part
// counts as nothing.
QString sumByVolume(const QString &price, const QString &insurance, const QString &other, const QString &time);

} // namespace OrderLineFigures
