#include "panelsmetalines.h"

#include "appglobals.h"
#include "celleditordoubleclick.h"
#include "columnaligneddelegate.h"
#include "listpositiondelegate.h"
#include "panelform.h"
#include "database.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "dlgjobmaterials.h"
#include "keyfilter.h"
#include "lineeditwidths.h"
#include "loadedcells.h"
#include "maintransaction.h"
#include "paneljobmaterials.h"
#include "panelkeys.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "qusersortedtablewidgetitem.h"
#include "smetaamounts.h"
#include "smetalinesfit.h"
#include "tablecells.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

const int leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
const int rightAlign = Qt::AlignRight | Qt::AlignVCenter;

struct ColumnInfo
{
    const char *title;
    int width;
    int alignment;
};

// The titles of the shares and of the job's name take a line more than their words need,
// so that the figures of a line leave its name room on a laptop's screen.
const ColumnInfo columnInfo[PanelSmetaLines::ColumnCount] = {
    {"№\nп/п", 30, leftAlign},
    {"Smeta_Line_Key", 10, leftAlign},
    {"Номер\nработы", 80, leftAlign},
    {"Наименование\nработы", 600, leftAlign},
    {"Ед.изм.", 100, leftAlign},
    {"Объем\nработ", 60, rightAlign},
    {"Стоимость\nна единицу", 70, rightAlign},
    {"Прямые\nзатраты", 70, rightAlign},
    {"ФОТ", 70, rightAlign},
    {"Эксплуатация\nмашин", 90, rightAlign},
    {"Стоимость\nматериалов", 70, rightAlign},
    {"Доля\nнаклад.\nрасходов", 70, rightAlign},
    {"Накладные\nрасходы", 70, rightAlign},
    {"Доля\nсметн.\nприбыли", 70, rightAlign},
    {"Сметная\nприбыль", 70, rightAlign},
    {"Сметная\nстоимость", 70, rightAlign},
    {"job_Key", 10, rightAlign},
    {"Measure_Key", 10, rightAlign},
};

} // namespace

PanelSmetaLines::PanelSmetaLines(QWidget *parent, QString SmetaKey)
    : RecordlessPanel(parent, DeferredInit)
    , smetaKey(SmetaKey)
{
    setObjectName(QStringLiteral("PanelSmetaLines"));
    if (!smetaKey.isEmpty())
        smetaDate = selectText(estimateDateQuery());
    buildWidgets();
    if (!smetaKey.isEmpty())
        cmbSmeta->setEnabled(false);
    installFilterRecursive(this, this);
}

QString PanelSmetaLines::estimateDateQuery() const
{
    return QStringLiteral("SELECT smeta_date FROM %2zv_smeta WHERE smeta_key = %1").arg(sqlValue(smetaKey), tablePrefix);
}

