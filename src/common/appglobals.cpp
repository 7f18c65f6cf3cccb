#include "appglobals.h"

QString tablePrefix;
QString currentYear;
QString currentMonth;
QString defaultAddressGuid;
QString helpIndexFile;
QStringList helpFolders;
