#include "housearearows.h"

#include "appglobals.h"
#include "checkedwrite.h"
#include "database.h"
#include "houseadditioncolumns.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace HouseAreaRows {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HouseAreaRows", text);
}

} // namespace

Row newestRow(const QString &houseCode)
{
    Row row;
    if (houseCode.isEmpty())
        return row;
    QSqlQuery query(mainDatabase);
    const QString statement =
        QStringLiteral("SELECT area, addition_code, current_year FROM %2house_additions WHERE house_code = %1 "
                       "ORDER BY coalesce(current_year, 0) DESC, addition_code DESC")
            .arg(sqlValue(houseCode), tablePrefix);
    if (query.exec(statement) && query.next()) {
        row.area = variantText(query.value(0));
        row.additionCode = variantText(query.value(1));
        row.year = variantText(query.value(2));
        row.loaded = LoadedRow::fromQuery(query, {QStringLiteral("area")});
    }
    return row;
}

QString rowOfYear(const QString &houseCode, int year)
{
    if (houseCode.isEmpty())
        return QString();
    return selectText(QStringLiteral("SELECT MAX(addition_code) FROM %3house_additions WHERE house_code = %1 "
                                     "AND current_year = %2")
                          .arg(sqlValue(houseCode), QString::number(year), tablePrefix));
}

namespace {

// A write outside any transaction: a statement that touches no row is told at once, as
// a row another user deleted or (`additionCode` given) changed meanwhile.
bool writeOnRow(QWidget *parent, const QString &statement, const QString &additionCode = QString())
{
    bool missing = false;
    if (CheckedWrite::execOnRow(parent, statement, &missing))
        return true;
    if (!missing)
        return false;
    const bool changed =
        !additionCode.isEmpty()
        && missingRowState(QStringLiteral("house_additions"), QStringLiteral("addition_code = ") + sqlValue(additionCode))
               == StoredRowState::Changed;
    CheckedWrite::tellMissing(parent, changed ? tr("Площадь не сохранена: её изменил другой пользователь. "
                                                   "Выберите дом снова.")
                                              : tr("Площадь не сохранена: данные дома удалил другой пользователь. "
                                                   "Выберите дом снова."));
    return false;
}

} // namespace

bool updateArea(QWidget *parent, const QString &additionCode, const QString &area, const LoadedRow &loaded)
{
    return writeOnRow(parent,
                      QStringLiteral("UPDATE house_additions SET area = %2 WHERE addition_code = %1 AND %3")
                          .arg(additionCode, area, loaded.unchangedCondition()),
                      additionCode);
}

bool copyRow(QWidget *parent, const QString &sourceCode, const QString &newKey, const QString &houseCode, int year,
             const QString &area)
{
    const QString columns = houseAdditionCopyColumns().join(QStringLiteral(", "));
    const QString statement =
        QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area, %1) "
                       "SELECT %2, %3, %4, %5, %1 FROM %7house_additions WHERE addition_code = %6")
            .arg(columns, newKey, houseCode, QString::number(year), area, sourceCode, tablePrefix);
    return writeOnRow(parent, statement);
}

bool insertRow(QWidget *parent, const QString &newKey, const QString &houseCode, int year, const QString &area)
{
    return CheckedWrite::exec(parent,
                              QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, "
                                             "area) VALUES (%1, %2, %3, %4)")
                                  .arg(newKey, houseCode, QString::number(year), area));
}

QString nextKey()
{
    return nextKeyValue(QStringLiteral("SELECT max(addition_code) FROM %1house_additions").arg(tablePrefix));
}

} // namespace HouseAreaRows
