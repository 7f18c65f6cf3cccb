// The list side of the regular works: the criteria taken from the inputs, the columns,
// sorting by the hidden sort keys, the combos' contents, the default firms and period,
// and the clearing of the form.
#include "panelregularwork.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "desktopwidth.h"
#include "guifunctions.h"
#include "lineeditwidths.h"
#include "orderlistlayout.h"
#include "orderstore.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "regularworklist.h"

#include <QHeaderView>
#include <QLineEdit>

QString PanelRegularWork::listQuery()
{
    RegularWorkListCriteria c;
    c.expenditureCode = cmbExpenditure->currentCode();
    c.callReason = cmbCallReason->currentCode();
    c.ukCode = cmbUK->currentCode();
    c.serviceCode = cmbService->currentCode();
    c.serviceFirmCode = cmbServiceFirm->currentCode();
    c.houseCode = cmbHouse->currentCode();
    c.startYear = pnlPeriodStart->edYear->text();
    c.startMonth = pnlPeriodStart->cmbMonth->currentCode();
    c.endYear = pnlPeriodEnd->edYear->text();
    c.endMonth = pnlPeriodEnd->cmbMonth->currentCode();
    return regularWorkListQuery(c);
}

void PanelRegularWork::beforeInsert()
{
    recordCode = OrderStore::newOrderKey();
}

void PanelRegularWork::changeCriteria()
{
    populateList();
}

void PanelRegularWork::StartComboBox()
{
    connectCriteria(false, true);
    cmbHouse->populate(houseNameQuery());
    const QString firms = QStringLiteral("SELECT firm_name, firm_code FROM %1firms ORDER BY 1").arg(tablePrefix);
    cmbUK->populate(firms);
    cmbServiceFirm->populate(firms);
    cmbCallReason->populate(
        QStringLiteral("SELECT reason_name, reason_key FROM %1zv_call_reasons WHERE is_group = 0 ORDER BY 1")
            .arg(tablePrefix));
    cmbService->populate(QStringLiteral("SELECT Service_Name, Service_code FROM %1Zv_Services ORDER BY 1").arg(tablePrefix));
    cmbExpenditure->populate(
        QStringLiteral("SELECT expenditure_Name, expenditure_code FROM %1expenditures ORDER BY 1").arg(tablePrefix));
    connectCriteria(true, true);
    keepFirmNamesWhole();
}

void PanelRegularWork::keepFirmNamesWhole()
{
    for (QPopComboBox *firms : {cmbUK, cmbServiceFirm}) {
        const QLineEdit *edit = firms->lineEdit();
        if (!edit)
            continue;
        // Each name as the combo's text field lays it out, and what the combo keeps around
        // that field (its frame, padding and arrow).
        int widest = 0;
        for (int row = 0; row < firms->count(); ++row)
            widest = qMax(widest, lineEditWholeTextWidth(edit, firms->itemText(row)));
        const int least = qMin(widest + firms->aroundEditField(), availableDesktopWidth() / 4);
        if (firms->minimumWidth() != least)
            firms->setMinimumWidth(least);
    }
    if (serviceFirmBelow)
        return;
    // What the window keeps around the panel (its frame, the dock's margins), as laid out.
    const int around = isVisible() ? qMax(0, window()->width() - width()) : 0;
    layout()->invalidate();
    if (layout()->minimumSize().width() + around > availableDesktopWidth())
        placeServiceFirmBelow();
}

void PanelRegularWork::placeServiceFirmBelow()
{
    serviceFirmBelow = true;
    for (QWidget *moved : {static_cast<QWidget *>(cmbUK), static_cast<QWidget *>(lblServiceFirm),
                           static_cast<QWidget *>(cmbServiceFirm)})
        gridLayout->removeWidget(moved);
    gridLayout->addWidget(cmbUK, 2, 6, 1, 4);
    gridLayout->addWidget(lblServiceFirm, 6, 0);
    gridLayout->addWidget(cmbServiceFirm, 6, 1, 1, 4);
}

void PanelRegularWork::SetFirms()
{
    const QList<QPair<int, QPopComboBox *>> roles = {{0, cmbUK}, {1, cmbServiceFirm}};
    for (const auto &role : roles) {
        const QString firm = singleContractor(role.first);
        if (!firm.isEmpty())
            role.second->select(firm);
    }
}

void PanelRegularWork::setPeriodFromCurrentDate()
{
    QString startYear;
    QString startMonth;
    QString endYear;
    QString endMonth;
    RegularWorkPeriod::defaultAfter(currentYear, currentMonth, &startYear, &startMonth, &endYear, &endMonth);
    pnlPeriodStart->setPeriod(startYear, startMonth);
    pnlPeriodEnd->setPeriod(endYear, endMonth);
}

void PanelRegularWork::operateClearing(bool changeFocus)
{
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    connectCriteria(false, false);
    setPeriodFromCurrentDate();
    if (changeFocus) {
        clearWidgets(this);
        pnlJob->setKey(QString());
        tblReference->clear();
        cmbList->setCurrentIndex(-1);
        SetFirms();
    }
    operateColumnsInfo();
    setFocusFromMain();
    connectCriteria(true, false);
    // The form as cleared, with the period and firms proposed, is no input.
    if (changeFocus)
        takeInputsAsShown();
}

void PanelRegularWork::operateClearing()
{
    operateClearing(true);
}

void PanelRegularWork::operateColumnsInfo()
{
    // As in the order list: the house, the call reason and the plan stand whole, in two
    // lines at the most, their columns giving up no more of their width to the others.
    tblReference->setWordWrap(true);
    tblReference->setTextElideMode(Qt::ElideNone);
    for (const int column : {int(RegularWorkListHouse), int(RegularWorkListReason), int(RegularWorkListPlan)})
        tblReference->setColumnTextLines(column, 2);
    applyOrderListColumns(tblReference, regularWorkListLayout(availableDesktopWidth()));
}

void PanelRegularWork::setAmountTexts(int row, QSqlQuery qry)
{
    writeOrderListAmounts(tblReference->popModel, row, qry,
                          {{RegularWorkListSumPlan, RegularWorkListSumPlanSort},
                           {RegularWorkListSumFact, RegularWorkListSumFactSort}});
    writeOrderListNumberKey(tblReference->popModel, row, RegularWorkListNumber);
    writeOrderListDateTimeKeys(tblReference->popModel, row, {RegularWorkListStart, RegularWorkListEnd});
    // The priority by name, as the order list shows it.
    writeOrderListPriority(tblReference->popModel, row, RegularWorkListPriority, qry.value(RegularWorkListPriority));
}

void PanelRegularWork::ChangeOrder(int colNum)
{
    sortOrderList(tblReference->model(), regularWorkSortColumn(colNum),
                  tblReference->horizontalHeader()->sortIndicatorOrder());
}
