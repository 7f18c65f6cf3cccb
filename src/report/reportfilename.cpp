/*
 * Builds report file names from the given texts alone, without looking at the disk.
 */
#include "reportfilename.h"

QString reportCopyName(const QString &reportFileName, const QString &suffix)
{
    static const QLatin1String xml(".xml");
    // The suffix brings its own dot, since ".xml" is cut off whole.
    if (reportFileName.endsWith(xml, Qt::CaseInsensitive))
        return reportFileName.left(reportFileName.size() - xml.size()) + suffix;
    return reportFileName + suffix;
}

QString periodNamePart(const QString &from, const QString &to)
{
    return from == to ? from : from + QLatin1Char('-') + to;
}
