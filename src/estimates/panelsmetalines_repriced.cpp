// Lines typed while another user moved the estimate's index (repriced its lines, saved its
// first ones, changed its date or house): the saving stores nothing, and the window shows
// the estimate's lines as stored now with what the user typed over them, each typed row
// priced under another index brought to the estimate's as a new line is (the costs, volume
// and shares the user typed kept, the costs of the directory following the index). The
// total, the estimate's date in its combo and the index the next line takes are those
// stored now; the next "Ok" stores what the window shows. A stored line the user changed
// is carried over only while another user changed nothing of it but what a repricing moves.
#include "panelsmetalines.h"

#include "appglobals.h"
#include "database.h"
#include "listpositiondelegate.h"
#include "loadedcells.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "smetalinesfit.h"
#include "smetapriceindex.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QSqlQuery>

namespace {

// A row the user changed or added, as the window held it.
struct TypedRow
{
    QString lineKey;
    QVector<QString> texts;
    QStringList marks;
    QVariant pricedIndex;
    QVariant unlistedJob;
};

} // namespace

bool PanelSmetaLines::storedLineMeets(const QString &lineKey, const QString &condition, bool *failed)
{
    QSqlQuery query(mainDatabase);
    *failed = !query.exec(QStringLiteral("SELECT 1 FROM %1zv_Smeta_Lines WHERE smeta_line_key = %2 AND %3")
                              .arg(tablePrefix, sqlValue(lineKey), condition));
    if (*failed) {
        ::errorMessage(this, query);
        return false;
    }
    return query.next();
}

void PanelSmetaLines::repriceUnderStored(const QList<SavedRow> &rows, const QList<int> &stale,
                                         const IndexChoice &choice, const QString &target)
{
    using SmetaPriceIndex::shown;
    const QString title = tr("Состав сметы не сохранен");
    // A row to be repriced may hold a line another user repriced, and so may a row that
    // stores nothing the index gives; any other stored line the user changed must be as
    // loaded.
    for (const SavedRow &line : rows) {
        if (line.lineKey.isEmpty())
            continue;
        const QString condition =
            stale.contains(line.row) ? unchangedLine(line.lineKey, keptByRepricing(line.lineKey)) : rowGuard(line);
        bool failed = false;
        if (storedLineMeets(line.lineKey, condition, &failed))
            continue;
        if (!failed)
            WindowMessage::warning(this, title, lineRefusal(line.row, line.lineKey), QMessageBox::Ok);
        setCurrent(line.row, ColJobNumber);
        return;
    }
    const QString priced = tblReference->item(stale.first(), ColJobKey)->data(PricedIndexRole).toString();
    QString reason =
        indexMoveText(loadedHead, loadedInForce, choice.head, choice.inForce, tr("Пока вы вводили строки,"));
    if (reason.isEmpty())
        reason = tr("Строки сметы рассчитываются по индексу цен %1.").arg(shown(target));
    QList<int> repriced;
    if (!showStoredUnderInput(target, &repriced)) {
        setCurrent(stale.first(), ColJobNumber);
        return;
    }
    if (repriced.isEmpty()) {
        WindowMessage::warning(this, title, reason + tr(" Проверьте строки и сохраните снова."), QMessageBox::Ok);
        return;
    }
    QStringList numbers;
    for (int row : repriced)
        numbers << QString::number(row + 1);
    const QString told =
        repriced.size() == 1
            ? tr("Строка %1 была рассчитана по индексу %2: она пересчитана по индексу %3 (затраты, объём и доли, "
                 "введённые вручную, остались как введены). Проверьте её и сохраните снова.")
            : tr("Строки %1 были рассчитаны по индексу %2: они пересчитаны по индексу %3 (затраты, объёмы и доли, "
                 "введённые вручную, остались как введены). Проверьте их и сохраните снова.");
    WindowMessage::warning(this, title,
                           reason + QLatin1Char(' ')
                               + told.arg(numbers.join(QLatin1String(", ")), shown(priced), shown(target)),
                           QMessageBox::Ok);
    setCurrent(repriced.first(), ColJobNumber);
}

bool PanelSmetaLines::showStoredUnderInput(const QString &target, QList<int> *repriced)
{
    QList<TypedRow> typed;
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        TypedRow row;
        row.lineKey = cellText(r, ColLineKey);
        const bool typedInto = row.lineKey.isEmpty()
                                   ? !rowIsBlank(r)
                                   : LoadedCells::rowChanged(tblReference, r) || typedMarksChanged(r);
        if (!typedInto)
            continue;
        for (int column = 0; column < ColumnCount; ++column)
            row.texts << cellText(r, column);
        row.marks = typedMarks(r);
        row.pricedIndex = tblReference->item(r, ColJobKey)->data(PricedIndexRole);
        row.unlistedJob = tblReference->item(r, ColJob)->data(ListPositionDelegate::UnlistedKeyRole);
        typed << row;
    }
    // The estimate's head and lines as stored now: what the user did not change shows so,
    // and a next saving compares with it. Lines not read leave the table as it is.
    pendingSteps.clear();
    disconnectRecalculation();
    const SmetaPriceIndex::Head headBefore = loadedHead;
    const QString inForceBefore = loadedInForce;
    readEstimateHead();
    LinesRead read;
    if (!readLines(&read)) {
        loadedHead = headBefore;
        loadedInForce = inForceBefore;
        connectRecalculation();
        return false;
    }
    showLines(read);
    populateComboBox();
    cmbSmeta->select(smetaKey);
    QHash<QString, int> rowOfLine;
    for (int r = 0; r < tblReference->rowCount(); ++r)
        rowOfLine.insert(cellText(r, ColLineKey), r);
    ++recalculationDepth;
    disconnectRecalculation();
    const QVector<Qt::ItemFlags> flags = cellFlags();
    QList<int> stale;
    for (const TypedRow &row : qAsConst(typed)) {
        // A new row goes after the stored lines; a stored line gone meanwhile stays with
        // its key (its saving tells that it was deleted).
        int r = row.lineKey.isEmpty() ? -1 : rowOfLine.value(row.lineKey, -1);
        if (r < 0) {
            r = tblReference->rowCount();
            tblReference->setRowCount(r + 1);
        }
        fillRow(r, row.texts.constData(), flags);
        setCellValue(r, ColNumber, r + 1);
        SmetaLineCosts::UnitCosts marks;
        marks.wagesTyped = row.marks.at(0) == QLatin1String("1");
        marks.machinesTyped = row.marks.at(1) == QLatin1String("1");
        marks.materialsTyped = row.marks.at(2) == QLatin1String("1");
        setTyped(r, marks);
        if (row.pricedIndex.isValid())
            setPricedIndex(r, row.pricedIndex.toString());
        if (row.unlistedJob.isValid())
            tblReference->item(r, ColJob)->setData(ListPositionDelegate::UnlistedKeyRole, row.unlistedJob);
        if (pricedElsewhere(r, target))
            stale << r;
    }
    repriceRows(stale, target);
    --recalculationDepth;
    ReSumTable();
    linesFit->refit(0, tblReference->rowCount() - 1);
    connectRecalculation();
    if (headShownAnew)
        headShownAnew();
    *repriced = stale;
    return true;
}