void PanelSmetaLines::buildWidgets()
{
    gridLayout = insertFormGrid(this, {0, 2, 5, 1});

    lblSmeta = new QLabel(tr("Смета"), this);
    lblSmeta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBoldFont(lblSmeta);
    gridLayout->addWidget(lblSmeta, 1, 0);

    cmbSmeta = new QPopComboBox(this, true);
    cmbSmeta->setObjectName(QStringLiteral("cmbSmeta"));
    cmbSmeta->setMaxVisibleItems(30);
    cmbSmeta->setProperty("necessary", tr("Выберите смету"));
    gridLayout->addWidget(cmbSmeta, 1, 1);
    populateComboBox();
    if (!smetaKey.isEmpty())
        cmbSmeta->select(smetaKey);
    connect(cmbSmeta, SIGNAL(currentIndexChanged(int)), this, SLOT(fitEstimateCombo()));

    lblTotal = newSumLabel(this, tr("Общая стоимость сметы:"), QStringLiteral("lblTotal"));
    gridLayout->addWidget(lblTotal, 1, 2, 1, 2);

    tblReference = newLinesTable(this, ColumnCount, ColNumber);
    jobDelegate = new ListPositionDelegate(this);
    measureDelegate = new ListPositionDelegate(this);
    refreshJobList();
    readMeasureList();
    // A job editor offers the directory as it is when it opens.
    connect(jobDelegate, SIGNAL(editorWanted()), this, SLOT(refreshJobList()), Qt::DirectConnection);
    tblReference->setItemDelegateForColumn(ColJob, jobDelegate);
    tblReference->setItemDelegateForColumn(ColMeasure, measureDelegate);
    QList<int> alignments;
    for (const ColumnInfo &info : columnInfo)
        alignments << info.alignment;
    tblReference->setItemDelegate(new ColumnAlignedDelegate(alignments, this));
    materialsDelegate = new CellEditorDoubleClick(alignments, this);
    tblReference->setItemDelegateForColumn(ColMaterials, materialsDelegate);
    linesFit = new SmetaLinesFit(tblReference, jobDelegate, ColJob, {ColJobNumber, ColMeasure});
    tblReference->totalModel.initLevels(1, ColumnCount, 1);
    gridLayout->addWidget(tblReference, 2, 0, 1, 4);

    addRowButtons(this, &pbAddRow, &pbDelRow);

    populateTable();
    operateColumnsInfo();
    tblReference->applyColumnsInfo();

    connect(tblReference, SIGNAL(cellDoubleClicked(int,int)), this, SLOT(CalcMaterials(int,int)));
    // The materials cell is being edited when it is double-clicked.
    connect(materialsDelegate, SIGNAL(editorDoubleClicked(int,int)), this, SLOT(CalcMaterials(int,int)));
    connectRecalculation();
    connect(pbDelRow, SIGNAL(clicked()), this, SLOT(pbDelRow_clicked()));
    connect(pbAddRow, SIGNAL(clicked()), this, SLOT(pbAddRow_clicked()));
}

void PanelSmetaLines::fitEstimateCombo()
{
    // The estimate shown stands whole (its date, number and house), whatever the layout
    // gives the combo on a narrow screen.
    const QString text = cmbSmeta->currentText();
    QStyleOptionComboBox option;
    option.initFrom(cmbSmeta);
    option.editable = cmbSmeta->isEditable();
    const int textWidth = cmbSmeta->lineEdit() ? lineEditWholeTextWidth(cmbSmeta->lineEdit(), text)
                                               : cmbSmeta->fontMetrics().horizontalAdvance(text);
    const QSize size(textWidth, cmbSmeta->fontMetrics().height());
    cmbSmeta->setMinimumWidth(cmbSmeta->style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, cmbSmeta).width());
}

void PanelSmetaLines::readList(const QString &statement, QStringList &keys, QHash<QString, int> &positions,
                                ListPositionDelegate *delegate)
{
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;
    QVector<int> offered;
    while (query.next())
        offered << listPosition(variantText(query.value(1)), variantText(query.value(0)), keys, positions, delegate);
    delegate->setOffered(offered);
}

void PanelSmetaLines::refreshJobList()
{
    readList(QStringLiteral("SELECT job_name_full, job_key FROM %1zv_jobs ORDER BY 1").arg(tablePrefix), jobKeys,
             jobPositions, jobDelegate);
}

void PanelSmetaLines::readMeasureList()
{
    readList(QStringLiteral("SELECT Measure_Name, Measure_key FROM %1zv_Measures ORDER BY Measure_Name").arg(tablePrefix),
             measureKeys, measurePositions, measureDelegate);
}

int PanelSmetaLines::positionOf(const QHash<QString, int> &positions, const QString &key)
{
    return positions.value(key, -1);
}

int PanelSmetaLines::listPosition(const QString &key, const QString &name, QStringList &keys,
                                  QHash<QString, int> &positions, ListPositionDelegate *delegate)
{
    int position = positionOf(positions, key);
    if (position < 0) {
        position = keys.size();
        positions.insert(key, position);
        keys << key;
    }
    delegate->items.insert(position, name);
    return position;
}

int PanelSmetaLines::jobPosition(const QString &jobKey, const QString &jobName)
{
    return listPosition(jobKey, jobName, jobKeys, jobPositions, jobDelegate);
}

int PanelSmetaLines::measurePosition(const QString &measureKey)
{
    if (!measureKey.isEmpty() && !measurePositions.contains(measureKey))
        readMeasureList();
    return positionOf(measurePositions, measureKey);
}

