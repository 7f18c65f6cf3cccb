/*
 * Edits services and the groups they belong to, both kept as rows of one table whose parent_code
 * points back into it. recordCode tells the two modes apart: while it is empty the group combo
 * filters the list, and once a service is loaded the same combo edits that service's group. The
 * filter is therefore kept apart in listCriteria, which listQuery reads in place of the combo. A
 * loaded group that the combo cannot offer is held in keptParentCode and keptParentName, and
 * parentCode settles which group the save, the checks and the reference list use.
 */
#include "panelzvservices.h"

#include "appglobals.h"
#include "database.h"
#include "decimalfields.h"
#include "displaylayout.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "parentchain.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "storedlinks.h"
#include "textlimits.h"
#include "unlistedreference.h"

#include <QGridLayout>
#include <QLabel>

// The group combo is filled before its signal is connected, so the first filling does not run
// ParentKeyChange. The criterion is registered and taken once at the end, which gives listQuery a
// starting value to read.
PanelZvServices::PanelZvServices(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
    , references(ReferencedBooks::service)
{
    recordUses = &references;
    lblName->hide();
    edName->hide();
    lblList->setText(tr("Список услуг"));
    gridLayout->addWidget(lblList, 0, 0);
    gridLayout->addWidget(cmbList, 0, 1, 1, 3);

    lblServiceId = RefBookForm::label(this, QStringLiteral("lblServiceId"), tr("Номер услуги"), false);
    edServiceId = RefBookForm::lineEdit(this, QStringLiteral("edServiceId"));
    TextLimits::limitToColumn(edServiceId, QStringLiteral("zv_Services"), QStringLiteral("service_id"), 5);
    lblParent = RefBookForm::label(this, QStringLiteral("lblParent"), tr("Группа"), false);
    cmbParent = new QPopComboBox(this, true);
    cmbParent->setObjectName(QStringLiteral("cmbParent"));
    // With no service loaded the group chooses the list (the members shown): chosen alone it
    // is no input of a new service.
    newRecordCriteria = {cmbParent};
    cmbParent->setEditable(true);
    cmbParent->setMaxVisibleItems(30);
    lblServiceName = RefBookForm::label(this, QStringLiteral("lblServiceName"), tr("Наименование"), true);
    edServiceName = RefBookForm::lineEdit(this, QStringLiteral("edServiceName"), tr("Введите наименование"));
    TextLimits::limit(edServiceName, 250);
    lblShortName = RefBookForm::label(this, QStringLiteral("lblShortName"), tr("Краткое наименование"), false);
    edShortName = RefBookForm::lineEdit(this, QStringLiteral("edShortName"));
    TextLimits::limit(edShortName, 250);
    lblTax = RefBookForm::label(this, QStringLiteral("lblTax"), tr("Налог"), false);
    edTax = new QDoubleEdit(15, 2, this);
    edTax->setObjectName(QStringLiteral("edTax"));
    edTax->setMaxLength(10);

    gridLayout->addWidget(lblServiceId, 1, 0);
    gridLayout->addWidget(edServiceId, 1, 1);
    gridLayout->addWidget(lblParent, 1, 2);
    gridLayout->addWidget(cmbParent, 1, 3);
    gridLayout->addWidget(lblServiceName, 2, 0);
    gridLayout->addWidget(edServiceName, 2, 1, 1, 3);
    gridLayout->addWidget(lblShortName, 3, 0);
    gridLayout->addWidget(edShortName, 3, 1, 1, 3);
    gridLayout->addWidget(lblTax, 4, 0);
    gridLayout->addWidget(edTax, 4, 1);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 3});
    gridLayout->setRowStretch(0, 0);
    gridLayout->setRowStretch(1, 0);
    gridLayout->setRowStretch(2, 1);

    setupTable();
    populateComboBox();
    listCriteria.add(QStringLiteral("parent"), [this]() { return cmbParent->currentCode(); });
    listCriteria.take();
    connect(cmbParent, SIGNAL(currentIndexChanged(int)), this, SLOT(ParentKeyChange()));
}

