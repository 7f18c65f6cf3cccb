#pragma once
// A file its user may not read, for the tests of the messages of files that cannot be
// opened. The file's mode gives nobody any right; a test run by root (who reads every
// file whatever its mode) has the capabilities that let it do so set aside from the
// calling thread while the object lives, so that opening the file fails with "Permission
// denied" as it does for any other user.
//
//   UnreadableFile file(dir.filePath("norms.xml"), bytes);
//   QVERIFY2(file.isReady(), qPrintable(file.error()));
//   ... open file.path() through the program ...
#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class UnreadableFile
{
public:
    UnreadableFile(const QString &path, const QByteArray &bytes)
        : filePath(path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            failure = QStringLiteral("cannot write %1").arg(path);
            return;
        }
        file.close();
        if (!QFile::setPermissions(path, QFileDevice::Permissions())) {
            failure = QStringLiteral("cannot take the rights of %1").arg(path);
            return;
        }
        if (::geteuid() == 0 && !setAsideOverrides()) {
            failure = QStringLiteral("cannot set aside the capabilities of root");
            return;
        }
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            failure = QStringLiteral("%1 can still be read").arg(path);
    }

    ~UnreadableFile()
    {
        if (overridesSetAside)
            syscall(SYS_capset, &header, saved);
        QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    bool isReady() const { return failure.isEmpty(); }
    QString error() const { return failure; }
    QString path() const { return filePath; }

private:
    // Takes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the effective set of the
    // calling thread; they stay permitted and come back with the destructor.
    bool setAsideOverrides()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (syscall(SYS_capget, &header, saved) != 0)
            return false;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &header, lowered) != 0)
            return false;
        overridesSetAside = true;
        return true;
    }

    QString filePath;
    QString failure;
    bool overridesSetAside = false;
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};
