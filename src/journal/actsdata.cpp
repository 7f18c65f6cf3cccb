/*
 * Builds the rows and totals of the acts from the fact lines of orders (plan = 1) that match a set
 * of criteria. One condition text, made by actsCriteriaCondition, goes into the stored total, the
 * printed amounts and the detail, so all three speak of the same lines. The detail takes the
 * sorted lines in one pass and puts subtotal and house rows between them; each amount cell shows
 * its printed text and keeps the exact number beside it. The printed total is then worked out from
 * those cells and the stored total. Failed reads add to a shared counter.
 */
#include "actsdata.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "ordercriteria.h"
#include "orderprintedjobs.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStringList>

const QString ActsUngroupedReasons = QStringLiteral("ungrouped");

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ActsData", text);
}

// Grows for as long as the program runs and is not reset here. A caller compares actsFailedReads
// before and after its work to learn whether something failed in between.
int failures = 0;

// Does nothing when the query has no error, so it can follow every query. Called after the reading
// loop, it also catches an error met while fetching rows.
void showQueryError(const QSqlQuery &query)
{
    if (!query.lastError().isValid())
        return;
    ++failures;
    WindowMessage::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
}

// The reason condition: a group of reasons stands for its member reasons; a group
// without members leaves the reason out.
QString reasonCondition(const QString &reasonKey)
{
    // The ungrouped choice takes reasons that belong to no group. An order with no call reason, or
    // with one that is gone, matches as well, since NOT EXISTS holds when no row is found.
    if (reasonKey == ActsUngroupedReasons)
        return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1zv_call_reasons M JOIN %1zv_call_reasons G "
                              "ON G.reason_key = M.group_key WHERE M.reason_key = ZVO.call_reason AND M.is_group = 0 "
                              "AND G.is_group = 1) ")
            .arg(tablePrefix);
    const QString isGroup = selectText(QStringLiteral("SELECT is_group FROM %1zv_call_reasons WHERE reason_key = %2 "
                                                      "ORDER BY 1")
                                           .arg(tablePrefix, sqlValue(reasonKey)));
    // Anything but a group is compared directly, including a key for which no reason was found.
    if (isGroup != QLatin1String("1"))
        return QStringLiteral(" AND ZVO.Call_Reason = %1 ").arg(sqlValue(reasonKey));
    QSqlQuery members(mainDatabase);
    QStringList keys;
    if (members.exec(QStringLiteral("SELECT reason_key FROM %1zv_call_reasons WHERE is_group = 0 AND group_key = %2")
                         .arg(tablePrefix, sqlValue(reasonKey)))) {
        while (members.next())
            keys << sqlValue(variantText(members.value(0)));
    } else {
        // A failed read leaves the key list empty, so the acts come out empty as for a group
        // without members; the counter tells the two cases apart.
        ++failures;
        errorMessage(nullptr, members);
    }
    // A group that has no member matches no line: the acts of an empty group are empty.
    if (keys.isEmpty())
        return QStringLiteral(" AND 1 = 0 ");
    return QStringLiteral(" AND ZVO.Call_Reason IN (%1)").arg(keys.join(QStringLiteral(", ")));
}

// The house sort key of the acts: house number, building and structure, each padded on
// the left to fifty characters, so that house 2 comes before house 10.
QString actsHouseSortKey()
{
    // A missing part becomes an empty string first, because joining a null would make the whole
    // key null and lose the house number with it.
    return QStringLiteral("%1 || %2 || %3")
        .arg(sqlPadLeft(QStringLiteral("case when house is null then '' else house end"), 50, ' '),
             sqlPadLeft(QStringLiteral("case when building is null then '' else building end"), 50, ' '),
             sqlPadLeft(QStringLiteral("case when structure is null then '' else structure end"), 50, ' '));
}

