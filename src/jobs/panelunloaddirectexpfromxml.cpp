#include "panelunloaddirectexpfromxml.h"

#include "directexpimport.h"
#include "importlog.h"
#include "xmlreport.h"

PanelUnloadDirectExpFromXml::PanelUnloadDirectExpFromXml(QWidget *parent)
    : XmlImportPanel(parent)
{
    addFileAndLogRows(0, 1);
}

void PanelUnloadDirectExpFromXml::LoadFromFile()
{
    XmlReport report;
    if (!loadDocument(report))
        return;
    ImportLog log(edLog, 21);
    log.start();
    DirectExpImport(log).run(report.document);
    log.finish();
}
