#include "panelactssummarity.h"

#include "actsdata.h"
#include "actsreport.h"
#include "appglobals.h"
#include "busycursor.h"
#include "database.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "keyfilter.h"
#include "ordercriteria.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "printoptions.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "reportdispatcher.h"
#include "sqltextbuilders.h"
#include "xmlprintoptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const int Right = Qt::AlignRight | Qt::AlignVCenter;
const int Left = Qt::AlignLeft | Qt::AlignVCenter;

// The summed columns: volume, sum, materials and working time.
const QList<int> summedColumns = {9, 10, 11, 12};
const int SumColumn = 10;
const int MaterialsColumn = 11;
// Query columns (from 0) of the line's key and of its house's code.
const int LineKeyValue = 17;
const int HouseCodeValue = 18;

// A group key that is never empty, so that the lines of orders without a call reason
// form a group of their own with its subtotal.
QString groupKey(const QVariant &value)
{
    return QLatin1Char('k') + variantText(value);
}

} // namespace

PanelActsSummarity::PanelActsSummarity(QWidget *parent) : OrderCriteriaPanel(parent)
{
    setObjectName(QStringLiteral("PanelActsSummarity"));
    createWidgets();
    installFilterRecursive(this, this);
}

void PanelActsSummarity::createWidgets()
{
    createCriteriaWidgets();
    lblExpenditure = criteriaLabel(tr("Статья затрат"));
    cmbExpenditure = criteriaCombo(QStringLiteral("cmbExpenditure"));
    chbColour = new QCheckBox(tr("Цветной отчет на печать"), this);
    chbColour->setObjectName(QStringLiteral("chbColour"));
    chbColour->setFocusPolicy(Qt::NoFocus);
    // The first letter is a Latin capital C, as the users know the caption.
    chbCollapseReasons = new QCheckBox(tr("Cвернуть причины вызова"), this);
    chbCollapseReasons->setObjectName(QStringLiteral("chbCollapseReasons"));
    pbGoToExcel = new QPushButton(tr("Акты и сметы в Excel"), this);
    pbGoToExcel->setObjectName(QStringLiteral("pbGoToExcel"));
    pbGoToExcel->setFont(pbPrint->font());
    pbGoToExcel->setAutoDefault(false);

    fillCriteriaLists();
    cmbExpenditure->populate(
        QStringLiteral("SELECT expenditure_Name, expenditure_code FROM %1expenditures ORDER BY 1").arg(tablePrefix));

    QGridLayout *grid = filterLayout;
    grid->addWidget(lblStartPeriod, 0, 0);
    grid->addWidget(pnlStartPeriod, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblEndPeriod, 0, 2);
    grid->addWidget(pnlEndPeriod, 0, 3, Qt::AlignLeft);
    grid->addWidget(lblCallReason, 0, 4);
    grid->addWidget(cmbCallReason, 0, 5);
    grid->addWidget(lblExpenditure, 0, 6);
    grid->addWidget(cmbExpenditure, 0, 7);
    grid->addWidget(lblHouse, 0, 8);
    grid->addWidget(cmbHouse, 0, 9);
    grid->addWidget(pbContextSearchAddress, 0, 10);
    grid->addWidget(chbColour, 0, 12, Qt::AlignLeft);
    grid->addWidget(lblJobs, 1, 0, Qt::AlignVCenter);
    grid->addWidget(pnlJobs, 1, 1, 1, 9);
    grid->addWidget(pbContextSearchJob, 1, 10);
    grid->addWidget(chbCollapseReasons, 1, 12, Qt::AlignLeft);
    const int stretches[] = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 1, 1, 2};
    for (int column = 0; column < 13; ++column)
        grid->setColumnStretch(column, stretches[column]);

    // Button row: Ok, the workbook, the act.
    pbOkLayout->insertWidget(pbOkLayout->indexOf(pbPrint), pbGoToExcel);
    pbGoToExcel->setEnabled(false);
    pbPrint->setEnabled(false);

    setTabOrder(cmbCallReason, cmbExpenditure);
    setTabOrder(cmbExpenditure, cmbHouse);
    setTabOrder(cmbHouse, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, pnlJobs);
    setTabOrder(pnlJobs, pbContextSearchJob);
    setTabOrder(pbContextSearchJob, chbCollapseReasons);
    setTabOrder(chbCollapseReasons, pbOk);
    setTabOrder(pbOk, pbGoToExcel);
    setTabOrder(pbGoToExcel, pbPrint);

    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->levelColumn = -1;
    table->totalFlags = QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry;
    actsColumnsInfo();
    table->setTotalRowVisible(true);

    connect(pbGoToExcel, SIGNAL(clicked()), this, SLOT(pbGoToExcel_clicked()));
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(cmbExpenditure, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(chbCollapseReasons, SIGNAL(clicked()), this, SLOT(changeCriteria()));
}

