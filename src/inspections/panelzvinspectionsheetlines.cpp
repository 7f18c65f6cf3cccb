#include "panelzvinspectionsheetlines.h"

#include "appglobals.h"
#include "comboboxdelegate.h"
#include "connectionrecovery.h"
#include "decimaltext.h"
#include "database.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "guardedwrite.h"
#include "guifunctions.h"
#include "keyedcelldelegate.h"
#include "keyfilter.h"
#include "loadedcells.h"
#include "maintransaction.h"
#include "panelkeys.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "rowlocks.h"
#include "sheetlinenames.h"
#include "shownnumbers.h"
#include "sheetplans.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "tablecolumnsfit.h"
#include "typednumber.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

// One row of the table as the save reads it: the shown texts, the keys of the chosen
// defect and unit, and the numbers as they are written.
struct PanelZvInspectionSheetLines::Line
{
    int row = -1;
    QString label; // "element - material", for messages
    QString lineKey;
    QString houseConstructionKey;
    QString wear;
    QString volume;
    QString unitCell;
    QString measureKey;
    QString workSum;
    QString comment;
    QString defectKey;
    QString defectName; // as the cell shows it; empty where the cell keeps the stored key
    // The number columns whose cells still hold the stored figure: it is written back as
    // stored, whatever its decimals.
    QList<int> storedNumbers;

    bool isEmpty() const
    {
        return wear.isEmpty() && volume.isEmpty() && unitCell.isEmpty() && workSum.isEmpty() && comment.isEmpty()
               && defectKey.isEmpty() && measureKey.isEmpty();
    }
};

namespace {

// The figures of a line: the wear in per cent, the volume of the work and its cost (money,
// as its column stores it). Each is refused outside its range or with more decimals.
struct NumberRule
{
    int column;
    QString PanelZvInspectionSheetLines::Line::*text;
    QString storedColumn;
    int minDecimals;  // shown at least
    int decimals;     // typed and shown at most
    bool grouped;     // thousands grouped (money)
    QString least;
    QString most;
};

const QList<NumberRule> &numberRules()
{
    static const QList<NumberRule> rules{
        {PanelZvInspectionSheetLines::WearColumn, &PanelZvInspectionSheetLines::Line::wear, QStringLiteral("wear"), 0,
         2, false, QStringLiteral("0"), QStringLiteral("100")},
        {PanelZvInspectionSheetLines::VolumeColumn, &PanelZvInspectionSheetLines::Line::volume,
         QStringLiteral("work_volume"), 0, 4, false, QStringLiteral("0"), QStringLiteral("99999999999.9999")},
        {PanelZvInspectionSheetLines::WorkSumColumn, &PanelZvInspectionSheetLines::Line::workSum,
         QStringLiteral("work_sum"), 2, 2, true, QStringLiteral("0"), QStringLiteral("9999999999999.99")}};
    return rules;
}

// Long enough for any figure a cell may hold; the ranges above keep the stored ones short.
const int anyDigits = 100;

const QString lineTable = QStringLiteral("zv_inspection_sheet_lines");

// The columns a save writes after the key, in the order of the insert's values; the list
// query gives their stored values after its shown columns.
const QStringList writtenColumns = {QStringLiteral("sheet_key"),   QStringLiteral("house_construction_key"),
                                    QStringLiteral("wear"),        QStringLiteral("work_volume"),
                                    QStringLiteral("measure_key"), QStringLiteral("work_sum"),
                                    QStringLiteral("comment"),     QStringLiteral("defect_key")};

QString lineCondition(const QString &key)
{
    return QStringLiteral("sheet_line_key = ") + sqlValue(key);
}

} // namespace

PanelZvInspectionSheetLines::PanelZvInspectionSheetLines(QWidget *parent, QString SheetKey, QString PlanKey)
    : QAbstractBasePanel(parent, DeferredInit)
    , SheetKey(SheetKey)
    , PlanKey(PlanKey)
{
    setObjectName(QStringLiteral("PanelZvInspectionSheetLines"));
    createWidgets();
    if (!SheetKey.isEmpty())
        cmbSheet->setEnabled(false);
    installFilterRecursive(this, this);
}

