#pragma once
// Window of the import of direct expenses ("Загрузка прямых затрат из xml" of the menu
// "Сервис").
#include "xmlimportpanel.h"

class PanelUnloadDirectExpFromXml;

class DlgUnloadDirectExpFromXml : public XmlImportWindow
{
    Q_OBJECT
public:
    explicit DlgUnloadDirectExpFromXml(QWidget *parent);

    PanelUnloadDirectExpFromXml *panel = nullptr;
};
