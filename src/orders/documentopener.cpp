/*
 * Turns a stored document path into a local file and hands it to the desktop. open() resolves the
 * path through localPath(), checks that the file exists and can be read, and only then passes its
 * URL to the handler held in currentHandler(), or to QDesktopServices when none is set. Each
 * refusal after the empty-path check shows its own message, so a caller need not report a false
 * again.
 */
#include "documentopener.h"

#include "filefaults.h"
#include "programfolder.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// A function-local static is built on first use, so setHandler() works at whatever moment it is
// called.
DocumentOpener::Handler &currentHandler()
{
    static DocumentOpener::Handler handler;
    return handler;
}

} // namespace

namespace DocumentOpener {

void setHandler(Handler handler)
{
    currentHandler() = std::move(handler);
}

QString localPath(const QString &storedPath)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Blanks count only for this test: a path that is not blank keeps its leading and trailing
    // spaces, which may belong to a file name.
    if (path.trimmed().isEmpty())
        return QString();
    const QFileInfo file(path);
    if (file.isRelative())
        return QDir(programFolder()).absoluteFilePath(path);
    return file.absoluteFilePath();
}

bool open(QWidget *parent, const QString &storedPath)
{
    const QString path = localPath(storedPath);
    if (path.isEmpty())
        return false;
    // isFile() is false for a folder too, so a path naming one is reported as not found.
    if (!QFileInfo(path).isFile()) {
        WindowMessage::critical(parent, QCoreApplication::translate("DocumentOpener", "Ошибка"),
                                QCoreApplication::translate("DocumentOpener", "Файл не найден: ")
                                    + QString(storedPath).replace(QLatin1Char('\\'), QLatin1Char('/')),
                                QMessageBox::Ok);
        return false;
    }
    const QString shown = QDir::toNativeSeparators(path);
    // A file the user may not read would open in no program either: told why.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WindowMessage::critical(parent, QCoreApplication::translate("DocumentOpener", "Ошибка"),
                                QCoreApplication::translate("DocumentOpener", "Документ «%1» не открывается: %2.")
                                    .arg(shown, FileFaults::reason(file, FileFaults::Access::Read)),
                                QMessageBox::Ok);
        return false;
    }
    file.close();
    const QUrl url = QUrl::fromLocalFile(path);
    const Handler &handler = currentHandler();
    // True means only that the file was handed over, not that its program has shown it.
    if (handler ? handler(url) : QDesktopServices::openUrl(url))
        return true;
    // The desktop has no program for files of this kind, or the program did not start.
    const QString suffix = QFileInfo(path).suffix();
    const QString kind = suffix.isEmpty()
                             ? QCoreApplication::translate("DocumentOpener", "файлов без расширения")
                             : QCoreApplication::translate("DocumentOpener", "файлов «.%1»").arg(suffix);
    // One arg() call with three texts replaces the markers in a single pass, so a "%2" inside a
    // file name stays as it is.
    WindowMessage::critical(
        parent, QCoreApplication::translate("DocumentOpener", "Ошибка"),
        QCoreApplication::translate("DocumentOpener",
                                      "Документ «%1» не открылся: для %2 в системе не назначена программа просмотра "
                                      "или она не запустилась. Установите программу для таких файлов (или назначьте "
                                      "её в свойствах файла) и повторите; файл можно открыть и вручную из папки «%3».")
            .arg(shown, kind, QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
        QMessageBox::Ok);
    return false;
}

} // namespace DocumentOpener