void PanelZvInspectionSheetLines::createWidgets()
{
    gridLayout = new QGridLayout();
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    for (int column = 0; column < 12; ++column)
        gridLayout->setColumnStretch(column, 1);
    mainVLayout->insertLayout(0, gridLayout);

    lblSheet = new QLabel(tr("Ведомость"), this);
    lblSheet->setObjectName(QStringLiteral("lblSheet"));
    lblSheet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblSheet->font();
    bold.setBold(true);
    bold.setWeight(75);
    lblSheet->setFont(bold);
    gridLayout->addWidget(lblSheet, 1, 0);

    cmbSheet = new QPopComboBox(this, true);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    cmbSheet->setMaxVisibleItems(30);
    cmbSheet->setProperty("necessary", tr("Выберите ведомость"));
    gridLayout->addWidget(cmbSheet, 1, 1, 1, 7);

    tblReference = new QSumTableWidget(this);
    tblReference->setObjectName(QStringLiteral("tblReference"));
    tblReference->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tblReference->setSelectionMode(QAbstractItemView::NoSelection);
    tblReference->setFocusPolicy(Qt::StrongFocus);
    tblReference->totalModel.initLevels(1, columnCount, 1);
    tblReference->levelColumn = -1;
    // The columns are sized by what they show (columnsFit below), not stretched.
    tblReference->stretchColumn = -1;
    tblReference->fitMode = 0;
    // Stored zeros are shown, so that they stay what they are when the table is written back.
    tblReference->hideZeros = false;
    gridLayout->addWidget(tblReference, 2, 0, 1, 12);

    defectDelegate = new KeyedCellDelegate(DefectKeyColumn, this);
    measureDelegate = new KeyedCellDelegate(MeasureKeyColumn, this);
    tblReference->setItemDelegateForColumn(DefectColumn, defectDelegate);
    tblReference->setItemDelegateForColumn(MeasureColumn, measureDelegate);
    columnsFit = new TableColumnsFit(tblReference, {ElementColumn, MaterialColumn, DefectColumn}, CommentColumn);
    readCellChoices();
    for (const NumberRule &rule : numberRules())
        tblReference->setItemDelegateForColumn(
            rule.column, new NumberCellDelegate(rule.minDecimals, rule.decimals, rule.grouped, this));

    pbGoWorkPlan = new QPushButton(tr("Сформировать план работ"), this);
    pbGoWorkPlan->setObjectName(QStringLiteral("pbGoWorkPlan"));
    pbGoWorkPlan->setFont(bold);
    pbGoWorkPlan->setAutoDefault(false);
    pbOkLayout->addWidget(pbGoWorkPlan);
    connect(pbGoWorkPlan, SIGNAL(clicked()), this, SLOT(pbGoWorkPlan_clicked()));

    operateColumnsInfo();
    populateComboBox();
    if (!SheetKey.isEmpty())
        cmbSheet->select(SheetKey);
    populateTable();
    tblReference->applyColumnsInfo();
    columnsFit->fit();
}

bool PanelZvInspectionSheetLines::readChoices(ComboBoxDelegate *delegate, QStringList *keys, const QString &statement)
{
    QSqlQuery query(mainDatabase);
    if (!execRead(query, statement)) {
        // The list stays as it was read last: a cell keeps its stored key either way.
        if (!choicesFailureTold)
            errorMessage(query, 2);
        choicesFailureTold = true;
        return false;
    }
    QMap<int, QString> items{{0, QString()}};
    QStringList read{QString()};
    while (query.next()) {
        items.insert(read.size(), query.value(0).toString());
        read.append(variantText(query.value(1)));
    }
    delegate->items = items;
    *keys = read;
    return true;
}

void PanelZvInspectionSheetLines::readCellChoices()
{
    const bool defectsRead =
        readChoices(defectDelegate, &defectKeys,
                    QStringLiteral("SELECT Defect_Name, Defect_Key FROM %1zv_defects ORDER BY 1").arg(tablePrefix));
    const bool unitsRead =
        readChoices(measureDelegate, &measureKeys,
                    QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists "
                                   "WHERE Internal_List_Type_Key = %1 ORDER BY 1")
                        .arg(QStringLiteral("50"), tablePrefix));
    if (defectsRead && unitsRead)
        choicesFailureTold = false;
    // A unit is chosen in the cell: each of the units stands whole there.
    columnsFit->setChoices(MeasureColumn, measureDelegate->items.values());
}