void PanelZvServices::setupTable()
{
    // The headings stand in the column order of listQuery: name 0, code 1, short name 2, group 3,
    // number 4, tax 5. The column numbers used below for wrapping, decimals and alignment rely on
    // it, so a column moved in one place has to be moved in both.
    RefBookForm::setupTable(
        tblReference,
        {tr("Наименование"), QStringLiteral("service_code"), tr("Короткое наименование"), tr("Группа"), tr("Номер"),
         tr("Налог")},
        distributeColumnWidths({300, 7, 200, 300, 60, 60}, {1}, {1}, 1100, 25), {1});
    // A service's and its group's names stand whole, in two lines at the most, as the list
    // wraps them; the rows are as high as their names. The tax is money: kopecks, the
    // thousands grouped, alike on both databases.
    RefBookForm::wrapNames(tblReference, {0, 3});
    tblReference->setColumnsDecimals({5}, 2, 2, true);
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    tblReference->setColumnAlignments({left, left, left, left, left, Qt::AlignRight | Qt::AlignVCenter});
}

void PanelZvServices::ParentKeyChange()
{
    // With a service loaded, a change of group is an edit of that service, or fillFields showing
    // it, and must leave the list as it is.
    if (!recordCode.isEmpty())
        return;
    listCriteria.take();
    populateList();
}

void PanelZvServices::operateClearing(bool changeFocus)
{
    // Dropped before the fields are cleared: while it is set, ParentKeyChange ignores the group
    // combo and listQuery adds the loaded service to the list.
    if (changeFocus && !recordCode.isEmpty())
        recordCode.clear();
    QReferencePanel::operateClearing(changeFocus);
    if (changeFocus) {
        // The list shows every service again, as the cleared group field says.
        listCriteria.take();
        populateList();
        tblReference->clearSelection();
    }
    // Read again after either kind of clearing, so that a group added, renamed or deleted since
    // the last filling is offered as it now stands.
    populateComboBox();
    setupTable();
}

void PanelZvServices::populateComboBox()
{
    // Only a service without a parent is offered as a group, which keeps the tree at two levels. A
    // loaded service that has no parent is itself among the choices; beforeSave deals with that
    // case.
    cmbParent->populate(
        QStringLiteral("SELECT service_name, service_code FROM %1zv_Services WHERE parent_code IS NULL order by 1")
            .arg(tablePrefix));
}

void PanelZvServices::fillFields(QSqlQuery query)
{
    // Set before the group is selected below: the selection can emit currentIndexChanged, and
    // ParentKeyChange would then take the loaded service's group as a new list filter. The
    // positions read from the query are those of selectQuery: name 0, number 1, group 2, tax 3,
    // short name 4.
    recordCode = cmbList->currentCode();
    const QString parent = variantText(query.value(2));
    cmbParent->selectIfListed(parent);
    // Forgets what the previously loaded service left, before this one may set its own kept group.
    forgetKeptParent();
    if (!parent.isEmpty() && cmbParent->currentIndex() < 0) {
        // The group is no longer offered (it belongs to a group itself): it is shown by
        // name and kept unless the user chooses or clears the group. The combo leaves
        // the shown name alone when the focus passes through it. A group that is gone
        // (or could not be read) has no name: the field marks it and keeps it alike.
        const QString name =
            selectText(QStringLiteral("SELECT service_name FROM %2zv_Services WHERE service_code = %1")
                           .arg(sqlValue(parent), tablePrefix));
        if (name.isEmpty()) {
            cmbParent->select(parent);
        } else {
            keptParentCode = parent;
            keptParentName = name;
            // Switched off before the text is set, because the name matches no entry of the combo
            // and would otherwise be cleared as unmatched.
            cmbParent->setClearInvalidateText(false);
            cmbParent->setEditText(keptParentName);
        }
    }
    edServiceName->setText(variantText(query.value(0)));
    edServiceId->setText(variantText(query.value(1)));
    DecimalFields::putValue(edTax, variantText(query.value(3)));
    edShortName->setText(variantText(query.value(4)));
}

void PanelZvServices::forgetKeptParent()
{
    keptParentCode.clear();
    keptParentName.clear();
    cmbParent->setClearInvalidateText(true);
}

void PanelZvServices::clearForNew()
{
    // A group kept for the loaded service must not carry over: parentCode would store it with the
    // new one if its name still stood in the field.
    forgetKeptParent();
    QReferencePanel::clearForNew();
}

