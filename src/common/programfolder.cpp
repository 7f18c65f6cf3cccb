/*
 * Makes the program's paths from one base folder, kept in a static that fixedFolder hands out by
 * reference. The folder functions read it at each call, so setProgramFolder also moves the paths
 * asked for later.
 */
#include "programfolder.h"

#include <QDir>

namespace {

QString &fixedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString programFolder()
{
    QString &folder = fixedFolder();
    // The working folder is stored at first need, so changing it afterwards moves no path.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return folder;
}

void setProgramFolder(const QString &folder)
{
    fixedFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString programPath(const QString &relative)
{
    return relative.isEmpty() ? programFolder() : QDir(programFolder()).filePath(relative);
}

QString reportsFolder()
{
    const QString folder = programPath(QStringLiteral("Reports"));
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

QString templatesFolder()
{
    return programPath(QStringLiteral("Templates"));
}

QString safeFileNamePart(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const bool kept = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                          || c == QLatin1Char('.');
        result.append(kept ? c : QLatin1Char('_'));
    }
    // "a/../b" is "a_.._b" by now and leaves as "a_.__b".
    while (result.contains(QLatin1String("..")))
        result.replace(QLatin1String(".."), QLatin1String("._"));
    return result;
}
