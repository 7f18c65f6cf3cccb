/*
 * Builds file and folder dialogs, runs them modally and turns the user's pick into a path string.
 * The create functions fix mode, filter and start place before anything is shown. The choose
 * functions then run the dialog and pass its first selected path through a string helper that
 * completes it. An empty string stands for cancellation and passes through those helpers
 * unchanged.
 */
#include "filechoosers.h"

#include "programfolder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedPointer>

namespace {

QString programFolderIfEmpty(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : folder;
}

// Opens the dialog in a folder, or in the folder of a file that it then preselects,
// as the static QFileDialog functions do with their start location.
void setStartLocation(QFileDialog *dialog, const QString &location)
{
    // A path that is no existing folder is split: for "/data/old.txt" the dialog opens in "/data"
    // with "old.txt" preselected. The directory is set first because the bare file name is looked
    // up in it.
    const QFileInfo info(location);
    if (info.isDir()) {
        dialog->setDirectory(location);
    } else {
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    }
}

QString firstSelected(QFileDialog *dialog)
{
    // Callers recognise a cancelled dialog by this empty string.
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

} // namespace

QString fileDialogStartLocation(const QString &currentPath)
{
    // After C++ and regex escaping this is a class of backslash and slash, so paths of either
    // style, or mixed, are cut at whichever comes last.
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const int last = currentPath.lastIndexOf(separator);
    const QString location = last < 0 ? currentPath : currentPath.left(last);
    return programFolderIfEmpty(location);
}

QString folderWithTrailingSlash(const QString &folder)
{
    // The empty test keeps a cancelled choice empty; without it the result would be "/", the root
    // folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))
        || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString fileNameWithFilterExtension(const QString &fileName, const QString &filter)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('.')))
        return fileName;
    // For "*.txt" the star is at 0 and mid(1) gives ".txt". Without a star indexOf gives -1, so
    // mid(0) takes the whole filter.
    const int star = filter.indexOf(QLatin1Char('*'));
    return fileName + filter.mid(star + 1);
}

QFileDialog *createDirectoryDialog(QWidget *parent, const QString &startFolder,
                                   const QString &caption)
{
    auto *dialog = new QFileDialog(parent, caption, programFolderIfEmpty(startFolder));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    return dialog;
}

QFileDialog *createFileDialog(QWidget *parent, const QString &currentPath,
                              const QString &caption, const QString &filter, bool forOpening)
{
    auto *dialog = new QFileDialog(parent, caption);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    if (forOpening) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user enter the name of a file that does not exist yet.
        dialog->setFileMode(QFileDialog::AnyFile);
    }
    setStartLocation(dialog, fileDialogStartLocation(currentPath));
    return dialog;
}

QString chooseDirectory(QWidget *parent, const QString &startFolder, const QString &caption)
{
    // The scoped pointer deletes the dialog on return; otherwise it would live on as a child of
    // the parent.
    QScopedPointer<QFileDialog> dialog(createDirectoryDialog(parent, startFolder, caption));
    return folderWithTrailingSlash(firstSelected(dialog.data()));
}

QString chooseFile(QWidget *parent, const QString &currentPath, const QString &caption,
                   const QString &filter, bool forOpening)
{
    QScopedPointer<QFileDialog> dialog(
        createFileDialog(parent, currentPath, caption, filter, forOpening));
    const QString chosen = firstSelected(dialog.data());
    return forOpening ? chosen : fileNameWithFilterExtension(chosen, filter);
}
