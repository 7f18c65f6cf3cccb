#pragma once
// Window of the brigades book: the brigades and the members of the chosen one.
#include "refbookwindow.h"

class PanelZvBrigades;

class DlgZvBrigades : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvBrigades(QWidget *parent, QString code, bool notifySaved);

    PanelZvBrigades *panel = nullptr;
};
