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

// The sections a norm document goes below: the rows under a top row that are sections
// (other rows stand under them), or collections not filled yet (no rows under them and
// no unit of volume, which every job has). A job under a top row, such as a recurring
// job of the regular works, is not offered: the import would turn it into a section.
QString sectionsQuery()
{
    return QStringLiteral("SELECT S.job_name_full, S.job_key FROM %1zv_jobs S WHERE S.hierarchy_key IN "
                          "(SELECT job_key FROM %1zv_jobs WHERE hierarchy_key IS NULL) AND (S.measure_key IS NULL "
                          "OR EXISTS (SELECT 1 FROM %1zv_jobs C WHERE C.hierarchy_key = S.job_key)) ORDER BY 1")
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

void PanelUnloadJobFromXml::operateRefreshing()
{
    const QString chosen = cmbSection->currentCode();
    cmbSection->populate(sectionsQuery());
    cmbSection->select(chosen);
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
    runImport(22, NormDocumentWalk::documentFault,
              tr("Выберите документ норм ГЭСНр, сохранённый в Word как «XML-документ Word 2003»"),
              [&section](const QDomDocument &document, ImportLog &log) {
        NormImportWriter writer(log);
        NormDocumentWalk(writer, log, section, askUnitCoefficient).run(document);
    });
}
