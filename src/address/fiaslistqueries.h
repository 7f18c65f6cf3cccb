#pragma once
// The statements that fill the level lists of the FIAS address dialog from the address
// register: shown text in column 0, code in column 1. An object list takes only current
// objects (ActStatus = 1), the house list only houses valid today. A parent code
// reaches the statement as an SQL literal (an empty one as NULL, which lists nothing).
#include <QString>
#include <QStringList>

namespace FiasListQueries {

enum Level { Region, Area, City, Settlement, Street };

// The objects of a level under a parent (the regions need none); a non-empty filter
// keeps only the listed AOGUIDs.
QString objectList(Level level, const QString &parentCode, const QStringList *filter = nullptr);

// The houses of an object: number, estate caption, " корп." building, " стр." structure;
// ordered by their numbers as numbers, then by estate.
QString houseList(const QString &objectCode);

} // namespace FiasListQueries
