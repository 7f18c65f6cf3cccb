/*
 * Fills Qt's font substitution table once, behind a static flag.
 */
#include "reportfonts.h"

#include <QFont>

namespace ReportFonts {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Each spelling is looked up as its own family name, so the "Cyr" variants need entries beside
    // the plain ones.
    QFont::insertSubstitution(QStringLiteral("Arial Cyr"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman Cyr"), QStringLiteral("Liberation Serif"));
}

} // namespace ReportFonts
