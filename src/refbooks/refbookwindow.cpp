#include "refbookwindow.h"

#include "keyfilter.h"
#include "qreferencepanel.h"

#include <QApplication>

RefBookWindow::RefBookWindow(QWidget *parent, int width, int height, const QString &title)
    : QModMainWindow(parent, width, height)
{
    setupWindow(title);
    setWindowModality(Qt::WindowModal);
}

void RefBookWindow::hostPanel(QReferencePanel *referencePanel)
{
    bookPanel = referencePanel;
    bookPanel->namesRecordInQuestions = true;
    mainHLayout->addWidget(referencePanel);
    connect(referencePanel, SIGNAL(rowSaved(QString)), this, SLOT(close()));
    installFilterRecursive(this, this);
    centreWindow();
}

void RefBookWindow::operateClearing()
{
    if (bookPanel)
        bookPanel->operateClearing(true);
}

void RefBookWindow::operateDeletion()
{
    if (!bookPanel)
        return;
    // Alt+D deletes what the part holding the focus shows: lines kept below the book's
    // record (a brigade's members, a job's resources) delete their chosen line. The open list
    // of a drop-down is a window of its own, held by its combo: it counts as the combo's part.
    QReferencePanel *part = bookPanel;
    for (QWidget *widget = QApplication::focusWidget(); widget && widget != bookPanel;
         widget = widget->parentWidget()) {
        auto *lines = qobject_cast<QReferencePanel *>(widget);
        if (lines && bookPanel->isAncestorOf(lines)) {
            part = lines;
            break;
        }
    }
    part->operateDeletion();
}
