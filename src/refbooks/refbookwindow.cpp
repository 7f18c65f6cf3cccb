#include "refbookwindow.h"

#include "keyfilter.h"
#include "qreferencepanel.h"

RefBookWindow::RefBookWindow(QWidget *parent, int width, int height, const QString &title)
    : QModMainWindow(parent, width, height)
{
    setupWindow(title);
    setWindowModality(Qt::WindowModal);
}

void RefBookWindow::hostPanel(QReferencePanel *referencePanel)
{
    bookPanel = referencePanel;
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
    if (bookPanel)
        bookPanel->operateDeletion();
}
