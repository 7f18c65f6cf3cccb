/*
 * Reads the values that documents and reference books need from the database: price indexes,
 * element prices, job hierarchy codes, the contractor and the period. A price index is found in
 * two steps: house type and wall material give an index type, and the type and a day select a row
 * of zv_index_price; "1", which changes no price, stands for no index. The functions that take a
 * connection and an error pointer return false and leave the reporting to the caller, while the
 * others work on mainDatabase and fall back to "1" or an empty text.
 */
#include "businesslookups.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "decimaltext.h"
#include "maintransaction.h"
#include "preparedstatement.h"
#include "sqltextbuilders.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace {

QString documentTable(const QString &docType)
{
    // The same word also builds the column names in priceIndexCoefficient ("order" gives order_key
    // and order_date), so a new type needs a table with columns of that pattern. An unknown type
    // gives an empty name.
    if (docType == QLatin1String("smeta"))
        return QStringLiteral("zv_smeta");
    if (docType == QLatin1String("order"))
        return QStringLiteral("zv_orders");
    if (docType == QLatin1String("plan"))
        return QStringLiteral("zv_work_plans");
    return QString();
}

int priceIndexType(const QString &houseType, int wallsMaterial)
{
    // Wall material counts for house type "310" only: there 271 gives 20001, and a material not
    // listed, or none, gives 20003.
    if (houseType != QLatin1String("310"))
        return 20004;
    switch (wallsMaterial) {
    case 270:
        return 20000;
    case 271:
        return 20001;
    case 275:
        return 20002;
    default:
        return 20003;
    }
}

// A date typed "dd.MM.yyyy" becomes "yyyy-MM-dd", which both database dialects compare
// as a date; any other text is kept.
QString isoDateText(const QString &date)
{
    // "05.03.2024" becomes "2024-03-05"; a text already in that form does not parse here and
    // passes unchanged.
    const QDate parsed = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    return parsed.isValid() ? parsed.toString(Qt::ISODate) : date;
}

QString padded(const QString &segment)
{
    // Equal widths make text order agree with number order: unpadded, "10" would sort before "9".
    // A segment longer than 50 characters is kept whole.
    return segment.rightJustified(50, QLatin1Char('0'));
}

// The text up to the first "-" of `rest` (the whole rest when it has none or begins
// with "-"); the rest then loses that segment and the "-" after it.
QString takeSegment(QString &rest)
{
    const int dash = rest.indexOf(QLatin1Char('-'));
    const int length = dash < 0 ? rest.size() : dash;
    // "58-02-001" gives "58" and leaves "02-001". Without a dash the rest stays as it is, so a
    // second call gives the same text again.
    const QString segment = length == 0 ? rest : rest.left(length);
    if (dash >= 0)
        rest = rest.mid(dash + 1);
    return segment;
}

// Where the part of `text` after its second "-" begins; -1 when it holds fewer than two.
int partAfterSecondDash(const QString &text)
{
    // For "58-02-001" the result is 6, the start of "001". It equals the length of the text when
    // the second dash is the last character.
    const int firstDash = text.indexOf(QLatin1Char('-'));
    const int secondDash = firstDash < 0 ? -1 : text.indexOf(QLatin1Char('-'), firstDash + 1);
    return secondDash < 0 ? -1 : secondDash + 1;
}

} // namespace

