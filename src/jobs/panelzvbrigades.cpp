/*
 * Edits the brigades in a form that carries the members of the shown brigade below the head.
 * Choosing a brigade goes through operateSelection; fillFields then puts the brigade's key into
 * the embedded lines and has them listed again. Saving goes from operateSaving through saveRecord,
 * and postSave writes the typed member while memberInSave is set, a flag that stands only for the
 * length of that call. brigadeKey remembers the brigade shown, so that clearing can return to it.
 */
#include "panelzvbrigades.h"

#include "appglobals.h"
#include "database.h"
#include "dependentrows.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "panelzvbrigadelines.h"
#include "qdivider.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "storedlinks.h"
#include "textlimits.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

PanelZvBrigades::PanelZvBrigades(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
    , references(ReferencedBooks::brigade)
{
    // The member references does not exist yet while the base constructor runs, so its address is
    // handed over here.
    recordUses = &references;
    buildForm();
    createActions();
}

void PanelZvBrigades::buildForm()
{
    lblList->setText(tr("Список бригад"));
    gridLayout->addWidget(cmbList, 0, 1);
    // The base panel's own name field is hidden because this form has a separate row for the
    // brigade's name.
    lblName->hide();
    edName->hide();
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0});

    lblBrigadeName = RefBookForm::label(this, QStringLiteral("lblBrigadeName"), tr("Наименование бригады"), true);
    edBrigadeName = RefBookForm::lineEdit(this, QStringLiteral("edBrigadeName"), tr("Введите наименование"));
    lblComment = RefBookForm::label(this, QStringLiteral("lblComment"), tr("Описание"), false);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 36px; }"));
    divMembers = new QDivider(this, tr("Состав бригады"));
    brigadeLines = new PanelZvBrigadeLines(this, QString(), false);
    // Disabled until operateSelection shows a brigade with an index of 0 or more; operateSaving
    // leaves the member out while the lines are disabled.
    brigadeLines->setEnabled(false);

    gridLayout->addWidget(lblBrigadeName, 1, 0, Qt::AlignVCenter);
    gridLayout->addWidget(edBrigadeName, 1, 1);
    gridLayout->addWidget(lblComment, 2, 0, Qt::AlignTop);
    gridLayout->addWidget(edComment, 2, 1);
    gridLayout->addWidget(divMembers, 3, 0, 1, 2);
    gridLayout->addWidget(brigadeLines, 4, 0, 1, 2);
    gridLayout->setRowStretch(4, 1);

    tblReference->setStyleSheet(QStringLiteral("QPopTableView {  min-height: 200px; }"));
    // A brigade's name stands whole, in two lines at the most, as the list wraps it (its
    // description as long as it is); the rows are as high as their texts.
    RefBookForm::wrapNames(tblReference, {0});
    operateColumnsInfo();
}

void PanelZvBrigades::operateColumnsInfo()
{
    // The titles and widths follow the column order of listQuery: name, key, description. A column
    // added there has to be added here at the same place, and the key's index 1 moved with it.
    RefBookForm::setupTable(tblReference, {tr("Наименование"), QStringLiteral("Brigade_key"), tr("Описание")},
                            distributeColumnWidths({200, 10, 500}, {}, {1}, availableDesktopWidth(), 25), {1});
    tblReference->setupColumns();
}

QString PanelZvBrigades::listQuery()
{
    return QStringLiteral("SELECT Brigade_name, Brigade_key, comment FROM %1zv_Brigades ORDER BY 1").arg(tablePrefix);
}

QString PanelZvBrigades::selectQuery()
{
    return QStringLiteral("SELECT Brigade_name, Comment FROM %2zv_Brigades WHERE Brigade_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvBrigades::valueList() const
{
    // The order must match the column lists of updateQuery and insertQuery. Both texts go in
    // through one arg call, so a "%2" typed into the name is not taken for a placeholder.
    return QStringLiteral("%1, %2").arg(sqlValue(edBrigadeName->text()), sqlValue(TextLimits::typedText(edComment)));
}

QString PanelZvBrigades::updateQuery()
{
    return QStringLiteral("UPDATE zv_Brigades SET (Brigade_name, Comment) = (%2) WHERE Brigade_key = %1")
        .arg(cmbList->currentCode(), valueList());
}

QString PanelZvBrigades::insertQuery()
{
    // recordCode comes from beforeInsert, which therefore has to run first.
    return QStringLiteral("INSERT INTO zv_Brigades (Brigade_key, Brigade_name, Comment) VALUES (%1, %2)")
        .arg(recordCode, valueList());
}

QString PanelZvBrigades::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_Brigades WHERE Brigade_key = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvBrigades::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(Brigade_key) FROM %1zv_Brigades").arg(tablePrefix));
}

bool PanelZvBrigades::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return references.allowDeletion(this, cmbList->currentCode());
}

