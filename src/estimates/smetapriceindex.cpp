/*
 * Reads, compares, shows and writes the price index kept in an estimate's head row. read() gives
 * the stored index and inForce() the current one, which same() can compare as figures; record()
 * and forgetWithoutLines() change the stored one. Statements run on mainDatabase, and none of
 * these functions opens or commits a transaction.
 */
#include "smetapriceindex.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "preparedstatement.h"
#include "smetaamounts.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

#include <QSqlQuery>

namespace SmetaPriceIndex {

// An empty key, a failed statement and an absent estimate all leave `found` false; only the
// failure shows a message.
Head read(QWidget *parent, const QString &smetaKey)
{
    Head head;
    if (smetaKey.isEmpty())
        return head;
    QSqlQuery query(mainDatabase);
    // An estimate whose house is gone is read all the same; the house is named marked.
    if (!execPrepared(query,
                      QStringLiteral("SELECT S.price_index, %2, S.house_code, %3, H.house_code FROM %1zv_Smeta S "
                                     "LEFT JOIN %1houses H ON H.house_code = S.house_code WHERE S.Smeta_key = ?")
                          .arg(tablePrefix, sqlDateText(QStringLiteral("S.Smeta_date")),
                               UnlistedReference::shownHouseName(QStringLiteral("S.house_code"))),
                      {smetaKey})) {
        ::errorMessage(parent, query);
        return head;
    }
    if (!query.next())
        return head;
    head.found = true;
    head.index = variantText(query.value(0));
    head.date = variantText(query.value(1));
    head.house = variantText(query.value(2));
    head.houseName = variantText(query.value(3));
    // The left join leaves H.house_code NULL when no house matches. An estimate that names no
    // house is not counted as gone.
    head.houseGone = !head.house.isEmpty() && query.value(4).isNull();
    return head;
}

QString inForce(const QString &smetaKey)
{
    return priceIndexCoefficient(QStringLiteral("smeta"), smetaKey);
}

bool same(const QString &a, const QString &b)
{
    return sameFigure(a, b);
}

QString shown(const QString &index)
{
    // The share form shows at least two decimals and at most six, so "8.5" reads "8,50".
    return SmetaAmounts::shown(index, SmetaAmounts::share);
}

bool record(QWidget *parent, const QString &smetaKey, const QString &index)
{
    QSqlQueryWithLog query(mainDatabase);
    // stored() turns the comma of a shown index into a point, so "8,55" is written as 8.55.
    if (query.exec(QStringLiteral("UPDATE zv_Smeta SET price_index = %1 WHERE Smeta_key = %2")
                       .arg(sqlValue(SmetaAmounts::stored(index)), sqlValue(smetaKey))))
        return true;
    ::errorMessage(parent, query);
    return false;
}

bool forgetWithoutLines(QWidget *parent, const QString &smetaKey)
{
    QSqlQueryWithLog query(mainDatabase);
    // The check for lines sits inside the UPDATE, so one statement both tests and empties. When
    // lines remain or the index is already NULL, no row changes and the result is still true: it
    // tells that the statement ran, not that an index was removed.
    if (query.exec(QStringLiteral("UPDATE zv_Smeta SET price_index = NULL WHERE Smeta_key = %1 AND price_index IS NOT "
                                  "NULL AND NOT EXISTS (SELECT 1 FROM %2zv_Smeta_Lines L WHERE L.smeta_key = %1)")
                       .arg(sqlValue(smetaKey), tablePrefix)))
        return true;
    ::errorMessage(parent, query);
    return false;
}

} // namespace SmetaPriceIndex