void PanelActsSummarity::actsColumnsInfo()
{
    const QList<int> widths = {30, 80, 80, 80, 300, 150, 100, 250, 100, 100, 100, 100, 100, 10, 10, 10};
    table->setColumnCount(widths.size());
    table->columnsWidth = distributeColumnWidths(widths, {15}, {13, 14, 15}, availableDesktopWidth(), 10);
    table->hiddenColumns = {13, 14, 15};
    table->totalModel.initLevels(chbCollapseReasons->isChecked() ? 3 : 4, widths.size(), 1);
    // The volume and the working time to four places, the money in kopecks.
    table->setColumnsFormat({9, 12}, 0, 4, false);
    table->setColumnsFormat({SumColumn, MaterialsColumn}, 2, 2, true);
    const QList<int> alignments = {Right, Right, Right, Right, Left,  Left,  Right, Left,
                                   Left,  Right, Right, Right, Right, Right, Right, Right};
    table->setColumnsAlignment(alignments);
    table->totalTable->setColumnsAlignment(alignments);
    table->columnsTitle = QStringList{tr("№\nп/п"),
                                      tr("Номер"),
                                      tr("Дата\nпоступления"),
                                      tr("Дата\nисполнения"),
                                      tr("Наименование объекта"),
                                      tr("Причина вызова"),
                                      tr("Обоснование"),
                                      tr("Наименование работы"),
                                      tr("Ед. изм."),
                                      tr("Объем"),
                                      tr("Сумма"),
                                      tr("в т.ч. материалы"),
                                      tr("Отработанное\nвремя"),
                                      QStringLiteral("house_code"),
                                      QStringLiteral("call_reason"),
                                      QStringLiteral("1")};
    table->applyColumnsInfo();
}

QList<QPushButton *> PanelActsSummarity::outputButtons() const
{
    return {pbPrint, pbGoToExcel};
}

void PanelActsSummarity::operateClearing(bool changeFocus)
{
    clearFields();
    resetPeriodsAndJob();
    chbCollapseReasons->setChecked(true);
    if (changeFocus)
        SetFocusFromMain();
}

QString PanelActsSummarity::buildActsCriteria() const
{
    return actsCriteriaCondition(pnlStartPeriod->periodText(), pnlEndPeriod->periodText(), cmbHouse->currentCode(),
                                 cmbCallReason->currentCode(), cmbExpenditure->currentCode(), pnlJobs->currentKey());
}

QString PanelActsSummarity::summaryQuery() const
{
    const QString sortKey =
        QStringLiteral("%1 || %2 || %3")
            .arg(sqlPadLeft(QStringLiteral("case when H.house is null then '' else H.house end"), 50, ' '),
                 sqlPadLeft(QStringLiteral("case when H.building is null then '' else H.building end"), 50, ' '),
                 sqlPadLeft(QStringLiteral("case when H.structure is null then '' else H.structure end"), 50, ' '));
    return QStringLiteral(
               "SELECT ZVO.order_number, ZVO.order_date, ZVO.execute_date_start, H.house_name || case when "
               "ZVO.object_info IS NULL then '' else ', кв.' || ZVO.object_info end, CR.reason_name, ZVJ.job_number, "
               "ZVJ.job_name_full, measure_name, OL.volume, OL.sum_full, OL.cost_materials, OL.temp_by, H.house_name, "
               "ZVO.call_reason, 1, H.street_code, %3, OL.line_key, H.house_code FROM %2zv_orders ZVO JOIN "
               "%2houses H ON H.house_code = "
               "ZVO.house_code LEFT JOIN %2zv_call_reasons CR ON CR.reason_key = ZVO.call_reason JOIN "
               "%2zv_order_lines OL ON ZVO.order_key = OL.order_key JOIN %2zv_jobs ZVJ ON ZVJ.job_key = OL.job_key "
               "LEFT JOIN %2zv_measures ZM ON ZM.measure_key = ZVJ.measure_key WHERE OL.plan = 1 %1 "
               "ORDER BY 16, 17, H.house_code, 2, ZVO.order_key, OL.line_key")
        .arg(buildActsCriteria(), tablePrefix, sortKey);
}

