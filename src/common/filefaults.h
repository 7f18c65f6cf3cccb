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

// Whose the file is: one the user chose (a document, an import), or one the program reads
// from its own place (a print template, a classifier file), which is put back there
// rather than chosen anew.
enum class Origin { Chosen, Placed };

// Why `file`, whose open, read or write has just failed, could not be used: a clause
// that begins in lower case and ends without a point, so that it follows a colon
// ("нет прав на чтение этого файла. Попросите администратора …"). `Write` also covers a
// file that could not be created, which is told by its folder.
QString reason(const QFileDevice &file, Access access);

// The same for the file `path` whose operation failed with the system's text
// `systemText` (what QFileDevice::errorString gave).
QString reason(const QString &path, const QString &systemText, Access access);
// The same for a file of the origin: a missing file or folder of the program's own place
// is to be copied there again.
QString reason(const QString &path, const QString &systemText, Access access, Origin origin);

// A file that was read but does not hold what it should (cut short, written over, of
// another kind), as reason() tells a fault: "файл повреждён" with `detail` in
// parentheses when one is given ("обрывается на строке 12"), and what to do.
QString damagedText(const QString &detail, Origin origin);

// A file that was read whole but is a document of another kind than the one wanted, as
// reason() tells a fault: "это не <wanted>" with `found` in parentheses when it is known
// ("корневой элемент «w:wordDocument»"), and what to do.
QString otherKindText(const QString &wanted, const QString &found, Origin origin);

// The words for a disk without room for a file.
QString diskFullText();
// The words for a write that failed without a reason the system named.
QString writeFailedText();
// The system's text of the error code (errno) read after a failed write, when the code is
// one a write fails with (a full disk, a file beyond the size allowed, a device fault), else
// empty: other calls since the write may have left another code.
QString writeErrorText(int code);

} // namespace FileFaults
