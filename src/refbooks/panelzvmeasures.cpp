#include "panelzvmeasures.h"

PanelMeasures::PanelMeasures(QWidget *parent, QString code, bool notifySaved)
    : SingleNamePanel(parent, code, notifySaved,
                      {QStringLiteral("zv_Measures"), QStringLiteral("Measure_key"), QStringLiteral("Measure_Name")},
                      {{QStringLiteral("zv_jobs"), QStringLiteral("measure_key"), tr("работы справочника работ")},
                       {QStringLiteral("zv_job_lines"), QStringLiteral("norm_by"), tr("ресурсные строки работ")}})
{
}
