// The reference books and work panels of the subsystems built into the program.
#include "landedwindows.h"
#include "workpanelregistry.h"

#include <QWidget>

#include <functional>

#include "dlgzvdefects.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgzvconstructions.h"
#include "dlgzvmaterials.h"
#include "dlgzvservices.h"
#include "dlgpaymentsources.h"
#include "dlgkoeff.h"
#include "dlgsmetaindex.h"
#include "dlgzvjobticketelements.h"
#include "dlgzvjobs.h"
#include "dlgzvbrigades.h"
#include "dlgmaterialprice.h"
#include "dlgmaterialrest.h"
#include "dlgunloadjobfromxml.h"
#include "dlgunloaddirectexpfromxml.h"
#include "dlgzvhouseconstructions.h"
#include "dlgself.h"
#include "dbconnection.h"
#include "dlgpersons.h"
#include "kladrtables.h"
#include "settingsfile.h"
#include "panelis.h"
#include "panelwp.h"
#include "panelorders.h"
#include "panelactssummarity.h"
#include "panelsmeta.h"
#include "panelregularwork.h"
#include "panelorderlog.h"

namespace {

// Registers a factory, not a window: the window is constructed each time the stored function is
// called. It suits classes whose constructor takes a parent, a string and a flag; any other class
// fails to compile here and needs one of the other helpers or its own function.
template <typename Window>
void registerReferenceWindow(const char *actionName)
{
    ReferenceWindows::registerWindow(QLatin1String(actionName),
                                     [](QWidget *parent) -> QWidget * { return new Window(parent, QString(), false); });
}

template <typename Window>
void registerPlainWindow(const char *actionName)
{
    ReferenceWindows::registerWindow(QLatin1String(actionName),
                                     [](QWidget *parent) -> QWidget * { return new Window(parent); });
}

// The element type is captured by value because the stored function outlives this call. That lets
// one window class serve several actions.
template <typename Window>
void registerElementWindow(const char *actionName, int elementType)
{
    ReferenceWindows::registerWindow(QLatin1String(actionName), [elementType](QWidget *parent) -> QWidget * {
        return new Window(parent, elementType, QString(), false);
    });
}

// The maker returns a plain QWidget, so panels of unrelated classes fit one signature;
// ofContainer() then turns that widget into what the panel registry expects.
void registerWorkPanel(const char *code, std::function<QWidget *(QWidget *, const QString &)> make)
{
    WorkPanels::registerPanel(QLatin1String(code), [make](QWidget *parent, const QString &key) {
        return WorkPanel::ofContainer(make(parent, key));
    });
}

} // namespace

// Fills the two registries and constructs no window or panel itself, so it has to run before an
// action or panel code is looked up. The strings are the lookup keys and must match those used by
// the callers exactly, including case and underscores. A new window takes the helper that fits its
// constructor.
void registerBuiltInWindows()
{
    registerReferenceWindow<DlgZvDefects>("actDefects");
    registerReferenceWindow<DlgCallReasons>("actCallReasons");
    registerReferenceWindow<DlgExpenditures>("actExpenditures");
    registerReferenceWindow<DlgZvConstructions>("actConstrElements");
    registerReferenceWindow<DlgZvMaterials>("actMaterials");
    registerReferenceWindow<DlgZvServices>("actServices");
    registerReferenceWindow<DlgPaymentSources>("actPaymentSources");
    registerReferenceWindow<DlgKoeff>("actKoeff");
    registerReferenceWindow<DlgSmetaIndex>("actSmetaIndex");
    // Four actions share one class and differ only in the number handed to it: actJobMechanism,
    // for example, constructs the window with 1051.
    registerElementWindow<DlgZvJobTicketElements>("actJobMaterials", 1050);
    registerElementWindow<DlgZvJobTicketElements>("actJobMechanism", 1051);
    registerElementWindow<DlgZvJobTicketElements>("actJobProff", 1052);
    registerElementWindow<DlgZvJobTicketElements>("actJobPersonal", 1053);
    registerReferenceWindow<DlgZvJobs>("actJobs");
    registerReferenceWindow<DlgZvBrigades>("actBrigades");
    registerReferenceWindow<DlgMaterialPrice>("actMaterialPrice");
    registerReferenceWindow<DlgMaterialRest>("actMaterialRest");
    registerPlainWindow<DlgUnloadJobFromXml>("act_Unload_job_from_xml");
    registerPlainWindow<DlgUnloadDirectExpFromXml>("act_Unload_Direct_Exp_From_xml");
    registerReferenceWindow<DlgZvHouseConstructions>("actHouseConstruction");
    registerReferenceWindow<DlgSelf>("actSelf");
    // The whole book of the main schema; the classifier comes from the folder KladrPath.
    ReferenceWindows::registerWindow(QLatin1String("actPersons"), [](QWidget *parent) -> QWidget * {
        // kladrPath is a shared variable, assigned each time this window is made and before its
        // constructor runs, so the window finds the folder already set.
        kladrPath = settingsFile.value(QStringLiteral("KladrPath"));
        // The schema follows the connected database: SQLite calls its primary database "main", and
        // PostgreSQL's default schema is "public". The dialect is asked when the window opens, not
        // at registration, so the connection may be set up in between.
        return new DlgPersons(parent, QString(), QString(), false,
                              DbDialect::isSqlite() ? QStringLiteral("main") : QStringLiteral("public"));
    });

    // The key given at opening is passed on to the panel. Panels "4" and "7" take only a parent,
    // so their functions leave the key unnamed and ignore it.
    registerWorkPanel("1", [](QWidget *parent, const QString &key) { return new PanelIS(parent, key); });
    registerWorkPanel("2", [](QWidget *parent, const QString &key) { return new PanelWP(parent, key); });
    registerWorkPanel("3", [](QWidget *parent, const QString &key) { return new PanelOrders(parent, key); });
    registerWorkPanel("4", [](QWidget *parent, const QString &) { return new PanelActsSummarity(parent); });
    registerWorkPanel("5", [](QWidget *parent, const QString &key) { return new PanelSmeta(parent, key); });
    registerWorkPanel("6", [](QWidget *parent, const QString &key) { return new PanelRegularWork(parent, key, false); });
    registerWorkPanel("7", [](QWidget *parent, const QString &) { return new PanelOrderLog(parent); });
}
