#include "privatefiles.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PrivateFiles {

bool open(QSaveFile *file)
{
    if (!file->open(QIODevice::WriteOnly))
        return false;
    if (file->setPermissions(ownerOnly))
        return true;
    file->cancelWriting();  // the temporary file goes with the object
    return false;
}

bool createNew(QFile *file, QIODevice::OpenMode mode)
{
    if (mode == QIODevice::NotOpen)
        mode = QIODevice::WriteOnly;
    if (!file->open(mode | QIODevice::NewOnly))
        return false;
    // Restricted before anything is written into it.
    if (file->setPermissions(ownerOnly))
        return true;
    file->close();
    file->remove();
    return false;
}

bool openForAppend(QFile *file)
{
    if (createNew(file, QIODevice::WriteOnly | QIODevice::Append))
        return true;
    return file->open(QIODevice::WriteOnly | QIODevice::Append);
}

Replacement::Replacement(const QString &fileName)
    : target(fileName)
{
    if (fileName.isEmpty())
        return;
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open())
        return;
    file.close();  // made empty, readable by its owner only
    temporary = file.fileName();
}

Replacement::~Replacement()
{
    if (!temporary.isEmpty())
        QFile::remove(temporary);
}

bool Replacement::commit(QString *error)
{
    if (temporary.isEmpty()) {
        if (error)
            *error = QStringLiteral("Не удалось создать временный файл рядом с \"%1\"").arg(target);
        return false;
    }
    // One step that replaces an earlier file of the name (QFile::rename would refuse it).
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporary.clear();
    return true;
}

} // namespace PrivateFiles
