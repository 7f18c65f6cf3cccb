/*
 * Builds the direct expenses import panel on centralWidget, then gives it to hostPanel of the
 * window.
 */
#include "dlgunloaddirectexpfromxml.h"

#include "panelunloaddirectexpfromxml.h"

DlgUnloadDirectExpFromXml::DlgUnloadDirectExpFromXml(QWidget *parent)
    : XmlImportWindow(parent, tr("Загрузка прямых затрат из файла"))
{
    panel = new PanelUnloadDirectExpFromXml(centralWidget);
    hostPanel(panel);
}
