#include "panelzvjobticketelements.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "elementkind.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "storedlinks.h"
#include "textlimits.h"
#include "typedinput.h"
#include "unlistedreference.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QPopComboBox *codeCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(name);
    combo->setMaxVisibleItems(30);
    return combo;
}

QString internalListQuery(const QString &listType)
{
    return QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists WHERE "
                          "Internal_List_Type_Key = %1 ORDER BY 1")
        .arg(listType, tablePrefix);
}

} // namespace

PanelZvJobTicketElements::PanelZvJobTicketElements(QWidget *parent, int elementType, QString key, bool selectMode)
    : QReferencePanel(parent, selectMode ? 7 : 3, key)
    , elementType(elementType)
    , references(ReferencedBooks::resource)
{
    recordUses = &references;
    buildForm();
    createActions();
}

void PanelZvJobTicketElements::buildForm()
{
    lblList->setText(ElementKind::listCaption(elementType));
    gridLayout->addWidget(cmbList, 0, 1, 1, 5);
    lblName->hide();
    edName->hide();
    RefBookForm::setColumnStretches(gridLayout, {0, 2, 0, 1, 0, 1});

    const bool known = ElementKind::isKnown(elementType);
    lblElementType = RefBookForm::label(this, QStringLiteral("lblElementType"), tr("Тип"), true);
    cmbElementType = codeCombo(this, QStringLiteral("cmbElementType"));
    cmbElementType->setProperty("necessary", tr("Выберите тип"));
    cmbElementType->populate(internalListQuery(QStringLiteral("74")));
    cmbElementType->select(QString::number(elementType));
    gridLayout->addWidget(lblElementType, 2, 0);
    gridLayout->addWidget(cmbElementType, 2, 1);
    // The kind is the window's: its combo only carries it into the saved row.
    lblElementType->setVisible(!known);
    cmbElementType->setVisible(!known);
    cmbElementType->setEnabled(!known);

    lblElementName = RefBookForm::label(this, QStringLiteral("lblElementName"), ElementKind::nameCaption(elementType), true);
    edElementName = RefBookForm::lineEdit(this, QStringLiteral("edElementName"), tr("Введите наименование"));
    lblStuffNumber = RefBookForm::label(this, QStringLiteral("lblStuffNumber"), tr("Номенклатурный номер"), false);
    edStuffNumber = RefBookForm::lineEdit(this, QStringLiteral("edStuffNumber"));
    TextLimits::limit(edStuffNumber, 20);
    lblProfession = RefBookForm::label(this, QStringLiteral("lblProfession"), tr("Профессия"), false);
    cmbProfession = codeCombo(this, QStringLiteral("cmbProfession"));
    cmbProfession->populate(QStringLiteral("SELECT JTE.element_name, JTE.element_key FROM %1zv_job_ticket_elements JTE "
                                           "JOIN %1internal_lists IL ON IL.internal_list_key = JTE.element_type "
                                           "WHERE IL.internal_list_key = 1052")
                                .arg(tablePrefix));
    lblMeasure = RefBookForm::label(this, QStringLiteral("lblMeasure"), tr("Единица измерения"), false);
    cmbMeasure = codeCombo(this, QStringLiteral("cmbMeasure"));
    cmbMeasure->populate(internalListQuery(QStringLiteral("50")));
    lblQualification = RefBookForm::label(this, QStringLiteral("lblQualification"), tr("Квалификация"), false);
    edQualification = RefBookForm::lineEdit(this, QStringLiteral("edQualification"));
    TextLimits::limit(edQualification, 5);
    placeInputs(elementType);

    connect(edStuffNumber, SIGNAL(editingFinished()), this, SLOT(FindFromNumber()));
    if (!known)
        connect(cmbElementType, SIGNAL(currentIndexChanged(int)), this, SLOT(elementTypeChanged()));

    QList<int> hidden = ElementKind::hiddenColumns(elementType);
    RefBookForm::setupTable(tblReference,
                            {elementType == ElementKind::Personnel ? tr("ФИО") : tr("Наименование"),
                             QStringLiteral("element_key"), tr("Тип"), tr("Номенклатурный номер"), tr("Ед. измер."),
                             tr("Профессия"), tr("Квалификация")},
                            distributeColumnWidths({500, 2, 115, 200, 80, 300, 200}, {1}, hidden, 1100, 25), hidden);
    // The name takes what the other columns leave of the list's width and stands whole in
    // two lines at the most; a person's profession and qualification, beside it, in three,
    // so that the three leave no list of a laptop's screen to scroll sideways.
    tblReference->fillColumn = 0;
    RefBookForm::wrapNames(tblReference, {5, 6}, 3);
    RefBookForm::wrapNames(tblReference, {0});
}

