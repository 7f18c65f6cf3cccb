#include "panelzvworkplandefectexps.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "decimaltext.h"
#include "defectlinenames.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgworkplanlines.h"
#include "guardedwrite.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "loadedcells.h"
#include "maintransaction.h"
#include "panelworkplanlines.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "positivefigure.h"
#include "qdivider.h"
#include "qsumtablewidget.h"
#include "rowlocks.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "tablecolumnsfit.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlError>
#include <QStyledItemDelegate>

using PlanExpenses::keyLiteral;

namespace {

const QString insertStatement = QStringLiteral(
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes, comment) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)");

const QString lineTable = QStringLiteral("zv_work_plan_defect_exps");

// The columns a save writes after the key, in the order of the insert's values; the
// list query gives their stored values after its shown columns.
const QStringList writtenColumns = {QStringLiteral("plan_key"),    QStringLiteral("sheet_line_key"),
                                    QStringLiteral("tariff_sum"),  QStringLiteral("work_sum"),
                                    QStringLiteral("total_sum"),   QStringLiteral("calc_monthes"),
                                    QStringLiteral("comment")};

QString lineCondition(const QString &key)
{
    return QStringLiteral("plan_defect_line_key = ") + keyLiteral(key);
}

const QString kind = QStringLiteral("defect");

// The count of digits from `from` on (stops at the first other character).
int digitsFrom(const QString &text, int from)
{
    int end = from;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return end - from;
}

// An amount of money as the columns store it: up to 13 digits before the separator
// ("." or ","), 1 or 2 after it, an optional leading "-".
bool isAmountText(const QString &text)
{
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int whole = digitsFrom(text, start);
    if (whole < 1 || whole > 13)
        return false;
    int next = start + whole;
    if (next == text.size())
        return true;
    if (text.at(next) != QLatin1Char('.') && text.at(next) != QLatin1Char(','))
        return false;
    const int fraction = digitsFrom(text, next + 1);
    return fraction >= 1 && fraction <= 2 && next + 1 + fraction == text.size();
}

// A count of months: one to three digits.
bool isMonthsText(const QString &text)
{
    const int digits = digitsFrom(text, 0);
    return digits >= 1 && digits <= 3 && digits == text.size();
}

// The editors of the table's cells keep out what the columns cannot store: the costs
// take numbers, the months one to three digits, the comment its stored length.
class DefectCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        QString pattern;
        switch (index.column()) {
        case PanelZvWorkPlanDefectExps::WorkColumn:
        case PanelZvWorkPlanDefectExps::TotalColumn:
            pattern = QStringLiteral("^-?[0-9]{0,13}([.,][0-9]{0,2})?$");
            break;
        case PanelZvWorkPlanDefectExps::MonthsColumn:
            pattern = QStringLiteral("^[0-9]{0,3}$");
            break;
        default:
            // The comment's column holds 1000 characters: a longer paste is refused whole,
            // with a word, never cut.
            TextLimits::limit(editor, 1000);
            return editor;
        }
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
        return editor;
    }
};

QString commaText(QString number)
{
    return number.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A figure of a cell as SQL takes it: the blanks between the thousands dropped, "." for
// the decimal comma.
QString pointText(QString number)
{
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    return number.replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
}

// The count of a line's jobs: the list's last column.
const int jobsColumn = 16;

} // namespace

PanelZvWorkPlanDefectExps::PanelZvWorkPlanDefectExps(QWidget *parent, QString PlanKey)
    : QAbstractBasePanel(parent, DeferredInit)
    , PlanKey(PlanKey)
{
    setObjectName(QStringLiteral("PanelZvWorkPlanDefectExps"));
    ColumnCount = 9;
    createWidgets();
    createActions();
    installFilterRecursive(this, this);
}

