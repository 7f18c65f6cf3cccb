/*
 * Sets up SingleNamePanel for the units book: its table, key column, name column and reference
 * kind.
 */
#include "panelzvmeasures.h"

PanelMeasures::PanelMeasures(QWidget *parent, QString code, bool notifySaved)
    : SingleNamePanel(parent, code, notifySaved,
                      {QStringLiteral("zv_Measures"), QStringLiteral("Measure_key"), QStringLiteral("Measure_Name")},
                      ReferencedBooks::unit)
{
}