void PanelZvJobTicketElements::placeInputs(int kind)
{
    const bool material = kind == ElementKind::Material;
    const bool machine = kind == ElementKind::Machine;
    const bool personnel = kind == ElementKind::Personnel;
    for (QWidget *input : {static_cast<QWidget *>(lblElementName), static_cast<QWidget *>(edElementName),
                           static_cast<QWidget *>(lblStuffNumber), static_cast<QWidget *>(edStuffNumber),
                           static_cast<QWidget *>(lblProfession), static_cast<QWidget *>(cmbProfession),
                           static_cast<QWidget *>(lblMeasure), static_cast<QWidget *>(cmbMeasure),
                           static_cast<QWidget *>(lblQualification), static_cast<QWidget *>(edQualification)})
        gridLayout->removeWidget(input);

    int nameSpan = 5;
    if (material || personnel)
        nameSpan = 1;
    else if (machine)
        nameSpan = 3;
    gridLayout->addWidget(lblElementName, 3, 0);
    gridLayout->addWidget(edElementName, 3, 1, 1, nameSpan);
    if (material) {
        gridLayout->addWidget(lblStuffNumber, 3, 2);
        gridLayout->addWidget(edStuffNumber, 3, 3);
    }
    if (personnel) {
        gridLayout->addWidget(lblProfession, 3, 2);
        gridLayout->addWidget(cmbProfession, 3, 3);
        gridLayout->addWidget(lblQualification, 3, 4);
        gridLayout->addWidget(edQualification, 3, 5);
    }
    if (material || machine) {
        gridLayout->addWidget(lblMeasure, 3, 4);
        gridLayout->addWidget(cmbMeasure, 3, 5);
    }
    lblStuffNumber->setVisible(material);
    edStuffNumber->setVisible(material);
    lblProfession->setVisible(personnel);
    cmbProfession->setVisible(personnel);
    lblQualification->setVisible(personnel);
    edQualification->setVisible(personnel);
    lblMeasure->setVisible(material || machine);
    cmbMeasure->setVisible(material || machine);
}

void PanelZvJobTicketElements::elementTypeChanged()
{
    placeInputs(cmbElementType->currentCode().toInt());
}

QString PanelZvJobTicketElements::listQuery()
{
    const QString kind = elementType >= 1 ? QStringLiteral("WHERE JTE.element_type = %1 ").arg(elementType) : QString();
    // An element whose kind is gone is listed, its kind marked.
    return QStringLiteral("SELECT JTE.element_name, JTE.element_key, %4, JTE.stuff_number, "
                          "IL2.Internal_List_Name, %3, JTE.qualification FROM %2zv_job_ticket_elements JTE "
                          "LEFT JOIN %2internal_lists IL ON IL.internal_list_key = JTE.element_type "
                          "LEFT JOIN %2internal_lists IL2 ON IL2.internal_list_key = JTE.measure_key "
                          "LEFT JOIN %2zv_job_ticket_elements JTE2 ON JTE2.element_key = JTE.profession_key %1 ORDER BY 1")
        .arg(kind, tablePrefix,
             UnlistedReference::shownName(QStringLiteral("JTE2.element_name"), QStringLiteral("JTE.profession_key"),
                                          QStringLiteral("JTE2.element_key")),
             UnlistedReference::shownName(QStringLiteral("IL.Internal_List_Name"), QStringLiteral("JTE.element_type"),
                                          QStringLiteral("IL.internal_list_key")));
}