void PanelZvWorkPlanDefectExps::createWidgets()
{
    gridLayout = new QGridLayout();
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    mainVLayout->insertLayout(0, gridLayout);
    for (int column = 0; column < 8; ++column)
        gridLayout->setColumnStretch(column, column % 2);

    lblSum = new QLabel(this);
    lblSum->setObjectName(QStringLiteral("lblSum"));
    lblSum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont italic = lblSum->font();
    italic.setItalic(true);
    italic.setWeight(80);
    lblSum->setFont(italic);
    lblSum->setStyleSheet(QStringLiteral("QLabel { color : Blue; }"));
    gridLayout->addWidget(lblSum, 1, 0, 1, 4);
    divider = new QDivider(this, QString());
    gridLayout->addWidget(divider, 2, 0, 1, 8);

    tblReference = new QSumTableWidget(this);
    tblReference->setObjectName(QStringLiteral("tblReference"));
    tblReference->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tblReference->setSelectionMode(QAbstractItemView::NoSelection);
    tblReference->totalModel.initLevels(1, ColumnCount, 1);
    // The columns are sized by what they show: the defect's name whole, the comment in
    // what is left.
    tblReference->stretchColumn = -1;
    new TableColumnsFit(tblReference, {NameColumn}, CommentColumn);
    tblReference->setFocusPolicy(Qt::WheelFocus);
    tblReference->fitMode = 2;
    tblReference->setItemDelegate(new DefectCellDelegate(tblReference));
    gridLayout->addWidget(tblReference, 3, 0, 1, 8);
    tblReference->applyColumnsInfo();
    tblReference->hideZeros = false;
    operateColumnsInfo();
    populate();

    pbGoOrder = new QPushButton(tr("Сформировать наряд-заказ"), this);
    pbGoOrder->setObjectName(QStringLiteral("pbGoOrder"));
    QFont bold = pbGoOrder->font();
    bold.setWeight(75);
    pbGoOrder->setFont(bold);
    pbGoOrder->setAutoDefault(false);
    pbOkLayout->addWidget(pbGoOrder);

    connect(pbGoOrder, SIGNAL(clicked()), this, SLOT(pbGoOrder_clicked()));
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    connect(tblReference, SIGNAL(cellChanged(int, int)), this, SLOT(FromCellChange(int, int)));
    connect(tblReference, SIGNAL(cellPressed(int, int)), this, SLOT(FromCellClick(int, int)));
}

void PanelZvWorkPlanDefectExps::operateColumnsInfo()
{
    tblReference->columnsTitle = QStringList{tr("Дефект"), QStringLiteral("plan_defect_line_key"),
                                             QStringLiteral("sheet_line_key"), tr("Сумма тарифа"),
                                             tr("Стоимость работ"), tr("Сумма затрат"), tr("Месяцев"),
                                             tr("Примечание"), tr("Ордер")};
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    tblReference->setColumnsAlignment({left, left, left, right, right, right, right, left, left});
    const QList<int> widths =
        distributeColumnWidths({550, 20, 20, 120, 120, 120, 60, 600, 20}, {MonthsColumn},
                               {KeyColumn, SheetLineColumn, OrderColumn}, availableDesktopWidth(), 25);
    if (widths != tblReference->columnsWidth)
        tblReference->columnsWidth = widths;
    tblReference->hiddenColumns = QList<int>{KeyColumn, SheetLineColumn, OrderColumn};
    tblReference->setSelectableColumns({WorkColumn, TotalColumn, MonthsColumn, CommentColumn});
    tblReference->fitMode = 2;
    tblReference->levelColumn = -1;
    tblReference->applyColumnsInfo();
}

// ---- cells ---------------------------------------------------------------------------------

QString PanelZvWorkPlanDefectExps::text(int row, int column) const
{
    const QTableWidgetItem *cell = tblReference->item(row, column);
    return cell ? cell->text() : QString();
}

void PanelZvWorkPlanDefectExps::setText(int row, int column, const QString &value)
{
    QTableWidgetItem *cell = tblReference->item(row, column);
    if (cell)
        cell->setText(value);
    else
        tblReference->setItem(row, column, new QTableWidgetItem(value));
}

bool PanelZvWorkPlanDefectExps::RowEmpty(int row)
{
    return isEmptyRow(rowTexts(row));
}

QStringList PanelZvWorkPlanDefectExps::rowTexts(int row) const
{
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        texts << text(row, column);
    return texts;
}

bool PanelZvWorkPlanDefectExps::isEmptyRow(const QStringList &texts)
{
    for (int column = WorkColumn; column <= OrderColumn; ++column) {
        if (!texts.at(column).isEmpty())
            return false;
    }
    return true;
}

QString PanelZvWorkPlanDefectExps::shownTariff(const QString &months, const QString &total) const
{
    return shownNumber(PlanTariffs::lineTariff(kind, Area, months, pointText(total), QString()), 4, false);
}

QString PanelZvWorkPlanDefectExps::storedFigureOf(int row, const QList<QPair<int, QString>> &inputs,
                                                  const QString &figure) const
{
    const QString key = text(row, KeyColumn);
    const auto loaded = key.isEmpty() ? loadedLines.constEnd() : loadedLines.constFind(key);
    if (loaded == loadedLines.constEnd())
        return QString();
    for (const auto &input : inputs) {
        if (!sameFigure(pointText(text(row, input.first)), numberColumnText(loaded->value(input.second))))
            return QString();
    }
    return numberColumnText(loaded->value(figure));
}

