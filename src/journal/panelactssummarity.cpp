/*
 * Shows the lines of completed work with subtotals, and has the act or the workbook built from the
 * same criteria. A load turns the criteria into one SQL condition and runs populate, during which
 * the overloads taking a query set the group keys (needCheckTotalData), the subtotal captions
 * (startTotal) and the line cells (getData) in the table's total model. printedAmounts must be
 * filled before that and is emptied after it. chbCollapseReasons decides the number of levels, so
 * the columns are set up anew at each load. Printing passes the criteria on, not the rows of the
 * table.
 */
#include "panelactssummarity.h"

#include "actsdata.h"
#include "actsreport.h"
#include "appglobals.h"
#include "busycursor.h"
#include "database.h"
#include "keyfilter.h"
#include "ordercriteria.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "printoptions.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "reportcolumnlayout.h"
#include "reportdispatcher.h"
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
const int NumberColumn = 1;
const int JobColumn = 7;
// The hidden key of a line row's order line: Alt+R keeps the current row on its line.
const int LineKeyColumn = 16;
// The key of the top level: the whole summary is one group.
const QString wholeSummary = QStringLiteral("1");

// A group key that is never empty, so that the lines of orders without a call reason
// form a group of their own with its subtotal.
QString groupKey(const QVariant &value)
{
    // A reason with key 12 gives "k12" and a NULL one gives "k". The prefix serves the grouping
    // alone; the hidden columns hold the plain values.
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

    // pbGoToExcel must exist before the lists are filled: cmbCallReason is already connected, and
    // a change of its index during the filling runs changeCriteria, which disables both output
    // buttons.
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
    // Captions keep their own width (0) and the inputs beside them share the spare room with 3
    // parts each. The loop reads one entry for each of the 13 columns, so a new column needs an
    // entry here and a higher bound there.
    const int stretches[] = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 1, 1, 2};
    for (int column = 0; column < 13; ++column)
        grid->setColumnStretch(column, stretches[column]);

    // Button row: Ok, the workbook, the act.
    pbOkLayout->insertWidget(pbOkLayout->indexOf(pbPrint), pbGoToExcel);
    // Both buttons wait for a successful loadSummary; changeCriteria brings this state back.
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
    // Called after chbCollapseReasons is made, because the number of levels is read from it.
    actsColumnsInfo();
    table->setTotalRowVisible(true);

    connect(pbGoToExcel, SIGNAL(clicked()), this, SLOT(pbGoToExcel_clicked()));
    // These two combos are connected after their lists were filled, so the filling does not reach
    // changeCriteria. chbColour is left unconnected: it changes how the act is printed, not which
    // lines are shown.
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(cmbExpenditure, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(chbCollapseReasons, SIGNAL(clicked()), this, SLOT(changeCriteria()));
}

void PanelActsSummarity::actsColumnsInfo()
{
    // Seventeen columns, the last four hidden. The alignments and the titles below have an entry
    // for each of them, and the column constants count in the same order, so a column added in one
    // place must be added in all.
    const QList<int> widths = {30, 80, 80, 80, 300, 150, 100, 250, 100, 100, 100, 100, 100, 10, 10, 10, 10};
    table->setColumnCount(widths.size());
    // The object, the call reason, the job's name and its unit wrap at their blanks.
    columnLayout->setColumns(widths, {13, 14, 15, LineKeyColumn}, {4, 5, 7, 8});
    table->columnsWidth = columnLayout->columnWidths();
    table->hiddenColumns = {13, 14, 15, LineKeyColumn};
    // Level 0 is the line itself. Collapsed, the house and the whole summary stand above it, which
    // makes 3; otherwise the call reason comes between line and house, which makes 4.
    table->totalModel.initLevels(chbCollapseReasons->isChecked() ? 3 : 4, widths.size(), 1);
    // The volume and the working time to four places, the money in kopecks.
    table->setColumnsFormat({9, 12}, 0, 4, false);
    table->setColumnsFormat({SumColumn, MaterialsColumn}, 2, 2, true);
    const QList<int> alignments = {Right, Right, Right, Right, Left,  Left,  Right, Left,  Left,
                                   Right, Right, Right, Right, Right, Right, Right, Right};
    table->setColumnsAlignment(alignments);
    table->totalTable->setColumnsAlignment(alignments);
    // Titles in two lines, so that the columns take no more room than their figures.
    table->columnsTitle = QStringList{tr("№\nп/п"),
                                      tr("Номер"),
                                      tr("Дата\nпоступления"),
                                      tr("Дата\nисполнения"),
                                      tr("Наименование\nобъекта"),
                                      tr("Причина\nвызова"),
                                      tr("Обоснование"),
                                      tr("Наименование\nработы"),
                                      tr("Ед. изм."),
                                      tr("Объем"),
                                      tr("Сумма"),
                                      tr("в т.ч.\nматериалы"),
                                      tr("Отработанное\nвремя"),
                                      QStringLiteral("house_code"),
                                      QStringLiteral("call_reason"),
                                      QStringLiteral("1"),
                                      QStringLiteral("line_key")};
    table->applyColumnsInfo();
    columnLayout->fitColumns();
}

