#include "officeprocess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString OfficeProcess::findProgram()
{
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

OfficeProcess::OfficeProcess(const QString &program) : program(program) {}

bool OfficeProcess::runHeadless(const QStringList &arguments, int timeoutMs)
{
    lastExitCode = -1;
    lastError.clear();

    QTemporaryDir profile;
    if (!profile.isValid()) {
        lastError = QStringLiteral("Не удалось создать временную папку: %1").arg(profile.errorString());
        return false;
    }
    QStringList all;
    all << QStringLiteral("-env:UserInstallation=%1")
               .arg(QUrl::fromLocalFile(profile.path()).toString())
        << QStringLiteral("--headless") << QStringLiteral("--norestore");
    all << arguments;

    QProcess process;
    process.setProgram(program);
    process.setArguments(all);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        lastError = process.errorString();
        return false;
    }
    if (!process.waitForFinished(timeoutMs)) {
        lastError = QStringLiteral("Программа не завершилась за %1 с").arg(timeoutMs / 1000);
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        lastError = process.errorString();
        return false;
    }
    lastExitCode = process.exitCode();
    if (lastExitCode != 0) {
        lastError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (lastError.isEmpty())
            lastError = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        return false;
    }
    return true;
}

bool OfficeProcess::startDetached(const QStringList &arguments)
{
    lastExitCode = -1;
    lastError.clear();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        lastError = process.errorString();
        return false;
    }
    return true;
}
