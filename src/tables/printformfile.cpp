#include "printformfile.h"

#include "programfolder.h"
#include "reportfiles.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PrintFormFile", text);
}

} // namespace

bool loadPrintTemplate(XmlReport &report, const QString &fileName)
{
    if (report.load(templatePath(fileName, templatesFolder())))
        return true;
    QMessageBox::critical(nullptr, tr("Ошибка открытия файла"), tr("Не найден файл шаблона"), QMessageBox::Ok);
    return false;
}

QString savePrintReport(XmlReport &report, const QString &prefix, const QString &namePart)
{
    const QString folder = reportsFolder();
    const QString file = folder + QLatin1Char('/') + prefix + safeFileNamePart(namePart) + QStringLiteral(".xml");
    if (folder.isEmpty() || !report.save(file, false)) {
        QMessageBox::critical(nullptr, tr("Ошибка записи файла"),
                              tr("Не удалось записать файл отчета %1").arg(QDir::toNativeSeparators(file)),
                              QMessageBox::Ok);
        return QString();
    }
    return file;
}
