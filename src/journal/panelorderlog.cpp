#include "panelorderlog.h"

#include "appglobals.h"
#include "currentrecordcell.h"
#include "database.h"
#include "documentnumbers.h"
#include "dlgorderstatus.h"
#include "durations.h"
#include "keyfilter.h"
#include "orderstatusnotice.h"
#include "orderstatussql.h"
#include "panelhierarchy.h"
#include "panelorderstatus.h"
#include "panelperiodedit.h"
#include "printoptions.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "reportfilename.h"
#include "reportcolumnlayout.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const int Right = Qt::AlignRight | Qt::AlignVCenter;
const int Left = Qt::AlignLeft | Qt::AlignVCenter;

enum Column {
    NumberColumn = 1,
    ObjectColumn = 2,
    StatusColumn = 6,
    DurationColumn = 7,
    ReasonColumn = 8,
    OrderKeyColumn = 9,
    ColumnCount = 12
};

// The columns that wrap in the printed journal when the print options ask for it.
const QList<int> wrappedColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8};

} // namespace

PanelOrderLog::PanelOrderLog(QWidget *parent) : OrderCriteriaPanel(parent)
{
    setObjectName(QStringLiteral("PanelOrderLog"));
    createWidgets();
    installFilterRecursive(this, this);
}