void PanelZvWorkPlanDefectExps::calc_tariff(int row)
{
    // The months and the total as stored (passed through, or typed back): the stored tariff.
    const QString stored = storedFigureOf(
        row, {{TotalColumn, QStringLiteral("total_sum")}, {MonthsColumn, QStringLiteral("calc_monthes")}},
        QStringLiteral("tariff_sum"));
    if (!stored.isNull()) {
        setText(row, TariffColumn, shownNumber(zeroIfEmpty(stored, 4), 4, false));
        return;
    }
    // A cost below zero is refused by the save: it makes no tariff either.
    const QString total = text(row, TotalColumn);
    const bool refused = compareNumbers(pointText(total), QStringLiteral("<"), QStringLiteral("0"));
    setText(row, TariffColumn, shownTariff(text(row, MonthsColumn), refused ? QString() : total));
}

void PanelZvWorkPlanDefectExps::FromCellChange(int row, int col)
{
    if (loading)
        return;
    if (col == WorkColumn) {
        // The total follows the cost of works the user gives; the cost as stored (passed
        // through, or typed back) gives the stored total, typed apart from it or not.
        const QString stored =
            storedFigureOf(row, {{WorkColumn, QStringLiteral("work_sum")}}, QStringLiteral("total_sum"));
        setText(row, TotalColumn, stored.isNull() ? text(row, WorkColumn) : shownNumber(stored, 2, true));
        tblReference->setCurrentCell(row, TotalColumn);
    } else if (col == TotalColumn || col == MonthsColumn) {
        calc_tariff(row);
        tblReference->setCurrentCell(row, col + 1);
    }
}

void PanelZvWorkPlanDefectExps::FromCellClick(int row, int col)
{
    Q_UNUSED(col)
    pbGoOrder->setText(text(row, OrderColumn).isEmpty() ? tr("Сформировать наряд-заказ")
                                                        : tr("Перейти к наряд-заказу"));
}

// ---- loading and sums -------------------------------------------------------------------

QString PanelZvWorkPlanDefectExps::listQuery()
{
    // Every stored line of the plan is listed and summed, so that the tariff shown is the
    // one stored: also a line whose sheet line lost its defect or its passport row, named
    // as far as it can be, what another user deleted marked as a drop-down marks a code it
    // does not hold; then the sheet's lines with a defect that the plan has no line for,
    // named the same way.
    const QString names = DefectLineNames::lineName(QStringLiteral(" - "), QStringLiteral(" - "), false);
    const QString storedNames = DefectLineNames::storedLineName(names);
    const QString joins = DefectLineNames::joins();
    return PlanExpenses::fillStatement(
        QStringLiteral("SELECT %9, WPDE.plan_defect_line_key, ISL.sheet_line_key, "
                       "%6, %7, %8, WPDE.calc_monthes, WPDE.comment, "
                       "PO.order_key, WPDE.plan_key, WPDE.sheet_line_key, WPDE.tariff_sum, WPDE.work_sum, "
                       "WPDE.total_sum, WPDE.calc_monthes, WPDE.comment, (SELECT COUNT(*) FROM "
                       "%2ZV_Work_Plans_Lines PL WHERE PL.Plan_key = WPDE.plan_key AND "
                       "PL.plan_defect_line_key = WPDE.plan_defect_line_key) FROM %2zv_work_plan_defect_exps WPDE "
                       "LEFT JOIN %2zv_inspection_sheet_lines ISL ON ISL.sheet_line_key = WPDE.sheet_line_key %3 %4 "
                       "WHERE WPDE.plan_key = %5 "
                       "UNION ALL SELECT %1, NULL, ISL.sheet_line_key, NULL, NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0 "
                       "FROM %2zv_inspection_sheet_lines ISL %3 "
                       "WHERE ISL.sheet_key = (SELECT sheet_key FROM %2zv_work_plans WHERE plan_key = %5) "
                       "AND ISL.defect_key IS NOT NULL "
                       "AND NOT (ISL.sheet_line_key IN (SELECT sheet_line_key FROM %2zv_work_plan_defect_exps "
                       "WHERE plan_key = %5 AND sheet_line_key IS NOT NULL)) ORDER BY 1"),
        {names, tablePrefix, joins,
         PlanExpenses::orderJoin(kind, QStringLiteral("WPDE"), QStringLiteral("PO")), sqlValue(PlanKey),
         sqlNumberCommaText(QStringLiteral("WPDE.tariff_sum")), sqlNumberCommaText(QStringLiteral("WPDE.work_sum")),
         sqlNumberCommaText(QStringLiteral("WPDE.total_sum")), storedNames});
}