// A column of the one organisation marked with the contractor type: false when the
// statement fails or does not give exactly one row.
bool singleFirmValue(const QString &column, int contractorType, QString *value)
{
    // The value is written only on success. Callers rely on this: a text that was empty before the
    // call stays empty after a failure.
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT F.%1 FROM %2zv_contractors ZC JOIN %2firms F ON F.firm_code = ZC.firm_code "
                                   "WHERE ZC.contractor_type = %3")
                        .arg(column, tablePrefix, QString::number(contractorType))))
        return false;
    if (querySize(query, mainDatabase) != 1 || !query.next())
        return false;
    *value = variantText(query.value(0));
    return true;
}

// The columns of the detail that hold amounts, and the places they are printed with: the
// volume and the working time as "0.####", the sums in kopecks.
const int amountColumns[] = {9, ActsSumColumn, ActsMaterialsColumn, 12};
// Runs in step with amountColumns: index 1 is the sum with two places, index 3 is column 12 with
// four. The same index is added to ActsVolumeValue to find the amount in the query row and picks
// the sum in DetailGroup, so these lists and the selected columns must keep one order.
const int amountPlaces[] = {4, 2, 2, 4};
const int AmountCount = 4;

// An empty text means no amount, not zero: two empty texts stay empty, and an empty sum plus
// "5.00" gives "5.00". A group whose lines show nothing in a column thus has a blank total there.
QString plus(const QString &sum, const QString &amount)
{
    if (amount.isEmpty())
        return sum;
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

// A run of lines in the detail (of one call reason, or of one house) and the sums of
// their printed amounts.
struct DetailGroup
{
    // True from the first line of the group until its total row is written. The key cannot tell
    // this, as an order may have an empty reason or house code.
    bool open = false;
    QString key;
    QString caption;
    QString sums[AmountCount];

    void start(const QString &groupKey, const QString &groupCaption)
    {
        open = true;
        key = groupKey;
        caption = groupCaption;
        // The same object serves one group after another, so the sums of the last one must go.
        for (QString &sum : sums)
            sum.clear();
    }
    void add(const QStringList &amounts)
    {
        for (int i = 0; i < AmountCount; ++i)
            sums[i] = plus(sums[i], amounts.value(i));
    }
};

// Appends a subtotal (kind 2, its caption in the reason column) or a house total (kind 3,
// in the house column) and closes the group.
void appendGroupRow(QStandardItemModel *detail, DetailGroup &group, int kind)
{
    QList<QStandardItem *> cells;
    // Every column gets an item, even where it stays blank, so that a later reader can ask any
    // cell of the row for its text. The model takes ownership when the row is appended.
    for (int column = 0; column < ActsDetailColumns; ++column)
        cells << new QStandardItem();
    cells[kind == ActsReasonRow ? 5 : 4]->setText(group.caption);
    for (int i = 0; i < AmountCount; ++i)
        cells[amountColumns[i]]->setText(group.sums[i].isEmpty() ? group.sums[i]
                                                                 : roundNumber(group.sums[i], amountPlaces[i]));
    cells[ActsKindColumn]->setText(QString::number(kind));
    detail->appendRow(cells);
    group.open = false;
}

} // namespace

// Each piece starts with AND, so the result must follow an existing WHERE condition, in a
// statement that names the orders ZVO and their lines OL. An empty house, reason, expenditure or
// job leaves its filter out.
QString actsCriteriaCondition(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                              const QString &reasonKey, const QString &expenditureCode, const QString &jobKey)
{
    QString condition = orderPeriodCondition(periodYear(periodFrom), periodMonth(periodFrom), true);
    condition += orderPeriodCondition(periodYear(periodTo), periodMonth(periodTo), false);
    if (!houseCode.isEmpty())
        condition += QStringLiteral(" AND ZVO.house_code = %1 ").arg(sqlValue(houseCode));
    if (!reasonKey.isEmpty())
        condition += reasonCondition(reasonKey);
    if (!expenditureCode.isEmpty())
        condition += QStringLiteral(" AND ZVO.expenditure_code = %1 ").arg(sqlValue(expenditureCode));
    if (!jobKey.isEmpty())
        condition += QStringLiteral(" AND OL.job_key = %1 ").arg(sqlValue(jobKey));
    return condition;
}

