/*
 * Builds the about window around a panel that shows the logo beside the program name and version
 * date. The panel brings its own OK button from its base class, and the window connects that
 * button to its own closing.
 */
#include "aboutbox.h"

#include "keyfilter.h"
#include "mainwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

PanelAbout::PanelAbout(QWidget *parent)
    : QBasePanel(parent)
{
    setObjectName(QStringLiteral("PanelAbout"));
    gridLayout = new QGridLayout();
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    // Index 0 puts the grid above whatever the base panel has already placed in this layout.
    mainVLayout->insertLayout(0, gridLayout);

    lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setPixmap(QPixmap(QStringLiteral(":/images/res/Korvane.png")));
    // The logo spans both rows while the text sits in row 1, the only row that stretches.
    gridLayout->addWidget(lblLogo, 0, 0, 2, 1);

    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setText(QStringLiteral("Велмора\nВерсия от %1").arg(versionDate().toString(QStringLiteral("dd.MM.yyyy"))));
    lblText->setWordWrap(true);
    QFont font = lblText->font();
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(75);
    lblText->setFont(font);
    gridLayout->addWidget(lblText, 1, 1);

    for (QLabel *label : {lblLogo, lblText}) {
        label->setMinimumSize(50, 0);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setRowStretch(0, 0);
    gridLayout->setRowStretch(1, 1);
}

DlgAbout::DlgAbout(QWidget *parent)
    : QModMainWindow(parent, 500, 300)
{
    setupWindow(QStringLiteral("О программе"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelAbout(centralWidget);
    mainHLayout->addWidget(panel);
    connect(panel->pbOk, &QPushButton::clicked, this, &QWidget::close);
    // Comes after the panel is in place, so that the recursion can reach its widgets.
    installFilterRecursive(this, this);
    centreWindow();
}
