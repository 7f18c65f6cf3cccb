#include "databasebackup.h"

#include "database.h"
#include "dbconnection.h"
#include "privatefiles.h"
#include "shellmessages.h"
#include "sqliteconnection.h"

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

#include <cerrno>
#include <sqlite3.h>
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

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString lastLine(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// How a run of a client program ended.
struct ProgramRun
{
    bool ok = false;
    bool started = false;
    QString messages;  // what it wrote to its error output (in English: see runClientProgram)
};

// Runs a PostgreSQL client program with the password only in its environment. Its
// messages are asked for in English, whatever the user's locale, so that the program
// can tell a full disk from its words.
ProgramRun runClientProgram(const QString &program, const QStringList &arguments, const QString &password)
{
    QTemporaryFile errorFile;
    errorFile.open();
    errorFile.close();

    PrivateFilesProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(errorFile.fileName());
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(-1))
        return run;
    run.started = true;
    process.waitForFinished(-1);
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.ok) {
        run.messages = readText(errorFile.fileName());
        if (run.messages.trimmed().isEmpty())
            run.messages = QStringLiteral("exit code %1").arg(process.exitCode());
    }
    return run;
}

// The words of a system error of a file that does not fit its disk: no space left, a
// file larger than the system or the user's quota lets it grow.
bool saysDiskFull(const QString &messages)
{
    for (const char *words : {"No space left on device", "File too large", "Disk quota exceeded"}) {
        if (messages.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

// Why a backup was not written and what to do, in Russian.
namespace Reason {

QString diskFull()
{
    return QStringLiteral("на диске не хватает места. Освободите место на диске или укажите в файле Velmora.ini "
                          "папку копий на другом диске (UnloadPath)");
}

QString folderNotWritable(const QString &fileName)
{
    return QStringLiteral("в папке «%1» не удаётся создать файл. Проверьте, что папка есть и у пользователя есть "
                          "право записи в неё, или укажите в файле Velmora.ini другую папку копий (UnloadPath)")
        .arg(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()));
}

QString dumpNotStarted(const QString &program)
{
    return QStringLiteral("программа «%1» не запускается. Укажите в файле Velmora.ini папку программы pg_dump "
                          "(DumpPath)")
        .arg(QDir::toNativeSeparators(program));
}

QString dumpFailed(const QString &messages)
{
    return QStringLiteral("программа pg_dump завершилась с ошибкой. Проверьте, что сервер базы данных доступен и у "
                          "пользователя есть право читать базу; сообщение программы: %1")
        .arg(lastLine(messages));
}

QString copyFailed(const QSqlError &error)
{
    return QStringLiteral("базу данных не удалось скопировать. Сообщите об ошибке в службу поддержки: %1")
        .arg(error.text());
}

} // namespace Reason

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
                         QStringLiteral("Копия базы данных не сохранена в файл «%1»: %2.")
                             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), error));
    }
    return fileName;
}

bool writeDatabaseBackup(const QString &fileName, const QString &dumpPath, const DumpLogin &login, QString *error,
                         bool quiet)
{
    // The backup is written under a temporary name beside its file and takes the file's
    // name only when it is complete: a failed attempt (the dump program empties its
    // file before it even connects) leaves an earlier backup of that name as it was.
    PrivateFiles::Replacement partial(fileName);
    if (!partial.isReady()) {
        if (error)
            *error = Reason::folderNotWritable(fileName);
        return false;
    }
    bool ok = false;
    if (DbDialect::isSqlite(mainDatabase)) {
        BusyIndicator busy(quiet, QStringLiteral(":/img/res/backup_static.png"), QStringLiteral("Идет выгрузка базы"));
        ok = copySqliteDatabase(mainDatabase, partial.temporaryName(), error);
    } else {
        ok = backupDatabase(dumpPath, login, partial.temporaryName(), mainDatabase.databaseName(), quiet, error);
    }
    if (!ok)
        return false;
    QString renameError;
    if (partial.commit(&renameError))
        return true;
    if (error)
        *error = saysDiskFull(renameError) ? Reason::diskFull() : Reason::folderNotWritable(fileName);
    return false;
}

bool backupDatabase(const QString &dumpPath, const DumpLogin &login, const QString &fileName,
                    const QString &databaseName, bool quiet, QString *error)
{
    BusyIndicator busy(quiet, QStringLiteral(":/img/res/backup_static.png"), QStringLiteral("Идет выгрузка базы"));
    QStringList arguments = connectionArguments(login);
    arguments << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b") << QStringLiteral("-v")
              << QStringLiteral("-f") << fileName << QStringLiteral("--") << databaseName;
    const QString program = clientProgramPath(dumpPath, QStringLiteral("pg_dump"));
    const ProgramRun run = runClientProgram(program, arguments, login.password);
    if (!run.ok && error) {
        *error = !run.started                ? Reason::dumpNotStarted(program)
                 : saysDiskFull(run.messages) ? Reason::diskFull()
                                              : Reason::dumpFailed(run.messages);
    }
    return run.ok;
}

bool restoreDatabase(const QString &restorePath, const DumpLogin &login, const QString &fileName,
                     const QString &databaseName, bool quiet, QString *error)
{
    BusyIndicator busy(quiet, QStringLiteral(":/img/res/restore_static.png"), QStringLiteral("Идет загрузка базы"));
    QStringList arguments = connectionArguments(login);
    arguments << QStringLiteral("-v") << QStringLiteral("-d") << databaseName << QStringLiteral("--") << fileName;
    const QString program = clientProgramPath(restorePath, QStringLiteral("pg_restore"));
    const ProgramRun run = runClientProgram(program, arguments, login.password);
    if (!run.ok && error) {
        *error = run.started ? QStringLiteral("программа pg_restore завершилась с ошибкой: %1").arg(lastLine(run.messages))
                             : QStringLiteral("программа «%1» не запускается").arg(QDir::toNativeSeparators(program));
    }
    return run.ok;
}

bool copySqliteDatabase(const QSqlDatabase &db, const QString &fileName, QString *error)
{
    // An empty file is written into (it keeps its permissions); any other is replaced.
    const QFileInfo existing(fileName);
    if (existing.exists() && existing.size() > 0 && !QFile::remove(fileName)) {
        if (error)
            *error = Reason::folderNotWritable(fileName);
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("VACUUM INTO %1").arg(sqlValue(QFileInfo(fileName).absoluteFilePath())))) {
        // A full disk is SQLite's SQLITE_FULL (13), or a failed write whose system error
        // says the file may not grow (a write cut short and then refused).
        const QSqlError failure = query.lastError();
        sqlite3 *handle = sqliteHandle(db);
        const int systemError = handle ? sqlite3_system_errno(handle) : 0;
        const bool full = failure.nativeErrorCode() == QLatin1String("13")
                          || failure.databaseText().startsWith(QLatin1String("database or disk is full"))
                          || systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT;
        if (error)
            *error = full ? Reason::diskFull() : Reason::copyFailed(failure);
        return false;
    }
    return true;
}