// ---- the list of lines: saved together by operateSaving ------------------------------

QString PanelSmetaLines::listQuery()
{
    // Every stored line of the estimate, also one whose job is no longer in the directory
    // (shown so, to be given another job or deleted): the last column is the job's key as
    // the directory has it, NULL for such a line.
    return QStringLiteral(
               "SELECT ZSL.smeta_line_key, ZJ.job_number, ZJ.job_name_full, NULL, ZSL.volume, ZSL.unit_sum, "
               "ZSL.direct_exp_sum, ZSL.wage_sum, ZSL.mechanic_exp_sum, ZSL.material_exp_sum, ZSL.overhead_koef, "
               "ZSL.overhead_sum, ZSL.profit_koef, ZSL.profit_sum, ZSL.full_sum, ZSL.job_key, ZJ.measure_key, "
               "ZSL.wage_typed, ZSL.mechanic_exp_typed, ZSL.material_exp_typed, ZJ.job_key FROM %2zv_smeta_lines ZSL "
               "LEFT JOIN %2zv_jobs ZJ ON ZJ.job_key = ZSL.job_key WHERE ZSL.Smeta_key = %1 ORDER BY 1")
        .arg(sqlValue(cmbSmeta->currentCode()), tablePrefix);
}

// The record commands of the base (delete, copy, refresh) have no single record here.
void PanelSmetaLines::formContextMenu(QMenu *)
{
}

bool PanelSmetaLines::eventFilter(QObject *watched, QEvent *event)
{
    KeyCommands commands = panelKeyCommands(this);
    commands.clear = [this] { dropTypedLines(); };
    return takeKeyCommand(watched, event, commands) || RecordlessPanel::eventFilter(watched, event);
}

void PanelSmetaLines::dropTypedLines()
{
    if (smetaKey.isEmpty()) {
        clearAtUsersCommand();
        return;
    }
    // The lines of an estimate are its own and stay; what the user typed into them goes
    // on the user's word, and they are shown as stored.
    if (!partsHoldInput(this, true)) {
        operateClearing(true);
        return;
    }
    if (!confirmed(tr("Изменения строк сметы «%1» не сохранены. Показать строки, как они записаны, и отказаться "
                      "от изменений?")
                       .arg(cmbSmeta->currentText())))
        return;
    populateTable();
}

// ---- the table ------------------------------------------------------------------------

QString PanelSmetaLines::cellText(int row, int column) const
{
    return TableCells::text(tblReference, row, column);
}

void PanelSmetaLines::setCellValue(int row, int column, const QVariant &value)
{
    TableCells::write(tblReference, row, column, value);
}

namespace {

const int typedColumns[] = {PanelSmetaLines::ColWage, PanelSmetaLines::ColMachines, PanelSmetaLines::ColMaterials};

} // namespace

SmetaLineCosts::UnitCosts PanelSmetaLines::unitCosts(int row) const
{
    SmetaLineCosts::UnitCosts costs;
    costs.direct = SmetaAmounts::stored(cellText(row, ColDirect));
    costs.wages = SmetaAmounts::stored(cellText(row, ColWage));
    costs.machines = SmetaAmounts::stored(cellText(row, ColMachines));
    costs.materials = SmetaAmounts::stored(cellText(row, ColMaterials));
    const QStringList marks = typedMarks(row);
    costs.wagesTyped = marks.at(0) == QLatin1String("1");
    costs.machinesTyped = marks.at(1) == QLatin1String("1");
    costs.materialsTyped = marks.at(2) == QLatin1String("1");
    return costs;
}

void PanelSmetaLines::setTyped(int row, const SmetaLineCosts::UnitCosts &costs)
{
    const bool typed[] = {costs.wagesTyped, costs.machinesTyped, costs.materialsTyped};
    QAbstractItemModel *model = tblReference->model();
    for (int i = 0; i < 3; ++i)
        model->setData(model->index(row, typedColumns[i]), typed[i], TypedRole);
}

void PanelSmetaLines::markTyped(int row, int column)
{
    if (std::find(std::begin(typedColumns), std::end(typedColumns), column) == std::end(typedColumns))
        return;
    QAbstractItemModel *model = tblReference->model();
    model->setData(model->index(row, column), true, TypedRole);
}

