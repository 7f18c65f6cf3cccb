/*
 * Stores a house's area for one year and reads the rows that the save depends on. The caller
 * passes back the newest row and the year's row as it read them, so that the save can compare them
 * with what is stored now. Inside one transaction the house is locked, the year's row is read
 * again and then updated or added, and the registered followers bring their own figures along.
 * Listeners hear of the new area only after the commit.
 */
#include "housearearows.h"

#include "appglobals.h"
#include "checkedwrite.h"
#include "database.h"
#include "houseadditioncolumns.h"
#include "houseareafollowers.h"
#include "maintransaction.h"
#include "rowlocks.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace HouseAreaRows {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HouseAreaRows", text);
}

const QStringList &loadedColumns()
{
    // These values, as read, become the condition of a later UPDATE. The key is not among them
    // because rowCondition already names the row by it.
    static const QStringList columns{QStringLiteral("area"), QStringLiteral("house_code"),
                                     QStringLiteral("current_year")};
    return columns;
}

// The first row of a query reading area, addition_code, current_year and house_code.
Row firstRow(QSqlQuery &query)
{
    // Columns are taken by position, so both SELECTs must keep area, addition_code and
    // current_year first, in that order. Without a row the key stays empty, which the callers take
    // as "no such row".
    Row row;
    if (query.next()) {
        row.area = variantText(query.value(0));
        row.additionCode = variantText(query.value(1));
        row.year = variantText(query.value(2));
        row.loaded = LoadedRow::fromQuery(query, loadedColumns());
    }
    return row;
}

QString rowCondition(const QString &additionCode)
{
    return QStringLiteral("addition_code = ") + additionCode;
}

// A statement that must touch a row: Changed or Deleted (by what became of the row
// `additionCode`) when it touched none.
Outcome writeOnRow(QWidget *parent, const QString &statement, const QString &additionCode)
{
    bool missing = false;
    if (CheckedWrite::execOnRow(parent, statement, &missing))
        return Outcome::Written;
    if (!missing)
        return Outcome::Failed;
    // Zero touched rows has two causes, so the row is looked up by its key alone. If the area was
    // read as 50 and another user has since stored 52, the UPDATE matches nothing although the row
    // is still there: Changed.
    return missingRowState(tablePrefix + QStringLiteral("house_additions"), rowCondition(additionCode))
                   == StoredRowState::Changed
               ? Outcome::Changed
               : Outcome::Deleted;
}

Outcome updateArea(QWidget *parent, const QString &additionCode, const QString &area, const LoadedRow &loaded)
{
    // The area goes into the statement unquoted, so it must be a decimal text with a point and not
    // empty.
    return writeOnRow(parent,
                      QStringLiteral("UPDATE house_additions SET area = %2 WHERE %1 AND %3")
                          .arg(rowCondition(additionCode), area, loaded.unchangedCondition()),
                      additionCode);
}

// A new row `newKey` of the house and the year with the area, carrying every other yearly
// column over from the row `sourceCode` in one statement.
Outcome copyRow(QWidget *parent, const QString &sourceCode, const QString &newKey, const QString &houseCode, int year,
                const QString &area)
{
    const QString columns = houseAdditionCopyColumns().join(QStringLiteral(", "));
    // The same column list %1 serves the INSERT and the SELECT, which keeps the values in step
    // with their columns. Copying row 12 of 2023 into 2024 under key 40 takes key, house, year and
    // area from the arguments and the rest from row 12.
    const QString statement =
        QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area, %1) "
                       "SELECT %2, %3, %4, %5, %1 FROM %7house_additions WHERE addition_code = %6")
            .arg(columns, newKey, houseCode, QString::number(year), area, sourceCode, tablePrefix);
    bool missing = false;
    if (CheckedWrite::execOnRow(parent, statement, &missing))
        return Outcome::Written;
    // An INSERT from a SELECT that adds no row means the source row is gone.
    return missing ? Outcome::Deleted : Outcome::Failed;
}

// A new row of the house and the year that holds only the area.
Outcome insertRow(QWidget *parent, const QString &newKey, const QString &houseCode, int year, const QString &area)
{
    return CheckedWrite::exec(parent, QStringLiteral("INSERT INTO house_additions (addition_code, house_code, "
                                                     "current_year, area) VALUES (%1, %2, %3, %4)")
                                          .arg(newKey, houseCode, QString::number(year), area))
               ? Outcome::Written
               : Outcome::Failed;
}