void PanelZvInspectionSheetLines::operateColumnsInfo()
{
    tblReference->columnsTitle = QStringList{tr("Элемент/оборудование"), QStringLiteral("Sheet_Line_Key"),
                                             tr("Материал"), tr("Дефект"), tr("Износ\n(%)"), tr("Объем\nработ"),
                                             tr("Ед.изм."), tr("Стоимость\nработ"), tr("Примечание"),
                                             QStringLiteral("construction_key"), QStringLiteral("defect_key"),
                                             QStringLiteral("Measure_Key")};
    tblReference->columnsWidth = distributeColumnWidths({220, 15, 200, 200, 60, 70, 100, 90, 200, 15, 15, 15},
                                                        {MeasureColumn}, {1, 9, 10, 11}, availableDesktopWidth(), 25);
    tblReference->hiddenColumns = QList<int>{LineKeyColumn, ConstructionKeyColumn, DefectKeyColumn, MeasureKeyColumn};
    QList<int> alignments;
    for (int column = 0; column < columnCount; ++column)
        alignments << 0x81;
    tblReference->setColumnsAlignment(alignments);
    tblReference->setSelectableColumns({DefectColumn, WearColumn, VolumeColumn, MeasureColumn, WorkSumColumn,
                                        CommentColumn});
}

bool PanelZvInspectionSheetLines::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || QAbstractBasePanel::eventFilter(watched, event);
}

// ---- the lines are saved by the table, not by the panel's record methods ------------------

void PanelZvInspectionSheetLines::fillFields(QSqlQuery)
{
}

QString PanelZvInspectionSheetLines::updateQuery()
{
    return QString();
}

QString PanelZvInspectionSheetLines::insertQuery()
{
    return QString();
}

QString PanelZvInspectionSheetLines::selectQuery()
{
    return QString();
}

QString PanelZvInspectionSheetLines::deleteQuery()
{
    return QString();
}

void PanelZvInspectionSheetLines::beforeInsert()
{
    newLineKey =
        nextKeyValue(QStringLiteral("SELECT MAX(sheet_line_key) FROM %1zv_inspection_sheet_lines").arg(tablePrefix));
}

// ---- filling -------------------------------------------------------------------------------

void PanelZvInspectionSheetLines::populateComboBox()
{
    // Every sheet, also one whose house is gone (its house marked as the list of sheets
    // marks it): its lines are read and named as well.
    const QString house = UnlistedReference::shownHouseName(QStringLiteral("ZVIS.house_code"));
    cmbSheet->populate(QStringLiteral("SELECT %2 || ', №'|| ZVIS.sheet_number ||' / '|| (%3), ZVIS.sheet_key "
                                      "FROM %1zv_inspection_sheets ZVIS LEFT JOIN %1houses H "
                                      "ON H.house_code = ZVIS.house_code")
                           .arg(tablePrefix, sqlDateText(QStringLiteral("ZVIS.sheet_date")), house));
}

QString PanelZvInspectionSheetLines::listQuery()
{
    // The sheet's lines, each shown also where its passport row, or that row's element or
    // material, was deleted since (marked, as a drop-down marks a code it does not hold);
    // then the passport rows of the sheet's house that have no line in the sheet.
    const QString element = SheetLineNames::lineElement();
    const QString material = SheetLineNames::lineMaterial();
    const QString rowElement = SheetLineNames::rowElement();
    const QString rowMaterial = SheetLineNames::rowMaterial();
    // One pass fills every placeholder (a name that holds "%1" stays as it is).
    return QStringLiteral(
               "SELECT %3, ISL.Sheet_Line_Key, %4, NULL, ISL.Wear, ISL.Work_Volume, NULL, ISL.Work_Sum, ISL.Comment, "
               "ISL.house_construction_key, ISL.Defect_Key, ISL.Measure_Key, ISL.sheet_key, "
               "ISL.house_construction_key, ISL.wear, ISL.work_volume, ISL.measure_key, ISL.work_sum, ISL.comment, "
               "ISL.defect_key FROM %2zv_inspection_sheet_lines ISL "
               "LEFT JOIN %2zv_house_constructions ZC ON ZC.House_Construction_Key = ISL.House_Construction_Key "
               "LEFT JOIN %2zv_materials M ON M.material_key = ZC.material_key "
               "LEFT JOIN %2zv_constructions C ON C.construction_key = ZC.construction_key "
               "WHERE ISL.sheet_key = %1 "
               "UNION ALL SELECT %5, NULL, %6, NULL, NULL, NULL, NULL, NULL, NULL, "
               "ZC.house_construction_key, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL "
               "FROM (SELECT house_construction_key, construction_key, "
               "material_key FROM %2zv_house_constructions WHERE house_code = (SELECT house_code FROM "
               "%2zv_inspection_sheets WHERE sheet_key = %1) AND NOT (house_construction_key in (SELECT "
               "house_construction_key FROM %2zv_inspection_sheet_lines WHERE sheet_key = %1 "
               "AND house_construction_key IS NOT NULL))) ZC "
               "LEFT JOIN %2zv_materials M ON M.material_key = ZC.material_key "
               "LEFT JOIN %2zv_constructions C ON C.construction_key = ZC.construction_key ORDER BY 1, 3")
        .arg(sqlValue(cmbSheet->currentCode()), tablePrefix, element, material, rowElement, rowMaterial);
}

