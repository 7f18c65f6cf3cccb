/*
 * Turns a failed file operation into a Russian clause with advice. The system's error text is
 * mapped back to a kind of fault, the state of the path on disk corrects or refines that kind, and
 * the wording is then chosen by kind, access and origin. The reason() overloads funnel into the
 * one that takes an origin. Damaged files and files of another kind skip this classification,
 * since their callers already know what is wrong.
 */
#include "filefaults.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QObject>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace FileFaults {

namespace {

// Each kind stands for one piece of advice, not for one system code, so several codes may share a
// kind. A new kind needs its codes in systemCodes() and a case in words(); without the case it
// ends in the general message that quotes the system.
enum class Kind {
    Unknown,
    NotFound,
    Denied,
    Folder,
    NotAFolder,
    DiskFull,
    ReadOnlyMedium,
    Busy,
    TooManyOpen,
    NameTooLong,
    LinkLoop,
    Exists,
    DeviceFault
};

struct SystemCode
{
    int code;
    Kind kind;
};

// The system's error codes of each kind. The file classes keep only the system's text of
// a failure (qt_error_string of the code), so the code is found again by that text.
const QVector<SystemCode> &systemCodes()
{
    // The order matters on Windows, where both groups of codes are present and their numbers
    // overlap: 5 is ERROR_ACCESS_DENIED and also EIO. Both give the same text, and kindOfText()
    // takes the first match, so the Windows codes have to stand before the errno codes for 5 to
    // mean Denied.
    static const QVector<SystemCode> codes{
#ifdef Q_OS_WIN
        {ERROR_FILE_NOT_FOUND, Kind::NotFound},
        {ERROR_PATH_NOT_FOUND, Kind::NotFound},
        {ERROR_ACCESS_DENIED, Kind::Denied},
        {ERROR_DISK_FULL, Kind::DiskFull},
        {ERROR_HANDLE_DISK_FULL, Kind::DiskFull},
        {ERROR_WRITE_PROTECT, Kind::ReadOnlyMedium},
        {ERROR_SHARING_VIOLATION, Kind::Busy},
        {ERROR_LOCK_VIOLATION, Kind::Busy},
        {ERROR_TOO_MANY_OPEN_FILES, Kind::TooManyOpen},
        {ERROR_FILENAME_EXCED_RANGE, Kind::NameTooLong},
        {ERROR_FILE_EXISTS, Kind::Exists},
        {ERROR_ALREADY_EXISTS, Kind::Exists},
        {ERROR_NOT_READY, Kind::DeviceFault},
        {ERROR_CRC, Kind::DeviceFault},
#endif
        {ENOENT, Kind::NotFound},
        {EACCES, Kind::Denied},
        {EPERM, Kind::Denied},
        {EISDIR, Kind::Folder},
        {ENOTDIR, Kind::NotAFolder},
        {ENOSPC, Kind::DiskFull},
        {EFBIG, Kind::DiskFull},
#ifdef EDQUOT
        {EDQUOT, Kind::DiskFull},
#endif
        {EROFS, Kind::ReadOnlyMedium},
        {EBUSY, Kind::Busy},
#ifdef ETXTBSY
        {ETXTBSY, Kind::Busy},
#endif
        {EMFILE, Kind::TooManyOpen},
        {ENFILE, Kind::TooManyOpen},
        {ENAMETOOLONG, Kind::NameTooLong},
#ifdef ELOOP
        {ELOOP, Kind::LinkLoop},
#endif
        {EEXIST, Kind::Exists},
        {EIO, Kind::DeviceFault},
        {ENXIO, Kind::DeviceFault},
    };
    return codes;
}

// Matches the whole text exactly, so a text with anything added, or one worded by Qt itself, gives
// Unknown.
Kind kindOfText(const QString &systemText)
{
    if (systemText.isEmpty())
        return Kind::Unknown;
    for (const SystemCode &code : systemCodes()) {
        // The text is made anew for each comparison by the function named above, so both sides are
        // worded alike in whatever language the system uses.
        if (qt_error_string(code.code) == systemText)
            return code.kind;
    }
    return Kind::Unknown;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What to do with a file of the program's own place that is missing or spoilt.
QString putBackText()
{
    // A phrase without a verb: it completes sentences in words(), damagedText() and
    // otherKindText(), and a change here has to fit them all.
    return QObject::tr("из поставки программы или с другого рабочего места");
}

// Words the clause for a kind that reason() has already settled. The disk is looked at again here,
// but just to choose between file and folder in the advice. The origin matters for NotFound alone;
// the other kinds read the same for both origins.
QString words(Kind kind, const QString &path, const QString &systemText, Access access, Origin origin)
{
    const QFileInfo info(path);
    const QString folder = shown(info.absolutePath());
    switch (kind) {
    case Kind::NotFound:
        // For "/data/in/a.xml" a missing "/data/in" is reported as the missing folder; if that
        // folder exists, the file is what is missing.
        if (!QFileInfo::exists(info.absolutePath())) {
            // Both values go into one arg() call, which replaces them in a single pass. With
            // chained calls, a "%2" inside the folder name would be taken for a placeholder.
            if (origin == Origin::Placed)
                return QObject::tr("папки «%1» нет. Скопируйте её на место %2").arg(folder, putBackText());
            return QObject::tr("папки «%1» нет. Проверьте путь или создайте папку").arg(folder);
        }
        if (origin == Origin::Placed)
            return QObject::tr("такого файла нет. Скопируйте его на место %1").arg(putBackText());
        return QObject::tr("такого файла нет. Проверьте, не удалён, не переименован и не перенесён ли он, и выберите "
                           "его заново");
    case Kind::Denied:
        if (access == Access::Read)
            return QObject::tr("у пользователя нет прав на чтение этого файла. Попросите администратора открыть "
                               "доступ к нему или скопируйте файл в свою папку");
        // Writing to an existing file needs rights to that file, while creating one needs rights
        // to its folder, so a path with no file there yet is told by the folder.
        if (info.exists() && !info.isDir())
            return QObject::tr("у пользователя нет прав на запись в этот файл. Попросите администратора открыть "
                               "доступ к нему или выберите другой файл");
        return QObject::tr("у пользователя нет прав на запись в папку «%1». Попросите администратора дать права на "
                           "запись или выберите другую папку")
            .arg(folder);
    case Kind::Folder:
        return QObject::tr("это папка, а не файл. Выберите файл");
    case Kind::NotAFolder:
        return QObject::tr("в пути к файлу стоит файл там, где должна быть папка. Проверьте путь");
    case Kind::DiskFull:
        return diskFullText();
    case Kind::ReadOnlyMedium:
        return QObject::tr("диск открыт только для чтения. Выберите папку на другом диске");
    case Kind::Busy:
        return QObject::tr("файл занят другой программой. Закройте её и повторите");
    case Kind::TooManyOpen:
        return QObject::tr("открыто слишком много файлов. Закройте лишние программы и повторите");
    case Kind::NameTooLong:
        return QObject::tr("имя файла с путём к нему слишком длинное. Выберите папку с более коротким путём или "
                           "короткое имя файла");
    case Kind::LinkLoop:
        return QObject::tr("ссылки на пути к файлу ведут по кругу. Проверьте путь");
    case Kind::Exists:
        return QObject::tr("файл с таким именем уже есть. Повторите: будет выбрано другое имя");
    case Kind::DeviceFault:
        return QObject::tr("диск не прочитан или не записан: он повреждён или отключён. Проверьте диск и повторите");
    // Leaves the switch for the general message below. With no default label, compilers can warn
    // when a new kind has no case.
    case Kind::Unknown:
        break;
    }
    return QObject::tr("система сообщила об ошибке «%1». Проверьте файл и папку и повторите").arg(systemText);
}

} // namespace

QString diskFullText()
{
    return QObject::tr("на диске не хватает места. Освободите место на диске и повторите");
}

QString writeFailedText()
{
    return QObject::tr("запись на диск не удалась: на нём, вероятно, не хватает места, или он отключён. "
                       "Освободите место на диске, проверьте его и повторите");
}

QString writeErrorText(int code)
{
    // These codes are among those in systemCodes(), and the text comes from the same
    // qt_error_string(), so the result can be handed to reason() as its system text and be
    // recognised there.
    bool write = code == ENOSPC || code == EFBIG || code == EIO;
#ifdef EDQUOT
    write = write || code == EDQUOT;
#endif
    return write ? qt_error_string(code) : QString();
}

QString damagedText(const QString &detail, Origin origin)
{
    // The first half of the sentence is built on its own, so that the detail and the advice for
    // the origin vary independently.
    const QString what = detail.isEmpty() ? QObject::tr("файл повреждён")
                                          : QObject::tr("файл повреждён (%1)").arg(detail);
    if (origin == Origin::Placed)
        return QObject::tr("%1. Замените его исправной копией %2").arg(what, putBackText());
    return QObject::tr("%1. Выберите исправный файл").arg(what);
}

QString otherKindText(const QString &wanted, const QString &found, Origin origin)
{
    // The wanted name is put directly after "это не", so it has to be a phrase that reads
    // correctly there.
    const QString what = found.isEmpty() ? QObject::tr("это не %1").arg(wanted)
                                         : QObject::tr("это не %1 (%2)").arg(wanted, found);
    if (origin == Origin::Placed)
        return QObject::tr("%1. Замените его файлом %2").arg(what, putBackText());
    return QObject::tr("%1. Выберите другой файл").arg(what);
}

QString reason(const QString &path, const QString &systemText, Access access)
{
    // Callers that give no origin get the advice for a file the user chose.
    return reason(path, systemText, access, Origin::Chosen);
}

QString reason(const QString &path, const QString &systemText, Access access, Origin origin)
{
    // The kind found by text stands unless it is Unknown or NotFound: a Denied, for example, is
    // kept even when the path is a folder.
    const QFileInfo info(path);
    Kind kind = kindOfText(systemText);
    // What the path itself shows wins over a text of no known kind (Qt's own words for a
    // folder opened as a file) and tells a missing folder from a missing file.
    if (kind == Kind::Unknown || kind == Kind::NotFound) {
        // exists() follows links, so it is false for a link whose target is gone. The isSymLink()
        // test keeps such a link from being turned into NotFound here, and an Unknown fault on it
        // is told with the system's text.
        if (info.isDir())
            kind = Kind::Folder;
        else if (!info.exists() && !info.isSymLink())
            kind = Kind::NotFound;
    }
    return words(kind, path, systemText, access, origin);
}

// Call it before closing the file, because the open state, error and text are read from the object
// itself. After a failed open the file is not open, so the write case is passed over and the path
// and text decide.
QString reason(const QFileDevice &file, Access access)
{
    // A write into an open file that failed without a reason the system named (a file
    // beyond the size the disk or the account allows gives none).
    if (file.isOpen() && kindOfText(file.errorString()) == Kind::Unknown
        && (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError))
        return writeFailedText();
    return reason(file.fileName(), file.errorString(), access);
}

} // namespace FileFaults
