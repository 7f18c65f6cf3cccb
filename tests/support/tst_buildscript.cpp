// scripts/build as a developer on a shared machine runs it: the number of compilers run at
// once is the machine's cores unless BUILD_JOBS names another, and a BUILD_JOBS that is no
// number of jobs is refused before anything is configured or built. The script runs with
// a stand-in for cmake first on PATH, which writes down how it was called.
#include "environmentskips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class TestBuildScript : public QObject
{
    Q_OBJECT

    QTemporaryDir work;

    QString calls() const { return work.filePath(QStringLiteral("cmake-calls")); }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QDir().mkpath(work.filePath(QStringLiteral("bin")));
        QFile cmake(work.filePath(QStringLiteral("bin/cmake")));
        QVERIFY(cmake.open(QIODevice::WriteOnly));
        cmake.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(calls()).toUtf8());
        cmake.close();
        QVERIFY(cmake.setPermissions(cmake.permissions() | QFileDevice::ExeOwner));
    }

    void jobsOfTheBuild_data()
    {
        QTest::addColumn<QString>("jobs");  // BUILD_JOBS; "unset": not in the environment
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("buildCall");  // empty: cmake not called at all

        // The cores as the shell counts those this process may use.
        QProcess nproc;
        nproc.start(QStringLiteral("nproc"), QStringList());
        QVERIFY(nproc.waitForFinished(10000));
        const QString cores = QString::fromUtf8(nproc.readAllStandardOutput()).trimmed();
        QVERIFY(cores.toInt() > 0);
        QTest::newRow("one per core") << "unset" << 0 << "--build %1 -j " + cores;
        QTest::newRow("empty: one per core") << "" << 0 << "--build %1 -j " + cores;
        QTest::newRow("two") << "2" << 0 << "--build %1 -j 2";
        QTest::newRow("twelve") << "12" << 0 << "--build %1 -j 12";
        QTest::newRow("zero") << "0" << 2 << "";
        QTest::newRow("negative") << "-3" << 2 << "";
        QTest::newRow("a word") << "all" << 2 << "";
        QTest::newRow("a number and more") << "2 -k" << 2 << "";
    }

    void jobsOfTheBuild()
    {
        QFETCH(QString, jobs);
        QFETCH(int, exitCode);
        QFETCH(QString, buildCall);

        QFile::remove(calls());
        const QString buildDir = work.filePath(QStringLiteral("build"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), work.filePath(QStringLiteral("bin")) + QLatin1Char(':')
                                               + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("BUILD_DIR"), buildDir);
        env.remove(QStringLiteral("BUILD_JOBS"));
        if (jobs != QLatin1String("unset"))
            env.insert(QStringLiteral("BUILD_JOBS"), jobs);
        QProcess script;
        script.setProcessEnvironment(env);
        script.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/build"), QStringList());
        QVERIFY(script.waitForFinished(60000));
        const QString errors = QString::fromUtf8(script.readAllStandardError());
        QCOMPARE(script.exitCode(), exitCode);

        QFile recorded(calls());
        const QStringList made = recorded.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     : QStringList();
        if (buildCall.isEmpty()) {
            QCOMPARE(made, QStringList());
            QVERIFY2(errors.contains(QStringLiteral("BUILD_JOBS")), qPrintable(errors));
            return;
        }
        QCOMPARE(made.size(), 2);
        QVERIFY2(made.first().startsWith(QStringLiteral("-S . -B %1 -G Ninja").arg(buildDir)), qPrintable(made.first()));
        QCOMPARE(made.last(), buildCall.arg(buildDir));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestBuildScript)
#include "tst_buildscript.moc"