void PanelZvWorkPlanDefectExps::populateTable()
{
    loading = true;
    tblReference->clearContents();
    loadedLines.clear();
    linesOfJobs.clear();
    QSqlQuery query(mainDatabase);
    linesRead = execRead(query, listQuery());
    if (linesRead) {
        QTotalModel &row = tblReference->totalModel;
        // The rows written need not announce their cells one by one: nothing is figured
        // while the table fills, and its columns are fitted once it is filled
        // (applyColumnsInfo).
        const QSignalBlocker quietCells(tblReference);
        while (query.next()) {
            for (int column = 0; column < ColumnCount; ++column)
                row.setCell(0, column, variantText(query.value(column)), 0);
            // A stored line shows its stored figures (kept as its parts make them, see
            // PlanTariffs), a defect without a line the tariff of nothing at the area.
            const QString key = variantText(query.value(KeyColumn));
            // The stored values follow the shown columns in the order of writtenColumns.
            const auto stored = [&](const QString &column) {
                return numberColumnText(query.value(ColumnCount + writtenColumns.indexOf(column)));
            };
            row.setCell(0, TariffColumn,
                        key.isEmpty() ? shownTariff(QString(), QString())
                                      : shownNumber(zeroIfEmpty(stored(QStringLiteral("tariff_sum")), 4), 4, false),
                        0);
            row.setCell(0, WorkColumn, shownNumber(stored(QStringLiteral("work_sum")), 2, true), 0);
            row.setCell(0, TotalColumn, shownNumber(stored(QStringLiteral("total_sum")), 2, true), 0);
            tblReference->outputTotal(0, QSumTableWidget::OutputWriteRow);
            lockJobCosts(tblReference->rowCount() - 1, query.value(jobsColumn).toLongLong() > 0);
            if (key.isEmpty())
                continue;
            LoadedRow loaded;
            for (int column = 0; column < writtenColumns.size(); ++column)
                loaded.set(writtenColumns.at(column), query.value(ColumnCount + column));
            loadedLines.insert(key, loaded);
        }
        // A step of the reading that failed leaves the read short.
        linesRead = !query.lastError().isValid();
    }
    if (!linesRead) {
        // No line is offered for saving or deletion; the failure is told once for the plan
        // (its tabs read the lines more than once as they are shown).
        tblReference->clearContents();
        loadedLines.clear();
        linesOfJobs.clear();
        if (failureToldOf != PlanKey || PlanKey.isEmpty())
            errorMessage(query, 2);
        failureToldOf = PlanKey;
    } else {
        failureToldOf.clear();
    }
    loading = false;
    tblReference->applyColumnsInfo();
    LoadedCells::rememberAll(tblReference);
}

void PanelZvWorkPlanDefectExps::lockJobCosts(int row, bool hasJobs)
{
    const QString key = text(row, KeyColumn);
    if (hasJobs && !key.isEmpty())
        linesOfJobs.insert(key);
    else
        linesOfJobs.remove(key);
    for (int column : {WorkColumn, TotalColumn}) {
        QTableWidgetItem *cell = tblReference->item(row, column);
        if (!cell)
            continue;
        const Qt::ItemFlags flags = hasJobs ? cell->flags() & ~Qt::ItemIsEditable : cell->flags() | Qt::ItemIsEditable;
        if (flags != cell->flags())
            cell->setFlags(flags);
        // A cell told anew what it tells already would only announce a change.
        const QString tip = hasJobs ? tr("Сумма работ строки: изменяется в окне «Работы плана работ»") : QString();
        if (cell->toolTip() != tip)
            cell->setToolTip(tip);
    }
}

bool PanelZvWorkPlanDefectExps::hasUnsavedEdits() const
{
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        if (LoadedCells::rowChanged(tblReference, row))
            return true;
    }
    return false;
}

bool PanelZvWorkPlanDefectExps::bringPlanAlong()
{
    QString refusal;
    switch (PlanTariffs::bringAlong(this, PlanKey, &refusal)) {
    case PlanTariffs::Outcome::Done:
        return true;
    case PlanTariffs::Outcome::Failed:
        rollbackTransaction();
        return false;
    case PlanTariffs::Outcome::Refused:
        break;
    }
    rollbackTransaction();
    WindowMessage::warning(this, tr("Внимание!"), tr("Изменения не сохранены: %1").arg(refusal), QMessageBox::Ok);
    return false;
}

bool PanelZvWorkPlanDefectExps::readLoaded(const QString &key)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2%3 WHERE %4")
                        .arg(writtenColumns.join(QLatin1String(", ")), tablePrefix, lineTable, lineCondition(key)))
        || !query.next())
        return false;
    loadedLines.insert(key, LoadedRow::fromQuery(query, writtenColumns));
    return true;
}

void PanelZvWorkPlanDefectExps::populate()
{
    showStored(false);
}

void PanelZvWorkPlanDefectExps::showStored(bool storeTariff)
{
    populateTable();
    // Every row is as loaded now: the sums are those of the figures shown.
    QString total;
    QString tariff;
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        total = addNumbers(total, text(row, TotalColumn));
        tariff = addNumbers(tariff, text(row, TariffColumn));
    }
    sendSums(total, tariff, false);
    tblReference->setCurrentCell(0, WorkColumn);
    if (storeTariff)
        sendSums(total, tariff, true);
}

