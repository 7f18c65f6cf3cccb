#include "documentopener.h"

#include "programfolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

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
    if (!QFileInfo(path).isFile()) {
        QMessageBox::critical(parent, QCoreApplication::translate("DocumentOpener", "Ошибка"),
                              QCoreApplication::translate("DocumentOpener", "Файл не найден: ")
                                  + QString(storedPath).replace(QLatin1Char('\\'), QLatin1Char('/')),
                              QMessageBox::Ok);
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const Handler &handler = currentHandler();
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

} // namespace DocumentOpener
