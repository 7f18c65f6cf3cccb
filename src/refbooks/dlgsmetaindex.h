#pragma once
// Window of the reference book of price indexes.
#include "refbookwindow.h"

class PanelSmetaIndex;

class DlgSmetaIndex : public RefBookWindow
{
    Q_OBJECT
public:
    DlgSmetaIndex(QWidget *parent, QString code, bool notifySaved);

    PanelSmetaIndex *panel = nullptr;
};