QStringList PanelSmetaLines::typedMarks(int row) const
{
    QStringList marks;
    for (int column : typedColumns) {
        const QTableWidgetItem *cell = tblReference->item(row, column);
        marks << ((cell && cell->data(TypedRole).toBool()) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return marks;
}

bool PanelSmetaLines::typedMarksChanged(int row) const
{
    const QString key = cellText(row, ColLineKey);
    const QStringList marks = typedMarks(row);
    const auto written = writtenLines.constFind(key);
    if (written != writtenLines.constEnd())
        return written->mid(written->size() - marks.size()) != marks;
    const auto loaded = loadedLines.constFind(key);
    if (loaded == loadedLines.constEnd())
        return false;
    const QStringList columns = typedLineColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (variantText(loaded->value(columns.at(i))) != marks.at(i))
            return true;
    }
    return false;
}

void PanelSmetaLines::setPricedIndex(int row, const QString &index)
{
    QAbstractItemModel *model = tblReference->model();
    model->setData(model->index(row, ColJobKey), index, PricedIndexRole);
}

void PanelSmetaLines::setCurrent(int row, int column)
{
    if (row >= 0 && row < tblReference->rowCount())
        tblReference->setCurrentCell(row, column);
}

void PanelSmetaLines::connectRecalculation()
{
    connect(tblReference, SIGNAL(cellChanged(int,int)), this, SLOT(cellEdited(int,int)), Qt::UniqueConnection);
}

void PanelSmetaLines::disconnectRecalculation()
{
    disconnect(tblReference, SIGNAL(cellChanged(int,int)), this, SLOT(cellEdited(int,int)));
}

void PanelSmetaLines::operateColumnsInfo()
{
    tblReference->levelColumn = -1;
    QStringList titles;
    QList<int> widths;
    QList<int> alignments;
    for (const ColumnInfo &info : columnInfo) {
        titles << tr(info.title);
        widths << info.width;
        alignments << info.alignment;
    }
    tblReference->columnsTitle = titles;
    // Every shown column starts narrow and is widened to what its title and its texts
    // need; the job's name takes the rest of the viewport (SmetaLinesFit).
    for (int column = 0; column < ColumnCount; ++column) {
        if (column != ColJob && !QList<int>{ColLineKey, ColJobKey, ColMeasureKey}.contains(column))
            widths[column] = 1;
    }
    tblReference->columnsWidth = widths;
    tblReference->hiddenColumns = {ColLineKey, ColJobKey, ColMeasureKey};
    tblReference->setColumnsAlignment(alignments);
    tblReference->setSelectableColumns(
        {ColJobNumber, ColJob, ColVolume, ColWage, ColMachines, ColMaterials, ColOverheadShare, ColProfitShare});
    // Editors open when the user types, double-clicks or presses the edit key, not on
    // every move of the cursor: a step moves the cursor, and an editor opened before the
    // step wrote its cell would write the old text back when it closes; and one opened
    // on a move would be opened again inside the move to the next editable column and
    // closed under itself.
    tblReference->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers)
                                  & ~QAbstractItemView::CurrentChanged);
    tblReference->applyColumnsInfo();
}

void PanelSmetaLines::populateComboBox()
{
    // An estimate whose house is gone is named all the same, its house marked.
    const QString house = UnlistedReference::shownHouseName(QStringLiteral("ZVIS.house_code"));
    cmbSmeta->populate(QStringLiteral("SELECT %2|| ', №'|| ZVIS.Smeta_number ||' / '|| coalesce(%3, ''), "
                                      "ZVIS.Smeta_key FROM %1zv_Smeta ZVIS LEFT JOIN %1houses H ON "
                                      "H.house_code = ZVIS.house_code")
                           .arg(tablePrefix, sqlDateText(QStringLiteral("ZVIS.Smeta_date")), house));
}

void PanelSmetaLines::populateTable()
{
    readTable();
}

