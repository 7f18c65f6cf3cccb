/*
 * Builds the widgets of the main window in code: actions first, then the bars and menus, then the
 * placing of actions in menus, and last the texts and the slot connections. The object names given
 * on the way are what ties the form to the window, since connectSlotsByName matches them with
 * slots called on_<name>_triggered, and MainWindow also looks up panels and reference windows by
 * them. Everything created is owned by the window through Qt's parent links, and the form keeps
 * plain pointers.
 */
#include "mainwindowform.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// The window becomes the owner of the action. The name has to be plain Latin text and equal to the
// one in the matching slot, or the entry does nothing when chosen.
QAction *newAction(QMainWindow *window, const char *name)
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The parent only settles ownership; a menu appears on screen once its menuAction() has been added
// to a bar or another menu.
QMenu *newMenu(QWidget *parent, const char *name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// The form is not a QObject and has no tr() of its own, so the translation context "MainWindow" is
// named here. Where no translation is loaded, the Russian source text comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// Meant to run once per window: a second run would create a second set of actions and connect the
// slots again.
void MainWindowForm::setupUi(QMainWindow *window)
{
    // A name the caller has already given the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1400, 800);
    // The path points into the resources built into the program; if nothing is found there, the
    // window merely has no icon of its own.
    window->setWindowIcon(QIcon(QStringLiteral(":/images/res/Velmora.ico")));

    // Each name repeats its member's name. An added action also needs a text in retranslateUi, a
    // place in a menu and an entry in actions().
    actInspection = newAction(window, "actInspection");
    actWorkPlan = newAction(window, "actWorkPlan");
    actOrders = newAction(window, "actOrders");
    actSmeta = newAction(window, "actSmeta");
    actRegularWork = newAction(window, "actRegularWork");
    actOrderLog = newAction(window, "actOrderLog");
    actKoeff = newAction(window, "actKoeff");
    actMaterials = newAction(window, "actMaterials");
    actDefects = newAction(window, "actDefects");
    actConstrElements = newAction(window, "actConstrElements");
    actHouseConstruction = newAction(window, "actHouseConstruction");
    actCallReasons = newAction(window, "actCallReasons");
    actExpenditures = newAction(window, "actExpenditures");
    actJobs = newAction(window, "actJobs");
    actJobMaterials = newAction(window, "actJobMaterials");
    actJobMechanism = newAction(window, "actJobMechanism");
    actJobPersonal = newAction(window, "actJobPersonal");
    actJobProff = newAction(window, "actJobProff");
    actPaymentSources = newAction(window, "actPaymentSources");
    actServices = newAction(window, "actServices");
    actMaterialPrice = newAction(window, "actMaterialPrice");
    actMaterialRest = newAction(window, "actMaterialRest");
    actSmetaIndex = newAction(window, "actSmetaIndex");
    actSelf = newAction(window, "actSelf");
    actPersons = newAction(window, "actPersons");
    actBrigades = newAction(window, "actBrigades");
    actActsSummarity = newAction(window, "actActsSummarity");
    act_Unload_job_from_xml = newAction(window, "act_Unload_job_from_xml");
    act_Unload_Direct_Exp_From_xml = newAction(window, "act_Unload_Direct_Exp_From_xml");
    actAbout = newAction(window, "actAbout");
    actHelp = newAction(window, "actHelp");

    // MainWindow takes this widget out again and deletes it right after setupUi, to leave the area
    // to the docks.
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 1400, 21));
    menu = newMenu(menuBar, "menu");
    // menu_6 and menu_3 have `menu` as parent because they are its submenus; the other four menus
    // belong to the bar.
    menu_6 = newMenu(menu, "menu_6");
    menu_3 = newMenu(menu, "menu_3");
    menu_2 = newMenu(menuBar, "menu_2");
    menu_5 = newMenu(menuBar, "menu_5");
    menu_4 = newMenu(menuBar, "menu_4");
    window->setMenuBar(menuBar);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    // The order of these calls is the order on screen, whatever the numbers in the names:
    // «Справочники», «Операции», «Отчеты», «Сервис».
    menuBar->addAction(menu->menuAction());
    menuBar->addAction(menu_2->menuAction());
    menuBar->addAction(menu_5->menuAction());
    menuBar->addAction(menu_4->menuAction());

    menu->addAction(actDefects);
    menu->addAction(actCallReasons);
    menu->addAction(actExpenditures);
    menu->addAction(actServices);
    menu->addSeparator();
    menu->addAction(menu_6->menuAction());
    menu->addSeparator();
    menu->addAction(menu_3->menuAction());
    menu->addSeparator();
    menu->addAction(actKoeff);
    menu->addAction(actSmetaIndex);
    // When setTitle hides both actions below, this separator is left at the end of the menu, where
    // QMenu by default does not draw it.
    menu->addSeparator();
    menu->addAction(actSelf);
    menu->addAction(actPersons);

    // setTitle relies on these being the only actions here: it hides all three together and then
    // disables the submenu. An action added here would become unreachable for the users concerned.
    menu_6->addAction(actConstrElements);
    menu_6->addAction(actMaterials);
    menu_6->addSeparator();
    menu_6->addAction(actHouseConstruction);

    menu_3->addAction(actJobMaterials);
    menu_3->addAction(actJobMechanism);
    menu_3->addAction(actJobProff);
    menu_3->addAction(actJobPersonal);
    menu_3->addSeparator();
    menu_3->addAction(actBrigades);
    menu_3->addSeparator();
    menu_3->addAction(actPaymentSources);
    menu_3->addSeparator();
    menu_3->addAction(actMaterialPrice);
    menu_3->addAction(actMaterialRest);
    menu_3->addSeparator();
    menu_3->addAction(actJobs);

    // With the other entries hidden by setTitle, only actOrders remains in this menu, under a
    // different text.
    menu_2->addAction(actInspection);
    menu_2->addAction(actWorkPlan);
    menu_2->addAction(actOrders);
    menu_2->addAction(actSmeta);
    menu_2->addSeparator();
    menu_2->addAction(actRegularWork);

    menu_5->addAction(actActsSummarity);
    menu_5->addAction(actOrderLog);

    menu_4->addAction(act_Unload_job_from_xml);
    menu_4->addAction(act_Unload_Direct_Exp_From_xml);
    menu_4->addSeparator();
    menu_4->addAction(actHelp);
    menu_4->addAction(actAbout);

    // Needs every action and menu to exist already, since it dereferences each of them.
    retranslateUi(window);
    // Stays last, because it searches the window's children by object name and would miss any
    // created or named later. It uses the window's own class, so the slots of MainWindow are found
    // although only a QMainWindow pointer is passed.
    QMetaObject::connectSlotsByName(window);
}

