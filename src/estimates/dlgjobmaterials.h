#pragma once
// The window of the materials calculator of an estimate line: window-modal over the
// lines of the estimate, closed when the calculator hands its sum back.
#include "qmodmainwindow.h"

class PanelJobMaterials;

class DlgJobMaterials : public QModMainWindow
{
    Q_OBJECT
public:
    // `priceIndex`: the index base prices are multiplied by (the estimate's lines' own);
    // empty, the index of the estimate's house at its date.
    DlgJobMaterials(QWidget *parent, QString jobKey, QString smetaDate, QString smetaKey, QString workVolume,
                    QString priceIndex = QString());

    PanelJobMaterials *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;
};
