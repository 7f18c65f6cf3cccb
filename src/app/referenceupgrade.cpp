#include "referenceupgrade.h"

#include "appglobals.h"
#include "database.h"
#include "preparedstatement.h"
#include "schemaupgradetexts.h"
#include "sqltextbuilders.h"
#include "storedlinks.h"
#include "storedrowplaces.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ReferenceUpgrade", text);
}

// One row that names a record that is not there, as the notes say it.
struct DanglingRow
{
    QString place;
    QString key;
    bool shown = true;
    // Where a row that no window shows is in the database: the column that picks it
    // out and its value (the row's own key, or, for a table without one, the column that
    // names what is gone: every row of that value names it).
    QString column;
    QString value;
};

// The rows of `link` that name a record that is not there (one per place and key; an
// empty key names none), each where the user finds it; with a `condition` (SQL over R),
// the rows it picks out instead.
bool findDanglingRows(QSqlDatabase &db, const StoredLink &link, QList<DanglingRow> *rows, QString *error,
                      const QString &condition = QString())
{
    const StoredRowPlace where = StoredRowPlaces::of(QLatin1String(link.table));
    if (where.from.isEmpty()) {
        *error = tr("Ссылки таблицы %1 не проверены: не известно, где её строки видны в программе.")
                     .arg(QLatin1String(link.table));
        return false;
    }
    // A row whose owners are gone is named by itself (and its key), the others by their place.
    const QString place = where.ownerless.isEmpty()
        ? where.place
        : QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END").arg(where.found, where.ownerless, where.place);
    const QString rowKey = where.key.isEmpty() || where.ownerless.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("CASE WHEN %1 IS NULL THEN %2 END").arg(where.found, where.key);
    const QString shown = where.ownerless.isEmpty() ? QStringLiteral("1")
                                                    : QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END").arg(where.found);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString picked = !condition.isEmpty()
        ? condition
        : QStringLiteral("R.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2%3 B WHERE B.%4 = R.%1)")
              .arg(QLatin1String(link.column), tablePrefix, QLatin1String(link.book->table),
                   QLatin1String(link.book->keyColumn));
    const QString statement = QStringLiteral("SELECT DISTINCT %1, R.%2, %3, %4 FROM %5 WHERE %6 ORDER BY 1, 2, 3")
                                  .arg(place, QLatin1String(link.column), rowKey, shown, where.from, picked);
    if (!query.exec(statement)) {
        *error = tr("Ссылки таблицы %1 не проверены: %2.").arg(QLatin1String(link.table), failureText(query.lastError()));
        return false;
    }
    while (query.next()) {
        const QString ownKey = variantText(query.value(2));
        const QString at = ownKey.isEmpty() ? variantText(query.value(0))
                                            : tr("%1 (запись с кодом %2)").arg(variantText(query.value(0)), ownKey);
        const QString key = variantText(query.value(1));
        const QString keyColumn = where.key.mid(where.key.indexOf(QLatin1Char('.')) + 1);
        *rows << DanglingRow{at, key, link.kind == StoredLink::Reference && where.shown && query.value(3).toInt() != 0,
                             ownKey.isEmpty() ? QLatin1String(link.column) : keyColumn,
                             ownKey.isEmpty() ? key : ownKey};
    }
    return true;
}

// The note of a row of `link` that names what is not there.
QString danglingNote(const StoredLink &link, const DanglingRow &row)
{
    const QString named = QCoreApplication::translate("StoredLinks", link.named);
    const QString what = link.kind == StoredLink::Owner
        ? tr("%1: нет в базе того, к чему относится запись, — %2 с кодом %3.").arg(row.place, named, row.key)
        : tr("%1: нет в базе — %2 с кодом %3.").arg(row.place, named, row.key);
    if (row.shown)
        return what + QLatin1Char(' ') + tr("Запись оставлена как есть: выберите в ней другое значение.");
    return what + QLatin1Char(' ')
        + tr("Запись оставлена как есть: ни одно окно программы её не показывает, исправить или удалить её может "
             "администратор базы данных (таблица %1, %2 = %3).")
              .arg(QLatin1String(link.table), row.column, row.value);
}