namespace {

// The index types of a house: one for each of its rows of house_additions (the building
// type and wall material it has had), in the order read, each once.
bool houseIndexTypes(const QSqlDatabase &db, const QString &houseCode, QStringList *types, QSqlError *error)
{
    types->clear();
    QSqlQuery house(db);
    if (!execPrepared(house,
                      QStringLiteral("SELECT H.house_type, ZV.walls_material FROM %1houses H JOIN %1house_additions "
                                     "ZV ON H.house_code = ZV.house_code WHERE H.house_code = ?")
                          .arg(tablePrefix),
                      {houseCode})) {
        *error = house.lastError();
        return false;
    }
    while (house.next()) {
        const QString type = QString::number(priceIndexType(house.value(0).toString(), house.value(1).toInt()));
        // Different wall materials can lead to the same type, hence the check.
        if (!types->contains(type))
            *types << type;
    }
    return true;
}

// The latest index of the type started on or before the day ("yyyy-MM-dd"); "" when none
// is stored.
bool latestIndex(const QSqlDatabase &db, const QString &indexType, const QString &day, QString *index,
                 QSqlError *error)
{
    index->clear();
    QSqlQuery value(db);
    // The day is compared in ISO form; the descending order with limit 1 picks the newest row that
    // has already started.
    if (!execRead(value, QStringLiteral("SELECT koef_value FROM %3zv_index_price WHERE koef_type = %1 "
                                        "AND start_date <= '%2' ORDER by start_date desc limit 1")
                             .arg(indexType, day, tablePrefix))) {
        *error = value.lastError();
        return false;
    }
    if (value.next())
        *index = variantText(value.value(0));
    return true;
}

void reportIndexFailure(const QSqlError &error)
{
    // The statement named is a shortened one, as the error can come from the house query or from
    // the index query.
    reportStatementFailure(nullptr, QStringLiteral("SELECT ... FROM zv_index_price"), error);
}

} // namespace

QString priceIndexCoefficient(const QString &docType, const QString &docKey)
{
    QString index;
    QSqlError error;
    // After a failure the price calculation goes on with "1", once the error is reported.
    if (!priceIndexCoefficient(mainDatabase, docType, docKey, &index, &error)) {
        reportIndexFailure(error);
        return QStringLiteral("1");
    }
    return index;
}

bool priceIndexCoefficient(const QSqlDatabase &db, const QString &docType, const QString &docKey, QString *index,
                           QSqlError *error)
{
    *index = QStringLiteral("1");
    const QString table = documentTable(docType);
    // A document type without a table is no error: the index stays "1".
    if (table.isEmpty())
        return true;
    QSqlQuery query(db);
    // docKey goes into the statement as it stands, so it must already be a valid SQL value.
    const QString statement = QStringLiteral(
        "SELECT H.house_type, ZV.walls_material, DSWP.%3_date FROM %2houses H JOIN %2%4 DSWP ON "
        "H.house_code = DSWP.house_code JOIN %2house_additions ZV ON H.house_code = ZV.house_code "
        "WHERE %3_key = %1").arg(docKey, tablePrefix, docType, table);
    if (!execRead(query, statement)) {
        *error = query.lastError();
        return false;
    }
    // The joins need the document, its house and a house_additions row; if one of them is absent,
    // the index stays "1" and the call succeeds.
    if (!query.next())
        return true;
    // Just the first row decides, even when the house has several house_additions rows;
    // housePriceIndexes takes them all into account.
    const int indexType = priceIndexType(query.value(0).toString(), query.value(1).toInt());
    // The index is the one in force on the document's own date, not today's.
    const QString date = query.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString latest;
    if (!latestIndex(db, QString::number(indexType), date, &latest, error))
        return false;
    if (!latest.isEmpty())
        *index = latest;
    return true;
}

QString housePriceIndex(const QString &houseCode, const QDate &date)
{
    QStringList types;
    QString latest;
    QSqlError error;
    // The first type read is used. A house without types skips the index query and gets "1", as
    // does a failed query after its report.
    if (!houseIndexTypes(mainDatabase, houseCode, &types, &error)
        || (!types.isEmpty()
            && !latestIndex(mainDatabase, types.first(), date.toString(QStringLiteral("yyyy-MM-dd")), &latest, &error)))
        reportIndexFailure(error);
    return latest.isEmpty() ? QStringLiteral("1") : latest;
}

