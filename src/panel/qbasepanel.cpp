/*
 * Builds the frame of a panel, a vertical layout ending in a row with the Ok button, and leaves
 * the menu's contents and the refresh to overrides.
 */
#include "qbasepanel.h"

#include "database.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSpacerItem>

QBasePanel::QBasePanel(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QBasePanel"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainVLayout = new QVBoxLayout(this);
    mainVLayout->setObjectName(QStringLiteral("mainVLayout"));
    mainVLayout->setSpacing(3);
    mainVLayout->setContentsMargins(1, 1, 1, 1);

    pbOkLayout = new QHBoxLayout();
    pbOkLayout->setObjectName(QStringLiteral("pbOkLayout"));
    pbOkLayout->setSpacing(3);
    // The expanding spacer takes the row's spare width and so keeps Ok at the right edge.
    pbOkSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    pbOkLayout->addItem(pbOkSpacer);

    pbOk = new QPushButton(this);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    pbOk->setText(tr("Ok"));
    QFont font = pbOk->font();
    font.setWeight(75);
    pbOk->setFont(font);
    pbOk->setAutoDefault(false);
    pbOkLayout->addWidget(pbOk);

    // The row is already in the layout when a derived constructor runs: a widget appended later
    // lands below Ok, one inserted at index 0 above it.
    mainVLayout->addLayout(pbOkLayout);
}

void QBasePanel::formContextMenu(QMenu *)
{
}

void QBasePanel::operateRefreshing()
{
}

void QBasePanel::errorMessage(QSqlQuery query, int)
{
    ::errorMessage(this, query);
}

void QBasePanel::contextMenuEvent(QContextMenuEvent *event)
{
    // Filled anew for each request, so an override can offer what suits the panel's present state.
    QMenu menu(this);
    formContextMenu(&menu);
    if (!menu.actions().isEmpty())
        menu.exec(event->globalPos());
}
