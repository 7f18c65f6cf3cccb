/*
 * Gathers a run's screen lines in memory and passes the file's entries to QFile as they come; the
 * window gets its lines from flush, in one piece. A run calls start or startFile, then logs lines
 * and entries, then calls finish. A heading waits aside until a line or entry follows it. Write
 * errors are noted where they happen and told later, from checkpoint or finish. mark and revert
 * cut back both the gathered lines and the file, so they depend on the lines not having been shown
 * yet.
 */
#include "importlog.h"

#include "filefaults.h"
#include "privatefiles.h"
#include "programfolder.h"
#include "windowmessage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>

ImportLog::ImportLog(QPlainTextEdit *screen, int indentWidth)
    : screen(screen)
    , indent(indentWidth, QLatin1Char(' '))
{
}

ImportLog::~ImportLog()
{
    // A run that ends without finish still shows its gathered lines here; after finish nothing is
    // left to show or tell.
    flush();
}

QString ImportLog::timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh.mm.ss.zzz"));
}

void ImportLog::start()
{
    errorCount = 0;
    const QString name = QStringLiteral("log_%1.txt").arg(timeStamp());
    const QString folder = reportsFolder();
    if (folder.isEmpty()) {
        // The file is not created, but its name is set so that the message and fileName() can
        // still name the intended path.
        file.setFileName(QDir(programPath(QStringLiteral("Reports"))).filePath(name));
        tellNotWritten(QObject::tr("папку «Reports» не удалось создать"), false);
        return;
    }
    startFile(QDir(folder).filePath(name));
}

void ImportLog::startFile(const QString &fileName)
{
    errorCount = 0;
    file.setFileName(fileName);
    // Made new for its owner only: an earlier file or a link planted under the name is
    // neither followed nor written over.
    fileOpen = PrivateFiles::createNew(&file);
    if (!fileOpen) {
        const QFileInfo info(fileName);
        // isSymLink is asked as well because exists() follows a link and is false for one whose
        // target is missing.
        tellNotWritten(info.exists() || info.isSymLink() ? QObject::tr("под этим именем уже есть файл")
                                                         : FileFaults::reason(file, FileFaults::Access::Write),
                       false);
        return;
    }
    // The one entry without a line feed before it; entry() puts one before each later text.
    file.write(QStringLiteral("Начата загрузка %1").arg(timeStamp()).toUtf8());
    checkWritten();
}

void ImportLog::tellNotWritten(const QString &reason, bool removed)
{
    WindowMessage::critical(nullptr, QObject::tr("Ошибка"),
                            QObject::tr("Не удалось записать журнал загрузки в файл \"%1\": %2.\n"
                                        "Загрузка продолжается; %3строки журнала остаются в окне.")
                                .arg(QDir::toNativeSeparators(file.fileName()), reason,
                                     removed ? QObject::tr("неполный файл удалён, ") : QString()),
                            QMessageBox::Ok);
}

void ImportLog::checkWritten()
{
    if (!fileOpen || file.error() == QFileDevice::NoError)
        return;
    // A full disk: the entries from here on are dropped, the file made for them goes
    // (it would not hold the run), and the user learns it at the next checkpoint, when
    // no transaction of the run is open.
    failedWrite = FileFaults::reason(file, FileFaults::Access::Write);
    // The reason is read before this point because closing and removing the file can change its
    // error state.
    fileOpen = false;
    file.close();
    failedFileRemoved = file.remove();
}

void ImportLog::finish()
{
    // A heading still held belongs to a table that logged nothing. It must go first, or screenLine
    // below would park the closing line with it and the line would never be shown.
    dropHeading();
    entry(QStringLiteral("Закончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    screenLine(QStringLiteral("\nЗакончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    flush();
    if (fileOpen) {
        file.close();  // writes out what is left
        checkWritten();
    }
    fileOpen = false;
    tellFailedWrite();
}

void ImportLog::line(const QString &text)
{
    releaseHeading();
    pendingScreen.append(text);
    entry(text);
}

void ImportLog::indentedLine(const QString &text)
{
    line(indented(text));
}

void ImportLog::screenLine(const QString &text)
{
    // A screen line does not release the heading; it waits with it and is shown or dropped
    // together with it.
    if (!heading.isEmpty())
        headingScreenLines.append(text);
    else
        pendingScreen.append(text);
}

void ImportLog::indentedEntry(const QString &text)
{
    releaseHeading();
    entry(indented(text));
}

void ImportLog::holdHeading(const QString &text)
{
    dropHeading();
    heading = text;
}

void ImportLog::dropHeading()
{
    heading.clear();
    headingScreenLines.clear();
}

void ImportLog::releaseHeading()
{
    if (heading.isEmpty())
        return;
    // The heading is cleared before its parked lines are moved, and from then on screenLine adds
    // straight to the pending lines.
    const QString text = heading;
    heading.clear();
    pendingScreen.append(text);
    entry(text);
    pendingScreen.append(headingScreenLines);
    headingScreenLines.clear();
}

void ImportLog::entry(const QString &text)
{
    if (!fileOpen)
        return;
    file.write("\n");
    file.write(text.toUtf8());
    checkWritten();
}

QString ImportLog::indented(const QString &text) const
{
    return indent + text;
}

void ImportLog::flush()
{
    if (screen && !pendingScreen.isEmpty())
        screen->appendPlainText(pendingScreen.join(QLatin1Char('\n')));
    pendingScreen.clear();
    checkpoint();
}

ImportLog::Mark ImportLog::mark() const
{
    Mark mark;
    mark.screenLines = pendingScreen.size();
    // The position counts bytes still in QFile's buffer; -1 tells revert to leave the file alone.
    mark.filePosition = fileOpen ? file.pos() : -1;
    mark.errors = errorCount;
    return mark;
}

void ImportLog::revert(const Mark &mark)
{
    // A mark does not remember a held heading, so the caller has to hold it again after a revert.
    dropHeading();
    while (pendingScreen.size() > mark.screenLines)
        pendingScreen.removeLast();
    errorCount = mark.errors;
    if (fileOpen && mark.filePosition >= 0 && file.pos() > mark.filePosition) {
        // Buffered bytes go out first, so that none is written behind the cut. With a mark at 120
        // and the file at 300, the file shrinks to 120 and the next entry starts there.
        file.flush();
        file.resize(mark.filePosition);
        file.seek(mark.filePosition);
        checkWritten();
    }
}

void ImportLog::checkpoint()
{
    // QFile buffers its writes, so a full disk may show only now; the check has to follow the
    // flush.
    if (fileOpen)
        file.flush();
    checkWritten();
    tellFailedWrite();
}

void ImportLog::tellFailedWrite()
{
    if (failedWrite.isEmpty())
        return;
    // Cleared before the message box opens, so that a nested call finds nothing left to tell.
    const QString reason = failedWrite;
    failedWrite.clear();
    tellNotWritten(reason, failedFileRemoved);
}