QString PanelZvInspectionSheetLines::FindInQStringList(QStringList StrList, QString StrForFind)
{
    const int position = StrList.lastIndexOf(StrForFind);
    return position < 0 ? QString() : QString::number(position);
}

void PanelZvInspectionSheetLines::populateTable()
{
    // One row of the query as the table shows it, with the keys of its defect and unit
    // and the stored values of a line.
    struct ReadRow {
        QStringList texts;
        QString defectKey;
        QString measureKey;
        QString lineKey;
        LoadedRow loaded;
    };
    tblReference->clearContents();
    loadedLines.clear();
    const QString sheet = cmbSheet->currentCode();
    QSqlQuery query(mainDatabase);
    QList<ReadRow> rows;
    bool read = execRead(query, listQuery());
    while (read && query.next()) {
        ReadRow row;
        for (int column = 0; column < columnCount; ++column)
            row.texts << columnText(query, column);
        row.defectKey = variantText(query.value(DefectKeyColumn));
        row.measureKey = variantText(query.value(MeasureKeyColumn));
        row.lineKey = variantText(query.value(LineKeyColumn));
        for (int column = 0; !row.lineKey.isEmpty() && column < writtenColumns.size(); ++column)
            row.loaded.set(writtenColumns.at(column), query.value(columnCount + column));
        rows << row;
    }
    // A step of the reading that failed leaves the read short.
    read = read && !query.lastError().isValid();
    linesRead = read;
    if (!read) {
        // No line is offered for saving or deletion; the failure is told once for the
        // sheet (its tab reads the lines more than once as it is shown).
        rows.clear();
        if (failureToldOf != sheet || sheet.isEmpty())
            errorMessage(query, 2);
        failureToldOf = sheet;
    } else {
        failureToldOf.clear();
    }
    // A defect or a unit that another user added since the lists were read: they are read
    // again, so that the cell shows its name and its editor offers it.
    for (const ReadRow &row : qAsConst(rows)) {
        if ((!row.defectKey.isEmpty() && !defectKeys.contains(row.defectKey))
            || (!row.measureKey.isEmpty() && !measureKeys.contains(row.measureKey))) {
            readCellChoices();
            break;
        }
    }
    for (const ReadRow &row : qAsConst(rows)) {
        if (!row.lineKey.isEmpty())
            loadedLines.insert(row.lineKey, row.loaded);
        for (int column = 0; column < columnCount; ++column)
            tblReference->totalModel.setCell(0, column, row.texts.at(column));
        // A key still not listed leaves its cell without a position: the cell shows it as
        // not listed and keeps the key.
        if (!row.defectKey.isEmpty())
            tblReference->totalModel.setCell(0, DefectColumn, FindInQStringList(defectKeys, row.defectKey));
        if (!row.measureKey.isEmpty())
            tblReference->totalModel.setCell(0, MeasureColumn, FindInQStringList(measureKeys, row.measureKey));
        tblReference->outputTotal(0, QSumTableWidget::OutputWriteRow);
    }
    tblReference->applyColumnsInfo();
    columnsFit->fit();
    LoadedCells::rememberAll(tblReference);
    showPlanButton();
}

