/*
 * Holds the globals shared by the whole run, empty or false until they are set, and the test for
 * Ok code "7".
 */
#include "appglobals.h"

QString tablePrefix;
QString currentYear;
QString currentMonth;
QString defaultAddressGuid;
QString helpIndexFile;
QStringList helpFolders;

QString userSecondName;
QString userOkCode;
QStringList userServices;
QStringList userFirms;
QString userReportDir;
QString userGisJkhUnloadPath;
QString userStyleFile;
bool userFound = false;

bool isRequestDeskUser()
{
    return userOkCode == QLatin1String("7");
}
