#include "panelkeys.h"

#include "keyfilter.h"
#include "qabstractbasepanel.h"

bool takePanelKey(QAbstractBasePanel *panel, QObject *watched, QEvent *event)
{
    switch (enterKeyFilter(watched, event)) {
    case KeyNotHandled:
        return false;
    case KeyClear:
        panel->operateClearing(true);
        return true;
    case KeyDelete:
        panel->operateDeletion();
        return true;
    case KeyRefresh:
        panel->operateRefreshing();
        return true;
    default:
        return true;
    }
}
