#include "databasebackup.h"

#include "database.h"
#include "dbconnection.h"
#include "privatefiles.h"
#include "shellmessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSplashScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <memory>

#include <sys/stat.h>

namespace {

// The wait cursor and, unless quiet, a splash screen with a message while a dump runs.
class BusyIndicator
{
public:
    BusyIndicator(bool quiet, const QString &picture, const QString &message)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!quiet) {
            m_splash.reset(new QSplashScreen(QPixmap(picture)));
            m_splash->show();
            m_splash->showMessage(message, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, Qt::black);
            QCoreApplication::processEvents();
        }
    }
    ~BusyIndicator()
    {
        m_splash.reset();
        QApplication::restoreOverrideCursor();
    }

private:
    std::unique_ptr<QSplashScreen> m_splash;
};

QString clientProgramPath(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// A client program whose files are readable by their owner only: a backup archive
// holds the whole database.
class PrivateFilesProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::umask(077); }
};

QStringList connectionArguments(const DumpLogin &login)
{
    QStringList arguments;
    if (!login.host.isEmpty())
        arguments << QStringLiteral("-h") << login.host;
    if (login.port > 0)
        arguments << QStringLiteral("-p") << QString::number(login.port);
    if (!login.user.isEmpty())
        arguments << QStringLiteral("-U") << login.user;
    // Never ask for a password on a terminal: it comes from the environment or the
    // client's password file.
    arguments << QStringLiteral("-w");
    return arguments;
}

QString lastMessageLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// Runs a PostgreSQL client program with the password only in its environment.
bool runClientProgram(const QString &program, const QStringList &arguments, const QString &password,
                      QString *error)
{
    QTemporaryFile errorFile;
    errorFile.open();
    errorFile.close();

    PrivateFilesProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(errorFile.fileName());
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        if (error)
            *error = QStringLiteral("Программа \"%1\" не запускается").arg(program);
        return false;
    }
    process.waitForFinished(-1);
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error) {
        *error = lastMessageLine(errorFile.fileName());
        if (error->isEmpty())
            *error = QStringLiteral("Программа \"%1\" завершилась с кодом %2").arg(program).arg(process.exitCode());
    }
    return ok;
}

} // namespace

DumpLogin DumpLogin::ofConnection(const QSqlDatabase &db)
{
    DumpLogin login;
    login.host = db.hostName();
    login.port = db.port();
    login.user = db.userName();
    login.password = db.password();
    return login;
}

QString backupFileName(const QString &unloadPath, const QString &databaseName, const QString &moment,
                       bool timeStamp, const QDateTime &now)
{
    const QString date = timeStamp ? now.toString(QStringLiteral("yyyy-MM-dd-hh.mm.ss.zzz"))
                                   : now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString momentPart = moment.isEmpty() ? QString() : QStringLiteral("_") + moment;
    return QStringLiteral("%1%2_%3%4.backup").arg(unloadPath, databaseName, date, momentPart);
}

bool backupDue(const QString &autoUnload, const QString &moment, bool fileExists)
{
    if (autoUnload != QLatin1String("1"))
        return moment.isEmpty();
    if (moment.compare(QLatin1String("before"), Qt::CaseInsensitive) == 0)
        return !fileExists;
    if (moment.compare(QLatin1String("after"), Qt::CaseInsensitive) == 0)
        return true;
    return moment.isEmpty();
}

QString backupDatabaseName(const QSqlDatabase &db)
{
    if (DbDialect::isSqlite(db))
        return QFileInfo(db.databaseName()).completeBaseName();
    return db.databaseName();
}

QString unloadDatabase(const QString &unloadPath, const QString &dumpPath, const DumpLogin &login,
                       const QString &moment, const QString &autoUnload, bool timeStamp, bool skipIfExists)
{
    const QString databaseName = backupDatabaseName(mainDatabase);
    if (!unloadPath.isEmpty())
        QDir().mkdir(unloadPath);
    const QString fileName = backupFileName(unloadPath, databaseName, moment, timeStamp, QDateTime::currentDateTime());
    const bool exists = QFileInfo::exists(fileName);
    if (!timeStamp && skipIfExists && exists)
        return fileName;
    if (!backupDue(autoUnload, moment, exists))
        return fileName;

    QString error;
    if (!writeDatabaseBackup(fileName, dumpPath, login, &error)) {
        showShellMessage(QMessageBox::Warning, nullptr, ShellTexts::warningTitle(),
                         QStringLiteral("Не удалось сохранить копию базы данных в файл \"%1\".\n%2").arg(fileName, error));
    }
    return fileName;
}

bool writeDatabaseBackup(const QString &fileName, const QString &dumpPath, const DumpLogin &login, QString *error)
{
    // The backup is written under a temporary name beside its file and takes the file's
    // name only when it is complete: a failed attempt (the dump program empties its
    // file before it even connects) leaves an earlier backup of that name as it was.
    PrivateFiles::Replacement partial(fileName);
    if (!partial.isReady())
        return partial.commit(error);  // tells why
    bool ok = false;
    if (DbDialect::isSqlite(mainDatabase)) {
        BusyIndicator busy(false, QStringLiteral(":/img/res/backup_static.png"), QStringLiteral("Идет выгрузка базы"));
        ok = copySqliteDatabase(mainDatabase, partial.temporaryName(), error);
    } else {
        ok = backupDatabase(dumpPath, login, partial.temporaryName(), mainDatabase.databaseName(), false, error);
    }
    return ok && partial.commit(error);
}

bool backupDatabase(const QString &dumpPath, const DumpLogin &login, const QString &fileName,
                    const QString &databaseName, bool quiet, QString *error)
{
    BusyIndicator busy(quiet, QStringLiteral(":/img/res/backup_static.png"), QStringLiteral("Идет выгрузка базы"));
    QStringList arguments = connectionArguments(login);
    arguments << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b") << QStringLiteral("-v")
              << QStringLiteral("-f") << fileName << QStringLiteral("--") << databaseName;
    return runClientProgram(clientProgramPath(dumpPath, QStringLiteral("pg_dump")), arguments, login.password, error);
}

bool restoreDatabase(const QString &restorePath, const DumpLogin &login, const QString &fileName,
                     const QString &databaseName, bool quiet, QString *error)
{
    BusyIndicator busy(quiet, QStringLiteral(":/img/res/restore_static.png"), QStringLiteral("Идет загрузка базы"));
    QStringList arguments = connectionArguments(login);
    arguments << QStringLiteral("-v") << QStringLiteral("-d") << databaseName << QStringLiteral("--") << fileName;
    return runClientProgram(clientProgramPath(restorePath, QStringLiteral("pg_restore")), arguments, login.password, error);
}

bool copySqliteDatabase(const QSqlDatabase &db, const QString &fileName, QString *error)
{
    // An empty file is written into (it keeps its permissions); any other is replaced.
    const QFileInfo existing(fileName);
    if (existing.exists() && existing.size() > 0 && !QFile::remove(fileName)) {
        if (error)
            *error = QStringLiteral("Файл \"%1\" не удаляется").arg(fileName);
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("VACUUM INTO %1").arg(sqlValue(QFileInfo(fileName).absoluteFilePath())))) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}
