#pragma once
// The import of direct expenses: a word-processing XML document is chosen; "Ok" writes
// the unit costs of its rows into the existing jobs (see DirectExpImport), with a log on
// screen and in "Reports/log_<time>.txt".
#include "xmlimportpanel.h"

class PanelUnloadDirectExpFromXml : public XmlImportPanel
{
    Q_OBJECT
public:
    explicit PanelUnloadDirectExpFromXml(QWidget *parent);

public slots:
    void LoadFromFile() override;
};
