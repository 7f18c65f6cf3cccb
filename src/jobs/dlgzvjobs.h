#pragma once
// Window of the jobs directory.
#include "refbookwindow.h"

class PanelZvJobs;

class DlgZvJobs : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvJobs(QWidget *parent, QString key, bool selectMode);

    PanelZvJobs *panel = nullptr;
};
