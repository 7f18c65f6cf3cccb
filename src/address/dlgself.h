#pragma once
// The window of the organisations book "Организации".
#include "refbookwindow.h"

class PanelSelf;

class DlgSelf : public RefBookWindow
{
    Q_OBJECT
public:
    DlgSelf(QWidget *parent, QString code, bool notifySaved);

    PanelSelf *panel = nullptr;
};
