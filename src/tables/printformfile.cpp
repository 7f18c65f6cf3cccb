/*
 * Joins the Reports folder, prefix and fitted name part into a path, returned only when the save
 * succeeds.
 */
#include "printformfile.h"

#include "programfolder.h"

QString savePrintReport(XmlReport &report, const QString &prefix, const QString &namePart)
{
    const QString file = programPath(QStringLiteral("Reports")) + QLatin1Char('/') + prefix + safeFileNamePart(namePart)
                         + QStringLiteral(".xml");
    return savePrintedReport(report, file) ? file : QString();
}
