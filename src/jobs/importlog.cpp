#include "importlog.h"

#include "privatefiles.h"
#include "programfolder.h"

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>

ImportLog::ImportLog(QPlainTextEdit *screen, int indentWidth)
    : screen(screen)
    , indent(indentWidth, QLatin1Char(' '))
{
}

ImportLog::~ImportLog()
{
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
    if (folder.isEmpty())
        return;
    startFile(QDir(folder).filePath(name));
}

void ImportLog::startFile(const QString &fileName)
{
    errorCount = 0;
    file.setFileName(fileName);
    fileOpen = PrivateFiles::createNew(&file) || file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (fileOpen)
        file.write(QStringLiteral("Начата загрузка %1").arg(timeStamp()).toUtf8());
    checkWritten();
}

void ImportLog::checkWritten()
{
    if (!fileOpen || file.error() == QFileDevice::NoError)
        return;
    // A full disk: the entries from here on are dropped, and the user learns that the
    // file does not hold the run.
    const QString reason = file.errorString();
    fileOpen = false;
    file.close();
    QMessageBox::critical(nullptr, QObject::tr("Ошибка"),
                          QObject::tr("Не удалось записать журнал загрузки в файл \"%1\": %2\n"
                                      "Загрузка продолжается; журнал в файле неполон.")
                              .arg(QDir::toNativeSeparators(file.fileName()), reason),
                          QMessageBox::Ok);
}

void ImportLog::finish()
{
    entry(QStringLiteral("Закончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    screenLine(QStringLiteral("\nЗакончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    flush();
    if (fileOpen)
        file.close();  // writes out what is left
    checkWritten();
    fileOpen = false;
}

void ImportLog::line(const QString &text)
{
    screenLine(text);
    entry(text);
}

void ImportLog::indentedLine(const QString &text)
{
    line(indented(text));
}

void ImportLog::screenLine(const QString &text)
{
    pendingScreen.append(text);
}

void ImportLog::indentedEntry(const QString &text)
{
    entry(indented(text));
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
    mark.filePosition = fileOpen ? file.pos() : -1;
    mark.errors = errorCount;
    return mark;
}

void ImportLog::revert(const Mark &mark)
{
    while (pendingScreen.size() > mark.screenLines)
        pendingScreen.removeLast();
    errorCount = mark.errors;
    if (fileOpen && mark.filePosition >= 0 && file.pos() > mark.filePosition) {
        file.flush();
        file.resize(mark.filePosition);
        file.seek(mark.filePosition);
        checkWritten();
    }
}

void ImportLog::checkpoint()
{
    if (fileOpen)
        file.flush();
    checkWritten();
}
