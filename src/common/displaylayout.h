#pragma once
// How numbers and tables are laid out on screen: decimals shown for a quantity and
// the sharing of a screen's width among the columns of a table.
#include <QList>
#include <QString>

// Decimals of a number without its trailing zeros ("12.3400" gives 2, "12.0000" 0);
// 1 for a text without separator, 0 when the separator is the first character.
int decimalPlaces(const QString &number);

// One width per column: columns in `fixedColumns` or `keptColumns` keep their width;
// the others share what is left of availableWidth - reservedWidth after the fixed
// columns (kept columns take nothing from it), in proportion to their own widths,
// truncated. No width comes out below 1. When availableWidth - reservedWidth is not
// positive the widths come back unchanged.
QList<int> distributeColumnWidths(const QList<int> &widths, const QList<int> &fixedColumns,
                                  const QList<int> &keptColumns, int availableWidth, int reservedWidth);
