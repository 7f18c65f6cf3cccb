#include "printfiles.h"

#include "filefaults.h"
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
    if (!report.load(path)) {
        showTemplateNotLoaded(nullptr, path, report.fileFault(FileFaults::Origin::Placed));
        return false;
    }
    // A well-formed document of another kind (a word-processing one under the template's
    // name) would fill nothing and print empty pages.
    if (!report.isSpreadsheet()) {
        const QString root = report.rootName();
        showTemplateNotLoaded(
            nullptr, path,
            FileFaults::otherKindText(QStringLiteral("шаблон электронной таблицы формата XML Spreadsheet 2003"),
                                      root == QLatin1String("Workbook")
                                          ? QStringLiteral("в нём нет ни одного листа")
                                          : QStringLiteral("его корневой элемент «%1»").arg(root),
                                      FileFaults::Origin::Placed));
        return false;
    }
    return true;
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