QList<QPushButton *> PanelActsSummarity::outputButtons() const
{
    // The workbook button belongs here so that a changed criterion or a wrong order of periods
    // disables it together with pbPrint.
    return {pbPrint, pbGoToExcel};
}

void PanelActsSummarity::operateClearing(bool changeFocus)
{
    clearFields();
    // Set after clearFields, so the periods end at the accounting month whatever the general
    // clearing does to them.
    resetPeriodsAndJob();
    chbCollapseReasons->setChecked(true);
    if (changeFocus)
        SetFocusFromMain();
}

QString PanelActsSummarity::buildActsCriteria() const
{
    // The same six criteria go to printActsReport in printActs; a criterion added here must be
    // added there as well, or the printed act would cover other lines than the table.
    return actsCriteriaCondition(pnlStartPeriod->periodText(), pnlEndPeriod->periodText(), cmbHouse->currentCode(),
                                 cmbCallReason->currentCode(), cmbExpenditure->currentCode(), pnlJobs->currentKey());
}

QString PanelActsSummarity::summaryQuery() const
{
    return actsLinesStatement(buildActsCriteria());
}

void PanelActsSummarity::loadSummary()
{
    if (!periodsInOrder())
        return;
    // The checkbox may have changed since the last load, and the levels must match it before
    // needCheckTotalData and startTotal address them by number.
    actsColumnsInfo();
    table->totalModel.setColumnsFlags(summedColumns, QTotalModel::CellSum, false, 0);
    // getData counts up from here, so without the reset a second load would go on numbering after
    // the last row of the first.
    rowNumber = 0;
    // The sums and costs of materials in kopecks as the orders and the acts print them,
    // so that the subtotals are those of the printed act.
    printedAmounts = actsPrintedAmounts(buildActsCriteria());
    // The condition is built from the same inputs as the one for printedAmounts above, so the
    // amounts cover the lines now being read.
    const bool loaded = populate(summaryQuery());
    // The amounts serve getData during the fill alone, and they are released before the result is
    // looked at, so a failed load does not keep them either.
    printedAmounts.clear();
    if (!loaded)
        return;
    pbPrint->setEnabled(true);
    // With a call reason chosen the workbook is not offered: it sets out the lines by groups of
    // reasons itself. The act can be printed in both cases.
    if (cmbCallReason->currentCode().isEmpty())
        pbGoToExcel->setEnabled(true);
}

void PanelActsSummarity::needCheckTotalData(QSqlQuery qry)
{
    QTotalModel &levels = table->totalModel;
    if (chbCollapseReasons->isChecked()) {
        // The top level gets the same key for all lines, so it does not split the summary; the
        // house key does that below it, and the reason key too when reasons are not collapsed.
        levels.setLevelKey(2, wholeSummary);
        levels.setLevelKey(1, groupKey(qry.value(ActsHouseCodeValue)));
    } else {
        levels.setLevelKey(3, wholeSummary);
        levels.setLevelKey(2, groupKey(qry.value(ActsHouseCodeValue)));
        levels.setLevelKey(1, groupKey(qry.value(ActsReasonKeyValue)));
    }
}

void PanelActsSummarity::startTotal(int totalIndex, QSqlQuery qry)
{
    QTotalModel &levels = table->totalModel;
    // The house moves with the checkbox: level 1 when reasons are collapsed, level 2 when they are
    // not. The whole summary is the level after it, 2 or 3.
    const int houseLevel = chbCollapseReasons->isChecked() ? 1 : 2;
    // Both conditions are needed, because level 1 is the house when reasons are collapsed and must
    // then fall through to the next branch.
    if (!chbCollapseReasons->isChecked() && totalIndex == 1) {
        const QVariant reason = qry.value(ActsReasonNameValue);
        // Lines whose order has no call reason still get a visible caption on their subtotal.
        levels.setCell(1, 5, reason.isNull() ? QStringLiteral("--") : variantText(reason));
    } else if (totalIndex == houseLevel) {
        levels.setCell(totalIndex, 4, tr("Итого по дому %1").arg(variantText(qry.value(ActsHouseNameValue))));
    } else if (totalIndex == houseLevel + 1) {
        levels.setCell(totalIndex, 4, tr("ИТОГО"));
    }
}

