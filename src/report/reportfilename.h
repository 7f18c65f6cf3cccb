#ifndef REPORTFILENAME_H
#define REPORTFILENAME_H

#include <QString>

// The name of a copy of a saved report in another format (".pdf", ".xlsx"): a final
// ".xml" in any letter case is replaced by the suffix, any other name gets the suffix
// appended, so that the copy never replaces the report itself.
QString reportCopyName(const QString &reportFileName, const QString &suffix);

// The part of a report's file name that names the months it covers, from the periods'
// "yyyyMM" texts: "202611" for one month, "202611-202612" for several.
QString periodNamePart(const QString &from, const QString &to);

#endif // REPORTFILENAME_H
