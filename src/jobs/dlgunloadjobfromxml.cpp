/*
 * Builds the job parameters import panel on centralWidget, then gives it to hostPanel.
 */
#include "dlgunloadjobfromxml.h"

#include "panelunloadjobfromxml.h"

DlgUnloadJobFromXml::DlgUnloadJobFromXml(QWidget *parent)
    : XmlImportWindow(parent, tr("Загрузка параметров работ из файла"))
{
    panel = new PanelUnloadJobFromXml(centralWidget);
    hostPanel(panel);
}
