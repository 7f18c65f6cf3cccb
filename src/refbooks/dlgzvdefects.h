#pragma once
// Window of the reference book "Дефекты".
#include "refbookwindow.h"

class PanelZvDefects;

class DlgZvDefects : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvDefects(QWidget *parent, QString code, bool notifySaved);

    PanelZvDefects *panel = nullptr;
};