void PanelZvWorkPlanDefectExps::GetSum(bool need_tariff_change)
{
    QString total;
    QString tariff;
    for (int row = 0; row < tblReference->rowCount(); ++row)
        rowSums(row, &total, &tariff);
    sendSums(total, tariff, need_tariff_change);
}

void PanelZvWorkPlanDefectExps::rowSums(int row, QString *total, QString *tariff) const
{
    // Most rows are as loaded: only a changed one needs its texts checked.
    const bool changed = LoadedCells::rowChanged(tblReference, row);
    const QStringList texts = changed ? rowTexts(row) : QStringList();
    QString message;
    if (!changed || isEmptyRow(texts) || refusedColumn(texts, &message) < 0) {
        *total = addNumbers(*total, text(row, TotalColumn));
        *tariff = addNumbers(*tariff, text(row, TariffColumn));
        return;
    }
    // A line never saved has nothing stored; a stored one counts as stored now (the plan's
    // figures may have been brought along since the table was read).
    const QString key = texts.at(KeyColumn);
    if (key.isEmpty())
        return;
    QSqlQuery stored(mainDatabase);
    if (!stored.exec(QStringLiteral("SELECT total_sum, tariff_sum FROM %1%2 WHERE %3")
                         .arg(tablePrefix, lineTable, lineCondition(key)))
        || !stored.next())
        return;
    *total = addNumbers(*total, numberColumnText(stored.value(0)));
    *tariff = addNumbers(*tariff, numberColumnText(stored.value(1)));
}

void PanelZvWorkPlanDefectExps::sendSums(QString total, QString tariff, bool needTariffChange)
{
    lblSum->setText(tr("Сумма тарифа затрат по дефектам = %1 руб. Сумма затрат по дефектам = %2 руб.")
                        .arg(shownNumber(zeroIfEmpty(tariff, 4), 4, false), shownMoney(zeroIfEmpty(total, 2))));
    total = commaText(total);
    tariff = commaText(tariff);
    emit ChangeDefectExps(kind, total, tariff, needTariffChange);
}

// ---- jobs and work order -----------------------------------------------------------------

void PanelZvWorkPlanDefectExps::TabDblClicked()
{
    const int row = tblReference->currentRow();
    if (row < 0)
        return;
    QString key = text(row, KeyColumn);
    if (key.isEmpty()) {
        // The jobs need a stored line: a line without values is written at once.
        bool told = false;
        key = insertEmptyLine(row, &told);
        if (told)
            return;
    }
    if (key.isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"),
                                tr("Возникла неизвестная ошибка (PanelZvWorkPlanDefectExps::TabDblClicked). "
                                   "Обратитесь к разработчику. "),
                                QMessageBox::Ok);
        return;
    }
    auto *window = new DlgWorkPlanLines(QApplication::activeWindow(), QString(), true, PlanKey, kind, key);
    connect(window->panel, SIGNAL(JobSumChanged()), this, SLOT(GetSumJobLine()));
    window->show();
}

bool PanelZvWorkPlanDefectExps::beginUnderPlan(bool *told)
{
    if (!beginTransaction())
        return false;
    // The plan stays while its lines are written; lines of a plan another user deleted
    // are not written.
    const HeadRowState plan =
        GuardedWrite::lockHead(QStringLiteral("zv_work_plans"), QStringLiteral("plan_key = ") + keyLiteral(PlanKey), this);
    if (plan == HeadRowState::Present)
        return true;
    rollbackTransaction();
    // A failed look-up was told by lockHead.
    if (told)
        *told = true;
    if (plan == HeadRowState::Missing) {
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Запись не сохранена: план работ удалил другой пользователь. Обновите список."),
                               QMessageBox::Ok);
    }
    return false;
}

QString PanelZvWorkPlanDefectExps::insertEmptyLine(int row, bool *told)
{
    if (!beginUnderPlan(told))
        return QString();
    const GuardedWrite::Result sheetLine = lockSheetLine(text(row, SheetLineColumn));
    if (sheetLine != GuardedWrite::Result::Done) {
        rollbackTransaction();
        // A failed look-up was reported already.
        if (told)
            *told = true;
        if (sheetLine == GuardedWrite::Result::Changed)
            WindowMessage::warning(this, tr("Внимание!"), sheetLineChangedText(), QMessageBox::Ok);
        return QString();
    }
    QSqlQueryWithLog query(mainDatabase);
    beforeInsert();
    const bool written =
        !NewKey.isEmpty()
        && query.exec(PlanExpenses::fillStatement(
            QStringLiteral("INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, "
                           "sheet_line_key, tariff_sum, work_sum, total_sum, calc_monthes, comment) "
                           "VALUES (%1, %2, %3, 0, 0, 0, 0, '')"),
            {keyLiteral(NewKey), keyLiteral(PlanKey), keyLiteral(text(row, SheetLineColumn))}))
        && PlanExpenses::deleteOrderLinks(query, kind, NewKey);
    if (!written) {
        rollbackTransaction();
        ::errorMessage(this, query);
        return QString();
    }
    if (!commitTransaction())
        return QString();
    readLoaded(NewKey);
    setText(row, KeyColumn, NewKey);
    return NewKey;
}

