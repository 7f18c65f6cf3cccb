/*
 * Clears the user globals, then fills them in two stages: the rights from Ones, which decide the
 * return value, and the folders and style from User_Settings, which do not. A true result does not
 * mean that a user was read; userFound tells that.
 */
#include "usersettings.h"

#include "appglobals.h"
#include "database.h"

#include <QSqlQuery>

namespace {

// Reports a failed statement (nothing when it succeeded) and gives the value to return.
bool report(const QSqlQuery &query, bool result)
{
    errorMessage(nullptr, query);
    return result;
}

QStringList listOf(const QString &text)
{
    // An empty text gives an empty list, not a list with one empty entry; "1,,2" gives two
    // entries.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

QString withoutTrailingSeparator(const QString &folder)
{
    // Just one separator goes, so "/" alone becomes empty.
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

bool loadUserSettings(const QString &userName, const QString &defaultOkCode, bool skipLookup)
{
    // The reset comes before the first return, so no early exit leaves values of an earlier call
    // behind.
    userSecondName.clear();
    userReportDir.clear();
    userGisJkhUnloadPath.clear();
    userStyleFile.clear();
    userServices.clear();
    userFirms.clear();
    userOkCode = defaultOkCode;
    userFound = false;
    if (userName.isEmpty() || skipLookup)
        return true;

    // The user's rights: a query that cannot answer refuses the login like an unknown user.
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT * FROM PG_Class WHERE RelName = 'ones' AND RelKind = 'r'")))
        return report(query, false);
    // No table Ones, or below one without rows, ends with true, the default Ok code and userFound
    // still false.
    if (!query.next())
        return true;
    if (!query.exec(QStringLiteral("SELECT * FROM %1Ones").arg(tablePrefix)))
        return report(query, false);
    if (!query.next())
        return true;
    const QString user = sqlValue(userName);
    // A failed statement and an unknown user share this return; report has something to show for
    // the first only.
    if (!query.exec(QStringLiteral("SELECT Second_Name, Ok_Code, Services, Firms FROM %1Ones WHERE First_Name = %2")
                        .arg(tablePrefix, user))
        || !query.next())
        return report(query, false);
    userSecondName = variantText(query.value(0));
    userOkCode = variantText(query.value(1));
    userServices = listOf(variantText(query.value(2)));
    userFirms = listOf(variantText(query.value(3)));
    userFound = true;

    // The user is accepted by now: without a row the three texts stay empty and the result is
    // still true.
    if (!query.exec(QStringLiteral("SELECT Report_Dir, GIS_JKH_Unload_Path, Style_File FROM %1User_Settings WHERE User_Name = %2")
                        .arg(tablePrefix, user))
        || !query.next())
        return report(query, true);
    userReportDir = withoutTrailingSeparator(variantText(query.value(0)));
    userGisJkhUnloadPath = withoutTrailingSeparator(variantText(query.value(1)));
    userStyleFile = variantText(query.value(2));
    return report(query, true);
}
