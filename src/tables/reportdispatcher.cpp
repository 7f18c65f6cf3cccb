#include "reportdispatcher.h"

#include "printreport.h"
#include "reportfilename.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QFileInfo>

QString xlsxCopyName(const QString &reportFileName)
{
    return reportCopyName(reportFileName, QStringLiteral(".xlsx"));
}

bool writeXlsxCopy(const QString &reportFileName, const QString &copyName)
{
    XmlReport report;
    if (!report.load(reportFileName))
        return false;
    return report.save(copyName, true) && QFileInfo(copyName).isFile();
}

void printReportFile(QString fileName, PrintOptions *options)
{
    if (fileName.isEmpty() || !options)
        return;
    const bool saveXlsx = options->options & OptionSaveXlsx;
    switch (options->action) {
    case ActionPrint:
    case ActionPreview: {
        PrintReport report;
        report.printFile(fileName, options->action == ActionPreview, options->copies, options->sheet,
                         options->fromPage, options->toPage, options->options & OptionSavePdf,
                         options->options & OptionNoOpenPdf);
        if (saveXlsx)
            writeXlsxCopy(fileName, xlsxCopyName(fileName));
        break;
    }
    case ActionExcelPrint:
    case ActionExcelShow: {
        QString target = fileName;
        if (saveXlsx) {
            const QString copy = xlsxCopyName(fileName);
            if (writeXlsxCopy(fileName, copy))
                target = copy;
        }
        const QByteArray localName = target.toLocal8Bit();
        const QByteArray localSheet = options->sheet.toLocal8Bit();
        printWithExcel(localName.constData(), options->action == ActionExcelShow, options->copies,
                       localSheet.constData(), options->fromPage, options->toPage);
        break;
    }
    default:
        break;
    }
}

void printXmlReport(const QString &fileName, PrintOptions *options)
{
    printReportFile(QString(fileName), options);
}
