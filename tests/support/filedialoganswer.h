#pragma once
// Answers the open-file dialogs a test provokes while it lives: the path is picked (typed
// into the name field, as a user may do) and the dialog accepted, or the dialog is
// cancelled when the path is empty.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

// Picks `path` in the next open-file dialog that appears, or cancels it when the path
// is empty.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(const QString &path) : path(path)
    {
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::answer);
        timer.start(10);
    }

    bool answered = false;

private:
    // Every tick while a file dialog is open: the file is picked again and the dialog
    // accepted (or cancelled), so that a dialog still reading its folder when first
    // answered gets the answer once it is ready.
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            answered = true;
            if (path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            } else {
                // The whole path typed into the name field, as a user may do.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                else
                    dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        }
    }

    QString path;
    QTimer timer;
};
