#pragma once
// Folder and file choosers that start at the program folder.
#include <QString>

class QFileDialog;
class QWidget;

// The folder chosen by the user, ending in "/" (or the "\" it already had); an
// empty start folder means the program folder; a cancelled dialog gives "".
QString chooseDirectory(QWidget *parent, const QString &startFolder, const QString &caption);
// The file chosen in an open or save dialog that starts in the folder of
// currentPath; a saved name without any "." gets the extension of the filter.
QString chooseFile(QWidget *parent, const QString &currentPath, const QString &caption,
                   const QString &filter, bool forOpening);

// The parts of the two choosers, kept apart so that they can be used and checked
// without showing a dialog.

// The folder dialog of chooseDirectory, not yet shown; the caller owns it.
QFileDialog *createDirectoryDialog(QWidget *parent, const QString &startFolder,
                                   const QString &caption);
// The open or save dialog of chooseFile, not yet shown; the caller owns it.
QFileDialog *createFileDialog(QWidget *parent, const QString &currentPath,
                              const QString &caption, const QString &filter, bool forOpening);
// currentPath up to its last "/" or "\"; the whole path when it has none; the
// program folder when that leaves nothing.
QString fileDialogStartLocation(const QString &currentPath);
// The folder with "/" appended unless it is empty or already ends in "/" or "\".
QString folderWithTrailingSlash(const QString &folder);
// A non-empty name without any "." gets the filter's text after its first "*"
// (the whole filter when it has none).
QString fileNameWithFilterExtension(const QString &fileName, const QString &filter);