void PanelZvWorkPlanDefectExps::GetSumJobLine()
{
    // The jobs window stored the line's cost, total and tariff with its jobs: the row shows
    // them as stored; what else the user typed in the row stays, its tariff figured anew.
    const int row = tblReference->currentRow();
    const QString key = row < 0 ? QString() : text(row, KeyColumn);
    if (key.isEmpty() || !readLoaded(key))
        return;
    const LoadedRow stored = loadedLines.value(key);
    const bool typedElse = LoadedCells::rowChanged(tblReference, row);
    loading = true;
    setText(row, WorkColumn, shownNumber(numberColumnText(stored.value(QStringLiteral("work_sum"))), 2, true));
    setText(row, TotalColumn, shownNumber(numberColumnText(stored.value(QStringLiteral("total_sum"))), 2, true));
    setText(row, TariffColumn, shownNumber(zeroIfEmpty(numberColumnText(stored.value(QStringLiteral("tariff_sum"))), 4),
                                           4, false));
    loading = false;
    lockJobCosts(row, PlanExpenses::lineHasJobs(PlanKey, kind, key));
    if (typedElse)
        calc_tariff(row);
    else
        LoadedCells::remember(tblReference, row);
    GetSum(true);
}

void PanelZvWorkPlanDefectExps::pbGoOrder_clicked()
{
    const int row = tblReference->currentRow();
    if (row < 0) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбран дефект!"), QMessageBox::Ok);
        return;
    }
    emit GoToOrder(PlanKey, kind, text(row, KeyColumn), text(row, OrderColumn));
}

// ---- saving -----------------------------------------------------------------------------

GuardedWrite::Result PanelZvWorkPlanDefectExps::lockSheetLine(const QString &sheetLineKey)
{
    // A new line costs a defect of the sheet: the sheet line keeps it until the save ends
    // (the inspection sheet's save of the line waits, and then refuses to take the
    // defect away).
    QSqlError error;
    switch (lockHeadRow(tablePrefix + QStringLiteral("zv_inspection_sheet_lines"),
                        QStringLiteral("sheet_line_key = %1 AND defect_key IS NOT NULL").arg(keyLiteral(sheetLineKey)),
                        &error)) {
    case HeadRowState::Present:
        return GuardedWrite::Result::Done;
    case HeadRowState::Missing:
        return GuardedWrite::Result::Changed;
    case HeadRowState::Failed:
        break;
    }
    reportStatementFailure(this, QStringLiteral("SELECT zv_inspection_sheet_lines"), error);
    return GuardedWrite::Result::Failed;
}

QString PanelZvWorkPlanDefectExps::sheetLineChangedText() const
{
    return tr("Запись не сохранена: в ведомости осмотра у этой строки больше нет дефекта или строка удалена "
              "другим пользователем. Обновите список.");
}

// The first unacceptable value of a row that is not empty: its column and the message,
// or -1.
int PanelZvWorkPlanDefectExps::refusedColumn(const QStringList &texts, QString *message) const
{
    for (int required : {TariffColumn, WorkColumn, TotalColumn, MonthsColumn}) {
        if (texts.at(required).isEmpty()) {
            *message = tr("Не заполнено обязательное значение! Изменения не сохранены. ");
            return required;
        }
    }
    for (int amount : {WorkColumn, TotalColumn}) {
        if (!isAmountText(pointText(texts.at(amount)))) {
            *message = tr("В колонке «%1» должно быть число с не более чем двумя знаками после "
                          "запятой. Изменения не сохранены. ")
                           .arg(tblReference->columnsTitle.value(amount));
            return amount;
        }
        // A cost is never below zero (the line's tariff would take from the plan's).
        if (compareNumbers(pointText(texts.at(amount)), QStringLiteral("<"), QStringLiteral("0"))) {
            *message = tr("В колонке «%1» должно быть число %2. Изменения не сохранены. ")
                           .arg(tblReference->columnsTitle.value(amount), PositiveFigure::nonNegativeRangeText(15, 2));
            return amount;
        }
    }
    if (!isMonthsText(texts.at(MonthsColumn)) || !PositiveFigure::isPositiveCount(texts.at(MonthsColumn))) {
        *message = tr("В колонке «Месяцев» должно быть число от 1 до 999. Изменения не сохранены. ");
        return MonthsColumn;
    }
    return -1;
}

