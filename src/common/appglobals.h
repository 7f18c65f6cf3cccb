#pragma once
// State of the whole run that the application shell sets once at start-up and
// every other part of the program only reads.
#include <QString>
#include <QStringList>

// Put directly before table names in SQL texts ("FROM %1Period"); empty.
extern QString tablePrefix;
// Current accounting period (table Period), filled at start-up; null texts when unread.
extern QString currentYear;
extern QString currentMonth;
// Numbered setting 44: the FIAS object that presets the address of a new organisation.
extern QString defaultAddressGuid;
// Help index file and the folders with the help pages; the shell leaves them empty.
extern QString helpIndexFile;
extern QStringList helpFolders;

// The logged-in user, read once at start-up by the shell from the tables Ones and
// User_Settings; the business subsystems only read them.
extern QString userSecondName;
extern QString userOkCode;           // "7": a request-desk user
extern QStringList userServices;
extern QStringList userFirms;
extern QString userReportDir;        // without a trailing "\" or "/"
extern QString userGisJkhUnloadPath; // without a trailing "\" or "/"
extern QString userStyleFile;
extern bool userFound;

// A request-desk user (Ok code "7"): the orders are "Заявки", the order journal opens at
// start and the planning entries are hidden.
bool isRequestDeskUser();
