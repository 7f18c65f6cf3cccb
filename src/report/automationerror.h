#pragma once
// The one error box of the spreadsheet-program road: every failed step of the
// automation layer reports itself here as "%1(%2) failed with error %3 - %4 - (%5)";
// a document the program did not print or show is told here in words (code 0).
#include <QString>
#include <QtGlobal>
#include <functional>

namespace AutomationCode {
// Error codes in the numbering of the automation platform, so that a message names a
// code the support staff already know.
constexpr qint32 OutOfMemory = qint32(0x8007000Eu);
constexpr qint32 NoInterface = qint32(0x80004002u);
constexpr qint32 UnknownInterface = qint32(0x80020001u);
constexpr qint32 MemberNotFound = qint32(0x80020003u);
constexpr qint32 ParamNotFound = qint32(0x80020004u);
constexpr qint32 TypeMismatch = qint32(0x80020005u);
constexpr qint32 UnknownName = qint32(0x80020006u);
constexpr qint32 NoNamedArgs = qint32(0x80020007u);
constexpr qint32 BadVarType = qint32(0x80020008u);
constexpr qint32 Exception = qint32(0x80020009u);
constexpr qint32 Overflow = qint32(0x8002000Au);
constexpr qint32 UnknownLcid = qint32(0x8002000Cu);
constexpr qint32 BadParamCount = qint32(0x8002000Eu);
constexpr qint32 ParamNotOptional = qint32(0x8002000Fu);
constexpr qint32 NoAggregation = qint32(0x80040110u);
constexpr qint32 WriteRegDb = qint32(0x80040151u);
constexpr qint32 ClassNotRegistered = qint32(0x80040154u);
constexpr qint32 ClassString = qint32(0x800401F3u);
constexpr qint32 AccessViolation = qint32(0xC0000005u);
}

// The symbolic name of a code ("DISP_E_EXCEPTION"), "UNKNOWN ERROR" for any other.
QString automationErrorName(qint32 code);

// The text of the box: detail alone for code 0, else the full failure line.
QString automationErrorText(const QString &call, const QString &detail, qint32 code,
                            const QString &extra);

// Shows a critical box without parent, titled caption, with one OK button.
void showAutomationError(const QString &caption, const QString &call, const QString &detail,
                         qint32 code, const QString &extra);

// Where the boxes go. The default shows them; a replacement receives caption and text
// instead (used where no modal box may block, such as automated checks). Returns the
// previous handler; an empty handler restores the box.
using AutomationErrorHandler = std::function<void(const QString &caption, const QString &text)>;
AutomationErrorHandler setAutomationErrorHandler(AutomationErrorHandler handler);
