#pragma once
// Runs the office suite's program (LibreOffice "soffice"): headless jobs synchronously
// with a private profile of their own, so that a window the user already has open
// neither swallows nor disturbs the job, and windows for the user without waiting for
// them, watched for an early failure.
#include <QString>
#include <QStringList>

#include <functional>

class OfficeProcess
{
public:
    // The full path of the program found on PATH ("soffice", else "libreoffice");
    // empty when the suite is not installed.
    static QString findProgram();

    explicit OfficeProcess(const QString &program);

    // Runs the program with "--headless --norestore" and the arguments and waits for it.
    // True when it started and ended by itself with exit code 0.
    bool runHeadless(const QStringList &arguments, int timeoutMs = 300000);

    // Starts the program with the arguments for the user and does not wait, but keeps an
    // eye on it for watchMs: when it ends with an error within that time (an exit code
    // other than 0, or a crash), failed gets the reason in words (failureText). Whenever
    // it ends (within that time or later, while the application runs), ended is called
    // after that. The program is never ended by this side, not even when the application
    // quits. False, with errorText, when it does not start.
    bool startWatched(const QStringList &arguments, std::function<void(const QString &reason)> failed,
                      int watchMs = 30000, std::function<void()> ended = nullptr);

    // After a failure: the process's exit code (-1 when it did not end by itself)
    // and a text saying what went wrong (the program's error output when it has one).
    int exitCode() const { return lastExitCode; }
    QString errorText() const { return lastError; }

    // The last failure in words for the user: "Программа электронных таблиц завершилась
    // с ошибкой (код 3)." and the program's error output on the next line, or the reason
    // it did not start or end.
    QString failureText() const;
    static QString failureText(int exitCode, const QString &errorText);

private:
    QString program;
    int lastExitCode = -1;
    QString lastError;
};
