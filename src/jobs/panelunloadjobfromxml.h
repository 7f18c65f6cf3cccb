#pragma once
// The import of estimate norms: a section of the jobs directory (a row whose parent is
// a top row) and a "ГЭСНр" norm document saved as word-processing XML are chosen; "Ok"
// writes the document's norm tables below the section (see NormDocumentWalk), with a log
// on screen and in "Reports/log_<time>.txt".
#include "xmlimportpanel.h"

class QPopComboBox;

class PanelUnloadJobFromXml : public XmlImportPanel
{
    Q_OBJECT
public:
    explicit PanelUnloadJobFromXml(QWidget *parent);

    QPopComboBox *cmbSection = nullptr;

public slots:
    void LoadFromFile() override;
    void operateClearing(bool changeFocus) override;
    // Alt+R: the list of sections read again (sections another user made or renamed
    // meanwhile), the chosen one kept while it is still there.
    void operateRefreshing() override;

protected:
    bool readyToLoad() override;
};
