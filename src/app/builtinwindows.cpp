// The reference books and work panels of the subsystems built into the program. Each
// joins as soon as its library is built and its header is on the include path; until
// then its menu entry stays disabled.
#include "landedwindows.h"
#include "workpanelregistry.h"

#include <QWidget>

#include <functional>

#if __has_include("dlgzvdefects.h")
#include "dlgzvdefects.h"
#define VELMORA_HAS_DLGZVDEFECTS
#endif
#if __has_include("dlgcallreasons.h")
#include "dlgcallreasons.h"
#define VELMORA_HAS_DLGCALLREASONS
#endif
#if __has_include("dlgexpenditures.h")
#include "dlgexpenditures.h"
#define VELMORA_HAS_DLGEXPENDITURES
#endif
#if __has_include("dlgzvconstructions.h")
#include "dlgzvconstructions.h"
#define VELMORA_HAS_DLGZVCONSTRUCTIONS
#endif
#if __has_include("dlgzvmaterials.h")
#include "dlgzvmaterials.h"
#define VELMORA_HAS_DLGZVMATERIALS
#endif
#if __has_include("dlgzvservices.h")
#include "dlgzvservices.h"
#define VELMORA_HAS_DLGZVSERVICES
#endif
#if __has_include("dlgpaymentsources.h")
#include "dlgpaymentsources.h"
#define VELMORA_HAS_DLGPAYMENTSOURCES
#endif
#if __has_include("dlgkoeff.h")
#include "dlgkoeff.h"
#define VELMORA_HAS_DLGKOEFF
#endif
#if __has_include("dlgsmetaindex.h")
#include "dlgsmetaindex.h"
#define VELMORA_HAS_DLGSMETAINDEX
#endif

#if __has_include("dlgzvjobticketelements.h")
#include "dlgzvjobticketelements.h"
#define VELMORA_HAS_DLGZVJOBTICKETELEMENTS
#endif
#if __has_include("dlgzvjobs.h")
#include "dlgzvjobs.h"
#define VELMORA_HAS_DLGZVJOBS
#endif
#if __has_include("dlgzvbrigades.h")
#include "dlgzvbrigades.h"
#define VELMORA_HAS_DLGZVBRIGADES
#endif
#if __has_include("dlgmaterialprice.h")
#include "dlgmaterialprice.h"
#define VELMORA_HAS_DLGMATERIALPRICE
#endif
#if __has_include("dlgmaterialrest.h")
#include "dlgmaterialrest.h"
#define VELMORA_HAS_DLGMATERIALREST
#endif
#if __has_include("dlgunloadjobfromxml.h")
#include "dlgunloadjobfromxml.h"
#define VELMORA_HAS_DLGUNLOADJOBFROMXML
#endif
#if __has_include("dlgunloaddirectexpfromxml.h")
#include "dlgunloaddirectexpfromxml.h"
#define VELMORA_HAS_DLGUNLOADDIRECTEXPFROMXML
#endif
#if __has_include("dlgzvhouseconstructions.h")
#include "dlgzvhouseconstructions.h"
#define VELMORA_HAS_DLGZVHOUSECONSTRUCTIONS
#endif
#if __has_include("dlgself.h")
#include "dlgself.h"
#define VELMORA_HAS_DLGSELF
#endif
#if __has_include("dlgpersons.h")
#include "dbconnection.h"
#include "dlgpersons.h"
#include "kladrtables.h"
#include "settingsfile.h"
#define VELMORA_HAS_DLGPERSONS
#endif
#if __has_include("panelis.h")
#include "panelis.h"
#define VELMORA_HAS_PANELIS
#endif
#if __has_include("panelwp.h")
#include "panelwp.h"
#define VELMORA_HAS_PANELWP
#endif
#if __has_include("panelorders.h")
#include "panelorders.h"
#define VELMORA_HAS_PANELORDERS
#endif
#if __has_include("panelactssummarity.h")
#include "panelactssummarity.h"
#define VELMORA_HAS_PANELACTSSUMMARITY
#endif
#if __has_include("panelsmeta.h")
#include "panelsmeta.h"
#define VELMORA_HAS_PANELSMETA
#endif
#if __has_include("panelregularwork.h")
#include "panelregularwork.h"
#define VELMORA_HAS_PANELREGULARWORK
#endif
#if __has_include("panelorderlog.h")
#include "panelorderlog.h"
#define VELMORA_HAS_PANELORDERLOG
#endif

namespace {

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

template <typename Window>
void registerElementWindow(const char *actionName, int elementType)
{
    ReferenceWindows::registerWindow(QLatin1String(actionName), [elementType](QWidget *parent) -> QWidget * {
        return new Window(parent, elementType, QString(), false);
    });
}

[[maybe_unused]] void registerWorkPanel(const char *code, std::function<QWidget *(QWidget *, const QString &)> make)
{
    WorkPanels::registerPanel(QLatin1String(code), [make](QWidget *parent, const QString &key) {
        return WorkPanel::ofContainer(make(parent, key));
    });
}

} // namespace

