/*
 * Answers with the installed lookup's printer name, or the system's default while none is
 * installed; one process-wide function object holds that choice.
 */
#include "defaultprinter.h"

#include <QPrinterInfo>

namespace {

DefaultPrinterLookup &printerLookup()
{
    static DefaultPrinterLookup lookup;
    return lookup;
}

} // namespace

QString defaultPrinterName()
{
    return printerLookup() ? printerLookup()() : QPrinterInfo::defaultPrinterName();
}

DefaultPrinterLookup setDefaultPrinterLookup(DefaultPrinterLookup lookup)
{
    DefaultPrinterLookup previous = printerLookup();
    printerLookup() = std::move(lookup);
    return previous;
}