void PanelZvInspectionSheetLines::showPlanButton()
{
    pbGoWorkPlan->setText(PlanKey.isEmpty() ? tr("Сформировать план работ") : tr("Перейти к плану работ"));
}

bool PanelZvInspectionSheetLines::hasUnsavedLines() const
{
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        if (LoadedCells::rowChanged(tblReference, row))
            return true;
    }
    return false;
}

// ---- clearing and the work plan ----------------------------------------------------------------

void PanelZvInspectionSheetLines::operateClearing(bool changeFocus)
{
    if (SheetKey.isEmpty())
        QAbstractBasePanel::operateClearing(changeFocus);
    operateColumnsInfo();
    tblReference->applyColumnsInfo();
    columnsFit->fit();
}

void PanelZvInspectionSheetLines::operateClearing()
{
    operateClearing(true);
}

void PanelZvInspectionSheetLines::operateDeletion()
{
    const int row = tblReference->currentRow();
    if (SheetKey.isEmpty() || row < 0)
        return;
    const QList<int> filled{DefectColumn, WearColumn,   VolumeColumn,     MeasureColumn,
                            WorkSumColumn, CommentColumn, DefectKeyColumn, MeasureKeyColumn};
    bool empty = true;
    for (int column : filled) {
        const QTableWidgetItem *cell = tblReference->item(row, column);
        empty = empty && (!cell || cell->text().isEmpty());
    }
    if (empty)
        return;
    const auto text = [this, row](int column) {
        const QTableWidgetItem *cell = tblReference->item(row, column);
        return cell ? cell->text().trimmed() : QString();
    };
    if (!confirmed(tr("Очистить строку «%1 - %2»? Из ведомости она удаляется кнопкой «Ok».")
                       .arg(text(ElementColumn), text(MaterialColumn))))
        return;
    for (int column : filled) {
        if (QTableWidgetItem *cell = tblReference->item(row, column))
            cell->setText(QString());
    }
}

void PanelZvInspectionSheetLines::pbGoWorkPlan_clicked()
{
    emit GoToWorkPlan(SheetKey);
}

// ---- saving ----------------------------------------------------------------------------------

QList<PanelZvInspectionSheetLines::Line> PanelZvInspectionSheetLines::tableLines() const
{
    auto cellText = [this](int row, int column) {
        const QTableWidgetItem *cell = tblReference->item(row, column);
        return cell ? cell->text() : QString();
    };
    QList<Line> lines;
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        Line line;
        line.row = row;
        line.label = QStringLiteral("%1 - %2").arg(cellText(row, ElementColumn).trimmed(),
                                                   cellText(row, MaterialColumn).trimmed());
        line.lineKey = cellText(row, LineKeyColumn);
        line.houseConstructionKey = cellText(row, ConstructionKeyColumn);
        line.wear = cellText(row, WearColumn);
        line.volume = cellText(row, VolumeColumn);
        line.unitCell = cellText(row, MeasureColumn);
        line.workSum = cellText(row, WorkSumColumn);
        line.comment = cellText(row, CommentColumn);
        // A chosen defect or unit is a position in its list; a cell left empty keeps the
        // stored key (also one that the list no longer offers).
        const QString defect = cellText(row, DefectColumn);
        line.defectKey = defect.isEmpty() ? cellText(row, DefectKeyColumn) : defectKeys.value(defect.toInt());
        line.defectName = defect.isEmpty() ? QString() : defectDelegate->items.value(defect.toInt());
        line.measureKey = line.unitCell.isEmpty() ? cellText(row, MeasureKeyColumn)
                                                  : measureKeys.value(line.unitCell.toInt());
        // A figure left as it was loaded is written back as stored (the cell may show it
        // with fewer decimals than it has).
        const auto loaded = loadedLines.constFind(line.lineKey);
        if (!line.lineKey.isEmpty() && loaded != loadedLines.constEnd()) {
            for (const NumberRule &rule : numberRules()) {
                const QVariant stored = loaded->value(rule.storedColumn);
                if (line.*rule.text == numberColumnText(stored)) {
                    line.*rule.text = variantText(stored);
                    line.storedNumbers << rule.column;
                }
            }
        }
        // Only the rows the user changed, filled or emptied are written: another user may
        // have changed the others meanwhile.
        if (LoadedCells::rowChanged(tblReference, row))
            lines << line;
    }
    return lines;
}

