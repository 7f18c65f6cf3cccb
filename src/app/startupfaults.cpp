/*
 * Turns start-up failures into Russian texts that name the file or database concerned and the
 * remedy; the texts are returned, not shown here. An empty result from the two damage checks means
 * that the fault is not the kind they describe. Two functions gather evidence with a query of
 * their own: one asks the main connection about the address database on the server, the other
 * reads from the opened address file itself.
 */
#include "startupfaults.h"

#include "damageddatabase.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace StartupFaults {

namespace {

// Every address-database text below inserts this clause after a colon, hence the small first
// letter and no full stop.
const QString mapWord = QStringLiteral("адреса из реестра ФИАС (адрес организации) выбрать нельзя, остальная работа "
                                       "идёт как обычно");

} // namespace

QString settingsWithoutKeysText(const QString &path)
{
    return QObject::tr("Файл настроек «%1» не содержит ни одной настройки программы (ключей Base, User, Server и "
                       "других): он испорчен или это файл другого вида. Восстановите его из копии или запишите в "
                       "него настройки входа, например строки «Base=velmora.db» и «User=имя пользователя» (ключи "
                       "описаны в README программы, раздел «Settings»), и запустите программу снова.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString damagedDatabaseText(const QSqlDatabase &db, const QSqlError &probeError, const QString &unloadPath)
{
    // Damage is judged on a file, so a server database gets the empty answer before its name is
    // used as a path.
    if (!DbDialect::isSqlite(db))
        return QString();
    // The isFile() test matters because QFileInfo also gives size 0 for a path that does not
    // exist, and that is not an emptied file.
    const QFileInfo file(db.databaseName());
    // An empty file is a database without tables to SQLite: it was cut to nothing.
    if (!isDamagedDatabase(probeError) && !(file.isFile() && file.size() == 0))
        return QString();
    return DamagedDatabase::text(file.filePath(), unloadPath);
}

QString addressDatabaseText(const QString &name, const QString &error, const QSqlDatabase &main)
{
    // With an SQLite main database the address database is a file too, so its name is a path here
    // and a database name further down.
    if (DbDialect::isSqlite(main)) {
        if (!QFileInfo(name).isFile())
            return QObject::tr("Файл адресной базы данных «%1» не найден: %2. Положите файл адресной базы в папку "
                               "программы или укажите его в ключе FiasBase файла Velmora.ini.")
                .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), mapWord);
        // One arg call fills all the places, so a "%2" inside the path or the driver's text is not
        // taken for a placeholder.
        return QObject::tr("Адресная база данных «%1» не открылась (%2): %3. Проверьте файл адресной базы "
                           "или укажите другой в ключе FiasBase файла Velmora.ini.")
            .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), error, mapWord);
    }
    // The server answers the main connection of the same user: it tells what is wrong.
    QSqlQuery query(main);
    // No row means no such database, false means no CONNECT right. A closed main connection, a
    // failed query or a right that is there falls through to the general text with the server's
    // answer.
    if (main.isOpen() && query.exec(QStringLiteral("SELECT has_database_privilege(datname, 'CONNECT') FROM pg_database WHERE datname = %1")
                       .arg(sqlValue(name)))) {
        if (!query.next())
            return QObject::tr("Адресной базы данных «%1» на сервере нет: %2. Попросите администратора создать её "
                               "или укажите в ключе FiasBase файла Velmora.ini имя существующей адресной базы.")
                .arg(name, mapWord);
        if (!query.value(0).toBool())
            return QObject::tr("У пользователя нет права подключаться к адресной базе данных «%1»: %2. Попросите "
                               "администратора сервера дать это право.")
                .arg(name, mapWord);
    }
    return QObject::tr("Адресная база данных «%1» на сервере не открылась: %2. Обратитесь к администратору сервера "
                       "(ответ сервера: %3).")
        .arg(name, mapWord, maskPasswords(error));
}

QString damagedAddressDatabaseText(const QSqlDatabase &fias)
{
    if (!fias.isOpen() || !DbDialect::isSqlite(fias))
        return QString();
    QSqlQuery probe(fias);
    // SQLite opens a file without reading its content, so a file of another kind shows itself only
    // when a first statement needs the schema.
    if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return QString();
    return QObject::tr("Файл адресной базы данных «%1» повреждён или не является базой данных: %2. Замените его "
                       "исправной копией из поставки программы или укажите другой файл в ключе FiasBase файла "
                       "Velmora.ini.")
        .arg(QDir::toNativeSeparators(QFileInfo(fias.databaseName()).absoluteFilePath()), mapWord);
}

} // namespace StartupFaults
