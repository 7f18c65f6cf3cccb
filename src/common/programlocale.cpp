/*
 * Sets one fixed locale, Russian for Russia, as Qt's process-wide default.
 */
#include "programlocale.h"

QLocale programLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

void useProgramLocale()
{
    QLocale::setDefault(programLocale());
}