QString shownRowsHeading()
{
    return tr("Записи, которые ссылаются на то, чего нет в базе: прежние версии программы не проверяли, осталась ли "
              "запись, на которую ссылаются. Обновление ничего в них не изменило. Откройте каждую там, где указано: "
              "такое поле помечено «нет в списке»; выберите в нём другое значение или удалите запись. Пока значение "
              "не выбрано, сохранение записи оставляет его как есть.");
}

QString hiddenRowsHeading()
{
    return tr("Записи, которые ни одно окно программы не показывает: то, к чему они относятся или на что ссылаются, "
              "удалено прежними версиями программы. Обновление оставило их как есть; исправить или удалить их может "
              "администратор базы данных.");
}

QString spacedNumbersHeading()
{
    return tr("Номера документов, оставленные с пробелами вокруг: у другого документа той же даты такой номер уже "
              "есть без пробелов.");
}

// A kind of numbered document: its table, columns and how the notes name it.
struct NumberedKind
{
    const char *table;
    const char *key;
    const char *date;
    const char *number;
    const char *place;
};

// The numbers of one kind without the spaces around them, where that gives no two
// documents of one date one number; the others named.
bool trimNumbers(QSqlDatabase &db, const NumberedKind &kind, QStringList *notes, QString *error)
{
    const auto failed = [&](const QSqlQuery &query) {
        *error = tr("Номера документов (%1) не исправлены: %2.").arg(tr(kind.place), failureText(query.lastError()));
        return false;
    };
    struct Row {
        QString key;
        QString date;
        QString shownDate;
        QString number;
    };
    QList<Row> rows;
    // (date, number without spaces): whether a stored number is so already.
    QHash<QString, bool> taken;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1, CAST(%2 AS TEXT), %3, %4 FROM %5%6 WHERE %3 IS NOT NULL ORDER BY %1")
                            .arg(QLatin1String(kind.key), QLatin1String(kind.date), QLatin1String(kind.number),
                                 sqlDateText(QLatin1String(kind.date)), tablePrefix, QLatin1String(kind.table))))
            return failed(query);
        while (query.next()) {
            // The day: a date stored with a time is of the same day as the date alone.
            const Row row{variantText(query.value(0)), variantText(query.value(1)).left(10),
                          variantText(query.value(3)), variantText(query.value(2))};
            if (row.number == row.number.trimmed())
                taken.insert(row.date + QLatin1Char('\n') + row.number, true);
            else
                rows << row;
        }
    }
    QSqlQuery write(db);
    if (!prepareStatement(write, QStringLiteral("UPDATE %1%2 SET %3 = ? WHERE %4 = ?")
                                     .arg(tablePrefix, QLatin1String(kind.table), QLatin1String(kind.number),
                                          QLatin1String(kind.key))))
        return failed(write);
    for (const Row &row : qAsConst(rows)) {
        const QString trimmed = row.number.trimmed();
        const QString pair = row.date + QLatin1Char('\n') + trimmed;
        if (taken.contains(pair)) {
            notes->append(tr("%1: номер «%2» от %3 оставлен с пробелами — номер %4 от этой даты уже есть у другого "
                             "документа. Дайте одному из них другой номер.")
                              .arg(tr(kind.place), row.number, row.shownDate, trimmed));
            continue;
        }
        if (!execPrepared(write, {trimmed, row.key.toLongLong()}))
            return failed(write);
        taken.insert(pair, true);
    }
    return true;
}

} // namespace

namespace {

// The rows that the notes tell the administrator to delete, and those that then would be
// left under them or naming them: each named as well, so that the statements of the notes
// leave no row without its owner and none that names a row they delete.
class RowsToDelete
{
public:
    RowsToDelete(QSqlDatabase &db, QString *error)
        : db(db)
        , error(error)
    {
    }

