#pragma once
// The files the program writes for its user (report files, their XLSX and PDF copies,
// logs, backups) hold addresses, names and comments: they are readable and writable by
// their owner only. A file that replaces an earlier one of its name is written beside it
// under a temporary name and takes the name only when complete, so that a failed write
// (a full disk) leaves neither a partial file nor a lost earlier one.
#include <QFileDevice>
#include <QString>

class QFile;
class QSaveFile;

namespace PrivateFiles {

// Read and write for the owner alone (0600).
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens the save file for writing, its temporary file for its owner only (QSaveFile
// gives it the permissions of an earlier file of the name otherwise).
bool open(QSaveFile *file);

// Creates the file, which must not exist yet, empty and for its owner only, and opens it
// with `mode` (write-only when none is given).
bool createNew(QFile *file, QIODevice::OpenMode mode = QIODevice::WriteOnly);

// Opens the file for appending, creating it for its owner only when it is not there.
bool openForAppend(QFile *file);

// A whole file written by another writer (a library, a printer) under a temporary name
// beside its final one: made empty and for its owner only; `commit` gives it the final
// name, replacing an earlier file in one step. Removed unless committed.
class Replacement
{
public:
    explicit Replacement(const QString &fileName);
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // False when the temporary file could not be made beside the final one.
    bool isReady() const { return !temporary.isEmpty(); }
    // The name to write to; empty when not ready.
    QString temporaryName() const { return temporary; }
    QString fileName() const { return target; }
    // Renames the written file to the final name; false (the temporary file removed,
    // an earlier file kept) when it was not ready or cannot take the name.
    bool commit(QString *error = nullptr);

private:
    QString target;
    QString temporary;
};

} // namespace PrivateFiles
