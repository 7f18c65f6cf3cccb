#pragma once
// The window of the materials calculator of an estimate line: window-modal over the
// lines of the estimate, closed when the calculator hands its sum back. What the user
// changed in it (a quantity or price typed into the table, a material chosen, a row added
// or taken away, the volume typed; PanelJobMaterials::calculationChanged) goes, when the
// window is closed otherwise (Esc, Alt+F4, its title line's button), only after the one
// question, "Нет" preselected.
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

protected:
    // Esc closes the calculator (after the question where something was changed).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool handedBack = false;    // the sum went into the estimate
};
