#pragma once
// Window of the import of estimate norms ("Загрузка работ из xml" of the menu "Сервис").
#include "xmlimportpanel.h"

class PanelUnloadJobFromXml;

class DlgUnloadJobFromXml : public XmlImportWindow
{
    Q_OBJECT
public:
    explicit DlgUnloadJobFromXml(QWidget *parent);

    PanelUnloadJobFromXml *panel = nullptr;
};