bool PanelZvWorkPlanDefectExps::rowsAcceptable(const QVector<EditedRow> &rows)
{
    for (const EditedRow &edited : rows) {
        if (isEmptyRow(edited.texts))
            continue;
        QString message;
        const int column = refusedColumn(edited.texts, &message);
        if (column >= 0) {
            WindowMessage::critical(this, tr("Ошибка"), message, QMessageBox::Ok);
            tblReference->setCurrentCell(edited.row, column);
            tblReference->setFocus();
            return false;
        }
    }
    return true;
}

GuardedWrite::Result PanelZvWorkPlanDefectExps::writeRow(QSqlQueryWithLog &query, const QStringList &texts,
                                                         SaveState *state)
{
    using GuardedWrite::Result;
    const QString key = texts.at(KeyColumn);
    const bool empty = isEmptyRow(texts);
    if (empty && key.isEmpty())
        return Result::Done;
    // Only what the user could change is expected as loaded (PlanExpenses::isTypedColumn).
    const bool costOfJobs = linesOfJobs.contains(key);
    const LoadedRow loaded = PlanExpenses::typedPart(loadedLines.value(key), costOfJobs);
    if (empty) {
        // An emptied line goes, and its jobs with their resources go with it.
        state->linesChanged = true;
        const Result removed = GuardedWrite::exec(query, GuardedWrite::deleteStatement(lineTable, lineCondition(key), loaded),
                                                  lineTable, lineCondition(key));
        if (removed != Result::Done)
            return removed;
        return PlanExpenses::deleteLineParts(query, kind, key) ? Result::Done : Result::Failed;
    }
    QStringList values{keyLiteral(key), keyLiteral(PlanKey), keyLiteral(texts.at(SheetLineColumn)),
                       sqlValue(pointText(texts.at(TariffColumn))),
                       sqlValue(pointText(texts.at(WorkColumn))),
                       sqlValue(pointText(texts.at(TotalColumn))),
                       sqlValue(texts.at(MonthsColumn)), sqlValue(texts.at(CommentColumn))};
    if (!key.isEmpty()) {
        // The figures the program keeps (the tariff, the costs made of jobs) are written by
        // the plan's bringing along, as its parts make them.
        QStringList columns;
        QStringList typed;
        for (int column = 0; column < writtenColumns.size(); ++column) {
            if (!PlanExpenses::isTypedColumn(writtenColumns.at(column), costOfJobs))
                continue;
            columns << writtenColumns.at(column);
            typed << values.at(column + 1);
        }
        const Result updated = GuardedWrite::exec(
            query, GuardedWrite::updateStatement(lineTable, columns, typed, lineCondition(key), loaded), lineTable,
            lineCondition(key));
        if (updated == Result::Done)
            state->written << key;
        return updated;
    }
    state->linesChanged = true;
    const GuardedWrite::Result sheetLine = lockSheetLine(texts.at(SheetLineColumn));
    if (sheetLine != Result::Done)
        return sheetLine;
    beforeInsert();
    if (NewKey.isEmpty()) {
        state->keyFailed = true;  // reported by the key statement itself
        return Result::Failed;
    }
    values[0] = keyLiteral(NewKey);
    const Result inserted = GuardedWrite::exec(query, PlanExpenses::fillStatement(insertStatement, values));
    if (inserted != Result::Done)
        return inserted;
    return PlanExpenses::deleteOrderLinks(query, kind, NewKey) ? Result::Done : Result::Failed;
}

bool PanelZvWorkPlanDefectExps::writeRows(const QVector<EditedRow> &rows, SaveState *state)
{
    if (!beginUnderPlan())
        return false;
    QSqlQueryWithLog query(mainDatabase);
    for (const EditedRow &edited : rows) {
        const GuardedWrite::Result result = writeRow(query, edited.texts, state);
        if (result == GuardedWrite::Result::Done)
            continue;
        rollbackTransaction();
        // Told once the transaction is over; the table keeps what the user typed.
        const bool newLine = edited.texts.at(KeyColumn).isEmpty();
        const QString refusal = GuardedWrite::refusal(
            result, newLine ? sheetLineChangedText() : changedMeanwhileText(), deletedMeanwhileText());
        if (!refusal.isEmpty())
            WindowMessage::warning(this, tr("Внимание!"), refusal, QMessageBox::Ok);
        else if (!state->keyFailed)
            ::errorMessage(this, query);
        tblReference->setCurrentCell(edited.row, WorkColumn);
        return false;
    }
    if (!bringPlanAlong())
        return false;
    // What the updated lines hold now is what a later save compares with.
    QHash<QString, LoadedRow> before = loadedLines;
    for (const QString &key : qAsConst(state->written)) {
        if (!readLoaded(key)) {
            loadedLines = before;
            rollbackTransaction();
            ::errorMessage(this, query);
            return false;
        }
    }
    if (!commitTransaction()) {
        loadedLines = before;
        return false;
    }
    return true;
}