bool PanelSmetaLines::readTable()
{
    // The table is read anew: what was typed and not yet recalculated goes with it.
    pendingSteps.clear();
    disconnectRecalculation();
    // The index the lines are priced at, read with them.
    readEstimateHead();
    LinesRead read;
    if (!readLines(&read)) {
        // No line is offered for saving or deletion in the place of lines not read: the
        // table is empty, and says why.
        unread = true;
        loadedLines.clear();
        writtenLines.clear();
        setRows(QVector<QString>(), true);
        rowsEstimate.clear();
        lblTotal->setText(tr("Общая стоимость сметы: строки сметы не прочитаны"));
        connectRecalculation();
        return false;
    }
    showLines(read);
    return true;
}

bool PanelSmetaLines::readLines(LinesRead *read)
{
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (!query.exec(listQuery())) {
        ::errorMessage(this, query);
        return false;
    }
    const int typedAt = ColumnCount - 1;     // the three typed marks
    const int listedJobAt = ColumnCount + 2; // the job's key as the directory has it
    int n = 0;
    const QStringList savedColumns = savedLineColumns();
    const QString estimate = cmbSmeta->currentCode();
    // The query's positions of the saved columns, found once: an estimate has thousands of
    // lines, and a record made for every look-up is what reading them would cost most.
    QVector<int> savedPositions;
    while (query.next()) {
        if (++n == 1) {
            const QSqlRecord record = query.record();
            for (const QString &column : savedColumns)
                savedPositions << record.indexOf(column);
        }
        LoadedRow loaded;
        for (int i = 0; i < savedColumns.size(); ++i) {
            if (savedPositions.at(i) >= 0)
                loaded.set(savedColumns.at(i), query.value(savedPositions.at(i)));
        }
        loaded.set(QStringLiteral("smeta_key"), estimate);
        read->loaded.insert(variantText(query.value(0)), loaded);
        read->cells.append(QString::number(n));
        // A figure takes its column's form, whatever digits the database wrote, and is shown
        // whole where it has more decimals than the form shows.
        for (int column = 1; column < ColumnCount; ++column) {
            const QString text = variantText(query.value(column - 1));
            const SmetaAmounts::Form *form = formOf(column);
            read->cells.append(form ? SmetaAmounts::shown(text, wholeForm(text, *form)) : text);
        }
        read->typedBits << quint8((query.value(typedAt).toInt() ? 1 : 0) | (query.value(typedAt + 1).toInt() ? 2 : 0)
                                  | (query.value(typedAt + 2).toInt() ? 4 : 0));
        QString *row = read->cells.data() + read->cells.size() - ColumnCount;
        if (!row[ColJobKey].isEmpty()) {
            const bool listed = !query.isNull(listedJobAt);
            // The job's name is the directory's as read now; a job gone from it has none.
            row[ColJob] = QString::number(listed ? jobPosition(row[ColJobKey], row[ColJob]) : -1);
            if (!listed)
                read->unlistedJobRows << n - 1;
        }
        if (!row[ColMeasureKey].isEmpty())
            row[ColMeasure] = QString::number(positionOf(measurePositions, row[ColMeasureKey]));
    }
    return true;
}

void PanelSmetaLines::showLines(const LinesRead &read)
{
    unread = false;
    loadedLines = read.loaded;
    writtenLines.clear();
    const QString estimate = cmbSmeta->currentCode();
    setRows(read.cells, estimate != rowsEstimate);
    rowsEstimate = estimate;
    {
        const QSignalBlocker blocker(tblReference->model());
        for (int r = 0; r < read.typedBits.size(); ++r) {
            for (int i = 0; i < 3; ++i) {
                if (read.typedBits.at(r) & (1 << i))
                    tblReference->item(r, typedColumns[i])->setData(TypedRole, true);
            }
            // A stored line is priced at the index the estimate records (none known for
            // lines of an earlier release that records none).
            if (!loadedHead.index.isEmpty())
                tblReference->item(r, ColJobKey)->setData(PricedIndexRole, loadedHead.index);
        }
        // A line whose job is gone names its key in the job's cell, marked as not listed.
        for (int r : read.unlistedJobRows)
            tblReference->item(r, ColJob)->setData(ListPositionDelegate::UnlistedKeyRole, cellText(r, ColJobKey));
    }
    // Only the rows the user changes from here on are written by the saving.
    LoadedCells::rememberAll(tblReference);
    linesFit->refit(0, tblReference->rowCount() - 1);
    setCurrent(0, ColJobNumber);
    ReSumTable();
    connectRecalculation();
}

