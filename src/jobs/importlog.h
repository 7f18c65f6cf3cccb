#pragma once
// The log of one run of a jobs import: the lines shown in the window's log and the
// entries of the run's file "Reports/log_<time>.txt" (UTF-8 without byte-order mark;
// every entry after the first begins with a line feed, so the file ends without one),
// and the count of what failed.
//
// The file, made new for its owner only, stays open for the run and is written out after
// every committed norm table. When "Reports" cannot be made or the file cannot be
// created, the user is told at the start; a write that fails (a full disk) is told once
// and the incomplete file removed. Either way the run goes on without the file: the
// window still shows its lines and the count still counts.
#include <QFile>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

class ImportLog
{
public:
    // Width of the indentation of failure lines: 22 spaces in the norm import, 21 in the
    // direct-expense import.
    ImportLog(QPlainTextEdit *screen, int indentWidth);
    ~ImportLog();

    // Names and creates the file and writes "Начата загрузка <time>".
    void start();
    // The same with the file of that name.
    void startFile(const QString &fileName);
    // "Закончена загрузка <time>. Произошло ошибок: <count>" in the file and, after an
    // empty line, on screen; then the file is closed.
    void finish();

    // A line on screen and the same entry in the file.
    void line(const QString &text);
    // The same, indented.
    void indentedLine(const QString &text);
    // Only on screen.
    void screenLine(const QString &text);
    // Only in the file, indented.
    void indentedEntry(const QString &text);

    // The line that heads what a norm table logs, held until the table logs a line or an
    // entry of its own and then written before it (with the screen lines that came with it
    // meanwhile); dropped with them when the table logs nothing: a norm table the run
    // leaves as it was is not logged.
    void holdHeading(const QString &text);
    void dropHeading();

    void countError() { ++errorCount; }
    int errors() const { return errorCount; }
    QString fileName() const { return file.fileName(); }

    // Shows the lines gathered so far and writes the file's entries out: before a
    // question or a message interrupts the run, and at its end. (The window is not
    // repainted while a run lasts, so showing them earlier would only cost time.)
    void flush();
    // Writes the file's entries out, after a committed norm table, and tells a write of
    // the file that failed since the last checkpoint.
    void checkpoint();

    // What the log holds at a moment: a run can take back the lines, entries and counted
    // failures written after it (a norm table written again after a question), as long
    // as nothing was flushed in between.
    struct Mark
    {
        int screenLines = 0;
        qint64 filePosition = -1;
        int errors = 0;
    };
    Mark mark() const;
    void revert(const Mark &mark);

    // "yyyy-MM-dd-hh.mm.ss.zzz" of now.
    static QString timeStamp();

private:
    void entry(const QString &text);
    // Writes the held heading and its screen lines out before a line of the table.
    void releaseHeading();
    // Reports a failed write of the file once, removes it and drops its further entries.
    void checkWritten();
    // The message box that tells the run's file is not written, and why.
    void tellNotWritten(const QString &reason, bool removed);
    // Tells a failed write that checkWritten noted, once.
    void tellFailedWrite();
    QString indented(const QString &text) const;

    QPlainTextEdit *screen;
    QString indent;
    QFile file;
    bool fileOpen = false;
    QString failedWrite;  // why the file could not be written, until told
    bool failedFileRemoved = false;
    QStringList pendingScreen;
    QString heading;               // held, empty when none
    QStringList headingScreenLines;  // screen lines held with it
    int errorCount = 0;
};
