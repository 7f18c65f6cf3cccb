#pragma once
// The printer a document goes to when the user names none: the system's default printer,
// unless a lookup replaces it (tests stand one in, so that nothing reaches a real printer).
#include <QString>

#include <functional>

// The name of the default printer: the system's unless replaced; empty when there is none.
QString defaultPrinterName();

// Replaces the lookup of the default printer's name. Returns the previous lookup; an
// empty one restores the system's.
using DefaultPrinterLookup = std::function<QString()>;
DefaultPrinterLookup setDefaultPrinterLookup(DefaultPrinterLookup lookup);