QString sumOrdersForCriteria(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                             const QString &reasonKey, const QString &expenditureCode, const QString &jobKey)
{
    const QString condition =
        actsCriteriaCondition(periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey);
    QSqlQuery query(mainDatabase);
    QString total;
    // An aggregate gives one row even when no line matches, with a null sum, so reaching the row
    // does not prove that there were lines.
    if (query.exec(QStringLiteral("SELECT sum(OL.sum_full) FROM %2zv_orders ZVO JOIN %2zv_order_lines OL "
                                  "ON ZVO.order_key = OL.order_key WHERE OL.plan = 1 %1 ")
                       .arg(condition, tablePrefix))
        && query.next())
        total = variantText(query.value(0));
    showQueryError(query);
    return query.lastError().isValid() ? QString() : total;
}

QHash<QString, ActsLineAmounts> actsPrintedAmounts(const QString &condition)
{
    // Every fact line of the orders that have a line the condition picks, as the orders'
    // documents print them.
    QHash<QString, ActsLineAmounts> printed;
    const bool read = forEachPrintedOrder(
        QStringLiteral("SELECT ZVO.order_key FROM %1zv_orders ZVO JOIN %1zv_order_lines OL ON "
                       "ZVO.order_key = OL.order_key WHERE OL.plan = 1 %2")
            .arg(tablePrefix, condition),
        true, true, [&printed](const PrintedOrderJobs &order) {
            for (const PrintedJobLine &line : order.lines) {
                ActsLineAmounts &amounts = printed[line.lineKey];
                amounts.sum = line.printedAmount(JobSumFull);
                amounts.materials = line.printedAmount(JobCostMaterials);
            }
        });
    if (!read) {
        ++failures;
        // A partial read is thrown away whole. With no printed amounts, actsLineAmounts falls back
        // to rounding for every line, and the detail does not mix the two kinds.
        printed.clear();
    }
    return printed;
}

int actsFailedReads()
{
    return failures;
}

// The order of the selected columns is what the Acts...Value positions refer to, so a column added
// or moved must be matched there. The house code follows the sort key in ORDER BY to keep apart
// houses of the same street and number, as the detail needs the lines of one house together. The
// call reason is not sorted by: reasons A, A, B, A in one house make three runs and three
// subtotals.
QString actsLinesStatement(const QString &condition)
{
    // Houses by street code and house number, within a house by date, order and line.
    // The houses are joined on the left: the lines of an order whose house is gone are
    // listed after the others, the house marked, grouped by the code the order names; a
    // call reason or a job's unit that is gone is marked alike.
    return QStringLiteral("SELECT ZVO.order_number, ZVO.order_date, ZVO.execute_date_start, "
                          "%5 || case when ZVO.object_info IS NULL then '' else ', кв.' || "
                          "ZVO.object_info end, %6, ZVJ.job_number, %4, %7, "
                          "OL.volume, OL.sum_full, OL.cost_materials, OL.temp_by, %5, "
                          "ZVO.call_reason, ZVO.house_code, OL.line_key "
                          "FROM %1zv_orders ZVO LEFT JOIN %1houses H ON H.house_code = ZVO.house_code "
                          "LEFT JOIN %1zv_call_reasons CR ON CR.reason_key = ZVO.call_reason "
                          "JOIN %1zv_order_lines OL ON ZVO.order_key = OL.order_key "
                          "LEFT JOIN %1zv_jobs ZVJ ON ZVJ.job_key = OL.job_key "
                          "LEFT JOIN %1zv_measures Me ON Me.measure_key = ZVJ.measure_key "
                          "WHERE OL.plan = 1 %2 ORDER BY case when H.house_code IS NULL then 1 else 0 end, "
                          "H.street_code, %3, ZVO.house_code, ZVO.order_date, ZVO.order_key, OL.line_key")
        .arg(tablePrefix, condition, actsHouseSortKey(),
             orderJobNameSql(QStringLiteral("ZVJ.job_name_full"), QStringLiteral("OL.job_key"),
                             QStringLiteral("ZVJ.job_key")),
             UnlistedReference::shownHouseName(QStringLiteral("ZVO.house_code")),
             UnlistedReference::shownName(QStringLiteral("CR.reason_name"), QStringLiteral("ZVO.call_reason"),
                                          QStringLiteral("CR.reason_key")),
             UnlistedReference::shownName(QStringLiteral("Me.measure_name"), QStringLiteral("ZVJ.measure_key"),
                                          QStringLiteral("Me.measure_key")));
}