bool housePriceIndexes(const QSqlDatabase &db, const QString &houseCode, QStringList *indexes, QSqlError *error)
{
    indexes->clear();
    // A document without a house finds no type: it has had no index but none.
    QStringList types;
    if (!houseIndexTypes(db, houseCode, &types, error))
        return false;
    if (!types.isEmpty()) {
        QSqlQuery values(db);
        // There is no limit by date: every stored index of the house's types is wanted, newest
        // first, with koef_key settling equal dates. The types are numbers made by priceIndexType,
        // so they need no quotes.
        if (!values.exec(QStringLiteral("SELECT koef_value FROM %1zv_index_price WHERE koef_type IN (%2) "
                                        "ORDER BY start_date DESC, koef_key DESC")
                             .arg(tablePrefix, types.join(QLatin1Char(','))))) {
            *error = values.lastError();
            return false;
        }
        while (values.next())
            indexes->append(variantText(values.value(0)));
    }
    // Added last, so the stored values come first; it also keeps the list from being empty on
    // success.
    indexes->append(QStringLiteral("1"));
    // Each value once (the first, newest, of equal ones); an empty one is none.
    QStringList distinct;
    for (const QString &index : qAsConst(*indexes)) {
        bool seen = index.isEmpty();
        // compareNumbers decides whether two values are equal, not their spelling.
        for (const QString &kept : qAsConst(distinct))
            seen = seen || compareNumbers(kept, QStringLiteral("="), index);
        if (!seen)
            distinct << index;
    }
    *indexes = distinct;
    return true;
}

namespace {

// The latest price of an element by `date`; a base price times the index `index` gives.
QString elementPrice(const QString &elementKey, const QString &date, const std::function<QString()> &index)
{
    // The index comes as a function because only a base price needs it; for other prices
    // elementPriceAtDate is spared the index queries.
    QSqlQuery query(mainDatabase);
    const QString statement = QStringLiteral("SELECT price, price_date FROM %1zv_element_prices WHERE "
                                             "element_key = %2 AND price_date<=%3 ORDER by price_date desc")
                                  .arg(tablePrefix, elementKey, sqlValue(isoDateText(date)));
    // A failed query and an element without a price by that day both give an empty text, not "0".
    if (!execRead(query, statement) || !query.next())
        return QString();
    QString price = variantText(query.value(0));
    // The date 2000-01-01 marks a base price. 10.50 with the index 1.237 makes 12.9885, rounded to
    // 12.99; a price of any other date is returned as stored.
    if (query.value(1).toString() == QLatin1String("2000-01-01"))
        price = roundNumber(multiplyNumbers(price, index(), 6), 2);
    return price;
}

} // namespace

QString elementPriceAtDate(const QString &elementKey, const QString &date, const QString &docType,
                           const QString &docKey)
{
    return elementPrice(elementKey, date, [&] { return priceIndexCoefficient(docType, docKey); });
}

QString elementPriceAtIndex(const QString &elementKey, const QString &date, const QString &index)
{
    return elementPrice(elementKey, date, [&] { return index; });
}

QString houseNameQuery()
{
    const QString instr = sqlInstr(QStringLiteral("house_name"), QStringLiteral("'д.'"));
    const QString street = sqlSubstr(QStringLiteral("house_name"), QStringLiteral("%1-1").arg(instr));
    // ORDER BY names the columns by position, StreetName and then HouseCode, so a column added
    // before them would change the sorting. A name without "д.", or beginning with it, gets an
    // empty StreetName.
    return QStringLiteral("SELECT house_name, H.house_code, case when %1 > 1 then %2 else '' end AS StreetName, "
                          "%3 AS HouseCode FROM %4houses H JOIN %5 ORDER BY 3, 4")
        .arg(instr, street, houseSortKeySql(), tablePrefix, houseSortJoinSql());
}

QStringList jobHierarchySegments(const QString &text, int depth)
{
    switch (depth) {
    case 0:
    case 1:
        return {text};
    case 2: {
        QString rest = text;
        // The order of the two calls matters, as the first shortens the rest for the second.
        const QString first = takeSegment(rest);
        const QString second = takeSegment(rest);
        QStringList segments{padded(first), padded(second)};
        // A norm table's number names its part and its table ("58-02-001"): the table is
        // told from the other tables of its part by what follows the second "-".
        const int after = partAfterSecondDash(text);
        // "58-02-001" gives three segments, for "58", "02" and "001", while "58-02" gives two.
        if (after >= 0)
            segments << padded(text.mid(after));
        return segments;
    }
    case 3: {
        // At this depth only the end of the number counts: "58-02-001-01" gives "001-01" padded to
        // 50, and a text with fewer than two dashes is padded whole.
        const int after = partAfterSecondDash(text);
        return {padded(after < 0 ? text : text.mid(after))};
    }
    default:
        return {};
    }
}

