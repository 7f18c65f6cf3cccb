#pragma once
// Window of the reference book "Причины вызова".
#include "refbookwindow.h"

class PanelCallReasons;

class DlgCallReasons : public RefBookWindow
{
    Q_OBJECT
public:
    DlgCallReasons(QWidget *parent, QString code, bool notifySaved);

    PanelCallReasons *panel = nullptr;
};
