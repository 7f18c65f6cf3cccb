#pragma once
// Opens a linked document file with the program the desktop associates with it. A
// stored path may be written with "\" (as on Windows); a relative path is read from the
// program's folder. The file is never changed and no command line is built: the desktop
// gets the file's URL.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace DocumentOpener {

// What hands a file URL to the desktop; true when it was taken.
using Handler = std::function<bool(const QUrl &)>;

// Replaces the handler (tests record what would be opened); an empty handler brings
// back QDesktopServices::openUrl.
void setHandler(Handler handler);

// The local file a stored path names: "\" read as "/", a relative path under the
// program's folder.
QString localPath(const QString &storedPath);

// Opens the file of a stored path; nothing for an empty path. A missing file is refused
// with the message "Файл не найден: " and the path (title "Ошибка"); a file that cannot
// be read is refused with the reason, and a file the desktop does not open (no program
// for its kind, or the program did not start) is told with what to do; false then.
bool open(QWidget *parent, const QString &storedPath);

} // namespace DocumentOpener