    // The rows a note names as only the administrator can delete them (`row` of `link`).
    bool add(const StoredLink &link, const DanglingRow &row)
    {
        const QString table = QLatin1String(link.table);
        const QString keyColumn = ownKeyColumn(table);
        if (keyColumn.isEmpty())
            return true;
        if (row.column.compare(keyColumn, Qt::CaseInsensitive) == 0)
            return addKeys(table, {row.value});
        QStringList keys;
        if (!rowKeys(table, keyColumn, QStringLiteral("R.%1 = %2").arg(row.column, sqlNumber(row.value)), &keys))
            return false;
        return addKeys(table, keys);
    }

    // Names every row that belongs to a row to be deleted, at any depth (`hidden`), and then
    // every other row that names one (`shown` where a window shows it).
    bool nameRowsBelowAndNaming(QStringList *shown, QStringList *hidden)
    {
        for (bool grew = true; grew;) {
            grew = false;
            for (const StoredLink *link : StoredLinks::all()) {
                if (link->kind != StoredLink::Owner)
                    continue;
                QStringList parents;
                for (const QString &key : keysOf(QLatin1String(link->book->table))) {
                    if (!looked[link].contains(key)) {
                        looked[link].insert(key);
                        parents << key;
                    }
                }
                if (parents.isEmpty())
                    continue;
                const QString underParents =
                    QStringLiteral("R.%1 IN (%2)").arg(QLatin1String(link->column), parents.join(QLatin1String(", ")));
                const QString table = QLatin1String(link->table);
                const QString keyColumn = ownKeyColumn(table);
                QString condition = underParents;
                if (!keyColumn.isEmpty()) {
                    QStringList keys;
                    if (!rowKeys(table, keyColumn, underParents + notAmong(table, keyColumn), &keys))
                        return false;
                    if (keys.isEmpty())
                        continue;
                    condition += QStringLiteral(" AND R.%1 IN (%2)").arg(keyColumn, keys.join(QLatin1String(", ")));
                    if (!addKeys(table, keys))
                        return false;
                    grew = true;
                }
                QList<DanglingRow> rows;
                if (!findDanglingRows(db, *link, &rows, error, condition))
                    return false;
                for (const DanglingRow &row : qAsConst(rows))
                    *hidden << note(*link, row);
            }
        }
        for (const StoredLink *link : StoredLinks::all()) {
            const QStringList parents = keysOf(QLatin1String(link->book->table));
            if (link->kind != StoredLink::Reference || parents.isEmpty())
                continue;
            const QString table = QLatin1String(link->table);
            const QString keyColumn = ownKeyColumn(table);
            QList<DanglingRow> rows;
            if (!findDanglingRows(db, *link, &rows, error,
                                  QStringLiteral("R.%1 IN (%2)").arg(QLatin1String(link->column),
                                                                     parents.join(QLatin1String(", ")))
                                      + (keyColumn.isEmpty() ? QString() : notAmong(table, keyColumn))))
                return false;
            for (const DanglingRow &row : qAsConst(rows))
                (row.shown ? *shown : *hidden) << note(*link, row);
        }
        return true;
    }

private:
    // The key column by which other rows name the rows of `table`; empty for a table whose
    // rows no other row names.
    static QString ownKeyColumn(const QString &table)
    {
        for (const StoredLink *link : StoredLinks::all()) {
            if (table.compare(QLatin1String(link->book->table), Qt::CaseInsensitive) == 0)
                return QLatin1String(link->book->keyColumn);
        }
        return QString();
    }

    // A key as SQL: the keys are whole numbers; anything else picks out no row.
    static QString sqlNumber(const QString &value)
    {
        bool whole = false;
        value.toLongLong(&whole);
        return whole ? value : QStringLiteral("NULL");
    }

    QStringList keysOf(const QString &table) const { return keys.value(table.toLower()); }

    // " AND R.<key> NOT IN (…)": the rows of `table` not already to be deleted.
    QString notAmong(const QString &table, const QString &keyColumn) const
    {
        const QStringList known = keysOf(table);
        return known.isEmpty() ? QString()
                               : QStringLiteral(" AND R.%1 NOT IN (%2)").arg(keyColumn, known.join(QLatin1String(", ")));
    }

