// The list side of the order head: the criteria taken from the head's fields, the three
// refreshes, the reaction to a new period, the columns, sorting by the hidden sort keys,
// the priority names and the totals row.
#include "panelorderhead.h"

#include "calendardays.h"
#include "database.h"
#include "datedhead.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "guifunctions.h"
#include "orderlistlayout.h"
#include "orderlistquery.h"
#include "panelperiodedit.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopnamelistcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qsumtablewidget.h"
#include "visiblerowsfitter.h"

#include <QHeaderView>

OrderListCriteria PanelOrderHead::listCriteria() const
{
    OrderListCriteria c;
    c.orderType = orderType();
    c.expenditureCode = cmbExpenditure->cmbComboBox->currentCode();
    c.callReason = cmbCallReason->cmbComboBox->currentCode();
    c.ukCode = cmbUK->currentCode();
    c.serviceFirmCode = cmbServiceFirm->currentCode();
    c.serviceCode = cmbService->cmbComboBox->currentCode();
    c.sumFact = edSumFact->dbText();
    c.houseCode = cmbHouse->currentCode();
    c.year = pnlPeriod->edYear->text();
    c.month = pnlPeriod->cmbMonth->currentCode();
    c.planKey = planKey;
    c.orderKey = orderKey;
    return c;
}

void PanelOrderHead::applyFilter()
{
    const OrderListCriteria before = filter;
    const QString shown = loadedOrderKey;
    populate1();
    if (shown.isEmpty())
        return;
    // The list filled anew has no row chosen: the order the form shows is chosen again, not
    // loaded, so that "Ok" saves it and its row is no other one to click.
    chooseListedWithoutLoading(shown);
    if (cmbList->currentCode() == shown)
        return;
    if (!unsavedInputMayGo(tr("Показать список по фильтру"))) {
        filter = before;
        refillList(shown);
        chooseListedWithoutLoading(shown);
        return;
    }
    startNewOrderOfList(true);
}

void PanelOrderHead::populate1()
{
    filter = listCriteria();
    fillList();
}

void PanelOrderHead::fillList()
{
    populateList();
    // Rows come in the query's order; a sort chosen by a header click is not kept.
    tblReference->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    GetTableSumAdd();
    operateColumnsInfo();
}

void PanelOrderHead::refillList(const QString &key)
{
    filter.shownKey = key;
    fillList();
}

void PanelOrderHead::chooseListedWithoutLoading(const QString &code)
{
    ++loadSuppressed;
    cmbList->select(code);
    if (cmbList->currentIndex() >= 0)
        tblReference->selectRow(cmbList->currentIndex());
    else
        tblReference->clearSelection();
    --loadSuppressed;
}

void PanelOrderHead::populate2()
{
    const QString code = cmbList->currentCode();
    refillList(code);
    cmbList->select(code);
}

void PanelOrderHead::listSavedOrder(const QString &key)
{
    const OrderHeadRecord saved = record();
    // An order whose date left the period shown stays in sight: the list turns to its month.
    DatedHead::followSavedMonth(pnlPeriod, saved.orderDate);
    // A list of one kind turns to the saved order's kind: an order given an applicant is a
    // request now (the list of both kinds holds it anyway).
    const QString kind = saved.client.isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    if (!orderType().isEmpty() && orderType() != kind) {
        ++loadSuppressed;
        typeChangeFillsList = false;
        cmbOrderType->select(kind);
        typeChangeFillsList = true;
        --loadSuppressed;
    }
    filter.orderType = orderType();
    filter.year = pnlPeriod->edYear->text();
    filter.month = pnlPeriod->cmbMonth->currentCode();
    refillList(key);
    cmbList->select(key);
}

void PanelOrderHead::populate()
{
    populate1();
    chooseContextOrder();
}

void PanelOrderHead::listChosenType()
{
    // The fields of the order shown (a loaded one brings its type along) are no criteria
    // of the list: it keeps what "Фильтр" chose and turns to the type and period alone.
    filter.orderType = orderType();
    filter.year = pnlPeriod->edYear->text();
    filter.month = pnlPeriod->cmbMonth->currentCode();
    filter.planKey = planKey;
    filter.orderKey = orderKey;
    refillList(QString());
    chooseContextOrder();
}

void PanelOrderHead::chooseContextOrder()
{
    if (!orderKey.isEmpty()) {
        cmbList->select(orderKey);
        recordCode = cmbList->currentCode();
        if (cmbList->currentIndex() >= 0)
            tblReference->selectRow(cmbList->currentIndex());
    } else {
        cmbList->setCurrentIndex(-1);
        tblReference->clearSelection();
        recordCode.clear();
    }
}

