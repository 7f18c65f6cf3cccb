/*
 * Wraps a PanelContextSearch in a window: the constructor passes the table and column names
 * through to the panel, and either of the panel's two closing signals closes the window. An opener
 * gets the result by connecting to the public panel member.
 */
#include "dlgcontextsearch.h"

#include "keyfilter.h"
#include "panelcontextsearch.h"

DlgContextSearch::DlgContextSearch(QWidget *parent, const QString &table, const QString &searchColumn,
                                   const QString &keyColumn, const QString &orderColumn)
    : QModMainWindow(parent, 800, 60)
{
    setupWindow(tr("Контекстный поиск"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelContextSearch(centralWidget, table, searchColumn, keyColumn, orderColumn);
    mainHLayout->addWidget(panel);
    connect(panel, &PanelContextSearch::ContextSearchClose, this, &QWidget::close);
    connect(panel, &PanelContextSearch::ContextSearchCancelled, this, &QWidget::close);
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgContextSearch::operateClearing()
{
    panel->operateClearing();
}
