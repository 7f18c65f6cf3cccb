#include "panelzvmaterials.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "dlgzvconstructions.h"
#include "panelzvconstructions.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "refbooklist.h"
#include "rowreferences.h"
#include "storedlinks.h"
#include "unlistedreference.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

// The rows that use a material: it is not deleted while they do.
const RowReferences &materialUses()
{
    static const RowReferences uses(ReferencedBooks::material);
    return uses;
}

} // namespace

PanelZvMaterials::PanelZvMaterials(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
{
    recordUses = &materialUses();
    lblList->setText(tr("Список материалов"));
    gridLayout->addWidget(cmbList, 0, 1, 1, 5);
    // The list combo shows the material's own name: the element's name is empty for a
    // material of no element, and the combo drops a row whose shown text is empty as
    // soon as it loses the focus, which would turn the next save into an insert.
    cmbList->setModelColumn(2);
    lblName->hide();
    edName->hide();

    lblMaterialName = RefBookForm::label(this, QStringLiteral("lblMaterialName"), tr("Наименование материала"), true);
    gridLayout->addWidget(lblMaterialName, 1, 0);
    edMaterialName = RefBookForm::lineEdit(this, QStringLiteral("edMaterialName"), tr("Введите  значение"));
    gridLayout->addWidget(edMaterialName, 1, 1, Qt::AlignVCenter);
    lblConstruction = RefBookForm::label(this, QStringLiteral("lblConstruction"), tr("Конструктивный элемент"), false);
    gridLayout->addWidget(lblConstruction, 1, 2);
    cmbConstruction = new QPopComboBoxWithRefDialog(this);
    // With no material shown the element only narrows the list.
    newRecordCriteria = {cmbConstruction, cmbConstruction->cmbComboBox};
    gridLayout->addWidget(cmbConstruction, 1, 3, Qt::AlignVCenter);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1});

    cmbConstruction->cmbComboBox->setMaxVisibleItems(30);
    cmbConstruction->cmbComboBox->populate(
        QStringLiteral("SELECT construction_Name, construction_Key FROM %1zv_constructions ORDER BY 1").arg(tablePrefix));
    connect(cmbConstruction, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(cmbConstruction->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(ConstructionKeyChange()));

    RefBookForm::setupTable(tblReference,
                            {tr("Конструктивный элемент"), QStringLiteral("Material_Key"), tr("Наименование материала")},
                            distributeColumnWidths({330, 7, 665}, {1}, {1}, 1100, 25), {1});
    RefBookForm::wrapNames(tblReference, {0, 2});
    QReferencePanel::createActions();
}

QString PanelZvMaterials::listQuery()
{
    const QString element = cmbConstruction->cmbComboBox->currentCode();
    // The material shown stays listed when it is given another element: Ok moves it.
    const QString kept = keptMaterial.isEmpty() ? QString() : QStringLiteral("OR M.material_key = %1 ").arg(sqlValue(keptMaterial));
    const QString filter =
        element.isEmpty() ? QString() : QStringLiteral("WHERE M.construction_Key = %1 %2").arg(element, kept);
    // A material of an element that is not there (an earlier release deleted it) is listed,
    // its element marked, so that it can be given another one or deleted.
    return QStringLiteral("SELECT %3, Material_Key, Material_Name FROM %2zv_materials M "
                          "LEFT JOIN %2zv_constructions C ON C.construction_Key = M.construction_Key %1 "
                          "ORDER BY 1, 3")
        .arg(filter, tablePrefix,
             UnlistedReference::shownName(QStringLiteral("C.construction_Name"), QStringLiteral("M.construction_Key"),
                                    QStringLiteral("C.construction_Key")));
}

QString PanelZvMaterials::selectQuery()
{
    return QStringLiteral("SELECT material_key, material_name, construction_key FROM %2zv_materials "
                          "WHERE material_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvMaterials::updateQuery()
{
    return QStringLiteral("UPDATE zv_materials SET (material_name, construction_key) = (%2, %3) WHERE material_key = %1")
        .arg(cmbList->currentCode(), sqlValue(edMaterialName->text()),
             sqlValue(cmbConstruction->cmbComboBox->currentCode()));
}

QString PanelZvMaterials::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (%1, %2, %3)")
        .arg(recordCode, sqlValue(edMaterialName->text()), sqlValue(cmbConstruction->cmbComboBox->currentCode()));
}

QString PanelZvMaterials::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_materials WHERE material_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvMaterials::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(material_key) FROM %1zv_materials").arg(tablePrefix));
}

bool PanelZvMaterials::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(2));
    return materialUses().allowDeletion(this, cmbList->currentCode());
}

void PanelZvMaterials::fillFields(QSqlQuery query)
{
    edMaterialName->setText(query.value(1).toString());
    cmbConstruction->cmbComboBox->select(variantText(query.value(2)));
}

void PanelZvMaterials::ConstructionKeyChange()
{
    keptMaterial = cmbList->currentCode();
    RefBookList::refillKeepingRecord(this);
}

void PanelZvMaterials::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    auto *window = new DlgZvConstructions(QApplication::activeWindow(), code, true);
    connect(window->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

QList<RecordReference> PanelZvMaterials::savedReferences()
{
    return {{StoredLinks::materialConstruction,
             cmbConstruction->cmbComboBox->currentCode(), cmbConstruction->cmbComboBox->currentText()}};
}