bool PanelSmetaLines::linesReadable()
{
    if (!unread)
        return true;
    WindowMessage::warning(this, tr("Состав сметы"),
                           tr("Строки сметы не прочитаны, в окне их нет: ничего не сохранено. Прочитайте строки снова "
                              "(Alt+R)."),
                           QMessageBox::Ok);
    return false;
}

bool PanelSmetaLines::jobUnlisted(int row) const
{
    const QTableWidgetItem *job = tblReference->item(row, ColJob);
    return job && !job->data(ListPositionDelegate::UnlistedKeyRole).toString().isEmpty()
           && entryAt(jobKeys, job->text()).isNull();
}

void PanelSmetaLines::setRows(const QVector<QString> &cells, bool anotherEstimate)
{
    // An estimate has many rows: the table gets their number first (the view learns of
    // rows added or removed), then every cell its text and editability with the model's
    // notifications held back, and the view is repainted once. Cells of rows the table
    // had already are written over in place (a reload after saving finds the same rows
    // again), and the columns learn of their texts at once. Another estimate starts from
    // an empty table: its columns take the widths of its own figures, none of the estimate
    // shown before. Each cell is editable in the editable columns only; the alignment
    // comes from the column (ColumnAlignedDelegate).
    const int rows = cells.size() / ColumnCount;
    if (anotherEstimate)
        tblReference->setRowCount(0);
    const int rewritten = qMin(rows, tblReference->rowCount());
    tblReference->setRowCount(rows);
    const QVector<Qt::ItemFlags> flags = cellFlags();
    {
        const QSignalBlocker blocker(tblReference->model());
        for (int r = 0; r < rows; ++r)
            fillRow(r, cells.constData() + r * ColumnCount, flags);
    }
    QAbstractItemModel *model = tblReference->model();
    if (rewritten > 0)
        emit model->dataChanged(model->index(0, 0), model->index(rewritten - 1, ColumnCount - 1));
    tblReference->viewport()->update();
}

QVector<Qt::ItemFlags> PanelSmetaLines::cellFlags() const
{
    QVector<Qt::ItemFlags> flags;
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem model;
        flags << (tblReference->selectableColumns.contains(column) ? model.flags() | Qt::ItemIsEditable
                                                                   : model.flags() & ~Qt::ItemIsEditable);
    }
    return flags;
}

void PanelSmetaLines::fillRow(int row, const QString *texts, const QVector<Qt::ItemFlags> &flags)
{
    for (int column = 0; column < ColumnCount; ++column) {
        const QString &text = texts[column];
        QTableWidgetItem *cell = tblReference->item(row, column);
        if (!cell) {
            cell = new QUserSortedTableWidgetItem(text);
            cell->setFlags(flags.at(column));
            tblReference->setItem(row, column, cell);
            continue;
        }
        cell->setText(text);
        if (cell->flags() != flags.at(column))
            cell->setFlags(flags.at(column));
    }
    // A row reused for another line carries nothing of the line it showed before: its
    // typed marks and the index it was priced at are the new line's own, given by the
    // fill that follows.
    forgetLineMarks(row);
    markUnlistedMeasure(row);
}

void PanelSmetaLines::markUnlistedMeasure(int row)
{
    QTableWidgetItem *cell = tblReference->item(row, ColMeasure);
    if (!cell)
        return;
    const QString key = cellText(row, ColMeasureKey);
    const QVariant mark = !key.isEmpty() && positionOf(measurePositions, key) < 0 ? QVariant(key) : QVariant();
    if (cell->data(ListPositionDelegate::UnlistedKeyRole) == mark)
        return;
    const QSignalBlocker blocker(tblReference->model());
    cell->setData(ListPositionDelegate::UnlistedKeyRole, mark);
}

