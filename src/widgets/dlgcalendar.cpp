/*
 * Hosts one PanelCalendar in a window that closes on the panel's CalendarClose signal and passes
 * operateClearing on to the panel.
 */
#include "dlgcalendar.h"

#include "keyfilter.h"
#include "panelcalendar.h"

#include <QHBoxLayout>

DlgCalendar::DlgCalendar(QWidget *parent, QString date)
    : QModMainWindow(parent, 200, 200)
{
    setupWindow(date);
    // Runs after setupWindow, when the panel already exists inside the window.
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgCalendar::setupWindow(const QString &date)
{
    QModMainWindow::setupWindow(tr("Выбор даты"));
    setWindowFlags(Qt::Dialog | Qt::WindowFullscreenButtonHint);
    setWindowModality(Qt::WindowModal);
    panel = new PanelCalendar(centralWidget, date);
    mainHLayout->addWidget(panel);
    // close() takes no argument, so the date is dropped here.
    connect(panel, SIGNAL(CalendarClose(QDate)), this, SLOT(close()));
}

void DlgCalendar::operateClearing()
{
    panel->operateClearing();
}