void PanelOrderHead::changeCriteria()
{
    connectPeriod(false);
    // Known by its key, also while the list, not read, holds no row of it.
    const bool orderShown = !shownFormCode().isEmpty();
    // The year field left as it was (Tab through it): the period is the one listed.
    if (orderShown && pnlPeriod->edYear->text() == filter.year && pnlPeriod->cmbMonth->currentCode() == filter.month) {
        connectPeriod(true);
        return;
    }
    // An order shown with input not saved goes only after a question; "Нет" keeps it
    // and the period it is listed in.
    if (orderShown && !unsavedInputMayGo(tr("Показать другой период"))) {
        pnlPeriod->setPeriod(filter.year, filter.month);
        connectPeriod(true);
        return;
    }
    // The form becomes a new order of the period: nothing of the order it showed is
    // carried into it (a second request of the same resident is never one Ok away), only
    // what a new order is proposed. A new order being typed keeps what was typed (a date or
    // number typed too); the proposals for the period are no input of the user's.
    if (orderShown) {
        ++loadSuppressed;
        clearWidgets(this, lblOrderDate, nullptr);
        loadedOrderKey.clear();
        shownOrderDate.clear();
        tblReference->clearSelection();
        cmbList->setCurrentIndex(-1);
        recordCode.clear();
        formShowsNewRecord();
        --loadSuppressed;
        SetFirms();
        emit OrderKeyChanged(QString(), false);
    }
    // The list keeps the criteria the user chose ("Фильтр", the type) and turns to the
    // period alone: the fields of the order shown (its house, reason, firms) filter it
    // only when "Фильтр" is pressed.
    filter.orderType = orderType();
    filter.year = pnlPeriod->edYear->text();
    filter.month = pnlPeriod->cmbMonth->currentCode();
    filter.planKey = planKey;
    filter.orderKey = orderKey;
    filter.shownKey.clear();
    populateList();
    GetTableSumAdd();
    tblReference->clearSelection();
    SetOrderDateAndNumber(defaultDocumentDate(pnlPeriod->edYear->text(), pnlPeriod->cmbMonth->currentCode()));
    if (orderShown)
        takeInputsAsShown();
    connectPeriod(true);
}

void PanelOrderHead::operateColumnsInfo()
{
    const int desktopWidth = availableDesktopWidth();
    tblReference->setWordWrap(true);
    tblReference->setTextElideMode(Qt::ElideNone);
    // The house's address, the call reason and the status or plan stand whole, in two
    // lines at the most: their columns give up no more of their width to the others'
    // texts.
    for (const int column : {OrderListHouse, OrderListReason, OrderListStatusOrPlan})
        tblReference->setColumnTextLines(column, 2);
    // Shown, the list's columns share its viewport: no column reaches past it, so that no
    // figure, date or address needs the list scrolled sideways.
    listFittedWidth = tblReference->isVisible() ? tblReference->viewport()->width() : 0;
    applyOrderListColumns(tblReference, orderListLayout(desktopWidth, orderType(), listFittedWidth));
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    rowsFitter->fit();

    tblSumAdd->columnsWidth = fittedOrderTotalsWidths(tblSumAdd, desktopWidth);
    tblSumAdd->stretchColumn = -1;
    tblSumAdd->fitMode = 0;
    tblSumAdd->columnsFormat.rows.clear();
    tblSumAdd->setColumnsFormat({1, 2}, 2, 2, true);
    tblSumAdd->setColumnsAlignment({right, right, right, right});
    for (int column = 0; column < tblSumAdd->columnCount(); ++column) {
        if (QTableWidgetItem *item = tblSumAdd->item(0, column))
            item->setTextAlignment(right);
    }
    tblSumAdd->applyColumnsInfo();
}

void PanelOrderHead::fitListToViewSoon()
{
    if (listFitPending)
        return;
    listFitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            listFitPending = false;
            if (tblReference->isVisible() && tblReference->viewport()->width() != listFittedWidth)
                operateColumnsInfo();
        },
        Qt::QueuedConnection);
}

void PanelOrderHead::ChangeOrder(int colNum)
{
    int sortColumn = colNum;
    switch (colNum) {
    case OrderListDate: sortColumn = OrderListDateSort; break;
    case OrderListHouse: sortColumn = OrderListHouseSort; break;
    case OrderListSumPlan: sortColumn = OrderListSumPlanSort; break;
    case OrderListSumFact: sortColumn = OrderListSumFactSort; break;
    default: break;
    }
    sortOrderList(tblReference->model(), sortColumn, tblReference->horizontalHeader()->sortIndicatorOrder());
}

void PanelOrderHead::setPriorityName(int row, QSqlQuery qry)
{
    writeOrderListPriority(tblReference->popModel, row, OrderListPriority, qry.value(OrderListPriority));
}

void PanelOrderHead::setAmountTexts(int row, QSqlQuery qry)
{
    writeOrderListAmounts(tblReference->popModel, row, qry,
                          {{OrderListSumPlan, OrderListSumPlanSort}, {OrderListSumFact, OrderListSumFactSort}});
    writeOrderListNumberKey(tblReference->popModel, row, OrderListNumber);
    writeOrderListDateTimeKeys(tblReference->popModel, row, {OrderListStart, OrderListEnd});
}

void PanelOrderHead::GetTableSumAdd()
{
    QString plan = QStringLiteral("0");
    QString fact = QStringLiteral("0");
    if (const QAbstractItemModel *model = tblReference->model()) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString rowFact = model->index(row, OrderListSumFact).data(OrderListStoredAmountRole).toString();
            if (!rowFact.isEmpty())
                fact = addNumbers(fact, rowFact);
            const QString rowPlan = model->index(row, OrderListSumPlan).data(OrderListStoredAmountRole).toString();
            if (!rowPlan.isEmpty())
                plan = addNumbers(plan, rowPlan);
        }
    }
    for (int column : {1, 2}) {
        if (!tblSumAdd->item(0, column))
            tblSumAdd->setItem(0, column, new QTableWidgetItem);
    }
    tblSumAdd->item(0, 1)->setData(Qt::EditRole, orderTotalText(plan));
    tblSumAdd->item(0, 2)->setData(Qt::EditRole, orderTotalText(fact));
    tblSumAdd->columnsWidth = fittedOrderTotalsWidths(tblSumAdd, availableDesktopWidth());
    tblSumAdd->applyColumnsInfo();
}

void PanelOrderHead::TabDblClicked()
{
    const QAbstractItemModel *model = tblReference->model();
    if (!model)
        return;
    const QString key = model->index(tblReference->currentIndex().row(), OrderListKey).data().toString();
    if (!key.isEmpty())
        emit OrderKeyChanged(key, true);
}
