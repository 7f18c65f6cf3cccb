#pragma once
// Answers the next print dialog that a test's click opens, as a user would: ticks the
// given options and presses the button of the action ("Печать", "Просмотр", "XL Печать",
// "XL Просмотр"), or cancels; keeps the dialog's title and which of its rows were shown.
#include "printoptions.h"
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
    PrintDialogDriver(const QList<int> &options, bool cancel, int action = ActionPrint)
    {
        connect(&timer, &QTimer::timeout, this, [this, options, cancel, action] {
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
            QPushButton *chosen = action == ActionPreview      ? dialog->pbPreview
                                  : action == ActionExcelPrint ? dialog->pbXlPrint
                                  : action == ActionExcelShow  ? dialog->pbXlPreview
                                                               : dialog->pbPrint;
            QTest::mouseClick(cancel ? dialog->pbCancel : chosen, Qt::LeftButton);
        });
        timer.start(10);
    }

    QString title;
    bool copiesShown = false;
    bool pagesShown = false;

private:
    QTimer timer;
};
