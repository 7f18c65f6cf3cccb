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

QString readOnly()
{
    return QObject::tr("база данных открыта только для чтения. Проверьте, что у пользователя есть право записи "
                       "в файл базы данных и в его папку (на сервере — что база не только для чтения)");
}

} // namespace

QString knownFailure(const QSqlError &error)
{
    const QString text = error.databaseText();
    if (isReadOnlyDatabase(error) || sqlStateIs(error, {"25006"}))
        return readOnly();
    if (sqlStateIs(error, {"42501"}))
        return QObject::tr("у пользователя, под которым выполнен вход, нет прав изменять таблицы базы данных. "
                           "Обновить базу может только владелец её таблиц");
    if (isDatabaseBusy(error) || isWriteConflict(error) || sqlStateIs(error, {"55P03", "55006"}))
        return QObject::tr("база данных занята работой других пользователей. Попросите всех выйти из программы и "
                           "запустите обновление снова");
    if (sqlStateIs(error, {"53100"}) || text.startsWith(QLatin1String("database or disk is full")))
        return QObject::tr("на диске базы данных не хватает места");
    // The server's states of a connection gone (the SQLite driver marks any failed step a
    // connection error: the type tells nothing).
    if (error.nativeErrorCode().startsWith(QLatin1String("08")) || sqlStateIs(error, {"57P01", "57P02", "57P03"}))
        return lostConnection();
    return QString();
}

QString failure(const QSqlError &error, const QString &where)
{
    const QString known = knownFailure(error);
    if (!known.isEmpty())
        return known;
    return QObject::tr("обновление остановила ошибка базы данных в «%1». Сообщите о ней в службу поддержки: %2")
        .arg(where, error.text());
}

QString lostConnection()
{
    return QObject::tr("связь с сервером базы данных прервалась");
}

QString waitingForAnotherUpgrade()
{
    return QObject::tr("Эту базу данных сейчас обновляет программа другого пользователя. Обновление продолжится, как "
                       "только та программа закончит (ожидание — не дольше минуты): если она уже обновила базу, "
                       "обновлять её второй раз не придётся.");
}

QString notUpgraded(const QString &reason)
{
    QString said = reason;
    while (said.endsWith(QLatin1Char('.')))
        said.chop(1);
    return QObject::tr("База данных не обновлена, в ней ничего не изменено: %1.").arg(said);
}

QString readOnlyRefusal(QSqlDatabase &db)
{
    if (!DbDialect::isSqlite(db)) {
        QSqlQuery query(db);
        const bool readOnlySession = query.exec(QStringLiteral("SELECT current_setting('transaction_read_only')"))
                                     && query.next() && query.value(0).toString() == QLatin1String("on");
        return readOnlySession ? readOnly() : QString();
    }
    // SQLite opens a file its user may not write for reading only, and makes no journal
    // in a folder its user may not write: a change of the schema, taken back at once,
    // tells both. A database busy with other users' work is no refusal here (the upgrade
    // waits for it and tells it).
    QSqlError error;
    if (!MainTransaction::beginOn(db, &error))
        return isReadOnlyDatabase(error) ? readOnly() : QString();
    QSqlQuery probe(db);
    const bool wrote = probe.exec(QStringLiteral("CREATE TABLE zv_upgrade_write_probe (probe INTEGER)"));
    error = probe.lastError();
    probe.finish();
    db.rollback();
    return !wrote && isReadOnlyDatabase(error) ? readOnly() : QString();
}

QString upgradeRefusal(QSqlDatabase &db)
{
    const QString refusal = readOnlyRefusal(db);
    return refusal.isEmpty() ? ownerRefusal(db) : refusal;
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

QStringList explainedNotes(const QString &explanation, const QStringList &remarks)
{
    QStringList notes = remarks;
    if (!notes.isEmpty())
        notes.first().prepend(explanation + QLatin1Char('\n'));
    return notes;
}

} // namespace SchemaUpgradeTexts
