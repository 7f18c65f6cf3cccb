#pragma once
// Runs a test in the locale the program sets at start (Russian, whose numbers are typed
// and shown with a decimal comma), in the environment the test was started with: the
// program works the same whatever locale the environment names. Fonts are measured at
// 96 dpi on every machine. A test skipped for want of something is reported as
// VELMORA_TEST_MAIN reports it (environmentskips.h).
#include "environmentskips.h"
#include "programlocale.h"

#include <QApplication>
#include <QtTest>

#define RUSSIAN_LOCALE_TEST_MAIN(TestObject)                                               \
    int main(int argc, char **argv)                                                        \
    {                                                                                      \
        return EnvironmentSkips::runReporting([&]() -> int {                               \
            QApplication app(argc, argv);                                                  \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                       \
            useProgramLocale();                                                            \
            TestObject test;                                                               \
            QTEST_SET_MAIN_SOURCE_PATH                                                     \
            return QTest::qExec(&test, argc, argv);                                        \
        });                                                                                \
    }
