// Tests that this machine cannot run are reported by ctest as skipped, not as passed: ctest
// runs a small program of this folder and test programs of the subsystems with the
// PostgreSQL test server, the X server or a program taken away, and a test that needs only
// part of what is missing still runs.
#include "environmentskips.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestEnvironmentSkips : public QObject
{
    Q_OBJECT

    QTemporaryDir work;

    // A PATH without the programs named: one folder with a link to every other program of
    // the folders of this PATH.
    QString pathWithout(const QStringList &programs)
    {
        const QString folder = work.filePath(QStringLiteral("without-") + programs.join(QLatin1Char('-')));
        if (!QDir(folder).exists()) {
            QDir().mkpath(folder);
            for (const QString &dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
                for (const QFileInfo &entry : QDir(dir).entryInfoList(QDir::Files | QDir::Executable)) {
                    if (!programs.contains(entry.fileName()))
                        QFile::link(entry.absoluteFilePath(), folder + QLatin1Char('/') + entry.fileName());
                }
            }
        }
        return folder;
    }

    // The environment with `changes` made ("NAME=value"; "NAME=" removes the variable) and
    // the programs of `missing` taken away.
    QProcessEnvironment environment(const QStringList &changes, const QStringList &missing)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &change : changes) {
            const QString name = change.section(QLatin1Char('='), 0, 0);
            const QString value = change.section(QLatin1Char('='), 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        if (!missing.isEmpty())
            env.insert(QStringLiteral("PATH"), pathWithout(missing));
        return env;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        // ctest runs here, so that its records stay out of the build folder; the fixture
        // program is registered as tests/CMakeLists.txt registers a test program.
        QFile list(work.filePath(QStringLiteral("CTestTestfile.cmake")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        const QString registration = QStringLiteral("add_test(%1 \"%2\")\n"
                                                    "set_tests_properties(%1 PROPERTIES SKIP_REGULAR_EXPRESSION \"%3\")\n");
        list.write(registration.arg(QStringLiteral("fixture.reporting"), QStringLiteral(REPORTING_FIXTURE),
                                    QStringLiteral(VELMORA_TEST_SKIPPED))
                       .toUtf8());
        list.write(registration.arg(QStringLiteral("fixture.plain"), QStringLiteral(PLAIN_FIXTURE),
                                    QStringLiteral(VELMORA_TEST_SKIPPED))
                       .toUtf8());
        list.write(QStringLiteral("subdirs(\"%1\")\n").arg(QStringLiteral(TESTS_BUILD_DIR)).toUtf8());
    }

    // What ctest's summary says of one test program run with a part of the environment
    // taken away.
    void ctestReportsWhatRan_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("verdict");

        const QStringList none;
        QTest::newRow("everything ran") << "fixture.reporting" << none << none << "Passed";
        QTest::newRow("a program missing") << "fixture.reporting" << QStringList{"VELMORA_FIXTURE_LACKS=1"} << none
                                           << "Skipped";
        QTest::newRow("a program missing and a test failed")
            << "fixture.reporting" << QStringList{"VELMORA_FIXTURE_LACKS=1", "VELMORA_FIXTURE_FAILS=1"} << none
            << "Failed";
        QTest::newRow("a test failed") << "fixture.reporting" << QStringList{"VELMORA_FIXTURE_FAILS=1"} << none
                                       << "Failed";
        // A skip that a main of Qt would let pass unnoticed fails instead.
        QTest::newRow("a program missing, Qt's main") << "fixture.plain" << QStringList{"VELMORA_FIXTURE_LACKS=1"}
                                                      << none << "Failed";

        QTest::newRow("SQLite") << "common.lookups.sqlite" << none << none << "Passed";
        QTest::newRow("no PostgreSQL test server") << "common.lookups.postgres" << QStringList{"VELMORA_PG_PORT="}
                                                   << none << "Skipped";
        QTest::newRow("no PostgreSQL test server, text limits")
            << "panel.textlimits.postgres" << QStringList{"VELMORA_PG_PORT="} << none << "Skipped";
        QTest::newRow("no LibreOffice") << "app.helpdocument" << none << QStringList{"soffice", "libreoffice"}
                                        << "Skipped";
        QTest::newRow("no X server") << "app.listwidths.x1024x768.sqlite" << none << QStringList{"Xvfb"}
                                     << "Skipped";
    }

    void ctestReportsWhatRan()
    {
        QFETCH(QString, test);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, missing);
        QFETCH(QString, verdict);

        QProcess ctest;
        ctest.setProcessEnvironment(environment(changes, missing));
        ctest.setWorkingDirectory(work.path());
        ctest.setProcessChannelMode(QProcess::MergedChannels);
        ctest.start(QStringLiteral(CTEST_COMMAND),
                    {QStringLiteral("-R"), QStringLiteral("^%1$").arg(QRegularExpression::escape(test))});
        QVERIFY(ctest.waitForFinished(600000));
        const QString output = QString::fromUtf8(ctest.readAll());
        const QRegularExpression line(QStringLiteral("Test +#\\d+: %1 \\.*[ *]*(\\w+)")
                                          .arg(QRegularExpression::escape(test)));
        QCOMPARE(line.match(output).captured(1), verdict);
    }

    // A test program run with a program missing: its tests that do not need the program
    // run (a print form printed by our renderer and read by poppler's tools needs no
    // LibreOffice), and those that need it skip.
    void testsSkipOnlyForWhatTheyNeed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("verdict");

        const QStringList office{"soffice", "libreoffice"};
        QTest::newRow("print forms: preview, printer and PDF, no LibreOffice")
            << PRINT_FORMS_TEST << "previewPrinterAndPdfShowTheSamePages:act of December 2026 as the demo holds it"
            << office << "PASS";
        QTest::newRow("work plan: a missing template, no LibreOffice")
            << WORK_PLAN_PRINT_TEST << "missingTemplate" << office << "PASS";
        QTest::newRow("work plan: read back, no LibreOffice")
            << WORK_PLAN_PRINT_TEST << "planWithoutSheetOrLines" << office << "SKIP";
    }

    void testsSkipOnlyForWhatTheyNeed()
    {
        QFETCH(QString, program);
        QFETCH(QString, function);
        QFETCH(QStringList, missing);
        QFETCH(QString, verdict);

        QProcess test;
        test.setProcessEnvironment(environment({QStringLiteral("VELMORA_TEST_BACKEND=sqlite")}, missing));
        test.setProcessChannelMode(QProcess::MergedChannels);
        test.start(program, {function});
        QVERIFY(test.waitForFinished(600000));
        // The verdicts of the run, each "PASS", "FAIL!" or "SKIP" with its test and message.
        const QStringList verdicts = QString::fromUtf8(test.readAll())
                                         .split(QLatin1Char('\n'))
                                         .filter(QRegularExpression(QStringLiteral("^(PASS|FAIL!|SKIP) +: ")));
        const QString name = function.section(QLatin1Char(':'), 0, 0);
        const QRegularExpression line(QStringLiteral("^(\\w+)!? *: \\w+::%1\\(").arg(name));
        const QStringList ofTest = verdicts.filter(line);
        QVERIFY2(ofTest.size() == 1, qPrintable(verdicts.join(QLatin1Char('\n'))));
        QCOMPARE(line.match(ofTest.first()).captured(1), verdict);
    }
};

VELMORA_TEST_MAIN(TestEnvironmentSkips)
#include "tst_environmentskips.moc"