void PanelSmetaLines::forgetLineMarks(int row)
{
    for (int column : typedColumns) {
        if (QTableWidgetItem *cell = tblReference->item(row, column); cell && cell->data(TypedRole).isValid())
            cell->setData(TypedRole, QVariant());
    }
    if (QTableWidgetItem *cell = tblReference->item(row, ColJobKey); cell && cell->data(PricedIndexRole).isValid())
        cell->setData(PricedIndexRole, QVariant());
    if (QTableWidgetItem *cell = tblReference->item(row, ColJob);
        cell && cell->data(ListPositionDelegate::UnlistedKeyRole).isValid())
        cell->setData(ListPositionDelegate::UnlistedKeyRole, QVariant());
}

void PanelSmetaLines::operateClearing(bool changeFocus)
{
    if (smetaKey.isEmpty())
        RecordlessPanel::operateClearing(changeFocus);
    operateColumnsInfo();
    if (tblReference->rowCount() == 0 && !unread)
        appendBlankRow();
}

void PanelSmetaLines::operateClearing()
{
    operateClearing(true);
}

void PanelSmetaLines::pbAddRow_clicked()
{
    if (!linesReadable())
        return;
    appendBlankRow();
    // The cursor waits in the new row's job number: what the user types at once goes
    // there, and Enter takes it into the row.
    const int row = tblReference->rowCount() - 1;
    tblReference->setFocus();
    tblReference->edit(tblReference->model()->index(row, ColJobNumber));
}

void PanelSmetaLines::appendBlankRow()
{
    runPendingSteps();
    // The new row is blank: it runs no recalculation, so it does not become a line of
    // the first job of the list.
    disconnectRecalculation();
    // Its cells are there, empty, and editable where a line's are: an editor closed
    // without a change writes nothing into the row.
    const int row = tblReference->rowCount();
    tblReference->setRowCount(row + 1);
    {
        const QSignalBlocker blocker(tblReference->model());
        const QVector<QString> blank(ColumnCount);
        fillRow(row, blank.constData(), cellFlags());
    }
    tblReference->setRowHeight(row, 18);
    tblReference->applyColumnsInfo();
    setCellValue(row, ColNumber, tblReference->rowCount());
    setCurrent(row, ColJobNumber);
    connectRecalculation();
}

void PanelSmetaLines::pbDelRow_clicked()
{
    runPendingSteps();
    const int row = tblReference->currentRow();
    if (row < 0 || row >= tblReference->rowCount())
        return;
    // A row that holds something goes only when the user says so.
    if (!rowIsBlank(row) && !deletionConfirmed(row))
        return;
    const QString key = cellText(row, ColLineKey);
    if (!key.isEmpty() && !deleteStoredLine(key))
        return;
    tblReference->removeRow(row);
    ReSumTable();
}

bool PanelSmetaLines::rowIsBlank(int row) const
{
    for (int column = ColLineKey; column < ColumnCount; ++column) {
        if (!cellText(row, column).isEmpty())
            return false;
    }
    return true;
}

