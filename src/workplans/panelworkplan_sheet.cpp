// The work-plan head bound to an inspection sheet: the sheet's plan shown, or a new
// plan prepared from the sheet, with the fields taken from the sheet locked.
#include "panelworkplan.h"

#include "appglobals.h"
#include "comboselection.h"
#include "database.h"
#include "documentnumbers.h"
#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"

#include <QPushButton>

void PanelWorkPlan::SetEnabledFromSheet(int DisabledAll)
{
    const bool sheetFieldsEnabled = DisabledAll == 0;
    for (QWidget *widget : {static_cast<QWidget *>(cmbSheet), static_cast<QWidget *>(cmbHouse),
                            static_cast<QWidget *>(pbContextSearchAddress), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(tblReference)})
        widget->setEnabled(sheetFieldsEnabled);
    const bool planFieldsEnabled = DisabledAll <= 1;
    for (QWidget *widget : {static_cast<QWidget *>(cmbFirm), static_cast<QWidget *>(edDate),
                            static_cast<QWidget *>(edNumber), static_cast<QWidget *>(periodEdit)})
        widget->setEnabled(planFieldsEnabled);
}

void PanelWorkPlan::initFromInspectionSheet()
{
    // The house changes below belong to the binding; they do not refilter the list.
    disconnectHouseCriteria();
    QSqlQuery plan(mainDatabase);
    if (plan.exec(QStringLiteral("SELECT plan_key, plan_date, house_code FROM %2zv_work_plans WHERE sheet_key = %1")
                      .arg(sqlValue(SheetKey), tablePrefix))
        && plan.next()) {
        PlanKey = variantText(plan.value(0));
        const QDate date = RefBookDates::storedDate(plan.value(1));
        periodEdit->setPeriod(date.toString(QStringLiteral("yyyy")), QString::number(date.month()));
        selectReadingAgain(cmbHouse, variantText(plan.value(2)));
        populateList();
        disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
        cmbList->select(PlanKey);
        loadRecord();
        SetEnabledFromSheet(2);
        connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    } else {
        prepareFromSheet();
    }
    connectHouseCriteria();
}

void PanelWorkPlan::prepareFromSheet()
{
    PlanKey.clear();
    emit PlanKeyChanged(PlanKey, false);
    tblReference->clearSelection();
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    cmbList->setCurrentIndex(-1);
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    edNumber->clear();

    QSqlQuery sheet(mainDatabase);
    if (!sheet.exec(QStringLiteral("SELECT ZVIS.house_code, HF.firm_code, sheet_date FROM %2zv_inspection_sheets ZVIS "
                                   "LEFT JOIN %2house_firms HF ON ZVIS.house_code = HF.house_code LEFT JOIN %2firms F "
                                   "ON F.firm_code = HF.firm_code  WHERE ZVIS.sheet_key = %1")
                        .arg(sqlValue(SheetKey), tablePrefix)))
        return;
    const int firms = querySize(sheet, mainDatabase);
    if (sheet.next()) {
        selectReadingAgain(cmbHouse, variantText(sheet.value(0)));
        const QDate date = RefBookDates::storedDate(sheet.value(2));
        edDate->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
        edNumber->setText(planNumbers.propose(date));
        selectReadingAgain(cmbSheet, SheetKey);
        SetEnabledFromSheet(1);
        // The house's only management company is taken and locked; with none or
        // several the user chooses one (the company of a plan shown before is no choice).
        const bool firmFromHouse = firms == 1 && !variantText(sheet.value(1)).isEmpty();
        if (firms == 1)
            selectReadingAgain(cmbFirm, variantText(sheet.value(1)));
        else
            cmbFirm->setCurrentIndex(-1);
        cmbFirm->setEnabled(!firmFromHouse);
    } else {
        cmbHouse->setCurrentIndex(-1);
        cmbSheet->setCurrentIndex(-1);
        cmbFirm->setCurrentIndex(-1);
        edDate->edDate->clear();
        SetEnabledFromSheet(0);
        cmbFirm->setEnabled(true);
    }
}
