// The reference books and work panels of the subsystems built into the program. Each
// joins as soon as its library is built and its header is on the include path; until
// then its menu entry stays disabled.
#include "workpanelregistry.h"

#include <QWidget>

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

namespace {

template <typename Window>
void registerReferenceWindow(const char *actionName)
{
    ReferenceWindows::registerWindow(QLatin1String(actionName),
                                     [](QWidget *parent) -> QWidget * { return new Window(parent, QString(), false); });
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
}
