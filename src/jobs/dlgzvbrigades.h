#pragma once
// Window of the brigades book: the brigades and the members of the chosen one. Alt+D
// deletes what the part holding the focus shows: in the members, the chosen member.
#include "refbookwindow.h"

class PanelZvBrigades;

class DlgZvBrigades : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvBrigades(QWidget *parent, QString code, bool notifySaved);

    PanelZvBrigades *panel = nullptr;

public slots:
    void operateDeletion() override;
};
