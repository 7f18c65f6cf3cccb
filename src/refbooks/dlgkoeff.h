#pragma once
// Window of the reference book "Коэффициенты".
#include "refbookwindow.h"

class PanelKoeff;

class DlgKoeff : public RefBookWindow
{
    Q_OBJECT
public:
    DlgKoeff(QWidget *parent, QString code, bool notifySaved);

    PanelKoeff *panel = nullptr;
};
