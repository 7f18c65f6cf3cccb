#pragma once
// Window of the directory "Справочник типов услуг".
#include "refbookwindow.h"

class PanelZvServices;

class DlgZvServices : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvServices(QWidget *parent, QString code, bool notifySaved);

    PanelZvServices *panel = nullptr;
};
