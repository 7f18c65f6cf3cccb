/*
 * Starts the office program in two ways: a blocking headless run under a throwaway profile, and a
 * window that is left to the user and merely observed. Both reset lastExitCode and lastError first
 * and leave the reason of a failure there; a failure of the window after its start goes to a
 * callback instead.
 */
#include "officeprocess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString OfficeProcess::findProgram()
{
    // The order is the preference: "libreoffice" is looked up when "soffice" is not found.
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
    // Stays -1 until the program has ended by itself, so a failed start, a timeout or a crash is
    // not taken for an exit code.
    lastExitCode = -1;
    lastError.clear();

    // Declared before the QProcess, hence destroyed after it: the folder is removed when the
    // process no longer uses it.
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
        lastError = QStringLiteral("Программа электронных таблиц не запустилась: %1.").arg(process.errorString());
        return false;
    }
    if (!process.waitForFinished(timeoutMs)) {
        lastError = QStringLiteral("Программа электронных таблиц не завершилась за %1 с.").arg(timeoutMs / 1000);
        process.kill();
        // Waits for the killed process to be gone before the profile folder is removed.
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        lastError = QStringLiteral("Программа электронных таблиц завершилась аварийно.");
        return false;
    }
    lastExitCode = process.exitCode();
    if (lastExitCode != 0) {
        // Standard output serves as the reason when the error output is blank.
        lastError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (lastError.isEmpty())
            lastError = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        return false;
    }
    return true;
}

QString OfficeProcess::failureText() const
{
    return failureText(lastExitCode, lastError);
}

QString OfficeProcess::failureText(int exitCode, const QString &errorText)
{
    // Without a positive exit code the error text is already a whole sentence and gets no heading
    // line.
    if (exitCode <= 0)
        return errorText;
    QString text = QStringLiteral("Программа электронных таблиц завершилась с ошибкой (код %1).").arg(exitCode);
    if (!errorText.isEmpty())
        text += QLatin1Char('\n') + errorText;
    return text;
}

bool OfficeProcess::startWatched(const QStringList &arguments, std::function<void(const QString &)> failed,
                                 int watchMs, std::function<void()> ended)
{
    lastExitCode = -1;
    lastError.clear();
    // Not detached, so that its end can be seen; without a parent, and left alone when
    // the application ends, so that the user's window stays. Its output goes nowhere:
    // no pipe to this side that could break when the application is gone.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        lastError = QStringLiteral("Программа электронных таблиц не запустилась: %1.").arg(process->errorString());
        delete process;
        return false;
    }
    QElapsedTimer running;
    running.start();
    // The callbacks and the started timer are copied, and no this is captured; the failureText
    // used here is static. The OfficeProcess may therefore be destroyed before the program ends.
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, failed, ended, running, watchMs](int code, QProcess::ExitStatus status) {
                         // Deleted later because the object is still emitting this signal.
                         process->deleteLater();
                         // With 30000 ms, exit code 1 after 31 s is not reported as a failure;
                         // ended is called all the same.
                         if (running.elapsed() <= watchMs && failed) {
                             if (status != QProcess::NormalExit)
                                 failed(QStringLiteral("Программа электронных таблиц завершилась аварийно."));
                             else if (code != 0)
                                 failed(failureText(code, QString()));
                         }
                         if (ended)
                             ended();
                     });
    return true;
}