QString jobHierarchyCode(const QString &jobKey, const QString &code, int mode)
{
    if (mode == 0)
        return code;
    if (mode < 1 || mode > 3)
        return QString();
    // The new code begins with the code of the job jobKey, so the new entry sorts together with
    // that job's other descendants.
    const QString parent = selectText(
        QStringLiteral("SELECT zv_jobs.hierarchy_code FROM %2zv_jobs WHERE zv_jobs.job_key = %1").arg(jobKey, tablePrefix));
    return parent + jobHierarchySegments(code, mode).join(QString());
}

QString jobReasonNames(const QString &jobKey)
{
    QSqlQuery query(mainDatabase);
    QStringList names;
    if (execRead(query, QStringLiteral("SELECT distinct reason_name FROM %2zv_job_lines WHERE job_key =%1")
                            .arg(jobKey, tablePrefix))) {
        // A failed query leaves the list empty, and the result is then an empty text.
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names.join(QLatin1Char(','));
}

QString selectByFilter(const QString &table, const QString &resultColumn, const QString &filterColumn,
                       const QString &value, bool exact, const QString &extra)
{
    QString column;
    QString condition;
    if (exact) {
        column = filterColumn;
        // In the exact case the value is put in unquoted, so the caller must pass a finished SQL
        // value; in the other case sqlValue quotes the plain text.
        condition = QStringLiteral("= %1").arg(value);
    } else {
        column = QStringLiteral("lower(%1)").arg(filterColumn);
        // The typed text matches only itself: its "%" and "_" are no wildcards.
        condition = QStringLiteral("LIKE lower(%1) ESCAPE '\\'")
                        .arg(sqlValue(QLatin1Char('%') + likeEscaped(value) + QLatin1Char('%')));
    }
    QSqlQuery query(mainDatabase);
    // One arg call fills all six places, so a "%1" in the typed text is left alone. `extra` ends
    // the statement and can add conditions or an order; without an order, the database decides
    // which of several matches comes first.
    if (execRead(query, QStringLiteral("SELECT %2 FROM %6%1 WHERE %3 %4 %5")
                            .arg(table, resultColumn, column, condition, extra, tablePrefix))
        && query.next())
        return variantText(query.value(0));
    return QString();
}

QString singleContractor(int contractorType)
{
    QSqlQuery query(mainDatabase);
    // Only the firms that are there: a firm deleted with its role left is never proposed,
    // and the one left of two then is.
    if (!execRead(query, QStringLiteral("SELECT ZC.firm_code FROM %1zv_contractors ZC JOIN %1firms F "
                                        "ON F.firm_code = ZC.firm_code WHERE ZC.contractor_type = %2")
                             .arg(tablePrefix, QString::number(contractorType))))
        return QString();
    // No firm or more than one gives an empty text, so a firm is returned only when there is no
    // choice to make.
    return querySize(query, mainDatabase) == 1 && query.next() ? variantText(query.value(0)) : QString();
}

void readCurrentPeriod(QString *year, QString *month)
{
    // Both pointers are needed; with one of them null the other is not even cleared.
    if (!year || !month)
        return;
    *year = QString();
    *month = QString();
    QSqlQuery query(mainDatabase);
    // Both texts were nulled before this, so a failed query or an empty table Period does not
    // leave an old period in them.
    if (execRead(query, QStringLiteral("SELECT Current_Year, Current_Month FROM %1Period").arg(tablePrefix))
        && query.next()) {
        *year = query.value(0).toString();
        *month = query.value(1).toString();
    }
    errorMessage(nullptr, query);
}
