/*
 * Sets up the main window, routes its menu actions and asks before a close loses typed input. An
 * action either has a panel code, which its slot hands to openPanel, or its object name is the key
 * under which ReferenceWindows opens a window; Help and About go their own way. Closing the whole
 * window passes through inputMayGo, closing a single dock through eventFilter. The form in `ui`
 * has to be set up first, because the title, the action states and the slot connections all rest
 * on its actions.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "database.h"
#include "helpdocument.h"
#include "mainwindowform.h"
#include "qabstractbasepanel.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHash>
#include <QMenu>
#include <QSqlDatabase>

namespace {

// The keys are the object names that MainWindowForm::setupUi gives the actions, so a spelling such
// as actActsSummarity has to agree in both places.
const QHash<QString, QString> &actionPanelCodes()
{
    static const QHash<QString, QString> codes = {
        {QStringLiteral("actInspection"), QStringLiteral("1")},
        {QStringLiteral("actWorkPlan"), QStringLiteral("2")},
        {QStringLiteral("actOrders"), QStringLiteral("3")},
        {QStringLiteral("actActsSummarity"), QStringLiteral("4")},
        {QStringLiteral("actSmeta"), QStringLiteral("5")},
        {QStringLiteral("actRegularWork"), QStringLiteral("6")},
        {QStringLiteral("actOrderLog"), QStringLiteral("7")},
    };
    return codes;
}

} // namespace

QDate versionDate()
{
    // The number becomes the text "20190409" and is read as year, month and day: 9 April 2019,
    // which setTitle shows as 09.04.2019.
    return QDate::fromString(QString::number(20190409), QStringLiteral("yyyyMMdd"));
}

QString panelCodeOfAction(const QString &actionName)
{
    // A name that is not in the table gives an empty string, which enableWiredActions takes as the
    // sign of a reference window.
    return actionPanelCodes().value(actionName);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new MainWindowForm)
{
    // Has to come first: setTitle and enableWiredActions dereference the actions created here, and
    // setTitle replaces the window title set here.
    ui->setupUi(this);
    setTitle();
    // takeCentralWidget hands ownership to the caller, so the widget is deleted here, and the
    // form's pointer is cleared because it would otherwise dangle. With no central widget the
    // docks can take up the whole area.
    delete takeCentralWidget();
    ui->centralWidget = nullptr;
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::North);
    enableWiredActions();
    if (isRequestDeskUser())
        openPanel(QStringLiteral("7"), QString());
}

MainWindow::~MainWindow()
{
    // The docks, tab bars and panels die with the QMainWindow base, after the registry:
    // nothing of theirs may reach this window's slots any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    // Frees only the structure of pointers; the actions, menus and bars are children of the window
    // and go with its base class.
    delete ui;
}

bool MainWindow::inputMayGo()
{
    // One question for every window that holds typed input, naming each and what goes in
    // it: the work tabs, then the windows of their own (books, a status window) that end
    // with the program.
    QList<QPair<QWidget *, QString>> windows;
    for (QDockWidget *dock : qAsConst(dockWidgets)) {
        // A dock without a widget has no panel that could hold input.
        if (dock->widget())
            windows.append({dock->widget(), dock->windowTitle()});
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // This window is left out because its docks are already listed above. A floating work tab
        // is a top-level widget too and would be listed twice without the last test.
        if (top != this && top->isVisible() && !qobject_cast<QDockWidget *>(top))
            windows.append({top, top->windowTitle()});
    }
    return QAbstractBasePanel::windowsInputMayGo(this, windows, QAbstractBasePanel::quittingQuestion());
}

QString MainWindow::tabClosingQuestion(const QDockWidget *dock)
{
    return tr("Изменения в окне «%1» не сохранены. Закрыть окно и отказаться от них?").arg(dock->windowTitle());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!inputMayGo()) {
        // An ignored close event is what keeps the window open after the user refuses.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *dock = qobject_cast<QDockWidget *>(watched);
    // Only a dock still in the registry is asked about; other objects and events go straight to
    // the base class.
    if (event->type() == QEvent::Close && dock && registryIndexOf(dock) >= 0) {
        if (!dockInputMayGo(dock)) {
            // Ignoring the event tells Qt that the close was refused, and returning true keeps the
            // dock from handling it and accepting it after all.
            event->ignore();
            return true;
        }
        // The dock is still in the middle of its close event, so it must not be deleted on the
        // spot; the event then goes on to it and closes it.
        removeDock(dock, false);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setTitle()
{
    // `false` keeps Qt from opening the connection merely to read its name.
    const QString database = QSqlDatabase::database(QStringLiteral("ZV_BASE"), false).databaseName();
    setWindowTitle(database + QStringLiteral(" - Велмора")
                   + QStringLiteral(" [Версия от %1]").arg(versionDate().toString(QStringLiteral("dd.MM.yyyy"))));
    // Both outcomes are set each time, so a later run also undoes what an earlier one hid or
    // renamed.
    const bool requestDesk = isRequestDeskUser();
    for (QAction *action : {ui->actConstrElements, ui->actDefects, ui->actHouseConstruction, ui->actInspection,
                            ui->actWorkPlan, ui->actSmeta, ui->actRegularWork, ui->actSelf, ui->actPersons,
                            ui->actActsSummarity, ui->actMaterials})
        action->setVisible(!requestDesk);
    // The three actions of this submenu are all hidden above for such a user, so it is disabled
    // rather than left to open empty.
    ui->menu_6->setEnabled(!requestDesk);
    ui->actOrders->setText(requestDesk ? QStringLiteral("Заявки") : QStringLiteral("Наряд-заказы"));
}

void MainWindow::enableWiredActions()
{
    for (QAction *action : ui->actions()) {
        if (action == ui->actHelp || action == ui->actAbout)
            continue;
        const QString name = action->objectName();
        const QString code = panelCodeOfAction(name);
        // For example, actOrders has code "3" and depends on WorkPanels, while actJobs has none
        // and depends on ReferenceWindows. An entry that neither can open is greyed out.
        action->setEnabled(code.isEmpty() ? ReferenceWindows::has(name) : WorkPanels::has(code));
    }
}

void MainWindow::openReferenceWindow(const char *actionName)
{
    ReferenceWindows::open(QLatin1String(actionName), this);
}

// These slots are connected by name in setupUi, so renaming one breaks its menu entry without a
// compile error. Each code has to match actionPanelCodes, which decides whether the entry is
// enabled.
void MainWindow::on_actInspection_triggered() { openPanel(QStringLiteral("1"), QString()); }
void MainWindow::on_actWorkPlan_triggered() { openPanel(QStringLiteral("2"), QString()); }
void MainWindow::on_actOrders_triggered() { openPanel(QStringLiteral("3"), QString()); }
void MainWindow::on_actSmeta_triggered() { openPanel(QStringLiteral("5"), QString()); }
void MainWindow::on_actRegularWork_triggered() { openPanel(QStringLiteral("6"), QString()); }
void MainWindow::on_actOrderLog_triggered() { openPanel(QStringLiteral("7"), QString()); }
void MainWindow::on_actActsSummarity_triggered() { openPanel(QStringLiteral("4"), QString()); }

// The text passed on repeats the action's object name, the same key that enableWiredActions
// checks; a mismatch would enable an entry by one key and open it by another.
void MainWindow::on_actKoeff_triggered() { openReferenceWindow("actKoeff"); }
void MainWindow::on_actMaterials_triggered() { openReferenceWindow("actMaterials"); }
void MainWindow::on_actDefects_triggered() { openReferenceWindow("actDefects"); }
void MainWindow::on_actConstrElements_triggered() { openReferenceWindow("actConstrElements"); }
void MainWindow::on_actHouseConstruction_triggered() { openReferenceWindow("actHouseConstruction"); }
void MainWindow::on_actCallReasons_triggered() { openReferenceWindow("actCallReasons"); }
void MainWindow::on_actExpenditures_triggered() { openReferenceWindow("actExpenditures"); }
void MainWindow::on_actJobs_triggered() { openReferenceWindow("actJobs"); }
void MainWindow::on_actJobMaterials_triggered() { openReferenceWindow("actJobMaterials"); }
void MainWindow::on_actJobMechanism_triggered() { openReferenceWindow("actJobMechanism"); }
void MainWindow::on_actJobPersonal_triggered() { openReferenceWindow("actJobPersonal"); }
void MainWindow::on_actJobProff_triggered() { openReferenceWindow("actJobProff"); }
void MainWindow::on_actPaymentSources_triggered() { openReferenceWindow("actPaymentSources"); }
void MainWindow::on_actServices_triggered() { openReferenceWindow("actServices"); }
void MainWindow::on_actMaterialPrice_triggered() { openReferenceWindow("actMaterialPrice"); }
void MainWindow::on_actMaterialRest_triggered() { openReferenceWindow("actMaterialRest"); }
void MainWindow::on_actSmetaIndex_triggered() { openReferenceWindow("actSmetaIndex"); }
void MainWindow::on_actSelf_triggered() { openReferenceWindow("actSelf"); }
void MainWindow::on_actPersons_triggered() { openReferenceWindow("actPersons"); }
void MainWindow::on_actBrigades_triggered() { openReferenceWindow("actBrigades"); }
void MainWindow::on_act_Unload_job_from_xml_triggered() { openReferenceWindow("act_Unload_job_from_xml"); }
void MainWindow::on_act_Unload_Direct_Exp_From_xml_triggered() { openReferenceWindow("act_Unload_Direct_Exp_From_xml"); }

void MainWindow::on_actAbout_triggered()
{
    // show() returns at once, so the dialog has to outlive this function and is created on the
    // heap.
    auto *about = new DlgAbout(this);
    about->show();
}

void MainWindow::on_actHelp_triggered()
{
    openHelpDocumentWindow(helpDocumentPath());
}
