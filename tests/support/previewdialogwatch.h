#pragma once
// Looks at the print preview dialog that a call opens (it runs a modal loop of its own):
// once it shows its pages, `look` gets the dialog, and the dialog is closed.
#include "reportpreviewdialog.h"

#include <QApplication>
#include <QTimer>

#include <functional>

class PreviewDialogWatch
{
public:
    explicit PreviewDialogWatch(std::function<void(ReportPreviewDialog *)> look)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, look]() {
            auto *dialog = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer.stop();
            look(dialog);
            dialog->reject();
        });
        timer.start(50);
    }

private:
    QTimer timer;
};
