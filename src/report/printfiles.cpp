#include "printfiles.h"

#include "programfolder.h"
#include "reportfiles.h"
#include "reportmessages.h"
#include "xmlreport.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

QString printTemplatePath(const QString &fileName)
{
    return templatePath(fileName, templatesFolder());
}

bool loadPrintTemplate(XmlReport &report, const QString &fileName)
{
    const QString path = printTemplatePath(fileName);
    if (report.load(path))
        return true;
    showTemplateNotLoaded(nullptr, path, report.fileFault(FileFaults::Origin::Placed));
    return false;
}

bool savePrintedReport(XmlReport &report, const QString &path, QWidget *parent)
{
    // A folder that cannot be made is told by the write that follows (what stands in the
    // way: a file in its place, no right to the folder above).
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (report.save(path, false))
        return true;
    showReportNotSaved(parent, path, report.fileFault());
    return false;
}