void registerBuiltInWindows()
{
#ifdef VELMORA_HAS_DLGZVDEFECTS
    registerReferenceWindow<DlgZvDefects>("actDefects");
#endif
#ifdef VELMORA_HAS_DLGCALLREASONS
    registerReferenceWindow<DlgCallReasons>("actCallReasons");
#endif
#ifdef VELMORA_HAS_DLGEXPENDITURES
    registerReferenceWindow<DlgExpenditures>("actExpenditures");
#endif
#ifdef VELMORA_HAS_DLGZVCONSTRUCTIONS
    registerReferenceWindow<DlgZvConstructions>("actConstrElements");
#endif
#ifdef VELMORA_HAS_DLGZVMATERIALS
    registerReferenceWindow<DlgZvMaterials>("actMaterials");
#endif
#ifdef VELMORA_HAS_DLGZVSERVICES
    registerReferenceWindow<DlgZvServices>("actServices");
#endif
#ifdef VELMORA_HAS_DLGPAYMENTSOURCES
    registerReferenceWindow<DlgPaymentSources>("actPaymentSources");
#endif
#ifdef VELMORA_HAS_DLGKOEFF
    registerReferenceWindow<DlgKoeff>("actKoeff");
#endif
#ifdef VELMORA_HAS_DLGSMETAINDEX
    registerReferenceWindow<DlgSmetaIndex>("actSmetaIndex");
#endif
#ifdef VELMORA_HAS_DLGZVJOBTICKETELEMENTS
    registerElementWindow<DlgZvJobTicketElements>("actJobMaterials", 1050);
    registerElementWindow<DlgZvJobTicketElements>("actJobMechanism", 1051);
    registerElementWindow<DlgZvJobTicketElements>("actJobProff", 1052);
    registerElementWindow<DlgZvJobTicketElements>("actJobPersonal", 1053);
#endif
#ifdef VELMORA_HAS_DLGZVJOBS
    registerReferenceWindow<DlgZvJobs>("actJobs");
#endif
#ifdef VELMORA_HAS_DLGZVBRIGADES
    registerReferenceWindow<DlgZvBrigades>("actBrigades");
#endif
#ifdef VELMORA_HAS_DLGMATERIALPRICE
    registerReferenceWindow<DlgMaterialPrice>("actMaterialPrice");
#endif
#ifdef VELMORA_HAS_DLGMATERIALREST
    registerReferenceWindow<DlgMaterialRest>("actMaterialRest");
#endif
#ifdef VELMORA_HAS_DLGUNLOADJOBFROMXML
    registerPlainWindow<DlgUnloadJobFromXml>("act_Unload_job_from_xml");
#endif
#ifdef VELMORA_HAS_DLGUNLOADDIRECTEXPFROMXML
    registerPlainWindow<DlgUnloadDirectExpFromXml>("act_Unload_Direct_Exp_From_xml");
#endif
#ifdef VELMORA_HAS_DLGZVHOUSECONSTRUCTIONS
    registerReferenceWindow<DlgZvHouseConstructions>("actHouseConstruction");
#endif
#ifdef VELMORA_HAS_DLGSELF
    registerReferenceWindow<DlgSelf>("actSelf");
#endif
#ifdef VELMORA_HAS_DLGPERSONS
    // The whole book of the main schema; the classifier comes from the folder KladrPath.
    ReferenceWindows::registerWindow(QLatin1String("actPersons"), [](QWidget *parent) -> QWidget * {
        kladrPath = settingsFile.value(QStringLiteral("KladrPath"));
        return new DlgPersons(parent, QString(), QString(), false,
                              DbDialect::isSqlite() ? QStringLiteral("main") : QStringLiteral("public"));
    });
#endif

#ifdef VELMORA_HAS_PANELIS
    registerWorkPanel("1", [](QWidget *parent, const QString &key) { return new PanelIS(parent, key); });
#endif
#ifdef VELMORA_HAS_PANELWP
    registerWorkPanel("2", [](QWidget *parent, const QString &key) { return new PanelWP(parent, key); });
#endif
#ifdef VELMORA_HAS_PANELORDERS
    registerWorkPanel("3", [](QWidget *parent, const QString &key) { return new PanelOrders(parent, key); });
#endif
#ifdef VELMORA_HAS_PANELACTSSUMMARITY
    registerWorkPanel("4", [](QWidget *parent, const QString &) { return new PanelActsSummarity(parent); });
#endif
#ifdef VELMORA_HAS_PANELSMETA
    registerWorkPanel("5", [](QWidget *parent, const QString &key) { return new PanelSmeta(parent, key); });
#endif
#ifdef VELMORA_HAS_PANELREGULARWORK
    registerWorkPanel("6", [](QWidget *parent, const QString &key) { return new PanelRegularWork(parent, key, false); });
#endif
#ifdef VELMORA_HAS_PANELORDERLOG
    registerWorkPanel("7", [](QWidget *parent, const QString &) { return new PanelOrderLog(parent); });
#endif
}
