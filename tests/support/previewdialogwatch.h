#pragma once
// Looks at the print preview dialog that a call opens (it runs a modal loop of its own):
// once it shows, `look` gets the dialog and its preview widget, and the dialog is closed.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <functional>

class PreviewDialogWatch
{
public:
    explicit PreviewDialogWatch(std::function<void(QPrintPreviewDialog *, QPrintPreviewWidget *)> look)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, look]() {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            look(dialog, dialog->findChild<QPrintPreviewWidget *>());
            dialog->reject();
        });
        timer.start(50);
    }

private:
    QTimer timer;
};