// Sets texts only and creates nothing, so it can run again after a change of language. It also
// resets the window title and the text of actOrders, which setTitle adapts, so setTitle has to
// follow each run.
void MainWindowForm::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(tr("MainWindow"));
    actInspection->setText(tr("Ведомости осмотров"));
    actInspection->setToolTip(tr("Ведомости осмотров"));
    actWorkPlan->setText(tr("Планы работ"));
    // An action without a tooltip of its own shows its menu text; here the two differ on purpose
    // of wording, «Планы работ» in the menu and «Планирование работ» in the tooltip.
    actWorkPlan->setToolTip(tr("Планирование работ"));
    actOrders->setText(tr("Наряд-заказы"));
    actSmeta->setText(tr("Сметы"));
    actRegularWork->setText(tr("Наряды для регулярных работ"));
    actOrderLog->setText(tr("Журнал заявок"));
    actKoeff->setText(tr("Коэффициенты"));
    actMaterials->setText(tr("Материалы конструктивных элементов"));
    actDefects->setText(tr("Дефекты"));
    actConstrElements->setText(tr("Конструктивные элементы и инженерное оборудование"));
    actHouseConstruction->setText(tr("Дома: конструктивные элементы и инженерное оборудование"));
    actCallReasons->setText(tr("Причины вызова"));
    actExpenditures->setText(tr("Статьи затрат"));
    actJobs->setText(tr("Справочник работ"));
    actJobMaterials->setText(tr("Материалы"));
    actJobMechanism->setText(tr("Механизмы"));
    actJobPersonal->setText(tr("Персонал"));
    actJobProff->setText(tr("Профессии"));
    actPaymentSources->setText(tr("Источники средств оплаты работ"));
    actServices->setText(tr("Типы услуг"));
    actMaterialPrice->setText(tr("Цены материалов"));
    // The first letter is the Latin capital O, as the users know the entry.
    actMaterialRest->setText(tr("Oстатки материалов"));
    actSmetaIndex->setText(tr("Индексы изменения сметных цен"));
    actSelf->setText(tr("Организации"));
    actPersons->setText(tr("Физические лица"));
    actBrigades->setText(tr("Бригады"));
    actActsSummarity->setText(tr("Акты выполненных работ"));
    act_Unload_job_from_xml->setText(tr("Загрузка работ из xml"));
    act_Unload_Direct_Exp_From_xml->setText(tr("Загрузка прямых затрат из xml"));
    actAbout->setText(tr("О программе"));
    actHelp->setText(tr("Справка"));
    menu->setTitle(tr("Справочники"));
    menu_6->setTitle(tr("Дома"));
    menu_3->setTitle(tr("Работы"));
    menu_2->setTitle(tr("Операции"));
    menu_5->setTitle(tr("Отчеты"));
    menu_4->setTitle(tr("Сервис"));
}

// Lists all 31 actions of the form, without the menus' own actions. enableWiredActions walks this
// list, so an action left out would stay enabled even when nothing can open it.
QList<QAction *> MainWindowForm::actions() const
{
    return {actInspection, actWorkPlan, actOrders, actSmeta, actRegularWork, actOrderLog, actKoeff,
            actMaterials, actDefects, actConstrElements, actHouseConstruction, actCallReasons,
            actExpenditures, actJobs, actJobMaterials, actJobMechanism, actJobPersonal, actJobProff,
            actPaymentSources, actServices, actMaterialPrice, actMaterialRest, actSmetaIndex, actSelf,
            actPersons, actBrigades, actActsSummarity, act_Unload_job_from_xml, act_Unload_Direct_Exp_From_xml,
            actAbout, actHelp};
}