    bool addKeys(const QString &table, const QStringList &added)
    {
        QStringList &known = keys[table.toLower()];
        for (const QString &key : added) {
            const QString number = sqlNumber(key);
            if (number != QLatin1String("NULL") && !known.contains(number))
                known << number;
        }
        return true;
    }

    bool rowKeys(const QString &table, const QString &keyColumn, const QString &condition, QStringList *found)
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT R.%1 FROM %2%3 R WHERE %4 ORDER BY 1")
                            .arg(keyColumn, tablePrefix, table, condition))) {
            *error = tr("Ссылки таблицы %1 не проверены: %2.").arg(table, failureText(query.lastError()));
            return false;
        }
        while (query.next())
            *found << variantText(query.value(0));
        return true;
    }

    // The note of a row of `link` that belongs to, or names, a row to be deleted.
    static QString note(const StoredLink &link, const DanglingRow &row)
    {
        const QString named = QCoreApplication::translate("StoredLinks", link.named);
        const QString what = link.kind == StoredLink::Owner
            ? tr("%1: относится к записи, которую эти замечания велят удалить, — %2 с кодом %3.")
                  .arg(row.place, named, row.key)
            : tr("%1: ссылается на запись, которую эти замечания велят удалить, — %2 с кодом %3.")
                  .arg(row.place, named, row.key);
        if (row.shown)
            return what + QLatin1Char(' ')
                + tr("Запись оставлена как есть: выберите в ней другое значение или удалите её.");
        return what + QLatin1Char(' ')
            + tr("Запись оставлена как есть: ни одно окно программы её не показывает, удалить её может администратор "
                 "базы данных (таблица %1, %2 = %3).")
                  .arg(QLatin1String(link.table), row.column, row.value);
    }

    QSqlDatabase &db;
    QString *error;
    // Per table (in lower case) the keys of its rows to be deleted.
    QHash<QString, QStringList> keys;
    // Per link of owners, the keys of the owners whose rows it has looked for.
    QHash<const StoredLink *, QSet<QString>> looked;
};

} // namespace

bool upgradeReferencesAndNumbers(QSqlDatabase &db, QStringList *notes, QString *error)
{
    static const NumberedKind kinds[] = {
        {"zv_inspection_sheets", "sheet_key", "sheet_date", "sheet_number",
         QT_TR_NOOP("«Операции» → «Ведомости осмотров»")},
        {"zv_work_plans", "plan_key", "plan_date", "plan_number", QT_TR_NOOP("«Операции» → «Планы работ»")},
        {"ZV_Orders", "order_key", "order_date", "order_number", QT_TR_NOOP("«Операции» → «Наряд-заказы»")},
        {"zv_Smeta", "Smeta_key", "Smeta_date", "Smeta_number", QT_TR_NOOP("«Операции» → «Сметы»")},
    };
    QStringList spaced;
    for (const NumberedKind &kind : kinds) {
        if (!trimNumbers(db, kind, &spaced, error))
            return false;
    }
    QStringList shown;
    QStringList hidden;
    RowsToDelete toDelete(db, error);
    for (const StoredLink *link : StoredLinks::all()) {
        QList<DanglingRow> rows;
        if (!findDanglingRows(db, *link, &rows, error))
            return false;
        for (const DanglingRow &row : qAsConst(rows)) {
            (row.shown ? shown : hidden) << danglingNote(*link, row);
            if (!row.shown && !toDelete.add(*link, row))
                return false;
        }
    }
    if (!toDelete.nameRowsBelowAndNaming(&shown, &hidden))
        return false;
    *notes << SchemaUpgradeTexts::explainedNotes(spacedNumbersHeading(), spaced)
           << SchemaUpgradeTexts::explainedNotes(shownRowsHeading(), shown)
           << SchemaUpgradeTexts::explainedNotes(hiddenRowsHeading(), hidden);
    return true;
}
