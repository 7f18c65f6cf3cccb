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
