/*
 * Edits expenditure items whose group is plain text kept in each row, with no group table or key
 * behind it. The combo therefore offers the distinct texts already stored, and what is saved is
 * its text, so typing a new one creates a group. A loaded record passes from selectQuery to
 * fillFields by column position, and the UPDATE and INSERT read the same form fields back.
 * Clearing the form refills the combo.
 */
#include "panelexpenditures.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "rowreferences.h"
#include "storedlinks.h"
#include "textlimits.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The rows that use an expenditure item: it is not deleted while they do.
const RowReferences &expenditureUses()
{
    // Built once at the first call and shared by the panels, which keep only its address.
    static const RowReferences uses(ReferencedBooks::expenditure);
    return uses;
}

} // namespace

PanelExpenditures::PanelExpenditures(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 0x17 : 0x13, code)
{
    recordUses = &expenditureUses();
    lblList->setText(tr("Список затрат"));

    lblShortName = RefBookForm::label(this, QStringLiteral("lblShortName"), tr("Код затраты"), false);
    gridLayout->addWidget(lblShortName, 1, 0);
    edShortName = RefBookForm::lineEdit(this, QStringLiteral("edShortName"));
    TextLimits::limit(edShortName, 250);
    gridLayout->addWidget(edShortName, 1, 1, Qt::AlignVCenter);
    lblGroup = RefBookForm::label(this, QStringLiteral("lblGroup"), tr("Группа"), false);
    gridLayout->addWidget(lblGroup, 1, 2);
    cmbGroup = new QPopComboBox(this, false);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup->setMaxVisibleItems(10);
    // The group can be typed freely, so its edit line gets the same limit as the short name.
    TextLimits::limit(cmbGroup->lineEdit(), 250);
    gridLayout->addWidget(cmbGroup, 1, 3);
    gridLayout->addWidget(edName, 0, 1, 1, 3);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1});

    // The headings follow the column order of listQuery; column 1 holds the key.
    RefBookForm::setupTable(tblReference,
                            {tr("Код затраты"), QStringLiteral("key"), tr("Наименование статьи затрат"), tr("Группа")},
                            distributeColumnWidths({200, 7, 500, 200}, {1}, {1}, 1100, 10), {1});
    RefBookForm::wrapNames(tblReference, {0, 2, 3});
    populateComboBox();
}

QString PanelExpenditures::listQuery()
{
    return QStringLiteral("SELECT expenditure_name_short, Expenditure_Code, Expenditure_Name, Group_name "
                          "FROM %1Expenditures ORDER BY Group_name, Expenditure_Name")
        .arg(tablePrefix);
}

QString PanelExpenditures::selectQuery()
{
    // This order differs from listQuery: fillFields takes the name from 0, the group from 1 and
    // the short name from 2.
    return QStringLiteral("SELECT Expenditure_Name, Group_name, expenditure_name_short FROM %2Expenditures "
                          "WHERE Expenditure_Code = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelExpenditures::updateQuery()
{
    // The group is written as the combo's text, not as a code. One arg call fills all the
    // placeholders, so a "%4" typed into a name stays as typed.
    return QStringLiteral("UPDATE Expenditures SET (Expenditure_Name, Group_name, expenditure_name_short) = "
                          "(%2,  %3,  %4) WHERE Expenditure_Code = %1")
        .arg(cmbList->currentCode(), sqlValue(edName->text()), sqlValue(cmbGroup->currentText()),
             sqlValue(edShortName->text()));
}

QString PanelExpenditures::insertQuery()
{
    return QStringLiteral("INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name, Group_name, "
                          "expenditure_name_short) VALUES (%1, %2,  %3,  %4)")
        .arg(recordCode, sqlValue(edName->text()), sqlValue(cmbGroup->currentText()), sqlValue(edShortName->text()));
}

QString PanelExpenditures::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2Expenditures WHERE Expenditure_Code = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelExpenditures::beforeInsert()
{
    // Sets the key that insertQuery then uses, so it has to run first.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(Expenditure_Code) FROM %1Expenditures").arg(tablePrefix));
}

// List column 2 is the item's full name; column 0 is only its short one, which the form does not
// mark as required.
bool PanelExpenditures::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(2));
    return expenditureUses().allowDeletion(this, cmbList->currentCode());
}

void PanelExpenditures::fillFields(QSqlQuery query)
{
    edName->setText(query.value(0).toString());
    showGroup(variantText(query.value(1)));
    edShortName->setText(variantText(query.value(2)));
}

void PanelExpenditures::showGroup(const QString &group)
{
    // Letter case counts: a stored "ремонт" does not select a listed "Ремонт", which would change
    // the group at the next save. An empty group skips the search and gives -1.
    const int row = group.isEmpty() ? -1 : cmbGroup->findText(group, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cmbGroup->setCurrentIndex(row);
    // Has to follow setCurrentIndex, because index -1 clears the edit text. The unlisted group is
    // then shown and saved back unchanged.
    if (row < 0)
        cmbGroup->setEditText(group);
}

void PanelExpenditures::populateComboBox()
{
    // Rows without a group are left out, so NULL does not become a choice.
    cmbGroup->populate(QStringLiteral("SELECT distinct Group_name FROM %1Expenditures "
                                      "WHERE Group_name IS NOT NULL ORDER BY 1")
                           .arg(tablePrefix));
}

void PanelExpenditures::operateClearing(bool changeFocus)
{
    QReferencePanel::operateClearing(changeFocus);
    // Refilled after the base clearing, so that a group typed into a saved item is offered for the
    // next one.
    populateComboBox();
}

void PanelExpenditures::operateClearing()
{
    operateClearing(true);
}
