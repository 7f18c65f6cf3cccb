#include "importlog.h"

#include "programfolder.h"

#include <QDateTime>
#include <QDir>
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
    file.setFileName(QDir(folder).filePath(name));
    fileOpen = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (fileOpen)
        file.write(QStringLiteral("Начата загрузка %1").arg(timeStamp()).toUtf8());
}

void ImportLog::finish()
{
    entry(QStringLiteral("Закончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    screenLine(QStringLiteral("\nЗакончена загрузка %1. Произошло ошибок: %2").arg(timeStamp(), QString::number(errorCount)));
    flush();
    if (fileOpen)
        file.close();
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

void ImportLog::checkpoint()
{
    if (fileOpen)
        file.flush();
}
