/*
 * Takes the page size and resolution from the system's default printer. When that printer is
 * missing or reports unusable values, the fixed A4 sheet stands in, so sizes and resolutions are
 * always positive.
 */
#include "printerpage.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

PrinterPage PrinterPage::fallback()
{
    PrinterPage page;
    page.resolution = FallbackResolution;
    // A4: 210 x 297 mm, the whole sheet.
    page.width = qRound(210.0 / 25.4 * FallbackResolution);
    // 297 mm at 600 dots per inch is 7015.7 dots, rounded to 7016.
    page.height = qRound(297.0 / 25.4 * FallbackResolution);
    page.screenDpi = FallbackScreenDpi;
    return page;
}

bool PrinterPage::hasDefaultPrinter()
{
    // The cast gives null for a missing application object as well as for a console one.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return !QPrinterInfo::defaultPrinter().isNull();
}

PrinterPage PrinterPage::defaultPrinter()
{
    // The print system needs the GUI application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fallback();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return fallback();
    QPrinter printer(info, QPrinter::HighResolution);
    const QRect rect = printer.pageRect(QPrinter::DevicePixel).toRect();
    // One unusable value discards the whole page, as dots only mean something together with their
    // own resolution.
    if (rect.width() <= 0 || rect.height() <= 0 || printer.resolution() <= 0)
        return fallback();
    PrinterPage page;
    page.width = rect.width();
    page.height = rect.height();
    page.resolution = printer.resolution();
    const QScreen *screen = QGuiApplication::primaryScreen();
    page.screenDpi = screen ? screen->logicalDotsPerInchX() : FallbackScreenDpi;
    if (page.screenDpi <= 0)
        page.screenDpi = FallbackScreenDpi;
    return page;
}
