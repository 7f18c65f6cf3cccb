/*
 * Words a failed print run as a Russian sentence for the user. The wording follows what the
 * printer object holds at the moment of the call, so its output format, file name and state must
 * still be those of the failed run. PDF output is named by its file, other output by its printer.
 */
#include "printerproblem.h"

#include "filefaults.h"

#include <QDir>
#include <QPrinter>

namespace {

QString printerName(const QPrinter *printer)
{
    // Without a name the bare noun stands alone, so no sentence shows empty quotes.
    if (printer->printerName().isEmpty())
        return QStringLiteral("Принтер");
    return QStringLiteral("Принтер \"%1\"").arg(printer->printerName());
}

QString outputFile(const QPrinter *printer)
{
    return QDir::toNativeSeparators(printer->outputFileName());
}

bool writesFile(const QPrinter *printer)
{
    return printer->outputFormat() == QPrinter::PdfFormat;
}

} // namespace

namespace PrinterProblem {

QString noneInstalled()
{
    return QStringLiteral("В системе не установлен ни один принтер.");
}

QString notFound(const QString &name)
{
    return QStringLiteral("Принтер \"%1\" не найден.").arg(name);
}

QString refused(const QPrinter *printer)
{
    if (writesFile(printer)) {
        // A native printer without a print system writes into a file it was not given.
        if (printer->outputFileName().isEmpty())
            return noneInstalled();
        return QStringLiteral("Не удалось открыть файл \"%1\" для записи.").arg(outputFile(printer));
    }
    return QStringLiteral("%1 не принял задание: он не подключён, выключен или отказал в печати.")
        .arg(printerName(printer));
}

QString stopped(const QPrinter *printer, int page)
{
    // Asked before the output kind, so an aborted PDF also counts as aborted, not as a broken
    // write.
    if (printer->printerState() == QPrinter::Aborted)
        return QStringLiteral("Печать прервана.");
    if (writesFile(printer))
        return QStringLiteral("Запись в файл \"%1\" прервана на странице %2.").arg(outputFile(printer)).arg(page);
    if (printer->printerState() == QPrinter::Error)
        return QStringLiteral("%1 сообщил об ошибке на странице %2.").arg(printerName(printer)).arg(page);
    // Reached when a page was refused although the printer reports neither an abort nor an error.
    return QStringLiteral("%1 не принял страницу %2.").arg(printerName(printer)).arg(page);
}

QString jobLost(const QPrinter *printer)
{
    // Both values go into one arg call, so a "%2" inside the file name stays as it is.
    if (writesFile(printer))
        return QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(outputFile(printer), FileFaults::writeFailedText());
    return QStringLiteral("%1 не принял задание.").arg(printerName(printer));
}

} // namespace PrinterProblem
