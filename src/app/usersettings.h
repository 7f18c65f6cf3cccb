#pragma once
// The logged-in user's settings, read once at start-up from the tables Ones and
// User_Settings.
#include <QString>
#include <QStringList>

extern QString userSecondName;
extern QString userOkCode;           // "7": a request-desk user
extern QStringList userServices;
extern QStringList userFirms;
extern QString userReportDir;        // without a trailing "\" or "/"
extern QString userGisJkhUnloadPath; // without a trailing "\" or "/"
extern QString userStyleFile;
extern bool userFound;

// Resets the user globals and reads them for the user. False when the table Ones exists,
// holds rows and holds none for the user, or when a query of the user's rights fails
// (reported); a failing User_Settings query is reported and the reading ends with true.
bool loadUserSettings(const QString &userName, const QString &defaultOkCode, bool skipLookup);

// A request-desk user (Ok code "7"): the orders are "Заявки", the order journal opens at
// start and the planning entries are hidden.
bool isRequestDeskUser();

// The folder text less one trailing "\" or "/".
QString withoutTrailingSeparator(const QString &folder);