void PanelZvInspectionSheetLines::showCell(int row, int column)
{
    tblReference->setFocus();
    tblReference->setCurrentCell(row, column);
}

bool PanelZvInspectionSheetLines::checkNumbers(QList<Line> *lines)
{
    for (Line &line : *lines) {
        for (const NumberRule &rule : numberRules()) {
            const int decimals = line.storedNumbers.contains(rule.column) ? anyDigits : rule.decimals;
            QString written;
            if (typedNumberForSql(line.*rule.text, anyDigits, decimals, &written)
                && (written.isEmpty()
                    || (compareNumbers(written, QStringLiteral(">="), rule.least)
                        && compareNumbers(written, QStringLiteral("<="), rule.most)))) {
                line.*rule.text = written;
                continue;
            }
            const QString title = tblReference->columnsTitle.value(rule.column).replace(QLatin1Char('\n'),
                                                                                       QLatin1Char(' '));
            // The figure as the cell holds it: what the user typed.
            WindowMessage::critical(this, tr("Ошибка ввода"),
                                    tr("В строке «%1» в графе «%2» «%3»: должно быть число от %4 до %5, не более %6 "
                                       "знаков после запятой. Изменения не сохранены.")
                                        .arg(line.label, title, (line.*rule.text).trimmed(),
                                             shownFigure(rule.least, 0, rule.decimals, true),
                                             shownFigure(rule.most, 0, rule.decimals, true))
                                        .arg(rule.decimals),
                                    QMessageBox::Ok);
            showCell(line.row, rule.column);
            return false;
        }
    }
    return true;
}

bool PanelZvInspectionSheetLines::checkPlanUses(const QList<Line> &lines, QString *refusal, int *row)
{
    for (const Line &line : lines) {
        if (line.lineKey.isEmpty() || (!line.isEmpty() && !line.defectKey.isEmpty()))
            continue;
        // Locked first: a plan's defect expense for the line waits for this save and then
        // finds the line as it is saved.
        QSqlError error;
        if (lockHeadRow(tablePrefix + lineTable, lineCondition(line.lineKey), &error) == HeadRowState::Failed) {
            reportStatementFailure(this, QStringLiteral("SELECT zv_inspection_sheet_lines"), error);
            return false;
        }
        bool read = false;
        const QList<SheetPlan> plans = plansUsingSheetLine(line.lineKey, &read);
        if (!read) {
            *refusal = tr("Не удалось проверить, используется ли строка «%1» в плане работ. Изменения не сохранены.")
                           .arg(line.label);
        } else if (plans.isEmpty()) {
            continue;
        } else if (line.isEmpty()) {
            *refusal = tr("Строка «%1» используется %2. Изменения не сохранены.")
                           .arg(line.label, plansWhereUsedText(plans));
        } else {
            *refusal = tr("Строка «%1» используется %2 (затраты по дефектам): её дефект нельзя убрать. "
                          "Изменения не сохранены.")
                           .arg(line.label, plansWhereUsedText(plans));
        }
        *row = line.row;
        return false;
    }
    return true;
}

GuardedWrite::Result PanelZvInspectionSheetLines::writeLine(QSqlQueryWithLog &query, const Line &line)
{
    using GuardedWrite::Result;
    const LoadedRow loaded = loadedLines.value(line.lineKey);
    if (!line.lineKey.isEmpty() && line.isEmpty())
        return GuardedWrite::exec(query,
                                  GuardedWrite::deleteStatement(lineTable, lineCondition(line.lineKey), loaded),
                                  lineTable, lineCondition(line.lineKey));
    const QStringList values = {sqlValue(SheetKey),       sqlValue(line.houseConstructionKey),
                                sqlValue(line.wear),      sqlValue(line.volume),
                                sqlValue(line.measureKey), sqlValue(line.workSum),
                                sqlValue(line.comment),   sqlValue(line.defectKey)};
    if (!line.lineKey.isEmpty())
        return GuardedWrite::exec(
            query,
            GuardedWrite::updateStatement(lineTable, writtenColumns, values, lineCondition(line.lineKey), loaded),
            lineTable, lineCondition(line.lineKey));
    if (line.isEmpty())
        return Result::Done;
    beforeInsert();
    if (newLineKey.isEmpty())
        return Result::Failed;
    return GuardedWrite::exec(query, QStringLiteral("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, %1) "
                                                    "VALUES (%2, %3)")
                                         .arg(writtenColumns.join(QLatin1String(", ")), sqlValue(newLineKey),
                                              values.join(QLatin1String(", "))));
}