QString PanelZvJobTicketElements::selectQuery()
{
    return QStringLiteral("SELECT element_key, element_name, element_type, measure_key, qualification, profession_key, "
                          "stuff_number FROM %2zv_job_ticket_elements WHERE element_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvJobTicketElements::valueList() const
{
    // A name is stored without the spaces around it and doubled inside, a number without
    // those around it: the norm import finds a material by its number as the document
    // writes it.
    return QStringLiteral("%1, %2, %3, %4, %5, %6")
        .arg(sqlValue(edElementName->text().simplified()), sqlValue(cmbElementType->currentCode()),
             sqlValue(cmbMeasure->currentCode()), sqlValue(edQualification->text().trimmed()),
             sqlValue(cmbProfession->currentCode()), sqlValue(edStuffNumber->text().trimmed()));
}

QList<RecordReference> PanelZvJobTicketElements::savedReferences()
{
    return {{StoredLinks::elementProfession, cmbProfession->currentCode(),
             cmbProfession->currentText()}};
}

QString PanelZvJobTicketElements::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, "
                          "qualification, profession_key, stuff_number) VALUES (%1, %2)")
        .arg(recordCode, valueList());
}

QString PanelZvJobTicketElements::updateQuery()
{
    return QStringLiteral("UPDATE zv_job_ticket_elements SET (element_name, element_type, measure_key, qualification, "
                          "profession_key, stuff_number) = (%2) WHERE element_key = %1")
        .arg(cmbList->currentCode(), valueList());
}

QString PanelZvJobTicketElements::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_job_ticket_elements WHERE element_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvJobTicketElements::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(element_key) FROM %1zv_job_ticket_elements").arg(tablePrefix));
}

bool PanelZvJobTicketElements::okToDelete()
{
    // Asked after this check: the question names the element as the list shows it, a
    // material with its nomenclature number.
    deleteQuestion = elementType == ElementKind::Material
        ? RefBookForm::deletionQuestion(currentListText(3), currentListText(0))
        : RefBookForm::deletionQuestion(currentListText(0));
    return references.allowDeletion(this, cmbList->currentCode());
}

void PanelZvJobTicketElements::fillFields(QSqlQuery query)
{
    edElementName->setText(variantText(query.value(1)));
    cmbElementType->select(variantText(query.value(2)));
    cmbMeasure->select(variantText(query.value(3)));
    edQualification->setText(variantText(query.value(4)));
    cmbProfession->select(variantText(query.value(5)));
    edStuffNumber->setText(variantText(query.value(6)));
}

void PanelZvJobTicketElements::afterClear()
{
    keptNewNumber.clear();
    // Every way to a blank form (Esc, a save, a list emptied by hand) gives a new
    // element the window's kind again; its combo is hidden and never checked.
    if (ElementKind::isKnown(elementType))
        cmbElementType->select(QString::number(elementType));
}

void PanelZvJobTicketElements::FindFromNumber()
{
    const QString number = edStuffNumber->text().trimmed().toLower();
    // The field left again as the question takes the focus asks nothing more.
    if (number.isEmpty() || !cmbList->currentCode().isEmpty() || askingNumber || number == keptNewNumber)
        return;
    // Only the window's kind: another kind's element is not in this list anyway, and a
    // number shared by elements of two kinds must find the one of this kind.
    const QString kind = ElementKind::isKnown(elementType)
        ? QStringLiteral(" AND element_type = %1").arg(elementType)
        : QString();
    const QString key = selectText(QStringLiteral("SELECT element_key FROM %2zv_job_ticket_elements WHERE "
                                                  "lower(trim(stuff_number)) = %1%3")
                                       .arg(sqlQuoted(number), tablePrefix, kind));
    if (key.isEmpty())
        return;
    // The number opens the element that has it; what else was typed for the new element goes
    // with it only after the question, whose "Нет" keeps the form as typed (and asks no more
    // about this number as the focus comes and goes).
    if (othersTyped()) {
        const QString name = selectText(QStringLiteral("SELECT element_name FROM %2zv_job_ticket_elements WHERE "
                                                       "element_key = %1")
                                            .arg(sqlValue(key), tablePrefix));
        askingNumber = true;
        const bool agreed = confirmed(tr("Номенклатурный номер «%1» уже есть в справочнике: «%2». Показать «%2» и "
                                         "отказаться от того, что введено для новой записи?")
                                          .arg(edStuffNumber->text().trimmed(), name));
        askingNumber = false;
        if (!agreed) {
            keptNewNumber = number;
            return;
        }
    }
    cmbList->select(key);
}

bool PanelZvJobTicketElements::othersTyped()
{
    // The number is weighed without its own mark, which it keeps.
    const bool numberTyped = typedInto(edStuffNumber);
    TypedInput::forget(edStuffNumber);
    const bool typed = newRecordTyped();
    if (numberTyped)
        TypedInput::mark(edStuffNumber);
    return typed;
}
