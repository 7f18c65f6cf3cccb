#pragma once
// Hostile input and a failing disk for the tests of the readers and writers of files:
// an XML document whose one declared entity, used 50,000 times, would expand into
// gigabytes ("billion laughs"), and a limit on the size of the files the test process
// writes, under which a write fails as on a full disk.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace HostileFiles {

// A WordprocessingML-like document of about 200 KB: "&lol3;" (10 × 10 × 10 × 40
// characters) used `uses` times in its paragraphs; 40 KB each, 2 GB in all.
inline QByteArray entityBomb(int uses = 50000)
{
    QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE w:wordDocument [\n"
        "<!ENTITY lol0 \"lollollollollollollollollollollollollol\">\n"
        "<!ENTITY lol1 \"&lol0;&lol0;&lol0;&lol0;&lol0;&lol0;&lol0;&lol0;&lol0;&lol0;\">\n"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
        "]>\n"
        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>";
    const QByteArray paragraph = "<w:p><w:r><w:t>&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;"
                                 "</w:t></w:r></w:p>\n";
    for (int i = 0; i < uses / 10; ++i)
        document += paragraph;
    document += "</w:body></w:wordDocument>\n";
    return document;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.flush();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a file as the system reports them (0600 for the owner only).
inline int permissionBits(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// While it lives, no file of the test process grows beyond `bytes`: a write past it
// fails (EFBIG) as a write onto a full disk does, instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active = false;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace HostileFiles
