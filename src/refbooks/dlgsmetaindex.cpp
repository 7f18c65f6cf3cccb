/*
 * Builds the price index window under a fixed title, leaving `code` and `notifySaved` to its
 * panel.
 */
#include "dlgsmetaindex.h"

#include "panelsmetaindex.h"

DlgSmetaIndex::DlgSmetaIndex(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1200, 800, tr("Индексы к ФЕР-2001 по объектам строительства - Ивановская область"))
{
    panel = new PanelSmetaIndex(centralWidget, code, notifySaved);
    hostPanel(panel);
}
