/*
 * Computes what a job's materials cost per unit and for the entered volume, and hands out the unit
 * sum by CalcFinish; the database is only read. populateTable loads the lines, and after that a
 * changed cell goes through FromCellChange, which completes its row, and ReSumTable, which renews
 * costs, totals and the OK button. These methods write cells themselves, so cellChanged stays
 * disconnected while recalculationDepth is above zero. The material column holds a position that
 * is valid in both materialKeys and the delegate's items, so the two must grow together.
 */
#include "paneljobmaterials.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "comboboxdelegate.h"
#include "decimalfields.h"
#include "listpositiondelegate.h"
#include "panelform.h"
#include "database.h"
#include "decimaltext.h"
#include "forminputs.h"
#include "qdoubleedit.h"
#include "qsumtablewidget.h"
#include "smetaamounts.h"
#include "tablecells.h"
#include "typedinput.h"
#include "windowmessage.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>

using SmetaAmounts::product;

PanelJobMaterials::PanelJobMaterials(QWidget *parent, QString jobKey, QString smetaDate, QString smetaKey,
                                     QString workVolume, QString priceIndex)
    : RecordlessPanel(parent, DeferredInit)
    , jobKey(jobKey)
    , smetaDate(smetaDate)
    , smetaKey(smetaKey)
    , workVolume(SmetaAmounts::stored(workVolume))
    , priceIndex(priceIndex)
{
    setObjectName(QStringLiteral("PanelJobMaterials"));
    // Comes after the members are set, since building the widgets already queries by jobKey and
    // prices the lines by smetaDate, smetaKey and priceIndex.
    buildWidgets();
}

// The order counts: the material list is read before populateTable, which turns keys into
// positions in it, and the user's signals are connected after the first fill, so that loading is
// not taken for typing.
void PanelJobMaterials::buildWidgets()
{
    gridLayout = insertFormGrid(this, {0, 2, 5, 1});

    lblJobName = new QLabel(this);
    lblJobName->setObjectName(QStringLiteral("lblJobName"));
    lblJobName->setAlignment(Qt::AlignCenter);
    lblJobName->setWordWrap(true);
    setBoldFont(lblJobName);
    // Both values go into one arg() call, which replaces in a single pass: a "%2" inside a value
    // is not taken for a placeholder.
    lblJobName->setText(selectText(QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                                       .arg(sqlValue(jobKey), tablePrefix)));
    gridLayout->addWidget(lblJobName, 1, 0, 1, 4);

    lblVolume = new QLabel(tr("Объем работ"), this);
    lblVolume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBoldFont(lblVolume);
    gridLayout->addWidget(lblVolume, 2, 0);
    edVolume = new QDoubleEdit(10, 4, this);
    edVolume->setObjectName(QStringLiteral("edVolume"));
    edVolume->setMaxLength(10);
    edVolume->setMaximumWidth(150);
    DecimalFields::putValue(edVolume, workVolume);
    gridLayout->addWidget(edVolume, 2, 1);
    lblSum = newSumLabel(this, tr("Общая стоимость материалов:"), QStringLiteral("lblSum"));
    gridLayout->addWidget(lblSum, 2, 2, 1, 2);

    tblReference = newLinesTable(this, ColumnCount, ColMaterial);
    tblReference->totalModel.initLevels(2, ColumnCount, 1);
    materialDelegate = new ListPositionDelegate(this);
    tblReference->setItemDelegateForColumn(ColMaterial, materialDelegate);
    gridLayout->addWidget(tblReference, 3, 0, 1, 4);

    QSqlQuery materials(mainDatabase);
    if (materials.exec(QStringLiteral("SELECT element_name, element_key FROM %1zv_job_ticket_elements "
                                      "WHERE element_type = 1050 ORDER BY 1")
                           .arg(tablePrefix))) {
        // Position 0 is the empty choice with an empty key, so real materials start at 1.
        materialDelegate->items.insert(0, QString());
        materialKeys << QString();
        while (materials.next()) {
            // The size is read before the key is appended, which gives name and key the same
            // position: the first material read gets 1 in both lists.
            materialDelegate->items.insert(materialKeys.size(), variantText(materials.value(0)));
            materialKeys << variantText(materials.value(1));
        }
    }

    pbOk->setText(tr("Вставить в смету"));
    addRowButtons(this, &pbAddRow, &pbDelRow);

    operateColumnsInfo();
    populateTable();
    setEnabledOk();

    // Only a volume the user typed gives the sums anew; the focus passing through is no change.
    TypedInput::onTypedChange(edVolume, this, [this] { VolumeChanged(); });
    connect(pbDelRow, SIGNAL(clicked()), this, SLOT(pbDelRow_clicked()));
    connect(pbAddRow, SIGNAL(clicked()), this, SLOT(pbAddRow_clicked()));
    connect(pbOk, SIGNAL(clicked()), this, SLOT(CalcSum()));
    connectRecalculation();
    // What the user changes in the table: a cell editor's commit (a quantity, a price, a
    // material), a row added or taken away; the program's own fills of the table are none.
    QList<QAbstractItemDelegate *> delegates{tblReference->itemDelegate()};
    // The table's common delegate and those of single columns each send their own commitData, so
    // both kinds are watched. A column without a delegate of its own gives null and is skipped
    // below.
    for (int column = 0; column < ColumnCount; ++column)
        delegates << tblReference->itemDelegateForColumn(column);
    for (QAbstractItemDelegate *delegate : qAsConst(delegates)) {
        if (delegate)
            connect(delegate, &QAbstractItemDelegate::commitData, this, [this] { tableTyped = true; },
                    Qt::UniqueConnection);
    }
    for (QPushButton *button : {pbAddRow, pbDelRow})
        connect(button, &QPushButton::clicked, this, [this] { tableTyped = true; });
}

