#pragma once
// Window of the reference book "Статьи затрат".
#include "refbookwindow.h"

class PanelExpenditures;

class DlgExpenditures : public RefBookWindow
{
    Q_OBJECT
public:
    DlgExpenditures(QWidget *parent, QString code, bool notifySaved);

    PanelExpenditures *panel = nullptr;
};
