#pragma once
// The about box: the suite's logo, the product name and the version date.
#include "qbasepanel.h"
#include "qmodmainwindow.h"

class QGridLayout;
class QLabel;

class PanelAbout : public QBasePanel
{
    Q_OBJECT
public:
    explicit PanelAbout(QWidget *parent);

    QGridLayout *gridLayout = nullptr;
    QLabel *lblLogo = nullptr;
    QLabel *lblText = nullptr;
};

class DlgAbout : public QModMainWindow
{
    Q_OBJECT
public:
    explicit DlgAbout(QWidget *parent);

    PanelAbout *panel = nullptr;
};