void PanelActsSummarity::getData(QSqlQuery qry)
{
    // The lines as the act prints them; the table shows their figures in Russian form.
    QTotalModel &levels = table->totalModel;
    levels.setCell(0, 0, QString::number(++rowNumber));
    // Value n of the query goes to column n + 1, because column 0 holds the running number. The
    // loop relies on the order of the query's values and stops before the volume, since the
    // figures come from actsLineAmounts below.
    for (int value = ActsOrderNumberValue; value < ActsVolumeValue; ++value) {
        const bool date = value == ActsOrderDateValue || value == ActsExecuteDateValue;
        levels.setCell(0, value + 1, date ? storedDateText(qry.value(value)) : variantText(qry.value(value)));
    }
    const QStringList amounts = actsLineAmounts(qry, printedAmounts);
    // The position in the list picks the column: text 0 goes to column 9, text 3 to column 12.
    // actsLineAmounts therefore has to give volume, sum, materials and time in that order, and no
    // more than four texts.
    for (int i = 0; i < amounts.size(); ++i)
        levels.setCell(0, summedColumns.at(i), amounts.at(i));
    levels.setCell(0, 13, variantText(qry.value(ActsHouseNameValue)));
    levels.setCell(0, 14, variantText(qry.value(ActsReasonKeyValue)));
    levels.setCell(0, 15, wholeSummary);
    levels.setCell(0, LineKeyColumn, variantText(qry.value(ActsLineKeyValue)));
}

QList<int> PanelActsSummarity::recordKeyColumns() const
{
    return {LineKeyColumn};
}

QString PanelActsSummarity::recordName(int row) const
{
    // A cell without an item gives an empty text instead of a null access. Both texts are put in
    // by one call of arg, so a "%1" inside a job's name is left as it is.
    const QTableWidgetItem *number = table->item(row, NumberColumn);
    const QTableWidgetItem *job = table->item(row, JobColumn);
    return tr("№%1, %2").arg(number ? number->text() : QString(), job ? job->text() : QString());
}

void PanelActsSummarity::insertCurrentRow()
{
    // Level 0 writes the line just set by getData and carries its figures into the levels above;
    // the flags are those set as totalFlags in createWidgets.
    table->outputTotal(0, QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry);
}

QString PanelActsSummarity::printActs(bool estimates, bool pageBreaks)
{
    // The criteria are read at the moment of printing. They still agree with the rows shown,
    // because a change of them disables the buttons until the next load.
    return printActsReport(pnlStartPeriod->periodText(), pnlEndPeriod->periodText(), cmbHouse->currentCode(),
                           cmbCallReason->currentCode(), cmbExpenditure->currentCode(), pnlJobs->currentKey(),
                           chbCollapseReasons->isChecked(), chbColour->isChecked(), estimates, pageBreaks);
}

void PanelActsSummarity::pbPrint_clicked()
{
    // The act needs a month at each end of its period: said before the print dialog.
    if (!actsPeriodsFit(pnlStartPeriod->periodText(), pnlEndPeriod->periodText()))
        return;
    PrintOptions options;
    if (getPrintOptions(this, tr("Акты выполненных работ"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0,
                        &options)
        != 1)
        return;
    // The option is worded the other way round: with OptionNoPageBreaks set, pageBreaks is false
    // and the detail runs on unbroken. An empty file name means that the act was not made and the
    // message has been shown.
    const QString file = whileBusy([&] { return printActs(false, !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}

void PanelActsSummarity::pbGoToExcel_clicked()
{
    PrintOptions options;
    // There is no dialog on this path: the options keep their defaults except for the action,
    // which opens the workbook in the spreadsheet program.
    options.action = ActionExcelShow;
    // The periods are not checked beforehand as for the act; printActsReport checks them itself
    // and returns an empty name after its warning.
    const QString file = whileBusy([this] { return printActs(true, true); });
    // The print settings are written into the saved file first, so the workbook is opened with
    // them; if that step fails, it is not opened at all.
    if (!file.isEmpty() && setXmlSpreadsheetPrintOptions(file))
        printReportFile(file, &options);
}
