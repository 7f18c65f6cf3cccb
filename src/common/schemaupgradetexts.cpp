#include "schemaupgradetexts.h"

#include "dbconnection.h"
#include "maintransaction.h"

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SchemaUpgradeTexts {

namespace {

bool sqlStateIs(const QSqlError &error, std::initializer_list<const char *> states)
{
    const QString code = error.nativeErrorCode();
    for (const char *state : states) {
        if (code == QLatin1String(state))
            return true;
    }
    return false;
}

} // namespace

QString failure(const QSqlError &error, const QString &where)
{
    const QString text = error.databaseText();
    if (isReadOnlyDatabase(error) || sqlStateIs(error, {"25006"}))
        return QObject::tr("база данных открыта только для чтения. Проверьте, что у пользователя есть право записи "
                           "в файл базы данных и в его папку (на сервере — что база не только для чтения)");
    if (sqlStateIs(error, {"42501"}))
        return QObject::tr("у пользователя, под которым выполнен вход, нет прав изменять таблицы базы данных. "
                           "Обновить базу может только владелец её таблиц");
    if (isDatabaseBusy(error) || isWriteConflict(error) || sqlStateIs(error, {"55P03", "55006"}))
        return QObject::tr("база данных занята работой других пользователей. Попросите всех выйти из программы и "
                           "запустите обновление снова");
    if (sqlStateIs(error, {"53100"}) || text.startsWith(QLatin1String("database or disk is full")))
        return QObject::tr("на диске базы данных не хватает места");
    if (error.type() == QSqlError::ConnectionError || error.nativeErrorCode().startsWith(QLatin1String("08"))
        || sqlStateIs(error, {"57P01", "57P02", "57P03"}))
        return QObject::tr("связь с сервером базы данных прервалась");
    return QObject::tr("обновление остановила ошибка базы данных в «%1». Сообщите о ней в службу поддержки: %2")
        .arg(where, error.text());
}

QString notUpgraded(const QString &reason)
{
    return QObject::tr("База данных не обновлена, в ней ничего не изменено: %1.").arg(reason);
}

QString ownerRefusal(const QSqlDatabase &db)
{
    if (DbDialect::isSqlite(db))
        return QString();
    QSqlQuery query(db);
    // The owners of the tables whose rights the login does not have: only an owner (or a
    // member of the owning role) may make indexes and change columns.
    if (!query.exec(QStringLiteral("SELECT current_user, tableowner FROM pg_tables "
                                   "WHERE schemaname = current_schema() "
                                   "AND NOT pg_has_role(current_user, tableowner, 'MEMBER') "
                                   "GROUP BY tableowner ORDER BY tableowner")))
        return QString();  // the upgrade itself tells what refuses it
    QString login;
    QStringList owners;
    while (query.next()) {
        login = query.value(0).toString();
        owners << QStringLiteral("«%1»").arg(query.value(1).toString());
    }
    if (owners.isEmpty())
        return QString();
    return QObject::tr("у пользователя «%1» нет прав изменять таблицы базы данных: их владелец — %2. Обновить "
                       "базу может только владелец её таблиц: пусть он войдёт в программу на этой базе "
                       "(или администратор выполнит обновление от его имени)")
        .arg(login, owners.join(QStringLiteral(", ")));
}

QString newerDatabase(int databaseLevel, int upgradeLevel)
{
    return QObject::tr("База данных не обновлена: уровень её схемы %1 выше уровня этого обновления (%2) — "
                       "её уже обновила более новая версия программы.")
        .arg(databaseLevel)
        .arg(upgradeLevel);
}

QString twins(const QStringList &groups)
{
    return notUpgraded(QObject::tr("в ней повторяются записи, которые должны быть единственными"))
        + QLatin1String("\n\n") + groups.join(QLatin1String("\n\n"))
        + QObject::tr("\n\nИсправьте эти записи в прежней версии программы (или попросите об этом администратора "
                      "базы данных) и запустите обновление снова.");
}

} // namespace SchemaUpgradeTexts
