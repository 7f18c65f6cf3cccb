#pragma once
// Runs a test under the Russian system locale of the users' machines, whose numbers are
// typed and shown with a decimal comma. The locale is read once at process start, so the
// program starts itself again with it set. Fonts are measured at 96 dpi on every machine.
#include <QApplication>
#include <QtTest>
#include <unistd.h>

#define RUSSIAN_LOCALE_TEST_MAIN(TestObject)                                               \
    int main(int argc, char **argv)                                                        \
    {                                                                                      \
        if (qgetenv("LC_ALL") != "ru_RU.UTF-8") {                                          \
            qputenv("LC_ALL", "ru_RU.UTF-8");                                              \
            execv("/proc/self/exe", argv);                                                 \
            return 1;                                                                      \
        }                                                                                  \
        QApplication app(argc, argv);                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestObject test;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                         \
        return QTest::qExec(&test, argc, argv);                                            \
    }