// ---- the materials of the job; no record to save or delete -----------------------------

QString PanelJobMaterials::listQuery()
{
    // A line of the job whose material another program deleted from the directory (its kind
    // went with it; material prices are kept for materials only) is listed after the others,
    // marked, with its quantity and price, and counted: the job's materials cost what they
    // did until the job's line is deleted.
    return QStringLiteral(
               "SELECT JTE.element_name, JL.norm, IL.Internal_List_Name, '', '', JL.element_key "
               "FROM %2zv_job_lines JL LEFT JOIN %2zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
               "LEFT JOIN %2internal_lists IL ON IL.internal_list_key = JL.measure_key "
               "WHERE JL.job_key = %1 AND (JTE.element_type = 1050 OR (JTE.element_key IS NULL AND EXISTS "
               "(SELECT 1 FROM %2zv_element_prices EP WHERE EP.element_key = JL.element_key))) "
               "ORDER BY CASE WHEN JTE.element_key IS NULL THEN 1 ELSE 0 END, JTE.element_name, JL.job_line_key")
        .arg(sqlValue(jobKey), tablePrefix);
}

void PanelJobMaterials::formContextMenu(QMenu *)
{
}

// Nothing is stored from here: the result leaves by CalcFinish. The window's delete command
// likewise ends in an empty operateDeletion; rows are taken away by pbDelRow.
void PanelJobMaterials::operateSaving()
{
}

void PanelJobMaterials::operateDeletion()
{
}

// ---- the table ---------------------------------------------------------------------------

QString PanelJobMaterials::cellText(int row, int column) const
{
    return TableCells::text(tblReference, row, column);
}

void PanelJobMaterials::setCellValue(int row, int column, const QVariant &value)
{
    TableCells::write(tblReference, row, column, value);
}

void PanelJobMaterials::connectRecalculation()
{
    // A repeated call must not add a second connection, or one edit would run FromCellChange
    // twice: buildWidgets connects again after populateTable has done so.
    connect(tblReference, SIGNAL(cellChanged(int,int)), this, SLOT(FromCellChange(int,int)), Qt::UniqueConnection);
}

