#include "damageddatabase.h"

#include "database.h"
#include "dbconnection.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>

namespace DamagedDatabase {

namespace {

QString &runUnloadPath()
{
    static QString path;
    return path;
}

// The folder the backups are written to: UnloadPath is the beginning of their names,
// relative to the working folder as the backups take it ("Backup/" a folder there,
// "D:/copies/work" names beginning with "work" in "D:/copies").
QString backupFolder(const QString &unloadPath)
{
    const QString named = QDir::current().absoluteFilePath(unloadPath + QLatin1Char('x'));
    return QDir::toNativeSeparators(QFileInfo(named).absolutePath());
}

} // namespace

void setUnloadPath(const QString &unloadPath)
{
    runUnloadPath() = unloadPath;
}

QString text(const QString &fileName, const QString &unloadPath)
{
    const QFileInfo file(fileName);
    return QObject::tr("Файл базы данных «%1» повреждён (обрезан или испорчен): программа не может с ним работать. "
                       "Восстановите базу из резервной копии: когда программа закрыта у всех пользователей, "
                       "скопируйте на место этого файла последнюю копию «%2_<дата>_….backup» из папки резервных "
                       "копий «%3».")
        .arg(QDir::toNativeSeparators(file.absoluteFilePath()), file.completeBaseName(), backupFolder(unloadPath));
}

QString textOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !DbDialect::isSqlite(db))
        return QString();
    if (db.connectionName() == mainDatabase.connectionName())
        return text(db.databaseName(), runUnloadPath());
    return QObject::tr("Файл базы данных «%1» повреждён (обрезан или испорчен): программа не может его прочитать. "
                       "Замените его исправной копией.")
        .arg(QDir::toNativeSeparators(QFileInfo(db.databaseName()).absoluteFilePath()));
}

QString textOfMain()
{
    return textOf(mainDatabase);
}

} // namespace DamagedDatabase
