#include "actsdata.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "ordercriteria.h"
#include "printformtotals.h"
#include "sqltextbuilders.h"

#include <QCoreApplication>
#include <QHash>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStringList>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ActsData", text);
}

void showQueryError(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        QMessageBox::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
}

// The reason condition: a group of reasons stands for its member reasons; a group
// without members leaves the reason out.
QString reasonCondition(const QString &reasonKey)
{
    const QString isGroup = selectText(QStringLiteral("SELECT is_group FROM %1zv_call_reasons WHERE reason_key = %2 "
                                                      "ORDER BY 1")
                                           .arg(tablePrefix, sqlValue(reasonKey)));
    if (isGroup != QLatin1String("1"))
        return QStringLiteral(" AND ZVO.Call_Reason = %1 ").arg(sqlValue(reasonKey));
    QSqlQuery members(mainDatabase);
    QStringList keys;
    if (members.exec(QStringLiteral("SELECT reason_key FROM %1zv_call_reasons WHERE is_group = 0 AND group_key = %2")
                         .arg(tablePrefix, sqlValue(reasonKey)))) {
        while (members.next())
            keys << sqlValue(variantText(members.value(0)));
    } else {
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
    return QStringLiteral("%1 || %2 || %3")
        .arg(sqlPadLeft(QStringLiteral("case when house is null then '' else house end"), 50, ' '),
             sqlPadLeft(QStringLiteral("case when building is null then '' else building end"), 50, ' '),
             sqlPadLeft(QStringLiteral("case when structure is null then '' else structure end"), 50, ' '));
}

// A column of the one organisation marked with the contractor type: false when the
// statement fails or does not give exactly one row.
bool singleFirmValue(const QString &column, int contractorType, QString *value)
{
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
const int amountColumns[] = {9, ActsSumColumn, 11, 12};
const QList<int> amountPlaces = {4, 2, 2, 4};

QString plus(const QString &sum, const QString &amount)
{
    if (amount.isEmpty())
        return sum;
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

// The amounts of the line rows as the acts print them (their exact amounts kept under
// ActsExactRole), and each subtotal of a reason in a house and each house total made of
// the printed lines it stands for.
void printAmounts(QStandardItemModel *detail, const QStringList &houses, const QStringList &reasons)
{
    PrintedLines lines(amountPlaces);
    QHash<QString, QStringList> groups;
    auto addTo = [](QStringList &sums, const QStringList &amounts) {
        while (sums.size() < amounts.size())
            sums << QString();
        for (int i = 0; i < amounts.size(); ++i)
            sums[i] = plus(sums.at(i), amounts.at(i));
    };
    for (int row = 0; row < detail->rowCount(); ++row) {
        if (detail->item(row, ActsKindColumn)->text() != QLatin1String("1"))
            continue;
        QStringList exact;
        for (const int column : amountColumns)
            exact << detail->item(row, column)->text();
        const QStringList printed = lines.add(exact);
        for (int i = 0; i < printed.size(); ++i) {
            QStandardItem *cell = detail->item(row, amountColumns[i]);
            cell->setData(exact.at(i), ActsExactRole);
            cell->setText(printed.at(i));
        }
        addTo(groups[houses.value(row)], printed);
        addTo(groups[houses.value(row) + QLatin1Char('\t') + reasons.value(row)], printed);
    }
    for (int row = 0; row < detail->rowCount(); ++row) {
        const QString kind = detail->item(row, ActsKindColumn)->text();
        if (kind == QLatin1String("1"))
            continue;
        QString group = houses.value(row);
        if (kind == QLatin1String("2"))
            group += QLatin1Char('\t') + reasons.value(row);
        const QStringList sums = groups.value(group);
        for (int i = 0; i < 4; ++i) {
            const QString sum = sums.value(i);
            detail->item(row, amountColumns[i])->setText(sum.isEmpty() ? sum : roundNumber(sum, amountPlaces.at(i)));
        }
    }
}

} // namespace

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
    if (query.exec(QStringLiteral("SELECT sum(OL.sum_full) FROM %2zv_orders ZVO JOIN %2zv_order_lines OL "
                                  "ON ZVO.order_key = OL.order_key WHERE OL.plan = 1 %1 ")
                       .arg(condition, tablePrefix))
        && query.next())
        total = variantText(query.value(0));
    showQueryError(query);
    return query.lastError().isValid() ? QString() : total;
}

void actsDetailQuery(QStandardItemModel *detail, const QString &periodFrom, const QString &periodTo,
                     const QString &houseCode, const QString &reasonKey, const QString &expenditureCode,
                     const QString &jobKey, bool collapseReasons)
{
    if (!detail)
        return;
    detail->clear();
    detail->setColumnCount(ActsDetailColumns);
    const QString condition =
        actsCriteriaCondition(periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey);
    const QString sources =
        QStringLiteral("FROM %1zv_orders ZVO JOIN %1houses H ON H.house_code = ZVO.house_code "
                       "LEFT JOIN %1zv_call_reasons CR ON CR.reason_key = ZVO.call_reason "
                       "JOIN %1zv_order_lines OL ON ZVO.order_key = OL.order_key "
                       "JOIN %1zv_jobs ZVJ ON ZVJ.job_key = OL.job_key ")
            .arg(tablePrefix);
    const QString where = QStringLiteral("WHERE OL.plan = 1 %1 ").arg(condition);
    const QString sums =
        QStringLiteral("SUM(OL.volume), SUM(OL.sum_full), SUM(OL.cost_materials), SUM(OL.temp_by)");
    const QString sortKey = actsHouseSortKey();
    const QString groupBy = QStringLiteral("GROUP BY 17, 18, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8 ");

    QString statement =
        QStringLiteral("SELECT ZVO.order_number, cast(ZVO.order_date AS Text), cast(ZVO.execute_date_start AS Text), "
                       "H.house_name || case when ZVO.object_info IS NULL then '' else ', кв.' || ZVO.object_info "
                       "end, cast(CR.reason_name as text), ZVJ.job_number, ZVJ.job_name_full, measure_name, "
                       "OL.volume, OL.sum_full, OL.cost_materials, OL.temp_by, H.house_name, "
                       "cast(ZVO.call_reason as text), 1, 1, H.street_code, %1, OL.line_key %2"
                       "LEFT JOIN %3zv_measures Me ON Me.measure_key = ZVJ.measure_key %4")
            .arg(sortKey, sources, tablePrefix, where);
    if (!collapseReasons)
        statement += QStringLiteral("UNION ALL SELECT NULL, NULL, NULL, NULL, 'Итого по ' || CR.reason_name, NULL, "
                                    "NULL, NULL, %1, H.house_name, cast(ZVO.call_reason as text), 1, 2, "
                                    "H.street_code, %2, NULL %3%4%5")
                         .arg(sums, sortKey, sources, where, groupBy);
    // Within a house: its lines by date (the lines of one order as they were entered),
    // then its reason subtotals, then its total (the kind orders them the same way on
    // both databases, whatever their place of nulls).
    statement += QStringLiteral("UNION ALL SELECT NULL, NULL, NULL, 'Итого по дому: ' || H.house_name, NULL, NULL, "
                                "NULL, NULL, %1, H.house_name, NULL, 3, 3, H.street_code, %2, NULL %3%4%5"
                                "ORDER BY 17, 18, 13, 16, 2, 1, 5, 19")
                     .arg(sums, sortKey, sources, where, groupBy);

    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    // Each line row's house and reason, to add the printed lines up to their subtotals.
    QStringList houses;
    QStringList reasons;
    if (query.exec(statement)) {
        int lineNumber = 0;
        while (query.next()) {
            QList<QStandardItem *> cells;
            cells.reserve(ActsDetailColumns);
            const QString kind = variantText(query.value(15));
            cells << new QStandardItem(kind == QLatin1String("1") ? QString::number(++lineNumber) : QString());
            for (int column = 0; column < 12; ++column) {
                const QVariant value = query.value(column);
                cells << new QStandardItem(column == 1 || column == 2 ? storedDateText(value) : variantText(value));
            }
            cells << new QStandardItem(kind);
            detail->appendRow(cells);
            houses << QStringList{variantText(query.value(16)), variantText(query.value(17)),
                                  variantText(query.value(12))}
                          .join(QLatin1Char('\n'));
            reasons << variantText(query.value(13));
        }
    }
    showQueryError(query);
    printAmounts(detail, houses, reasons);
}

QString actsPrintedTotal(const QStandardItemModel &detail, const QString &storedTotal)
{
    PrintedLines lines({2});
    for (int row = 0; row < detail.rowCount(); ++row) {
        if (detail.item(row, ActsKindColumn)->text() == QLatin1String("1"))
            lines.add({detail.item(row, ActsSumColumn)->data(ActsExactRole).toString()});
    }
    lines.addRest({storedTotal});
    return lines.totals().at(0);
}

QString contractorSigner(int kind, int contractorType, int signer)
{
    const QString word = signer == 1   ? QStringLiteral("first")
                         : signer == 2 ? QStringLiteral("second")
                                       : QStringLiteral("fourth");
    QString text;
    if (kind == 2) {
        singleFirmValue(word + QStringLiteral("_name"), contractorType, &text);
        return text;
    }
    if ((kind != 0 && kind != 1) || !singleFirmValue(QStringLiteral("firm_name"), contractorType, &text))
        return QString();
    QString post;
    if (kind == 1 && singleFirmValue(word + QStringLiteral("_post"), contractorType, &post))
        text = post + QLatin1Char(' ') + text;
    return text;
}
