#include "dlgjobmaterials.h"

#include "keyfilter.h"
#include "paneljobmaterials.h"

DlgJobMaterials::DlgJobMaterials(QWidget *parent, QString jobKey, QString smetaDate, QString smetaKey,
                                 QString workVolume, QString priceIndex)
    : QModMainWindow(parent, 800, 600)
{
    setupWindow(tr("Расчет стоимости материалов работы"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelJobMaterials(centralWidget, jobKey, smetaDate, smetaKey, workVolume, priceIndex);
    mainHLayout->addWidget(panel);
    connect(panel, SIGNAL(CalcFinish(QString)), this, SLOT(close()));
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgJobMaterials::operateClearing()
{
    panel->operateClearing(true);
}

void DlgJobMaterials::operateDeletion()
{
    panel->operateDeletion();
}
