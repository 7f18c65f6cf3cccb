#pragma once
// The window of the persons book "Физические лица". Opening it loads the KLADR
// classifier from the folder of the setting KladrPath (once per run; missing files
// leave it empty).
#include "refbookwindow.h"

class PanelPersons;

class DlgPersons : public RefBookWindow
{
    Q_OBJECT
public:
    DlgPersons(QWidget *parent, QString filterTable, QString code, bool notifySaved, QString schemaName);

    PanelPersons *panel = nullptr;
};
