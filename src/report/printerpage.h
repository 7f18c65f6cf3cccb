#ifndef PRINTERPAGE_H
#define PRINTERPAGE_H

// The page that reports are measured against: the printable area of the system's
// default printer at that printer's own resolution. Without a default printer an
// A4 sheet at a fixed resolution stands in, measured against a fixed screen
// resolution, so that page breaks come out the same on every such machine.
struct PrinterPage {
    int width = 0;         // printable area, printer dots (portrait)
    int height = 0;
    int resolution = 0;    // printer dots per inch
    double screenDpi = 0;  // horizontal logical resolution of the screen

    static const int FallbackResolution = 600;
    static constexpr double FallbackScreenDpi = 96.0;

    // Printer dots per centimetre and per screen pixel.
    float dotsPerCm() const { return float(resolution / 2.54); }
    float dotsPerPixel() const { return float(resolution / screenDpi); }

    static PrinterPage defaultPrinter();
    static PrinterPage fallback();
    static bool hasDefaultPrinter();
};

#endif // PRINTERPAGE_H