// Gives the four amounts as the detail shows them. The sum and the materials take the text printed
// in the order's document where there is one; otherwise, as for the volume and the working time,
// the exact number is rounded. A volume of 1.23456 becomes 1.2346. An empty exact number stays
// empty, even when a printed one exists.
QStringList actsLineAmounts(const QSqlQuery &line, const QHash<QString, ActsLineAmounts> &printed)
{
    const ActsLineAmounts amounts = printed.value(variantText(line.value(ActsLineKeyValue)));
    QStringList texts;
    for (int i = 0; i < AmountCount; ++i) {
        const QString exact = numberColumnText(line.value(ActsVolumeValue + i));
        QString text = exact.isEmpty() ? exact : roundNumber(exact, amountPlaces[i]);
        // For the volume and the working time this also points at the materials amount; the column
        // test below keeps it out of them.
        const QString &kopecks = amountColumns[i] == ActsSumColumn ? amounts.sum : amounts.materials;
        if (!exact.isEmpty() && (amountColumns[i] == ActsSumColumn || amountColumns[i] == ActsMaterialsColumn)
            && !kopecks.isEmpty())
            text = kopecks;
        texts << text;
    }
    return texts;
}

void actsDetailQuery(QStandardItemModel *detail, const QString &periodFrom, const QString &periodTo,
                     const QString &houseCode, const QString &reasonKey, const QString &expenditureCode,
                     const QString &jobKey, bool collapseReasons)
{
    if (!detail)
        return;
    detail->clear();
    // Clearing the model drops its columns too, so the count is set again afterwards.
    detail->setColumnCount(ActsDetailColumns);
    const QString condition =
        actsCriteriaCondition(periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey);
    const QHash<QString, ActsLineAmounts> printed = actsPrintedAmounts(condition);

    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    DetailGroup reason;
    DetailGroup house;
    if (query.exec(actsLinesStatement(condition))) {
        int lineNumber = 0;
        while (query.next()) {
            const QString houseKey = variantText(query.value(ActsHouseCodeValue));
            const QString reasonKeyOfLine = variantText(query.value(ActsReasonKeyValue));
            // A new house closes the reason group as well, even if the reason stays the same: each
            // subtotal belongs to one house. Two houses with one line each for the same reason
            // give line, subtotal, house total, and the same three again. The subtotal must be
            // written before the house total for this order.
            const bool newHouse = !house.open || house.key != houseKey;
            if (reason.open && (newHouse || reason.key != reasonKeyOfLine))
                appendGroupRow(detail, reason, ActsReasonRow);
            if (house.open && newHouse)
                appendGroupRow(detail, house, ActsHouseRow);
            if (!house.open)
                house.start(houseKey, QStringLiteral("Итого по дому: ") + variantText(query.value(ActsHouseNameValue)));
            // When reasons are collapsed no reason group is ever opened, so the subtotal rows fall
            // away and the house totals remain.
            if (!collapseReasons && !reason.open) {
                const QVariant name = query.value(ActsReasonNameValue);
                reason.start(reasonKeyOfLine,
                             QStringLiteral("Итого по ") + (name.isNull() ? QStringLiteral("--") : variantText(name)));
            }

            QList<QStandardItem *> cells;
            cells << new QStandardItem(QString::number(++lineNumber));
            // The line number takes the first cell, so each query value lands one column to the
            // right of its position in the query.
            for (int value = ActsOrderNumberValue; value < ActsVolumeValue; ++value) {
                const QVariant text = query.value(value);
                const bool date = value == ActsOrderDateValue || value == ActsExecuteDateValue;
                cells << new QStandardItem(date ? storedDateText(text) : variantText(text));
            }
            // The groups add up these shown texts, not the exact numbers, so that a printed column
            // agrees with its total: two sums of 10.004 rounded to 10.00 give 20.00, while their
            // exact sum would round to 20.01.
            const QStringList shown = actsLineAmounts(query, printed);
            for (int i = 0; i < AmountCount; ++i) {
                auto *cell = new QStandardItem(shown.at(i));
                // The exact amount stays on the cell under its own role, for actsPrintedTotal to
                // subtract from the stored total.
                cell->setData(numberColumnText(query.value(ActsVolumeValue + i)), ActsExactRole);
                cells << cell;
            }
            cells << new QStandardItem(QString::number(ActsLineRow));
            detail->appendRow(cells);
            house.add(shown);
            if (reason.open)
                reason.add(shown);
        }
    }
    showQueryError(query);
    // The last reason and house have no following line to close them. After a read that broke off,
    // their totals cover the lines read so far.
    if (reason.open)
        appendGroupRow(detail, reason, ActsReasonRow);
    if (house.open)
        appendGroupRow(detail, house, ActsHouseRow);
}

