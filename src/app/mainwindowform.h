/*
 * Holds pointers to the parts of the main window, so that MainWindow can reach them after setupUi
 * has created them. The window passed to setupUi owns the objects, and retranslateUi and actions()
 * are of use only after that call.
 */
#pragma once
// The form of the main window: its actions, the four menus with two submenus, the menu
// bar, the central widget and the status bar.
#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QWidget;

class MainWindowForm
{
public:
    // Null until setupUi runs. The member names double as object names, so renaming one means
    // changing its string and slot too.
    QAction *actInspection = nullptr;
    QAction *actWorkPlan = nullptr;
    QAction *actOrders = nullptr;
    QAction *actSmeta = nullptr;
    QAction *actRegularWork = nullptr;
    QAction *actOrderLog = nullptr;
    QAction *actKoeff = nullptr;
    QAction *actMaterials = nullptr;
    QAction *actDefects = nullptr;
    QAction *actConstrElements = nullptr;
    QAction *actHouseConstruction = nullptr;
    QAction *actCallReasons = nullptr;
    QAction *actExpenditures = nullptr;
    QAction *actJobs = nullptr;
    QAction *actJobMaterials = nullptr;
    QAction *actJobMechanism = nullptr;
    QAction *actJobPersonal = nullptr;
    QAction *actJobProff = nullptr;
    QAction *actPaymentSources = nullptr;
    QAction *actServices = nullptr;
    QAction *actMaterialPrice = nullptr;
    QAction *actMaterialRest = nullptr;
    QAction *actSmetaIndex = nullptr;
    QAction *actSelf = nullptr;
    QAction *actPersons = nullptr;
    QAction *actBrigades = nullptr;
    QAction *actActsSummarity = nullptr;
    QAction *act_Unload_job_from_xml = nullptr;
    QAction *act_Unload_Direct_Exp_From_xml = nullptr;
    QAction *actAbout = nullptr;
    QAction *actHelp = nullptr;

    // Null again once MainWindow has removed the widget in its constructor.
    QWidget *centralWidget = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *menu = nullptr;    // "Справочники"
    QMenu *menu_6 = nullptr;  // "Дома"
    QMenu *menu_3 = nullptr;  // "Работы"
    QMenu *menu_2 = nullptr;  // "Операции"
    QMenu *menu_5 = nullptr;  // "Отчеты"
    QMenu *menu_4 = nullptr;  // "Сервис"
    QStatusBar *statusBar = nullptr;

    // `window` must not be null, and it has to outlive any use of these pointers.
    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // Before setupUi the list would hold null pointers.
    QList<QAction *> actions() const;
};
