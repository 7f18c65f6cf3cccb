#include "reportfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextCodec>

QString logFilePath;
const QByteArray base64Chars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

namespace {

// A generator seeded with the current time in whole seconds: calls within the
// same second draw the same sequence.
QRandomGenerator secondSeededGenerator()
{
    return QRandomGenerator(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()));
}

QString drawNumber(QRandomGenerator &generator)
{
    return QString::number(generator.bounded(RAND_MAX));
}

QString folderOrApplicationDir(const QString &folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

} // namespace

QString templatePath(const QString &fileName, const QString &folder)
{
    const QString local = QStringLiteral("%1/Local/%2").arg(folder, fileName);
    if (QFile::exists(local))
        return local;
    return QStringLiteral("%1/%2").arg(folder, fileName);
}

QString reportsTemplatePath(const QString &fileName)
{
    return templatePath(fileName, QStringLiteral("Reports"));
}

void removeFiles(const QString &folder, const QStringList &nameFilters)
{
    // No pattern matches no file (QDir would take an empty filter list as "every file").
    if (nameFilters.isEmpty())
        return;
    const QDir dir(folderOrApplicationDir(folder));
    const QFileInfoList files = dir.entryInfoList(nameFilters, QDir::Files);
    for (const QFileInfo &file : files)
        QFile::remove(file.absoluteFilePath());
}

QString uniqueFileName(const QString &folder, const QString &prefix, const QString &extension)
{
    const QString dir = folderOrApplicationDir(folder);
    QRandomGenerator generator = secondSeededGenerator();
    QString name;
    do {
        name = QStringLiteral("%1/%2%3.%4").arg(dir, prefix, drawNumber(generator), extension);
    } while (QFileInfo::exists(name));
    return name;
}

QString randomName(const QString &prefix)
{
    QRandomGenerator generator = secondSeededGenerator();
    return prefix + drawNumber(generator);
}

QString monthName(int month, bool genitive)
{
    static const char *const nominative[] = {
        "январь", "февраль", "март", "апрель", "май", "июнь",
        "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь"};
    static const char *const genitiveNames[] = {
        "января", "февраля", "марта", "апреля", "мая", "июня",
        "июля", "августа", "сентября", "октября", "ноября", "декабря"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(genitive ? genitiveNames[month - 1] : nominative[month - 1]);
}

QString monthNameOf(const QString &month, bool genitive)
{
    return monthName(month.toInt(), genitive);
}

QByteArray base64Encode(const char *bytes, int length)
{
    if (!bytes || length <= 0)
        return QByteArray();
    return QByteArray(bytes, length).toBase64();
}

QByteArray base64Decode(const QByteArray &text)
{
    int end = 0;
    while (end < text.size() && base64Chars.contains(text.at(end)))
        ++end;
    return QByteArray::fromBase64(text.left(end));
}

void setLogFile(const QString &fileName)
{
    logFilePath = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    QFile file(logFilePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

void writeLogLine(const QString &path, const QString &text)
{
    const QString target = path.isEmpty() ? logFilePath : path;
    if (target.isEmpty())
        return;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = QStringLiteral("%1\n").arg(text);
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    file.write(codec ? codec->fromUnicode(line) : line.toLocal8Bit());
}
