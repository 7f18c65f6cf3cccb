#pragma once
// The logged-in user's settings, read once at start-up from the tables Ones and
// User_Settings.
#include <QString>
#include <QStringList>

#include "appglobals.h"

// Resets the user globals and reads them for the user. False when the table Ones exists,
// holds rows and holds none for the user, or when a query of the user's rights fails
// (reported); a failing User_Settings query is reported and the reading ends with true.
bool loadUserSettings(const QString &userName, const QString &defaultOkCode, bool skipLookup);

// The folder text less one trailing "\" or "/".
QString withoutTrailingSeparator(const QString &folder);
