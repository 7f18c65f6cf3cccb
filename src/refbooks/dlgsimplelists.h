#pragma once
// Window of the small reference lists ("Мелкие справочники").
#include "refbookwindow.h"

class PanelSimpleList;

class DlgSimpleList : public RefBookWindow
{
    Q_OBJECT
public:
    DlgSimpleList(QWidget *parent, QString typeKey, QString code, bool notifySaved, QString schemaName,
                  QString taskKey);

    PanelSimpleList *panel = nullptr;
};
