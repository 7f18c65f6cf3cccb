/*
 * Builds the elements panel for one element type; the same type picks the window title, an unknown
 * one getting the general title.
 */
#include "dlgzvjobticketelements.h"

#include "elementkind.h"
#include "panelzvjobticketelements.h"

DlgZvJobTicketElements::DlgZvJobTicketElements(QWidget *parent, int elementType, QString key, bool selectMode)
    : RefBookWindow(parent, 1100, 700, ElementKind::windowTitle(elementType))
{
    panel = new PanelZvJobTicketElements(centralWidget, elementType, key, selectMode);
    hostPanel(panel);
}
