#ifndef REPORTFILENAME_H
#define REPORTFILENAME_H

#include <QString>

// The name of a copy of a saved report in another format (".pdf", ".xlsx"): a final
// ".xml" in any letter case is replaced by the suffix, any other name gets the suffix
// appended, so that the copy never replaces the report itself.
QString reportCopyName(const QString &reportFileName, const QString &suffix);

#endif // REPORTFILENAME_H
