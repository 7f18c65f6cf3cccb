#pragma once
// The yearly data of a house in house_additions that the system does not use itself but
// carries over when it starts a new year's row for a house: every column except the
// key, the house, the year and the area, in the order the copy names them.
#include <QStringList>

const QStringList &houseAdditionCopyColumns();