QString PanelZvInspectionSheetLines::goneReference(const Line &line) const
{
    // An emptied line is deleted, an empty new one not written: they name nothing.
    if (line.isEmpty())
        return QString();
    const LoadedRow loaded = loadedLines.value(line.lineKey);
    const auto held = [&loaded, &line](const QString &column, const QString &key) {
        return !line.lineKey.isEmpty() && loaded.contains(column) && variantText(loaded.value(column)) == key;
    };
    const QString element = QLatin1String(StoredLinks::sheetLineElement.column);
    const QString defect = QLatin1String(StoredLinks::sheetLineDefect.column);
    return RecordReferences::refusal(
        {{StoredLinks::sheetLineElement, line.houseConstructionKey, line.label,
          held(element, line.houseConstructionKey)},
         {StoredLinks::sheetLineDefect, line.defectKey, line.defectName, held(defect, line.defectKey)}});
}

bool PanelZvInspectionSheetLines::writeLines(const QList<Line> &lines)
{
    if (!beginTransaction())
        return false;
    // The sheet stays while its lines are written; lines of a sheet another user deleted
    // are not written.
    const HeadRowState sheet = GuardedWrite::lockHead(QStringLiteral("zv_inspection_sheets"),
                                                      QStringLiteral("sheet_key = ") + sqlValue(SheetKey), this);
    if (sheet != HeadRowState::Present) {
        rollbackTransaction();
        // A failed look-up was told by lockHead.
        if (sheet == HeadRowState::Missing)
            WindowMessage::warning(this, tr("Внимание!"),
                                   tr("Строки не сохранены: ведомость удалил другой пользователь. Обновите список."),
                                   QMessageBox::Ok);
        return false;
    }
    QString planRefusal;
    int refusedRow = -1;
    if (!checkPlanUses(lines, &planRefusal, &refusedRow)) {
        rollbackTransaction();
        // Told once the transaction is over; the table keeps what the user typed.
        if (!planRefusal.isEmpty()) {
            WindowMessage::warning(this, tr("Предупреждение"), planRefusal, QMessageBox::Ok);
            showCell(refusedRow, DefectColumn);
        }
        return false;
    }
    for (const Line &line : lines) {
        const QString gone = goneReference(line);
        if (gone.isEmpty())
            continue;
        rollbackTransaction();
        WindowMessage::warning(this, tr("Внимание!"), gone, QMessageBox::Ok);
        showCell(line.row, DefectColumn);
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    for (const Line &line : lines) {
        const GuardedWrite::Result result = writeLine(query, line);
        if (result == GuardedWrite::Result::Done)
            continue;
        rollbackTransaction();
        // Told once the transaction is over, so that no lock waits for the user; the table
        // keeps what the user typed.
        const QString refusal = GuardedWrite::refusal(
            result,
            tr("Строка «%1» не сохранена: её изменил другой пользователь. Изменения не сохранены, обновите ведомость.")
                .arg(line.label),
            tr("Строка «%1» не найдена: её удалил другой пользователь. Изменения не сохранены, обновите ведомость.")
                .arg(line.label));
        if (!refusal.isEmpty())
            WindowMessage::warning(this, tr("Внимание!"), refusal, QMessageBox::Ok);
        else if (query.lastError().isValid())
            ::errorMessage(this, query);
        showCell(line.row, WearColumn);
        return false;
    }
    return commitTransaction();
}

void PanelZvInspectionSheetLines::operateSaving()
{
    if (SheetKey.isEmpty())
        return;
    if (!linesRead) {
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Строки ведомости не прочитаны, сохранять нечего. Прочитайте их снова (Alt+R)."),
                               QMessageBox::Ok);
        return;
    }
    if (tblReference->rowCount() == 0 || !checkStorableTexts(this))
        return;
    QList<Line> lines = tableLines();
    if (!checkNumbers(&lines) || !writeLines(lines))
        return;
    populateTable();
}
