/*
 * Turns the outcome of an automation step into one line of text and delivers it either to an
 * installed handler or to a modal box. showAutomationError asks automationErrorText for the
 * wording, which in turn takes the symbolic name from automationErrorName. Showing and replacing
 * share a single handler for the whole process.
 */
#include "automationerror.h"

#include "windowmessage.h"

#include <QMessageBox>

namespace {

AutomationErrorHandler &currentHandler()
{
    // Built at the first call, so other static objects may use it while they are being
    // constructed. It starts empty, which tests false and means the box.
    static AutomationErrorHandler handler;
    return handler;
}

} // namespace

QString automationErrorName(qint32 code)
{
    // The labels lie above the signed range, hence the cast: -2147352567 becomes 0x80020009 and
    // yields DISP_E_EXCEPTION.
    switch (quint32(code)) {
    case 0x8007000Eu: return QStringLiteral("E_OUTOFMEMORY");
    case 0x80004002u: return QStringLiteral("E_NOINTERFACE");
    case 0x80020001u: return QStringLiteral("DISP_E_UNKNOWNINTERFACE");
    case 0x80020003u: return QStringLiteral("DISP_E_MEMBERNOTFOUND");
    case 0x80020004u: return QStringLiteral("DISP_E_PARAMNOTFOUND");
    case 0x80020005u: return QStringLiteral("DISP_E_TYPEMISMATCH");
    case 0x80020006u: return QStringLiteral("DISP_E_UNKNOWNNAME");
    case 0x80020007u: return QStringLiteral("DISP_E_NONAMEDARGS");
    case 0x80020008u: return QStringLiteral("DISP_E_BADVARTYPE");
    case 0x80020009u: return QStringLiteral("DISP_E_EXCEPTION");
    case 0x8002000Au: return QStringLiteral("DISP_E_OVERFLOW");
    case 0x8002000Cu: return QStringLiteral("DISP_E_UNKNOWNLCID");
    case 0x8002000Eu: return QStringLiteral("DISP_E_BADPARAMCOUNT");
    case 0x8002000Fu: return QStringLiteral("DISP_E_PARAMNOTOPTIONAL");
    case 0x80040110u: return QStringLiteral("CLASS_E_NOAGGREGATION");
    case 0x80040151u: return QStringLiteral("REGDB_E_WRITEREGDB");
    case 0x80040154u: return QStringLiteral("REGDB_E_CLASSNOTREG");
    case 0x800401F3u: return QStringLiteral("CO_E_CLASSSTRING");
    case 0xC0000005u: return QStringLiteral("STATUS_ACCESS_VIOLATION");
    default: return QStringLiteral("UNKNOWN ERROR");
    }
}

QString automationErrorText(const QString &call, const QString &detail, qint32 code,
                            const QString &extra)
{
    // With code 0 the call and extra arguments do not appear in the text.
    if (code == 0)
        return detail;
    // One arg call with five strings replaces all places at once, so a "%1" inside detail stays as
    // it is. The number is printed as signed decimal.
    return QStringLiteral("%1(%2) failed with error %3 - %4 - (%5)")
        .arg(call, detail, QString::number(code), automationErrorName(code), extra);
}

void showAutomationError(const QString &caption, const QString &call, const QString &detail,
                         qint32 code, const QString &extra)
{
    const QString text = automationErrorText(call, detail, code, extra);
    if (currentHandler()) {
        currentHandler()(caption, text);
        return;
    }
    WindowMessage::critical(nullptr, caption, text, QMessageBox::Ok);
}

AutomationErrorHandler setAutomationErrorHandler(AutomationErrorHandler handler)
{
    AutomationErrorHandler previous = currentHandler();
    currentHandler() = std::move(handler);
    return previous;
}
