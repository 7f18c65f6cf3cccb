/*
 * Hosts the calculator panel and decides whether closing may drop its changes. The clear command
 * and the panel's CalcFinish both call close() and so come to closeEvent, which asks the panel for
 * changes only when no sum was handed over. Key events pass through eventFilter first, which
 * offers them as commands before the base class sees them.
 */
#include "dlgjobmaterials.h"

#include "keyfilter.h"
#include "panelkeys.h"
#include "paneljobmaterials.h"
#include "qabstractbasepanel.h"
#include "windowmessage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>

DlgJobMaterials::DlgJobMaterials(QWidget *parent, QString jobKey, QString smetaDate, QString smetaKey,
                                 QString workVolume, QString priceIndex)
    : QModMainWindow(parent, 800, 600)
{
    setupWindow(tr("Расчет стоимости материалов работы"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelJobMaterials(centralWidget, jobKey, smetaDate, smetaKey, workVolume, priceIndex);
    mainHLayout->addWidget(panel);
    // Connected before close(): slots run in the order they were connected, so handedBack is
    // already true when closeEvent reads it and no question is asked about a sum just delivered.
    connect(panel, &PanelJobMaterials::CalcFinish, this, [this] { handedBack = true; });
    connect(panel, SIGNAL(CalcFinish(QString)), this, SLOT(close()));
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgJobMaterials::operateClearing()
{
    close();
}

void DlgJobMaterials::operateDeletion()
{
    panel->operateDeletion();
}

bool DlgJobMaterials::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        KeyCommands commands;
        commands.clear = [this] { operateClearing(); };
        commands.deletion = [this] { operateDeletion(); };
        commands.refresh = [this] { operateRefreshing(); };
        commands.help = [this] { operateHelp(); };
        if (takeKeyCommand(watched, event, commands))
            return true;
    }
    return QModMainWindow::eventFilter(watched, event);
}

void DlgJobMaterials::closeEvent(QCloseEvent *event)
{
    // A cell still being edited is part of what goes.
    if (QWidget *focused = focusWidget())
        finishCellEdit(focused);
    // Read only after the open cell editor is finished, so that its text is in the table being
    // compared. Any answer but Yes, dismissing the question included, keeps the window open.
    if (!handedBack && panel->calculationChanged()
        && WindowMessage::question(this, tr("Внимание!"),
                                   tr("Изменения расчета стоимости материалов работы «%1» не сохранены. Закрыть "
                                      "окно и отказаться от них?")
                                       .arg(panel->lblJobName->text()),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
