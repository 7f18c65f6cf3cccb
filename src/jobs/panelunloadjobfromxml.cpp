#include "panelunloadjobfromxml.h"

#include "appglobals.h"
#include "coefficientquestion.h"
#include "importstatement.h"
#include "normdocumentwalk.h"
#include "normimportwriter.h"
#include "qpopcombobox.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QString sectionsQuery()
{
    return QStringLiteral("SELECT job_name_full, job_key FROM %1zv_jobs WHERE hierarchy_key IN "
                          "(SELECT job_key FROM %1zv_jobs WHERE hierarchy_key IS NULL) ORDER BY 1")
        .arg(tablePrefix);
}

} // namespace

PanelUnloadJobFromXml::PanelUnloadJobFromXml(QWidget *parent)
    : XmlImportPanel(parent)
{
    QFont bold = font();
    bold.setWeight(75);
    auto *lblSection = new QLabel(tr("Раздел"), this);
    lblSection->setFont(bold);
    cmbSection = new QPopComboBox(this, true);
    cmbSection->setObjectName(QStringLiteral("cmbSection"));
    cmbSection->setMaxVisibleItems(30);
    cmbSection->setProperty("necessary", tr("Выберите раздел"));
    cmbSection->populate(sectionsQuery());
    grid->addWidget(lblSection, 0, 0);
    grid->addWidget(cmbSection, 0, 1, 1, 4);
    addFileAndLogRows(1, 2);
}

void PanelUnloadJobFromXml::operateClearing(bool changeFocus)
{
    // The list is read again, so that sections made meanwhile can be chosen.
    cmbSection->populate(sectionsQuery());
    XmlImportPanel::operateClearing(changeFocus);
}

bool PanelUnloadJobFromXml::readyToLoad()
{
    if (cmbSection->currentCode().isEmpty()) {
        showImportError(tr("Не выбран раздел для загрузки работ"));
        cmbSection->setFocus();
        return false;
    }
    return XmlImportPanel::readyToLoad();
}

void PanelUnloadJobFromXml::LoadFromFile()
{
    const QString section = cmbSection->currentCode();
    runImport(22, [&section](const QDomDocument &document, ImportLog &log) {
        NormImportWriter writer(log);
        NormDocumentWalk(writer, log, section, askUnitCoefficient).run(document);
    });
}