void PanelJobMaterials::disconnectRecalculation()
{
    disconnect(tblReference, SIGNAL(cellChanged(int,int)), this, SLOT(FromCellChange(int,int)));
}

QString PanelJobMaterials::materialPrice(const QString &elementKey) const
{
    // A base price comes in at the index of the estimate's lines.
    const QString price = priceIndex.isEmpty()
                              ? elementPriceAtDate(elementKey, smetaDate, QStringLiteral("smeta"), smetaKey)
                              : elementPriceAtIndex(elementKey, smetaDate, priceIndex);
    // Returned in the form the cell shows, because ReSumTable multiplies the cell's text: the cost
    // follows from the price the user sees.
    return SmetaAmounts::shown(price, SmetaAmounts::money);
}

// Runs again after each recalculation, added row and clearing, so a width, alignment or edit
// trigger of this table set elsewhere lasts only until then. Change it here.
void PanelJobMaterials::operateColumnsInfo()
{
    tblReference->columnsTitle = QStringList{tr("Наименование"), tr("Количество"), tr("Ед.изм."),
                                             tr("Цена"), tr("Стоимость"), QStringLiteral("element_key")};
    tblReference->columnsWidth = {300, 100, 100, 100, 100, 10};
    tblReference->hiddenColumns = {ColElement};
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    tblReference->setColumnsAlignment({left, right, left, right, right, right});
    // Unit and cost are left out because the program fills them, from the material and from
    // quantity times price.
    tblReference->setSelectableColumns({ColMaterial, ColQuantity, ColPrice});
    // Editors open when the user types, double-clicks or presses the edit key: one opened
    // on every move of the cursor would be opened again inside the move to the next
    // editable column and closed under itself.
    tblReference->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers)
                                  & ~QAbstractItemView::CurrentChanged);
    tblReference->applyColumnsInfo();
}

void PanelJobMaterials::populateTable()
{
    // Raised for the whole fill: ReSumTable below goes from 1 to 2 and back to 1, and so leaves
    // the signal disconnected. Only the end of this method, back at 0, connects it again.
    ++recalculationDepth;
    disconnectRecalculation();
    tblReference->clearContents();
    QSqlQuery query(mainDatabase);
    if (query.exec(listQuery())) {
        while (query.next()) {
            QTotalModel &level = tblReference->totalModel;
            for (int column = 0; column < ColumnCount; ++column) {
                QString text = variantText(query.value(column));
                if (column == ColQuantity)
                    text = SmetaAmounts::shown(text, SmetaAmounts::quantity);
                else if (column == ColPrice)
                    text = SmetaAmounts::shown(text, SmetaAmounts::money);
                level.setCell(0, column, text);
            }
            const QString elementKey = variantText(query.value(ColElement));
            const int position = elementKey.isEmpty() ? -1 : materialKeys.indexOf(elementKey);
            // The query gives a name and an empty price. The name is replaced by the material's
            // position as text ("3" for the key at materialKeys[3]) and the price is looked up for
            // the estimate. A key that is not in the list leaves the material cell empty.
            if (!elementKey.isEmpty()) {
                level.setCell(0, ColMaterial, position < 0 ? QString() : QString::number(position));
                level.setCell(0, ColPrice, materialPrice(elementKey));
            }
            tblReference->outputTotal(0, QSumTableWidget::OutputWriteRow);
            // A material gone from the directory is shown as a drop-down marks a code it
            // does not hold.
            const int row = tblReference->rowCount() - 1;
            if (position < 0 && !elementKey.isEmpty() && row >= 0) {
                if (!tblReference->item(row, ColMaterial))
                    tblReference->setItem(row, ColMaterial, new QTableWidgetItem);
                // The key goes under a role of its own and the cell's text stays empty: the
                // delegate looks for the key only where it finds no position.
                tblReference->item(row, ColMaterial)->setData(ListPositionDelegate::UnlistedKeyRole, elementKey);
            }
        }
    }
    ReSumTable();
    tblReference->applyColumnsInfo();
    if (tblReference->rowCount() > 0)
        tblReference->setCurrentCell(0, ColQuantity);
    if (--recalculationDepth == 0)
        connectRecalculation();
}

