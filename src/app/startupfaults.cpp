#include "startupfaults.h"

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

// The folder the backups are written to: UnloadPath is the beginning of their names,
// relative to the working folder as the backups take it ("Backup/" a folder there,
// "D:/copies/work" names beginning with "work" in "D:/copies").
QString backupFolder(const QString &unloadPath)
{
    const QString named = QDir::current().absoluteFilePath(unloadPath + QLatin1Char('x'));
    return QDir::toNativeSeparators(QFileInfo(named).absolutePath());
}

const QString mapWord = QStringLiteral("адреса из реестра ФИАС (адрес организации) выбрать нельзя, остальная работа "
                                       "идёт как обычно");

} // namespace

QString damagedDatabaseText(const QSqlDatabase &db, const QSqlError &probeError, const QString &unloadPath)
{
    if (!DbDialect::isSqlite(db))
        return QString();
    const QFileInfo file(db.databaseName());
    // An empty file is a database without tables to SQLite: it was cut to nothing.
    if (!isDamagedDatabase(probeError) && !(file.isFile() && file.size() == 0))
        return QString();
    return QObject::tr("Файл базы данных «%1» повреждён (обрезан или испорчен): программа не может с ним работать. "
                       "Восстановите базу из резервной копии: когда программа закрыта у всех пользователей, "
                       "скопируйте на место этого файла последнюю копию «%2_<дата>_….backup» из папки резервных "
                       "копий «%3».")
        .arg(QDir::toNativeSeparators(file.absoluteFilePath()), file.completeBaseName(), backupFolder(unloadPath));
}

QString addressDatabaseText(const QString &name, const QString &error, const QSqlDatabase &main)
{
    if (DbDialect::isSqlite(main)) {
        if (!QFileInfo(name).isFile())
            return QObject::tr("Файл адресной базы данных «%1» не найден: %2. Положите файл адресной базы в папку "
                               "программы или укажите его в ключе FiasBase файла Velmora.ini.")
                .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), mapWord);
        return QObject::tr("Адресная база данных «%1» не открылась (%2): %3. Проверьте файл адресной базы "
                           "или укажите другой в ключе FiasBase файла Velmora.ini.")
            .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), error, mapWord);
    }
    // The server answers the main connection of the same user: it tells what is wrong.
    QSqlQuery query(main);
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

} // namespace StartupFaults
