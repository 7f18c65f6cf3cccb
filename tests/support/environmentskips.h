#pragma once
// Tests that this machine cannot run for want of something outside the program (the
// PostgreSQL test server, an X server, LibreOffice, poppler's tools) skip through
// SKIP_MISSING, which records why. A test program whose main is one of tests/support
// (VELMORA_TEST_MAIN, VELMORA_TEST_GUILESS_MAIN, RUSSIAN_LOCALE_TEST_MAIN) ends a run that
// skipped so and failed nothing with a line that ctest takes for "Skipped" (the
// SKIP_REGULAR_EXPRESSION of tests/CMakeLists.txt), so that the summary names the program
// among the tests that did not run. A failed test fails the program whatever else was
// skipped. A case that does not apply here (a feature of the other database, a machine
// with a printer) is a plain QSKIP and leaves the program passed.
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace EnvironmentSkips {

// Records that the running test skips for want of `reason`; false when the program's main
// does not report such a skip, which would then pass unnoticed.
bool note(const char *reason);

// Whether LibreOffice is installed (soffice or libreoffice found on PATH).
bool libreOfficeInstalled();

// Runs the tests (`tests` gives QTest::qExec's result) and tells ctest of a run that skipped
// for want of something and failed nothing; the program's exit code.
int runReporting(const std::function<int()> &tests);

} // namespace EnvironmentSkips

// Skips the running test for want of something this machine lacks.
#define SKIP_MISSING(reason)                                                               \
    do {                                                                                   \
        if (!EnvironmentSkips::note(reason))                                               \
            QFAIL("a test skipped for want of something, and this program's main does "    \
                  "not report it: make it VELMORA_TEST_MAIN");                             \
        QSKIP(reason);                                                                     \
    } while (0)

// Skips the running test unless `program` is installed (found on PATH); `package` is the
// Debian package that brings it.
#define SKIP_WITHOUT_PROGRAM(program, package)                                             \
    do {                                                                                   \
        if (QStandardPaths::findExecutable(QStringLiteral(program)).isEmpty())             \
            SKIP_MISSING(program " is not installed: Debian package " package);            \
    } while (0)

// Skips the running test unless LibreOffice is installed.
#define SKIP_WITHOUT_LIBREOFFICE()                                                         \
    do {                                                                                   \
        if (!EnvironmentSkips::libreOfficeInstalled())                                     \
            SKIP_MISSING("LibreOffice (soffice) is not installed: Debian package "         \
                         "libreoffice-calc-nogui");                                        \
    } while (0)

// Skips the running test where tests/support/with-x-server started no X server (it tells
// why in VELMORA_TEST_NO_X).
#define SKIP_WITHOUT_X()                                                                   \
    do {                                                                                   \
        if (qEnvironmentVariableIsSet("VELMORA_TEST_NO_X"))                                \
            SKIP_MISSING(qPrintable(qEnvironmentVariable("VELMORA_TEST_NO_X")));           \
    } while (0)

// QTEST_MAIN and QTEST_GUILESS_MAIN of a program whose tests may skip for want of something.
#define VELMORA_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char *argv[])                                                       \
    {                                                                                      \
        return EnvironmentSkips::runReporting(                                             \
            [&]() -> int { QTEST_MAIN_IMPL(TestObject) });                                 \
    }

#define VELMORA_TEST_GUILESS_MAIN(TestObject)                                              \
    int main(int argc, char *argv[])                                                       \
    {                                                                                      \
        return EnvironmentSkips::runReporting([&]() -> int {                               \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();             \
            QCoreApplication app(argc, argv);                                              \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                       \
            TestObject tc;                                                                 \
            QTEST_SET_MAIN_SOURCE_PATH                                                     \
            return QTest::qExec(&tc, argc, argv);                                          \
        });                                                                                \
    }