void PanelJobMaterials::FromCellChange(int row, int col)
{
    // Only the outermost call disconnects, and only it connects again at the end: the depth goes
    // from 0 to 1 here, to 2 inside ReSumTable, then back to 1 and 0. Any early return added
    // between the two must restore the depth, or later edits would no longer be recalculated.
    if (recalculationDepth++ == 0)
        disconnectRecalculation();
    if (col == ColQuantity || col == ColPrice) {
        // Both cells are rewritten whichever of them changed, before ReSumTable multiplies their
        // texts.
        setCellValue(row, ColQuantity, SmetaAmounts::shownTyped(cellText(row, ColQuantity), SmetaAmounts::quantity));
        setCellValue(row, ColPrice, SmetaAmounts::shownTyped(cellText(row, ColPrice), SmetaAmounts::money));
    } else if (col == ColMaterial) {
        bool ok = false;
        const int position = cellText(row, ColMaterial).toInt(&ok);
        // An empty cell, a text that is no number and a position out of range all give an empty
        // key, as the empty choice at 0 does. The key cell is then emptied, while unit and price
        // stay as they are.
        const QString elementKey = ok && position >= 0 && position < materialKeys.size() ? materialKeys.at(position)
                                                                                        : QString();
        setCellValue(row, ColElement, elementKey);
        if (!elementKey.isEmpty()) {
            setCellValue(row, ColUnit,
                         selectText(QStringLiteral("SELECT IL.Internal_List_Name FROM %2zv_job_ticket_elements JTE "
                                                   "LEFT JOIN %2internal_lists IL ON IL.internal_list_key = "
                                                   "JTE.measure_key WHERE JTE.element_key = %1 ")
                                        .arg(sqlValue(elementKey), tablePrefix)));
            // Choosing a material replaces a price typed earlier in the row; typing a price
            // afterwards keeps it, since that change takes the branch above.
            setCellValue(row, ColPrice, materialPrice(elementKey));
        }
    }
    ReSumTable();
    // The cursor moves one column on, from the material to the quantity for example. The row is
    // checked because the sums were renewed in between.
    if (row >= 0 && row < tblReference->rowCount())
        tblReference->setCurrentCell(row, col + 1);
    if (--recalculationDepth == 0)
        connectRecalculation();
}

void PanelJobMaterials::ReSumTable()
{
    if (recalculationDepth++ == 0)
        disconnectRecalculation();
    // Starts empty, not as "0": an empty sum means there is nothing to insert, and the label shows
    // zero in its place.
    QString sum;
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        // The total adds the costs as shown, so it agrees with the column. Quantities 2 and 3 at
        // prices 10 and 5 give costs 20 and 15, a unit sum of 35 and, for a volume of 4, a total
        // of 140.
        const QString cost =
            SmetaAmounts::shown(product(cellText(row, ColQuantity), cellText(row, ColPrice)), SmetaAmounts::money);
        setCellValue(row, ColCost, cost);
        sum = addNumbers(sum, cost);
    }
    unitSum = SmetaAmounts::shown(sum, SmetaAmounts::money);
    materialsSum = sum.isEmpty() ? QString() : SmetaAmounts::shown(product(workVolume, sum), SmetaAmounts::money);
    // Without materials both sums are none yet.
    const QString zero = SmetaAmounts::shown(QStringLiteral("0"), SmetaAmounts::money);
    lblSum->setText(tr("Cтоимость материалов: на единицу = %1 руб., на объем = ").arg(sum.isEmpty() ? zero : unitSum)
                    + tr("%1 руб.").arg(sum.isEmpty() ? zero : materialsSum));
    setEnabledOk();
    operateColumnsInfo();
    if (--recalculationDepth == 0)
        connectRecalculation();
}

