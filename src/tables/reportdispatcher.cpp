#include "reportdispatcher.h"

#include "printreport.h"
#include "reportfilename.h"
#include "reportmessages.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The XLSX copy the user asked for beside the report; one that cannot be written (a full
// disk, a folder in the way) is told, naming it.
bool saveAskedCopy(const QString &fileName, const QString &copy)
{
    QString fault;
    if (writeXlsxCopy(fileName, copy, &fault))
        return true;
    showReportNotSaved(nullptr, copy, fault);
    return false;
}

} // namespace

QString xlsxCopyName(const QString &reportFileName)
{
    return reportCopyName(reportFileName, QStringLiteral(".xlsx"));
}

bool writeXlsxCopy(const QString &reportFileName, const QString &copyName, QString *fault)
{
    XmlReport report;
    // A report that cannot be read again is told by what it lacks, as the copy's fault.
    const bool written = report.load(reportFileName) && report.save(copyName, true);
    if (!written && fault)
        *fault = report.fileFault();
    return written && QFileInfo(copyName).isFile();
}

bool printReportFile(QString fileName, PrintOptions *options)
{
    if (fileName.isEmpty() || !options)
        return false;
    const bool saveXlsx = options->options & OptionSaveXlsx;
    switch (options->action) {
    case ActionPrint:
    case ActionPreview: {
        // What does not reach its output is told by the renderer.
        PrintReport report;
        const bool pdf = options->options & OptionSavePdf;
        const bool done = report.printFile(fileName, options->action == ActionPreview, options->copies,
                                           options->sheet, options->fromPage, options->toPage, pdf,
                                           options->options & OptionNoOpenPdf);
        if (pdf && !done) {
            // The PDF asked for was not written (a full disk, a folder that takes no file):
            // none of its companions is left either, the report it was made of included.
            QFile::remove(fileName);
            return false;
        }
        if (saveXlsx)
            saveAskedCopy(fileName, xlsxCopyName(fileName));
        return done;
    }
    case ActionExcelPrint:
    case ActionExcelShow: {
        QString target = fileName;
        if (saveXlsx) {
            const QString copy = xlsxCopyName(fileName);
            if (saveAskedCopy(fileName, copy))
                target = copy;
        }
        // What the spreadsheet program does not print or show is told on its road.
        const QByteArray localName = target.toLocal8Bit();
        const QByteArray localSheet = options->sheet.toLocal8Bit();
        return printWithExcel(localName.constData(), options->action == ActionExcelShow, options->copies,
                              localSheet.constData(), options->fromPage, options->toPage);
    }
    default:
        return false;
    }
}

bool printXmlReport(const QString &fileName, PrintOptions *options)
{
    return printReportFile(QString(fileName), options);
}
