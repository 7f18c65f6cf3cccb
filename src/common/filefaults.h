#pragma once
// Why a file could not be read or written, told in Russian by the kind of the fault (no
// such file, no right to it, a folder, a full disk, a medium that may only be read, a
// file another program holds, ...) together with what the user can do about it. The
// system's own text, which Qt passes on in English ("Permission denied"), reaches the
// user only for a fault of no known kind.
#include <QString>

class QFileDevice;

namespace FileFaults {

// What the failed operation wanted of the file.
enum class Access { Read, Write };

// Why `file`, whose open, read or write has just failed, could not be used: a clause
// that begins in lower case and ends without a point, so that it follows a colon
// ("нет прав на чтение этого файла. Попросите администратора …"). `Write` also covers a
// file that could not be created, which is told by its folder.
QString reason(const QFileDevice &file, Access access);

// The same for the file `path` whose operation failed with the system's text
// `systemText` (what QFileDevice::errorString gave).
QString reason(const QString &path, const QString &systemText, Access access);

// The words for a disk without room for a file.
QString diskFullText();

} // namespace FileFaults