// The writes of saveYearArea inside its transaction. The house's row is locked first, so
// that two saves of one house's area follow each other and the second finds the first's row.
Outcome writeYearArea(QWidget *parent, const QString &houseCode, int year, const QString &area, const Row &newest,
                      const Row &yearRow)
{
    QSqlError error;
    switch (lockHeadRow(tablePrefix + QStringLiteral("houses"), QStringLiteral("house_code = ") + sqlValue(houseCode),
                        &error)) {
    case HeadRowState::Present:
        break;
    case HeadRowState::Missing:
        return Outcome::Deleted;
    case HeadRowState::Failed:
        reportStatementFailure(parent, QStringLiteral("SELECT ... FROM houses"), error);
        return Outcome::Failed;
    }
    bool failed = false;
    // Read again under the lock, since `yearRow` dates from when the house was shown and may be
    // out of date.
    const Row stored = rowOfYear(houseCode, year, parent, &failed);
    if (failed)
        return Outcome::Failed;
    if (!stored.additionCode.isEmpty()) {
        // Not the row read with the house: another user added it meanwhile.
        if (stored.additionCode != yearRow.additionCode)
            return Outcome::Changed;
        // The condition comes from `yearRow`, not from `stored`: the row just read would match
        // itself and silently overwrite another user's change.
        return updateArea(parent, stored.additionCode, area, yearRow.loaded);
    }
    // The year had a row when the house was shown and has none now, so the save stops instead of
    // adding a new one.
    if (!yearRow.additionCode.isEmpty())
        return Outcome::Deleted;
    const QString newKey = nextKeyValue(QStringLiteral("SELECT max(addition_code) FROM %1house_additions").arg(tablePrefix));
    if (newKey.isEmpty())
        return Outcome::Failed;
    // The test is on the area, not the key: a newest row without an area is not copied, and its
    // other yearly columns stay behind.
    if (newest.area.isEmpty())
        return insertRow(parent, newKey, houseCode, year, area);
    return copyRow(parent, newest.additionCode, newKey, houseCode, year, area);
}

} // namespace

Row newestRow(const QString &houseCode)
{
    if (houseCode.isEmpty())
        return Row();
    QSqlQuery query(mainDatabase);
    // For rows 5 (2023), 7 and 9 (both 2024) and 11 (no year) the order is 9, 7, 5, 11, so row 9
    // is taken.
    const QString statement =
        QStringLiteral("SELECT area, addition_code, current_year, house_code FROM %2house_additions "
                       "WHERE house_code = %1 ORDER BY coalesce(current_year, 0) DESC, addition_code DESC")
            .arg(sqlValue(houseCode), tablePrefix);
    if (!query.exec(statement))
        return Row();
    return firstRow(query);
}

Row rowOfYear(const QString &houseCode, int year, QWidget *parent, bool *failed)
{
    if (failed)
        *failed = false;
    if (houseCode.isEmpty())
        return Row();
    QSqlQuery query(mainDatabase);
    const QString statement =
        QStringLiteral("SELECT area, addition_code, current_year, house_code FROM %3house_additions "
                       "WHERE house_code = %1 AND current_year = %2 ORDER BY addition_code DESC")
            .arg(sqlValue(houseCode), QString::number(year), tablePrefix);
    if (!query.exec(statement)) {
        if (parent)
            errorMessage(parent, query);
        // The empty row alone would read as "no row for this year", and writeYearArea would go on
        // to add one; the flag prevents that.
        if (failed)
            *failed = true;
        return Row();
    }
    return firstRow(query);
}

Outcome saveYearArea(QWidget *parent, const QString &houseCode, int year, const QString &area, const Row &newest,
                     const Row &yearRow)
{
    if (!MainTransaction::begin(parent))
        return Outcome::Failed;
    Outcome outcome = writeYearArea(parent, houseCode, year, area, newest, yearRow);
    // What is figured at the house's area (the tariffs of its work plans) follows in the
    // same transaction, or the area is not stored.
    QString refusal;
    if (outcome == Outcome::Written) {
        // Only Done leads to the commit; the other two outcomes leave the switch for the rollback
        // below, which also undoes the area already written.
        switch (HouseAreaFollowers::run(parent, houseCode, &refusal)) {
        case HouseAreaFollowers::Outcome::Done:
            if (!MainTransaction::commit(parent))
                return Outcome::Failed;
            HouseAreaFollowers::announce(houseCode);
            return Outcome::Written;
        case HouseAreaFollowers::Outcome::Failed:
            outcome = Outcome::Failed;
            break;
        case HouseAreaFollowers::Outcome::Refused:
            outcome = Outcome::Refused;
            break;
        }
    }
    // Comes before the messages, so that the lock on the house is not held while the user reads
    // them.
    MainTransaction::rollback(parent);
    // Failed gets no text here, because the failing statement has already been reported where it
    // ran.
    if (outcome == Outcome::Refused)
        CheckedWrite::tellMissing(parent, tr("Площадь не сохранена: %1").arg(refusal));
    else if (outcome == Outcome::Changed)
        CheckedWrite::tellMissing(parent, tr("Площадь не сохранена: её изменил другой пользователь. "
                                             "Выберите дом снова."));
    else if (outcome == Outcome::Deleted)
        CheckedWrite::tellMissing(parent, tr("Площадь не сохранена: данные дома удалил другой пользователь. "
                                             "Выберите дом снова."));
    return outcome;
}

} // namespace HouseAreaRows
