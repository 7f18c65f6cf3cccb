#pragma once
// Runs the office suite's program (LibreOffice "soffice"): headless jobs synchronously
// with a private profile of their own, so that a window the user already has open
// neither swallows nor disturbs the job, and windows for the user detached.
#include <QString>
#include <QStringList>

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

    // Starts the program with the arguments for the user and does not wait.
    bool startDetached(const QStringList &arguments);

    // After a failure: the process's exit code (-1 when it did not end by itself)
    // and a text saying what went wrong (the program's error output when it has one).
    int exitCode() const { return lastExitCode; }
    QString errorText() const { return lastError; }

private:
    QString program;
    int lastExitCode = -1;
    QString lastError;
};
