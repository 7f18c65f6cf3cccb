#pragma once
// The one top-level window of a run: the menus of reference books, work panels, reports
// and service entries, and the work panels in tabbed docks of the left dock area, with
// the relays of keys between them. A work tab closed, or the program ended, with typed
// input not saved in it (or in any window of the program) asks first.
#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QStringList>

class MainWindowForm;
class QDockWidget;
class QTabBar;

// The build's version date, shown as "dd.MM.yyyy".
QDate versionDate();

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the dock of a panel code ("1" to "7") or raises it, passing the key on.
    void openPanel(const QString &code, const QString &key);
    // Makes the tabs of the dock groups closable and connects them (once each).
    void connectTabBar();
    void setDockTitleColors(QWidget *widget, const QString &colourStart, const QString &colourEnd);

    // The registry of open work panels, in the order of opening.
    QList<QDockWidget *> dockWidgets;
    QTabBar *lastTabBar = nullptr;
    QStringList panelCodes;
    QStringList panelIds;

    MainWindowForm *ui = nullptr;

    // The registered dock of a tab of a dock group; null when the tab shows none of them.
    QDockWidget *dockOfTab(QTabBar *tabBar, int tabIndex) const;

    // Whether the program may end: no window of it (a work tab, a book's or a status
    // window) holds typed input not saved, or the user, asked once naming each window that
    // holds some and what goes in it ("Нет" preselected), agrees to drop all of it.
    bool inputMayGo();
    // The question before a work tab closed by its tab's or its title line's button drops its
    // typed input: naming the tab, which may be one not shown.
    static QString tabClosingQuestion(const QDockWidget *dock);

signals:
    void ChangePlan(QString SheetKey);
    void ChangeOrder(QString PlanKey);
    void SetFocusIS();
    void SetFocusWP();
    void setFocusOrders();
    void setFocusOrderLog();
    void setFocusSumActs();
    void setFocusSmeta();
    void setFocusRegularWork();

public slots:
    void setTitle();
    void tabCloseClicked(int tabIndex);
    void setFocusFromSignal(int tabIndex);
    void GoToWorkPlanPanel(QString SheetKey);
    void GoToOrderPanel(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
    void ChangeWorkPlanPanel(QString SheetKey);
    void ChangeOrderPanel(QString PlanKey);
    void childFocusIn(QWidget *widget);
    void childFocusOut(QWidget *widget);

    void on_actInspection_triggered();
    void on_actWorkPlan_triggered();
    void on_actOrders_triggered();
    void on_actSmeta_triggered();
    void on_actRegularWork_triggered();
    void on_actOrderLog_triggered();
    void on_actKoeff_triggered();
    void on_actMaterials_triggered();
    void on_actDefects_triggered();
    void on_actConstrElements_triggered();
    void on_actHouseConstruction_triggered();
    void on_actCallReasons_triggered();
    void on_actExpenditures_triggered();
    void on_actJobs_triggered();
    void on_actJobMaterials_triggered();
    void on_actJobMechanism_triggered();
    void on_actJobPersonal_triggered();
    void on_actJobProff_triggered();
    void on_actPaymentSources_triggered();
    void on_actServices_triggered();
    void on_actMaterialPrice_triggered();
    void on_actMaterialRest_triggered();
    void on_actSmetaIndex_triggered();
    void on_actSelf_triggered();
    void on_actPersons_triggered();
    void on_actBrigades_triggered();
    void on_actActsSummarity_triggered();
    void on_act_Unload_job_from_xml_triggered();
    void on_act_Unload_Direct_Exp_From_xml_triggered();
    void on_actAbout_triggered();
    void on_actHelp_triggered();

protected:
    // Closing the main window ends the program: asked first where input would be lost.
    void closeEvent(QCloseEvent *event) override;
    // A work tab closed by its own button: asked first where its input would be lost, then
    // gone like one closed by its tab's button.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enableWiredActions();
    void openReferenceWindow(const char *actionName);
    QDockWidget *createPanelDock(const QString &code, const QString &key);
    void connectPanel(const QString &code, const struct WorkPanel &parts);
    // Before the inspection sheets' window shows the sheet `SheetKey`: whether every open
    // work-plan window, which follows it, may let go of what is typed in it (each asks).
    bool workPlansMayFollow(const QString &SheetKey);
    // What following that sheet would drop in the work-plan windows, named window by window
    // for the sheets' one question (empty: nothing); and that the user agreed to drop it.
    QString workPlansInputLost(const QString &SheetKey);
    void workPlansAgreed(const QString &SheetKey);
    // Before a work tab closes: true when nothing typed would go, or the user agrees to drop
    // it (one question; the sheets' window asks for the plans that follow it too).
    bool dockInputMayGo(QDockWidget *dock);
    void forgetDock(int index);
    // A work tab closed (its tab's or its title line's button, after the one question): its
    // panel goes with it, and nothing of it is asked about again. `now` false: deleted once
    // the dock's own closing is over.
    void removeDock(QDockWidget *dock, bool now);
    int registryIndexOf(const QDockWidget *dock) const;
};

// The panel code of a menu action, and the dock title of a code.
QString panelCodeOfAction(const QString &actionName);
QString dockTitle(const QString &code);
// "%1;%2;%3;%4": plan key, plan line type, plan line key, order key.
QString orderInfoKey(const QString &planKey, const QString &planLineType, const QString &planLineKey,
                     const QString &orderKey);