void PanelZvWorkPlanDefectExps::operateSaving()
{
    if (!linesRead) {
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Строки затрат по дефектам не прочитаны, сохранять нечего. "
                                  "Прочитайте их снова (Alt+R)."),
                               QMessageBox::Ok);
        return;
    }
    if (!checkStorableTexts(this))
        return;
    // Only the rows the user changed, filled or emptied are written: another user may
    // have changed the others meanwhile.
    QVector<EditedRow> rows;
    for (int row = 0; row < tblReference->rowCount(); ++row) {
        if (LoadedCells::rowChanged(tblReference, row))
            rows.append({row, rowTexts(row)});
    }
    SaveState state;
    if (!rowsAcceptable(rows))
        return;
    if (!writeRows(rows, &state)) {
        // The table keeps what the user typed; the summary, the other tabs and the plan's
        // head show what is stored (another user may have written meanwhile).
        GetSum(true);
        return;
    }
    // Every edit is saved: the table shows what is stored, the plan's figures brought
    // along with the rows (new lines with their keys, the defects of the sheet that have
    // no line any more), and the summary follows.
    showStored(true);
}

// ---- deletion -----------------------------------------------------------------------------

void PanelZvWorkPlanDefectExps::operateDeletion()
{
    const int row = tblReference->currentRow();
    const QString key = row < 0 ? QString() : text(row, KeyColumn);
    // A row never saved has nothing stored to delete.
    if (key.isEmpty())
        return;
    // The table is read again after the deletion: edits not saved yet would be lost.
    for (int other = 0; other < tblReference->rowCount(); ++other) {
        if (LoadedCells::rowChanged(tblReference, other)) {
            WindowMessage::warning(this, tr("Внимание!"),
                                   tr("В таблице есть несохранённые изменения. Сохраните их кнопкой «Ok» "
                                      "и удалите строку после этого."),
                                   QMessageBox::Ok);
            return;
        }
    }
    if (!confirmed(tr("Удалить строку «%1» из затрат по дефектам? Вместе с ней удаляются её работы.")
                       .arg(text(row, NameColumn))))
        return;
    if (!beginUnderPlan())
        return;
    QSqlQueryWithLog query(mainDatabase);
    GuardedWrite::Result result = GuardedWrite::exec(
        query,
        GuardedWrite::deleteStatement(lineTable, lineCondition(key),
                                      PlanExpenses::typedPart(loadedLines.value(key), linesOfJobs.contains(key))),
        lineTable, lineCondition(key));
    if (result == GuardedWrite::Result::Done && !PlanExpenses::deleteLineParts(query, kind, key))
        result = GuardedWrite::Result::Failed;
    if (result == GuardedWrite::Result::Done && !bringPlanAlong())
        return;
    if (result != GuardedWrite::Result::Done) {
        rollbackTransaction();
        const QString refusal = GuardedWrite::refusal(result, changedMeanwhileText(), deletedMeanwhileText());
        if (!refusal.isEmpty())
            WindowMessage::warning(this, tr("Внимание!"), refusal, QMessageBox::Ok);
        else
            ::errorMessage(this, query);
        return;
    }
    if (!commitTransaction())
        return;
    // The line's defect is offered again as a row without a line; the plan's tariff is
    // written as the table now shows it.
    showStored(true);
}

bool PanelZvWorkPlanDefectExps::editsUnsaved()
{
    return hasUnsavedEdits();
}

void PanelZvWorkPlanDefectExps::noteShownRecord()
{
    const int row = tblReference->currentRow();
    shownCell.note(tblReference, {KeyColumn, SheetLineColumn}, row < 0 ? QString() : text(row, NameColumn));
    // The lines asked for anew: a read that fails again is told again (once for the whole
    // refreshing).
    failureToldOf.clear();
}

QString PanelZvWorkPlanDefectExps::showStoredAnew()
{
    populate();
    // Lines not read say nothing of the line that was current: the failure was told.
    if (!linesRead)
        return QString();
    return shownCell.restore(tblReference) ? QString() : shownCell.goneText();
}

// The whole table is saved by operateSaving; the record protocol of the base is not used.
QString PanelZvWorkPlanDefectExps::insertQuery()
{
    return QString();
}

QString PanelZvWorkPlanDefectExps::updateQuery()
{
    return QString();
}

QString PanelZvWorkPlanDefectExps::selectQuery()
{
    return QString();
}

QString PanelZvWorkPlanDefectExps::deleteQuery()
{
    return QString();
}

void PanelZvWorkPlanDefectExps::fillFields(QSqlQuery)
{
}

void PanelZvWorkPlanDefectExps::beforeInsert()
{
    NewKey = nextKeyValue(
        QStringLiteral("SELECT MAX(plan_defect_line_key) FROM %1zv_work_plan_defect_exps").arg(tablePrefix));
}