QString PanelZvServices::parentCode() const
{
    // An entry chosen in the combo wins. Without one, the kept code counts only while the field
    // still shows the kept name, so clearing or retyping the text gives up the old group and the
    // result is empty.
    const QString chosen = cmbParent->currentCode();
    if (!chosen.isEmpty())
        return chosen;
    if (!keptParentCode.isEmpty() && cmbParent->currentText() == keptParentName)
        return keptParentCode;
    return QString();
}

QString PanelZvServices::valueList() const
{
    // The order has to match the column lists of updateQuery and insertQuery: name, number, group,
    // tax, short name. All five go in by one arg call, so a marker such as %2 typed in a name is
    // not replaced.
    return QStringLiteral("%1, %2, %3, %4, %5")
        .arg(sqlValue(edServiceName->text()), sqlValue(edServiceId->text()), sqlValue(parentCode()),
             sqlValue(edTax->dbText()), sqlValue(edShortName->text()));
}

QString PanelZvServices::listQuery()
{
    // Read from the taken criterion and not from the combo, which may be showing the loaded
    // service's own group.
    const QString parent = listCriteria.value(QStringLiteral("parent"));
    const QString groupFilter =
        parent.isEmpty() ? QString() : QStringLiteral("AND C.parent_code = %1 ").arg(sqlValue(parent));
    // AND binds tighter than OR, so with group 7 chosen and service 12 loaded the condition reads
    // (1=1 AND parent_code = 7) OR service_code = 12. Service 12 thus stays listed even when it
    // belongs to another group. Without a group the 1=1 already lets every row through.
    const QString loadedService =
        recordCode.isEmpty() ? QString() : QStringLiteral("OR C.service_code = %1 ").arg(sqlValue(recordCode));
    // A service whose group is gone is listed with its group marked, as the form marks it.
    return QStringLiteral("SELECT C.service_name, C.service_code, C.service_name_short, %4, C.service_id, "
                          "C.tax_sum FROM %3zv_Services C Left JOIN %3zv_Services C1 ON C1.service_code = "
                          "C.parent_code WHERE  1=1 %1 %2 ORDER BY 1, 3, 5")
        .arg(groupFilter, loadedService, tablePrefix,
             UnlistedReference::shownName(QStringLiteral("C1.service_name"), QStringLiteral("C.parent_code"),
                                          QStringLiteral("C1.service_code")));
}

QString PanelZvServices::selectQuery()
{
    return QStringLiteral("SELECT service_name, service_id, parent_code, tax_sum, service_name_short  FROM "
                          "%2zv_Services WHERE service_code =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QList<RecordReference> PanelZvServices::savedReferences()
{
    // Uses parentCode, as the stored values do, so a kept group that has no entry in the combo is
    // reported as well.
    return {{StoredLinks::serviceGroupOfService, parentCode(), cmbParent->currentText()}};
}

bool PanelZvServices::beforeSave()
{
    if (!QReferencePanel::beforeSave())
        return false;
    // An update passes the key of the service being saved, so that it can be compared with the
    // chosen group and that group's parents. A new service has no key yet and passes an empty one.
    // A non-empty refusal text stops the save.
    refusal = ParentChain::refusal({"zv_Services", "service_code", "parent_code"},
                                   needUpdate() ? cmbList->currentCode() : QString(), parentCode(), tr("Группа"),
                                   cmbParent->currentText());
    return refusal.isEmpty();
}

QString PanelZvServices::updateQuery()
{
    return QStringLiteral("UPDATE zv_Services SET (service_name, service_id, parent_code, tax_sum, service_name_short) "
                          "= (%2) WHERE service_code = %1")
        .arg(cmbList->currentCode(), valueList());
}

QString PanelZvServices::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, "
                          "service_name_short) VALUES (%1, %2)")
        .arg(recordCode, valueList());
}

QString PanelZvServices::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_Services WHERE service_code = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvServices::beforeInsert()
{
    // insertQuery takes the key from here, so this has to run first.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(service_code) FROM %1zv_Services").arg(tablePrefix));
}

bool PanelZvServices::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return references.allowDeletion(this, cmbList->currentCode());
}