bool PanelSmetaLines::deletionConfirmed(int row)
{
    const QString name = jobDelegate->items.value(positionOf(jobPositions, cellText(row, ColJobKey)));
    QString line = name.isEmpty() ? tr("строку %1").arg(row + 1) : tr("строку %1 «%2»").arg(row + 1).arg(name);
    if (jobUnlisted(row))
        line = tr("строку %1 (работа с кодом %2 — нет в списке)").arg(row + 1).arg(cellText(row, ColJobKey));
    return WindowMessage::question(this, tr("Изменение работы в смете"), tr("Удалить из сметы %1?").arg(line),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool PanelSmetaLines::deleteStoredLine(const QString &lineKey)
{
    // The line is deleted only while it is as it was loaded, but for the figures another
    // user's repricing moves (it goes whatever its price); the estimate's last line takes
    // its recorded index with it, in the same transaction. The estimate is held first: lines
    // another user is saving are committed before the deletion looks for them, or wait.
    if (!MainTransaction::begin(this))
        return false;
    if (lockEstimate() == HeadRowState::Failed) {
        MainTransaction::rollback(this);
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(QStringLiteral("DELETE FROM %2zv_smeta_lines WHERE smeta_line_key = %1 AND %3")
                        .arg(sqlValue(lineKey), tablePrefix, unchangedLine(lineKey, keptByRepricing(lineKey))))) {
        ::errorMessage(this, query);
        MainTransaction::rollback(this);
        return false;
    }
    if (query.numRowsAffected() != 0) {
        if (!SmetaPriceIndex::forgetWithoutLines(this, smetaKey)) {
            MainTransaction::rollback(this);
            return false;
        }
        const bool noIndexLeft = SmetaPriceIndex::read(this, smetaKey).index.isEmpty();
        if (!MainTransaction::commit(this))
            return false;
        // The next line the user adds is priced at the index in force.
        if (noIndexLeft)
            loadedHead.index.clear();
    } else {
        MainTransaction::rollback(this);
        const StoredRowState state = missingRowState(tablePrefix + QLatin1String("zv_smeta_lines"),
                                                     QLatin1String("smeta_line_key = ") + sqlValue(lineKey));
        WindowMessage::warning(this, tr("Внимание!"),
                               state == StoredRowState::Deleted
                                   ? tr("Строка сметы не удалена: её уже удалил другой пользователь. Обновите состав "
                                        "сметы.")
                                   : tr("Строка сметы не удалена: её изменил другой пользователь. Обновите состав "
                                        "сметы."),
                               QMessageBox::Ok);
        return false;
    }
    loadedLines.remove(lineKey);
    writtenLines.remove(lineKey);
    return true;
}

void PanelSmetaLines::readEstimateHead()
{
    const QString key = cmbSmeta->currentCode();
    loadedHead = SmetaPriceIndex::read(this, key);
    loadedInForce = loadedHead.found ? SmetaPriceIndex::inForce(key) : QString();
}

QString PanelSmetaLines::pricingIndex() const
{
    return loadedHead.index.isEmpty() ? SmetaPriceIndex::inForce(smetaKey) : loadedHead.index;
}

void PanelSmetaLines::ReSumTable()
{
    QString sum;
    for (int row = 0; row < tblReference->rowCount(); ++row)
        sum = addNumbers(sum, cellText(row, ColFull));
    // An estimate without lines costs nothing yet.
    lblTotal->setText(tr("Общая стоимость сметы: %1 руб.")
                          .arg(SmetaAmounts::shown(sum.isEmpty() ? QStringLiteral("0") : sum, SmetaAmounts::money)));
}

// ---- the materials calculator -----------------------------------------------------------

void PanelSmetaLines::CalcMaterials(int row, int col)
{
    runPendingSteps();
    smetaDate = selectText(estimateDateQuery());
    if (col != ColMaterials)
        return;
    // The calculator's sum goes into the line it was opened for, wherever the cursor is
    // when the user inserts it.
    calculatorCell = tblReference->model()->index(row, ColMaterials);
    // Base prices come in at the index of the estimate's lines.
    auto *window = new DlgJobMaterials(this, cellText(row, ColJobKey), smetaDate, smetaKey, cellText(row, ColVolume),
                                       pricingIndex());
    connect(window->panel, SIGNAL(CalcFinish(QString)), this, SLOT(InsNewSumMaterials(QString)));
    window->show();
}

void PanelSmetaLines::InsNewSumMaterials(QString NewSum)
{
    const int row = calculatorCell.isValid() ? calculatorCell.row() : tblReference->currentRow();
    if (row < 0 || row >= tblReference->rowCount())
        return;
    // The calculator hands back the cost per unit of work, as the column holds it. An
    // editor still open on the cell shows it too, so that it does not write back the
    // old text when it closes.
    const QString sum = SmetaAmounts::shown(NewSum, SmetaAmounts::money);
    if (auto *editor = qobject_cast<QLineEdit *>(tblReference->indexWidget(tblReference->model()->index(row, ColMaterials))))
        editor->setText(sum);
    ++recalculationDepth;
    disconnectRecalculation();
    setCellValue(row, ColMaterials, sum);
    // The calculator's sum is the user's figure: a repricing keeps it.
    markTyped(row, ColMaterials);
    runStep(row, ColMaterials);
    linesFit->refit(row, row);
    --recalculationDepth;
    if (recalculationDepth == 0)
        connectRecalculation();
}