void PanelJobMaterials::VolumeChanged()
{
    // This copy is what ReSumTable multiplies by and what operateClearing puts back into the
    // field. The volume changes only the total, not the unit sum.
    workVolume = edVolume->dbText();
    ReSumTable();
}

void PanelJobMaterials::pbAddRow_clicked()
{
    const int row = tblReference->rowCount();
    // Adding a row sends no cellChanged and an empty row costs nothing, so the sums are not
    // renewed here.
    tblReference->setRowCount(row + 1);
    tblReference->setRowHeight(row, 18);
    operateColumnsInfo();
    tblReference->setCurrentCell(row, ColMaterial);
}

void PanelJobMaterials::pbDelRow_clicked()
{
    const int row = tblReference->currentRow();
    // Without a current cell the row is -1, and nothing is removed.
    if (row < 0 || row >= tblReference->rowCount())
        return;
    tblReference->removeRow(row);
    // Removing a row sends no cellChanged either, but its cost must leave the sums, so they are
    // renewed by hand.
    ReSumTable();
}

void PanelJobMaterials::setEnabledOk()
{
    // ReSumTable sets unitSum before it calls this. The volume plays no part, because the estimate
    // is given the sum per unit.
    pbOk->setEnabled(!unitSum.isEmpty());
}

void PanelJobMaterials::CalcSum()
{
    // A quantity or price that is no figure of its column would count as none: it is
    // told, and nothing goes into the estimate.
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        // Goes row by row, quantity before price, and stops at the first refusal with the cursor
        // on that cell, so one message is shown for each press of the button.
        for (int column : {int(ColQuantity), int(ColPrice)}) {
            const QString refusal = SmetaAmounts::refusal(
                cellText(row, column), column == ColQuantity ? SmetaAmounts::quantity : SmetaAmounts::money);
            if (refusal.isEmpty())
                continue;
            WindowMessage::critical(this, tr("Стоимость материалов не вставлена"),
                                    tr("Строка %1, графа «%2»: %3")
                                        .arg(QString::number(row + 1), tblReference->columnsTitle.value(column),
                                             refusal),
                                    QMessageBox::Ok);
            tblReference->setCurrentCell(row, column);
            return;
        }
    }
    // The cost of one unit goes out, not the total for the volume. In DlgJobMaterials this signal
    // also closes the window, without the question about changes.
    emit CalcFinish(unitSum);
}

void PanelJobMaterials::operateClearing(bool changeFocus)
{
    RecordlessPanel::operateClearing(changeFocus);
    operateColumnsInfo();
    // Put back after the base class has cleared, so the field shows workVolume whatever that did
    // to it.
    DecimalFields::putValue(edVolume, workVolume);
    // An empty table gets one blank row to type into. This is a direct call and not a click, so it
    // does not count as the user's change.
    if (tblReference->rowCount() == 0)
        pbAddRow_clicked();
    // The calculator as it opens: what the user changes is weighed against it.
    inputsAsOpened = FormInputs::read(this, {tblReference});
    // Taken after the volume and the blank row are in place, so that neither looks like a change
    // later. A step that alters the inputs belongs before this snapshot.
    rowsAsOpened = shownRows();
    tableTyped = false;
}

QStringList PanelJobMaterials::shownRows() const
{
    QStringList rows;
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        // Unit and cost follow from these three cells and are left out. The line break between the
        // cells keeps rows apart that would otherwise read alike: "1" and "23" against "12" and
        // "3".
        const QStringList cells{cellText(row, ColMaterial), cellText(row, ColQuantity), cellText(row, ColPrice)};
        // A row with nothing in it counts for nothing.
        if (!cells.join(QString()).trimmed().isEmpty())
            rows << cells.join(QLatin1Char('\n'));
    }
    return rows;
}

bool PanelJobMaterials::calculationChanged() const
{
    // For the table both halves are needed. The flag alone would count a blank row added or a
    // figure typed and then restored; the comparison alone would count rows the program itself had
    // changed.
    return inputsAsOpened.changedIn(this) || (tableTyped && shownRows() != rowsAsOpened);
}