// The key is read from the list, so the list must still stand on the brigade being deleted when
// this runs.
bool PanelZvBrigades::afterDelete()
{
    // The members go with their brigade, in the same transaction.
    return deleteDependentRows(this, QStringLiteral("DELETE FROM zv_Brigade_lines WHERE Brigade_key = %1")
                             .arg(sqlValue(cmbList->currentCode())));
}

void PanelZvBrigades::fillFields(QSqlQuery query)
{
    edBrigadeName->setText(variantText(query.value(0)));
    edComment->setPlainText(variantText(query.value(1)));
    brigadeKey = cmbList->currentCode();
    // The lines take their head key from this field, so it is set before they are listed;
    // otherwise they would show the members of the previous brigade.
    brigadeLines->brigadeKey = brigadeKey;
    brigadeLines->populateList();
}

void PanelZvBrigades::operateSelection(int index)
{
    // Another brigade chosen: asked first when the form or its members hold input; a brigade
    // not read leaves the form, its members and the list on the brigade shown.
    if (!listChoiceMayGo())
        return;
    const bool shown = showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
    if (!shown)
        return;
    // The member editor is left on no row, so nothing of the former brigade's member remains in
    // it.
    brigadeLines->operateSelection(-1);
    brigadeLines->setEnabled(index >= 0);
}

void PanelZvBrigades::operateSaving()
{
    // The member is checked before anything is written: refused, the form keeps all. The
    // brigade and its member are then stored together or not at all.
    const bool withMember = brigadeLines->isEnabled() && brigadeLines->hasWorker();
    // The checks stop at the first refusal, and the member's are skipped when no employee is
    // chosen: the brigade is then stored alone, whatever else stands in the lines.
    if (!fineFields() || !RefBookForm::textFits(edComment, 1000, lblComment->text())
        || (withMember && (!brigadeLines->fineFields() || !brigadeLines->memberIsNew())))
        return;
    // saveRecord and postSave read this flag. It is lowered right after the call, so that a save
    // started another way does not write a member that was not checked here.
    memberInSave = withMember;
    const bool saved = saveRecord();
    memberInSave = false;
    if (!saved) {
        if (withMember)
            brigadeLines->headSaveUndone();
        return;
    }
    // Read before the clearing, which may move the list to brigadeKey or to no entry; after a new
    // brigade is stored that would not be the saved one.
    const QString code = cmbList->currentCode();
    operateClearing(false);
    cmbList->select(code);
}

bool PanelZvBrigades::saveRecord()
{
    if (!writeRecordUnannounced())
        return false;
    if (memberInSave)
        brigadeLines->headSaveDone();
    announceSaved();
    return true;
}

bool PanelZvBrigades::postSave()
{
    // The base part comes first, and a member is not written when it fails. A refusal of the
    // member comes back through refusal and makes the whole step fail.
    if (!QReferencePanel::postSave())
        return false;
    return !memberInSave || brigadeLines->writeWithHead(&refusal);
}

// The argument is ignored; the focus decides. With the cursor in the name field the selection is
// dropped and the form is emptied for a new brigade. Anywhere else the list returns to brigadeKey
// and the lines keep that brigade.
void PanelZvBrigades::operateClearing(bool)
{
    const bool inName = focusWidget() == edBrigadeName;
    QReferencePanel::operateClearing(inName);
    if (inName) {
        tblReference->clearSelection();
    } else {
        cmbList->select(brigadeKey);
        brigadeLines->brigadeKey = brigadeKey;
    }
    brigadeLines->operateClearing(inName);
}

void PanelZvBrigades::operateClearing()
{
    operateClearing(false);
}

void PanelZvBrigades::cmbBrigadeNameChange(QString BrigadeKey)
{
    // A brigade chosen by its name: what was typed goes only after the question.
    if (!BrigadeKey.isEmpty() && BrigadeKey != formRecordCode() && !mayShowAnother())
        return;
    brigadeKey = BrigadeKey;
    // The list is read again before the key is selected in it, so that a brigade added since the
    // last listing can be found.
    if (!brigadeKey.isEmpty())
        populateList();
    cmbList->select(brigadeKey);
    operateSelection(cmbList->currentIndex());
}