void PanelActsSummarity::loadSummary()
{
    if (!periodsInOrder())
        return;
    actsColumnsInfo();
    table->totalModel.setColumnsFlags(summedColumns, QTotalModel::CellSum, false, 0);
    rowNumber = 0;
    // The sums and costs of materials in kopecks as the orders and the acts print them,
    // so that the subtotals are those of the printed act.
    printedAmounts = actsPrintedAmounts(buildActsCriteria());
    const bool loaded = populate(summaryQuery());
    printedAmounts.clear();
    if (!loaded)
        return;
    // The totals show a decimal comma, as the line rows do.
    QTableWidget *totals = table->totalTable;
    const int columns = table->columnCount();
    for (int row = 0; row < totals->rowCount(); ++row) {
        for (int column = columns - 8; column <= columns - 2; ++column) {
            if (QTableWidgetItem *cell = totals->item(row, column))
                cell->setData(Qt::EditRole, cell->text().replace(QLatin1Char('.'), QLatin1Char(',')));
        }
    }
    pbPrint->setEnabled(true);
    if (cmbCallReason->currentCode().isEmpty())
        pbGoToExcel->setEnabled(true);
}

void PanelActsSummarity::needCheckTotalData(QSqlQuery qry)
{
    QTotalModel &levels = table->totalModel;
    if (chbCollapseReasons->isChecked()) {
        levels.setLevelKey(2, groupKey(qry.value(14)));
        levels.setLevelKey(1, groupKey(qry.value(HouseCodeValue)));
    } else {
        levels.setLevelKey(3, groupKey(qry.value(14)));
        levels.setLevelKey(2, groupKey(qry.value(HouseCodeValue)));
        levels.setLevelKey(1, groupKey(qry.value(13)));
    }
}

void PanelActsSummarity::startTotal(int totalIndex, QSqlQuery qry)
{
    QTotalModel &levels = table->totalModel;
    const int houseLevel = chbCollapseReasons->isChecked() ? 1 : 2;
    if (!chbCollapseReasons->isChecked() && totalIndex == 1) {
        const QString reason = variantText(qry.value(4));
        levels.setCell(1, 5, qry.value(4).isNull() ? QStringLiteral("--") : reason);
    } else if (totalIndex == houseLevel) {
        levels.setCell(totalIndex, 4, tr("Итого по дому %1").arg(variantText(qry.value(12))));
    } else if (totalIndex == houseLevel + 1) {
        levels.setCell(totalIndex, 4, tr("ИТОГО"));
    }
}

void PanelActsSummarity::getData(QSqlQuery qry)
{
    QTotalModel &levels = table->totalModel;
    levels.setCell(0, 0, QString::number(++rowNumber));
    levels.setCell(0, 1, variantText(qry.value(0)));
    levels.setCell(0, 2, storedDateText(qry.value(1)));
    levels.setCell(0, 3, storedDateText(qry.value(2)));
    const ActsLineAmounts printed = printedAmounts.value(variantText(qry.value(LineKeyValue)));
    for (int column = 4; column <= 15; ++column) {
        // The volume, the sums and the time per unit read as on SQLite also on PostgreSQL,
        // without the zeros of their columns' scale; the amounts as the act prints them.
        const QVariant value = qry.value(column - 1);
        QString text = column >= 9 && column <= 12 ? numberColumnText(value) : variantText(value);
        if (!text.isEmpty() && (column == 9 || column == 12))
            text = roundNumber(text, 4);
        else if (!text.isEmpty() && column == SumColumn && !printed.sum.isEmpty())
            text = printed.sum;
        else if (!text.isEmpty() && column == MaterialsColumn && !printed.materials.isEmpty())
            text = printed.materials;
        if (column >= 9 && column <= 12)
            text.replace(QLatin1Char('.'), QLatin1Char(','));
        levels.setCell(0, column, text);
    }
}

void PanelActsSummarity::insertCurrentRow()
{
    table->outputTotal(0, QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry);
}

QString PanelActsSummarity::printActs(bool estimates, bool pageBreaks)
{
    return printActsReport(pnlStartPeriod->periodText(), pnlEndPeriod->periodText(), cmbHouse->currentCode(),
                           cmbCallReason->currentCode(), cmbExpenditure->currentCode(), pnlJobs->currentKey(),
                           chbCollapseReasons->isChecked(), chbColour->isChecked(), estimates, pageBreaks);
}

void PanelActsSummarity::pbPrint_clicked()
{
    PrintOptions options;
    if (getPrintOptions(this, tr("Акты выполненных работ"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0,
                        &options)
        != 1)
        return;
    const QString file = whileBusy([&] { return printActs(false, !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}

void PanelActsSummarity::pbGoToExcel_clicked()
{
    PrintOptions options;
    options.action = ActionExcelShow;
    const QString file = whileBusy([this] { return printActs(true, true); });
    if (!file.isEmpty() && setXmlSpreadsheetPrintOptions(file))
        printReportFile(file, &options);
}
