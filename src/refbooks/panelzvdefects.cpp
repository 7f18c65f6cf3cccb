/*
 * Runs the defects book on top of QReferencePanel, adding a single name field of its own. The
 * current code of the list combo picks the record: selectQuery reads it, fillFields shows it, and
 * the update and delete statements address it. A new record takes its key from recordCode instead,
 * which beforeInsert sets, so that has to run before insertQuery. Deletion goes through
 * okToDelete, which asks the shared defectUses object about the rows that refer to the defect.
 */
#include "panelzvdefects.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "rowreferences.h"
#include "storedlinks.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The rows that use a defect: it is not deleted while they do.
const RowReferences &defectUses()
{
    // Built at the first call and kept until the program ends, so the address a panel stores in
    // recordUses outlives that panel.
    static const RowReferences uses(ReferencedBooks::defect);
    return uses;
}

} // namespace

PanelZvDefects::PanelZvDefects(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
{
    recordUses = &defectUses();
    lblList->setText(tr("Список дефектов"));
    gridLayout->addWidget(cmbList, 0, 1, 1, 2);
    lblName->hide();
    edName->hide();

    lblDefectName = RefBookForm::label(this, QStringLiteral("lblDefectName"), tr("Наименование дефекта"), true);
    gridLayout->addWidget(lblDefectName, 1, 0, Qt::AlignVCenter);
    edDefectName = RefBookForm::lineEdit(this, QStringLiteral("edDefectName"), tr("Введите наименование дефекта"));
    gridLayout->addWidget(edDefectName, 1, 1, 1, 2);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 1});

    // The headings follow the column order of listQuery: the name at 0, the key at 1.
    RefBookForm::setupTable(tblReference, {tr("Наименование дефекта"), QStringLiteral("Defect_Key")},
                            distributeColumnWidths({500, 10}, {1}, {1}, 1100, 25), {1});
    QReferencePanel::createActions();
}

void PanelZvDefects::fillFields(QSqlQuery query)
{
    // Position 1 is the name, since selectQuery puts the key at 0.
    edDefectName->setText(query.value(1).toString());
}

QString PanelZvDefects::listQuery()
{
    return QStringLiteral("SELECT Defect_Name, Defect_Key FROM %1zv_defects ORDER BY 1").arg(tablePrefix);
}

QString PanelZvDefects::selectQuery()
{
    return QStringLiteral("SELECT defect_key, defect_name FROM %2zv_defects WHERE defect_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvDefects::updateQuery()
{
    return QStringLiteral("UPDATE zv_defects SET (defect_name) = (%2) WHERE defect_key = %1")
        .arg(cmbList->currentCode(), sqlValue(edDefectName->text()));
}

QString PanelZvDefects::insertQuery()
{
    // One arg call fills both markers in a single pass, so a name that itself contains %1 is
    // stored as typed.
    return QStringLiteral("INSERT INTO zv_defects (defect_key, defect_name) VALUES (%1, %2)")
        .arg(recordCode, sqlValue(edDefectName->text()));
}

QString PanelZvDefects::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_defects WHERE defect_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvDefects::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(defect_key) FROM %1zv_defects").arg(tablePrefix));
}

bool PanelZvDefects::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return defectUses().allowDeletion(this, cmbList->currentCode());
}
