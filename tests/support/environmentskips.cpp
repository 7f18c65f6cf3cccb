/*
 * Gathers skip reasons for the whole process while the tests run, then prints them on one line for
 * ctest if none failed.
 */
#include "environmentskips.h"

#include <QStandardPaths>

#include <cstdio>

namespace {

// Stays false under a main that bypasses runReporting(), so SKIP_MISSING fails the test there.
bool reported = false;
QStringList reasons;

} // namespace

bool EnvironmentSkips::note(const char *reason)
{
    const QString text = QString::fromUtf8(reason);
    if (!reasons.contains(text))
        reasons << text;
    return reported;
}

bool EnvironmentSkips::libreOfficeInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty();
}

int EnvironmentSkips::runReporting(const std::function<int()> &tests)
{
    reported = true;
    const int result = tests();
    // After a failure the line would let ctest count the run as skipped.
    if (result == 0 && !reasons.isEmpty()) {
        std::fflush(stdout);
        std::printf("%s %s\n", VELMORA_TEST_SKIPPED, reasons.join(QStringLiteral("; ")).toUtf8().constData());
        std::fflush(stdout);
    }
    return result;
}