// Take two lines of exactly 10.004, each shown as 10.00, and a stored total of 25.008. The printed
// sum is 20.00, the exact one 20.008, so 5.000 lies beyond the lines and the result is 25.00.
// Rounding the stored total alone would give 25.01, which does not agree with the lines above it.
QString actsPrintedTotal(const QStandardItemModel &detail, const QString &storedTotal)
{
    // The printed line sums, and what the stored total holds beyond their exact amounts
    // (lines the detail cannot show) rounded to kopecks.
    QString printed;
    QString exact;
    for (int row = 0; row < detail.rowCount(); ++row) {
        // Subtotals and house totals repeat the amounts of their lines, so only rows of kind 1 are
        // counted.
        if (detail.item(row, ActsKindColumn)->text() != QLatin1String("1"))
            continue;
        printed = plus(printed, detail.item(row, ActsSumColumn)->text());
        exact = plus(exact, detail.item(row, ActsSumColumn)->data(ActsExactRole).toString());
    }
    if (storedTotal.isEmpty())
        return printed.isEmpty() ? printed : roundNumber(printed, 2);
    const QString beyond = exact.isEmpty() ? storedTotal : subtractNumbers(storedTotal, exact);
    return roundNumber(plus(printed, roundNumber(beyond, 2)), 2);
}

// Kind 2 gives the signer's name alone, kind 0 the firm's name, and kind 1 the signer's post
// followed by the firm's name; another kind gives an empty text. A signer other than 1 or 2 is
// read from the columns of the fourth.
QString contractorSigner(int kind, int contractorType, int signer)
{
    const QString word = signer == 1   ? QStringLiteral("first")
                         : signer == 2 ? QStringLiteral("second")
                                       : QStringLiteral("fourth");
    QString text;
    if (kind == 2) {
        // The result need not be checked: on failure the text is still empty, and that is what is
        // returned.
        singleFirmValue(word + QStringLiteral("_name"), contractorType, &text);
        return text;
    }
    if ((kind != 0 && kind != 1) || !singleFirmValue(QStringLiteral("firm_name"), contractorType, &text))
        return QString();
    QString post;
    // When the post cannot be read, the firm's name is returned without it.
    if (kind == 1 && singleFirmValue(word + QStringLiteral("_post"), contractorType, &post))
        text = post + QLatin1Char(' ') + text;
    return text;
}
