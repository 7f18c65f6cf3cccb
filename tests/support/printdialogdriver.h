#pragma once
// Answers the next print dialog that a test's click opens, as a user would: ticks the
// given options and presses "Печать", or cancels; keeps the dialog's title and which of
// its rows were shown.
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsellineedit.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class PrintDialogDriver : public QObject
{
public:
    // `options`: the option keys to tick (OptionSavePdf, OptionNoPageBreaks, ...).
    PrintDialogDriver(const QList<int> &options, bool cancel)
    {
        connect(&timer, &QTimer::timeout, this, [this, options, cancel] {
            auto *dialog = qobject_cast<QPrnDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer.stop();
            title = dialog->windowTitle();
            copiesShown = dialog->edCopies->isVisible();
            pagesShown = dialog->edStartPage->isVisible();
            for (int row = 0; row < dialog->lstOptions->count(); ++row) {
                if (options.contains(dialog->lstOptions->item(row)->data(Qt::UserRole).toInt()))
                    dialog->lstOptions->item(row)->setCheckState(Qt::Checked);
            }
            QTest::mouseClick(cancel ? dialog->pbCancel : dialog->pbPrint, Qt::LeftButton);
        });
        timer.start(10);
    }

    QString title;
    bool copiesShown = false;
    bool pagesShown = false;

private:
    QTimer timer;
};