void PanelOrderLog::createWidgets()
{
    createCriteriaWidgets();
    lblStatus = criteriaLabel(tr("Статус"));
    cmbStatus = criteriaCombo(QStringLiteral("cmbStatus"));
    lblFlat = criteriaLabel(tr("Квартира"));
    cmbFlat = new QPopComboBox(this, true);
    cmbFlat->setObjectName(QStringLiteral("cmbFlat"));
    cmbFlat->setMaximumWidth(50);

    fillCriteriaLists();
    cmbStatus->populate(QStringLiteral("SELECT internal_list_name, internal_list_key FROM %1internal_lists "
                                       "WHERE internal_list_type_key = %2")
                            .arg(tablePrefix, QStringLiteral("3005")));

    QGridLayout *grid = filterLayout;
    grid->addWidget(lblStartPeriod, 0, 0);
    grid->addWidget(pnlStartPeriod, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblEndPeriod, 0, 2);
    grid->addWidget(pnlEndPeriod, 0, 3, Qt::AlignLeft);
    grid->addWidget(lblCallReason, 0, 4);
    grid->addWidget(cmbCallReason, 0, 5);
    grid->addWidget(lblStatus, 0, 6);
    grid->addWidget(cmbStatus, 0, 7);
    grid->addWidget(lblHouse, 0, 8);
    grid->addWidget(cmbHouse, 0, 9);
    grid->addWidget(pbContextSearchAddress, 0, 10);
    grid->addWidget(lblFlat, 0, 11);
    grid->addWidget(cmbFlat, 0, 12);
    grid->addWidget(lblJobs, 1, 0);
    grid->addWidget(pnlJobs, 1, 1, 1, 11);
    grid->addWidget(pbContextSearchJob, 1, 12);
    const int stretches[] = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 1, 0, 1};
    for (int column = 0; column < 13; ++column)
        grid->setColumnStretch(column, stretches[column]);
    pbPrint->setEnabled(false);

    setTabOrder(cmbCallReason, cmbStatus);
    setTabOrder(cmbStatus, cmbHouse);
    setTabOrder(cmbHouse, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, pnlJobs);
    setTabOrder(pnlJobs, pbContextSearchJob);
    setTabOrder(pbContextSearchJob, pbOk);
    setTabOrder(pbOk, pbPrint);

    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->levelColumn = -1;
    table->totalFlags = QSumTableWidget::OutputWriteRow;
    table->reportWrapColumns = wrappedColumns;
    table->setWordWrap(true);
    table->totalTable->setWordWrap(true);
    setUpColumns();
    table->setTotalRowVisible(true);

    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeHouse()));
    connect(cmbFlat, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(cmbStatus, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    connect(table, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    // A status stored in any status window (opened here, by the order head or elsewhere).
    connect(OrderStatusNotice::instance(), SIGNAL(statusStored(QString)), this, SLOT(followStoredStatus()));
}

void PanelOrderLog::setUpColumns()
{
    const QList<int> widths = {50, 70, 300, 115, 115, 115, 100, 120, 100, 10, 10, 10};
    table->setColumnCount(ColumnCount);
    // The object, the status and the call reason wrap at their blanks, the duration stands
    // in one line.
    columnLayout->setColumns(widths, {9, 10, 11}, {ObjectColumn, StatusColumn, ReasonColumn}, {DurationColumn});
    table->columnsWidth = columnLayout->columnWidths();
    // The printed journal shares the page by these widths, not by the screen's: on a
    // wide desktop the shared columns take the room, and the dates and the duration
    // would be printed in a tiny font.
    table->reportColumnWidths = widths;
    table->hiddenColumns = {9, 10, 11};
    table->totalModel.initLevels(2, ColumnCount, 1);
    const QList<int> alignments = {Right, Right, Left, Left, Left, Left, Left, Right, Left, Right, Right, Right};
    table->setColumnsAlignment(alignments);
    table->totalTable->setColumnsAlignment(alignments);
    table->columnsTitle = QStringList{tr("№\nп/п"),
                                      tr("Номер"),
                                      tr("Наименование объекта"),
                                      tr("Поступила"),
                                      tr("Начать"),
                                      tr("Закончить"),
                                      tr("Статус"),
                                      tr("Длительность\n(г мес д ч:м)"),
                                      tr("Причина вызова"),
                                      QStringLiteral("order_key"),
                                      QStringLiteral("1"),
                                      QStringLiteral("house_code")};
    table->applyColumnsInfo();
    columnLayout->fitColumns();
}

void PanelOrderLog::operateClearing(bool changeFocus)
{
    if (!changeFocus)
        return;
    clearFields();
    resetPeriodsAndJob();
    SetFocusFromMain();
}

void PanelOrderLog::changeHouse()
{
    {
        const QSignalBlocker blocker(cmbFlat);
        // The flats by their numbers' values (5, 6, 15, 21, 21а), the texts after them.
        cmbFlat->populate(QStringLiteral("SELECT F.object_info, F.object_info FROM (SELECT distinct object_info FROM "
                                         "%1zv_orders WHERE house_code = %2) F ORDER BY %3, 1")
                              .arg(tablePrefix, sqlValue(cmbHouse->currentCode()),
                                   sqlNumberSortKey(QStringLiteral("F.object_info"))));
    }
    changeCriteria();
}

QString PanelOrderLog::filterCondition() const
{
    QString condition = periodCondition();
    if (!cmbHouse->currentCode().isEmpty())
        condition += QStringLiteral(" AND ZVO.house_code = %1 ").arg(sqlValue(cmbHouse->currentCode()));
    if (!cmbFlat->currentCode().isEmpty())
        condition += QStringLiteral(" AND ZVO.object_info = %1 ").arg(sqlValue(cmbFlat->currentCode()));
    if (!cmbCallReason->currentCode().isEmpty())
        condition += QStringLiteral(" AND ZVO.Call_Reason = %1 ").arg(sqlValue(cmbCallReason->currentCode()));
    // The current status is computed, without the integer affinity of a column on
    // SQLite: the quoted code is turned into a number before the comparison.
    if (!cmbStatus->currentCode().isEmpty())
        condition += QStringLiteral(" AND ST.status_key = CAST(%1 AS INTEGER) ").arg(sqlValue(cmbStatus->currentCode()));
    if (!pnlJobs->currentKey().isEmpty())
        condition += QStringLiteral(" AND ZOL.job_key = %1 ").arg(sqlValue(pnlJobs->currentKey()));
    return condition;
}

QString PanelOrderLog::journalQuery() const
{
    // The pieces are put together in one pass: no text of a filter is read again. A date
    // stored without its time shows alone. The houses are joined on the left: an order
    // whose house is gone is listed, its house marked.
    QString statement = QStringLiteral("SELECT distinct ZVO.order_number, ")
                        + UnlistedReference::shownHouseName(QStringLiteral("ZVO.house_code"))
                        + QStringLiteral(" || case when ZVO.object_info IS NULL then '' else ', кв.' || "
                                         "ZVO.object_info end, ");
    statement += sqlDateTimeText(QStringLiteral("ZVO.order_date"), QStringLiteral("ZVO.order_time"));
    statement += QStringLiteral(", ")
                 + sqlDateTimeText(QStringLiteral("ZVO.execute_date_start"), QStringLiteral("ZVO.execute_time_start"));
    statement += QStringLiteral(", ")
                 + sqlDateTimeText(QStringLiteral("ZVO.execute_date_end"), QStringLiteral("ZVO.execute_time_end"));
    // A status that is gone is marked as the status window marks it.
    statement += QStringLiteral(", ")
                 + UnlistedReference::shownName(QStringLiteral("IL.internal_list_name"), QStringLiteral("ST.status_key"),
                                                QStringLiteral("IL.internal_list_key"))
                 + QStringLiteral(", ") + orderDurationSql(QStringLiteral("TT.Tempo"));
    // After the table's columns: the key that orders the numbers by their figures.
    // A call reason that is gone is marked as the house is.
    statement += QStringLiteral(", ")
                 + UnlistedReference::shownName(QStringLiteral("CR.reason_name"), QStringLiteral("ZVO.call_reason"),
                                                QStringLiteral("CR.reason_key"))
                 + QStringLiteral(", ZVO.order_key, 1, ") + houseSortKeySql()
                 + QStringLiteral(" AS HouseCode, ") + sqlDocumentNumberSortKey(QStringLiteral("ZVO.order_number"))
                 + QStringLiteral(" AS NumberKey FROM ");
    statement += tablePrefix + QStringLiteral("ZV_Orders ZVO LEFT JOIN ") + tablePrefix
                 + QStringLiteral("houses H ON H.house_code = ZVO.house_code LEFT JOIN ") + tablePrefix
                 + QStringLiteral("zv_call_reasons CR ON CR.reason_key = ZVO.call_reason JOIN ")
                 + currentStatusSubquery();
    statement += QStringLiteral(" LEFT JOIN ") + tablePrefix
                 + QStringLiteral("internal_lists IL ON IL.internal_list_key = ST.status_key LEFT JOIN ") + tablePrefix
                 + QStringLiteral("zv_order_lines ZOL ON ZVO.order_key = ZOL.order_key LEFT JOIN ") + tablePrefix
                 + QStringLiteral("zv_jobs ZVJ ON ZVJ.job_key = ZOL.job_key");
    // The minutes of every closed status period of an order, summed.
    statement += QStringLiteral(" LEFT JOIN (SELECT sum(tempAge) as Tempo, order_key FROM (SELECT ")
                 + orderLineMinutesSql() + QStringLiteral(" as tempAge, order_key FROM ") + tablePrefix
                 + QStringLiteral("zv_orders_log) T group by 2)TT ON TT.order_key = ZVO.order_key LEFT JOIN ")
                 + houseSortJoinSql();
    // By number (its figures), then by the text of the number and the order.
    statement += QStringLiteral(" WHERE (1=1 ") + filterCondition() + QStringLiteral(") ORDER BY 12, 1, 9");
    return statement;
}

void PanelOrderLog::loadSummary()
{
    if (!periodsInOrder())
        return;
    setUpColumns();
    rowNumber = 0;
    const bool loaded = populate(journalQuery());
    // The time of all orders: the sum of their durations; a sum that cannot be read
    // stays empty.
    QString total;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *cell = table->item(row, DurationColumn);
        total = durationText(total, cell ? cell->text() : QString());
    }
    if (total == QLatin1String("--"))
        total.clear();
    if (QTableWidgetItem *cell = table->totalTable->item(0, DurationColumn))
        cell->setData(Qt::EditRole, total);
    table->totalTable->resizeRowsToContents();
    pbPrint->setEnabled(loaded);
}

void PanelOrderLog::needCheckTotalData(QSqlQuery query)
{
    table->totalModel.setLevelKey(1, variantText(query.value(9)));
}

void PanelOrderLog::startTotal(int level, QSqlQuery)
{
    if (level == 1)
        table->totalModel.setCell(1, StatusColumn, tr("ИТОГО"));
}

void PanelOrderLog::getData(QSqlQuery query)
{
    QTotalModel &levels = table->totalModel;
    levels.setCell(0, 0, QString::number(++rowNumber));
    for (int column = 0; column < table->columnCount() - 1; ++column)
        levels.setCell(0, column + 1, variantText(query.value(column)));
}

void PanelOrderLog::insertCurrentRow()
{
    table->outputTotal(0, QSumTableWidget::OutputWriteRow);
}

void PanelOrderLog::populate2()
{
    // The status changed in the status window: the row stays on its order (which may now
    // lie elsewhere or be filtered out, as the user made it; nothing is said then).
    CurrentRecordCell current;
    current.note(table, recordKeyColumns(), QString());
    loadSummary();
    current.restore(table);
}

void PanelOrderLog::followStoredStatus()
{
    // Only a journal listed with the criteria shown is read anew: one not yet formed, or
    // whose criteria were changed since, waits for "Ok".
    if (pbPrint->isEnabled())
        populate2();
}

QList<int> PanelOrderLog::recordKeyColumns() const
{
    return {OrderKeyColumn};
}

QString PanelOrderLog::recordName(int row) const
{
    const QTableWidgetItem *number = table->item(row, NumberColumn);
    const QTableWidgetItem *object = table->item(row, ObjectColumn);
    return tr("№%1, %2").arg(number ? number->text() : QString(), object ? object->text() : QString());
}

void PanelOrderLog::TabDblClicked()
{
    const int row = table->currentIndex().row();
    const QTableWidgetItem *key = row >= 0 ? table->item(row, OrderKeyColumn) : nullptr;
    if (!key || key->text().isEmpty())
        return;
    const QTableWidgetItem *object = table->item(row, ObjectColumn);
    // A status saved there is heard as every status window's is (followStoredStatus).
    auto *window = new DlgOrderStatus(QApplication::activeWindow(), key->text(), object ? object->text() : QString(),
                                      false);
    window->show();
}

void PanelOrderLog::pbPrint_clicked()
{
    PrintOptions options;
    if (getPrintOptions(this, tr("Печать журнала заявок"), ShowOptions, QStringList(), QStringList(), OptionWrapText,
                        &options)
        != 1)
        return;
    table->setTitle(0, tr("Журнал заявок"));
    table->wrapCells = options.options & OptionWrapText;
    // Named for what it is, as every print: "Journal_202611-202612.xml".
    QString name = QStringLiteral("Journal_")
                   + periodNamePart(pnlStartPeriod->periodText(), pnlEndPeriod->periodText());
    table->printSummary(QStringLiteral("Reports"), 13, &options, &name);
}
