#include "reportfiles.h"

#include "privatefiles.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextCodec>

QString logFilePath;
const QByteArray base64Chars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

namespace {

// A number from the system's random source: names drawn by programs that start at the
// same moment on a shared folder do not follow one another.
QString drawNumber()
{
    return QString::number(QRandomGenerator::system()->bounded(RAND_MAX));
}

QString folderOrProgramFolder(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : folder;
}

// Attempts at a new name before a folder where every drawn name is taken counts as full.
const int maxNameAttempts = 1000;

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
    return templatePath(fileName, programPath(QStringLiteral("Reports")));
}

void removeFiles(const QString &folder, const QStringList &nameFilters)
{
    // No pattern matches no file (QDir would take an empty filter list as "every file").
    if (nameFilters.isEmpty())
        return;
    const QDir dir(folderOrProgramFolder(folder));
    const QFileInfoList files = dir.entryInfoList(nameFilters, QDir::Files);
    for (const QFileInfo &file : files)
        QFile::remove(file.absoluteFilePath());
}

QString uniqueFileName(const QString &folder, const QString &prefix, const QString &extension)
{
    const QString dir = folderOrProgramFolder(folder);
    QString name;
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        name = QStringLiteral("%1/%2%3.%4").arg(dir, prefix, drawNumber(), extension);
        // Created exclusively: of two programs that draw the same name, one gets it.
        QFile file(name);
        if (PrivateFiles::createNew(&file))
            return name;
        if (!QFileInfo::exists(name))
            break;  // the folder takes no file: the caller's own write reports that
    }
    return name;
}

QString randomName(const QString &prefix)
{
    return prefix + drawNumber();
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
    logFilePath = programPath(fileName);
    QFile file(logFilePath);
    if (PrivateFiles::createNew(&file))
        return;
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.setPermissions(PrivateFiles::ownerOnly);
}

void writeLogLine(const QString &path, const QString &text)
{
    const QString target = path.isEmpty() ? logFilePath : path;
    if (target.isEmpty())
        return;
    QFile file(target);
    if (!PrivateFiles::openForAppend(&file))
        return;
    const QString line = QStringLiteral("%1\n").arg(text);
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    file.write(codec ? codec->fromUnicode(line) : line.toLocal8Bit());
}
