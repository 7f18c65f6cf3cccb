#ifndef REPORTFONTS_H
#define REPORTFONTS_H

// Templates name the Windows fonts "Arial Cyr" and "Times New Roman"; they are
// drawn and measured with the metric-compatible Liberation fonts, so that row
// heights and page breaks do not depend on whatever fonts a machine happens to have.
namespace ReportFonts {
// Registers the substitutions once per process; later calls do nothing.
void install();
}

#endif // REPORTFONTS_H
