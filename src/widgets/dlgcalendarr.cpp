/*
 * Builds a window around one PanelCalendarr, closes it on the panel's signal and hands
 * operateClearing to the panel.
 */
#include "dlgcalendarr.h"

#include "keyfilter.h"
#include "panelcalendarr.h"

#include <QHBoxLayout>

DlgCalendarr::DlgCalendarr(QWidget *parent)
    : QModMainWindow(parent, 200, 200)
{
    setupWindow(tr("Выбор даты"));
    setWindowFlags(Qt::Dialog | Qt::WindowFullscreenButtonHint);
    setWindowModality(Qt::WindowModal);
    panel = new PanelCalendarr(centralWidget);
    mainHLayout->addWidget(panel);
    connect(panel, SIGNAL(CalendarrClose(QDate)), this, SLOT(close()));
    // Comes after the panel is created, so that the window's children include it.
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgCalendarr::operateClearing()
{
    panel->operateClearing();
}
