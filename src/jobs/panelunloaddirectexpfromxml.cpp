/*
 * Lets the user pick a document of direct expenses and passes it, once parsed, to DirectExpImport.
 */
#include "panelunloaddirectexpfromxml.h"

#include "directexpimport.h"

PanelUnloadDirectExpFromXml::PanelUnloadDirectExpFromXml(QWidget *parent)
    : XmlImportPanel(parent)
{
    addFileAndLogRows(0, 1);
}

// The importer is made inside the callback, so the panel keeps no state of a run.
void PanelUnloadDirectExpFromXml::LoadFromFile()
{
    runImport(21, DirectExpImport::documentFault,
              tr("Выберите документ прямых затрат, сохранённый в Word как «XML-документ Word 2003»: в его первой "
                 "таблице номер работы, наименование и пять сумм"),
              [](const QDomDocument &document, ImportLog &log) { DirectExpImport(log).run(document); });
}
