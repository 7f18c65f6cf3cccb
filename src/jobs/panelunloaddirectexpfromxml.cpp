#include "panelunloaddirectexpfromxml.h"

#include "directexpimport.h"

PanelUnloadDirectExpFromXml::PanelUnloadDirectExpFromXml(QWidget *parent)
    : XmlImportPanel(parent)
{
    addFileAndLogRows(0, 1);
}

void PanelUnloadDirectExpFromXml::LoadFromFile()
{
    runImport(21, [](const QDomDocument &document, ImportLog &log) { DirectExpImport(log).run(document); });
}
