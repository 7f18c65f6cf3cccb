// The numbers of the upgrade files and C++ steps are levels that the databases in use
// record: a database at a level runs only the files and steps above it. So a file or step
// added after a release must have a number above the last released level (a lower one
// would never run on the databases that release upgraded), and no released file or step
// may go or change its name. The released ones are pinned here, for each dialect.
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

namespace {

// The last level a released version of the program brought databases to.
const int lastReleasedLevel = 13;

// The upgrade files of the released versions, under their folder in db/upgrade.
const QStringList releasedFiles = {
    "01_document_numbers.sql",
    "02_price_indexes.sql",
    "03_job_numbers.sql",
    "04_material_dates_and_brigade_members.sql",
    "05_plan_job_costs.sql",
    "06_plan_line_typed_figures.sql",
    "07_job_numbers_and_names_trimmed.sql",
    "08_schema_level.sql",
    "09_plan_tariffs_of_lines.sql",
    "12_estimate_typed_costs.sql",
    "13_estimate_typed_costs_decided.sql",
    "postgres/06_plan_line_typed_figures.sql",
    "postgres/08_schema_level.sql",
    "sqlite/06_plan_line_typed_figures.sql",
};

// The numbers of the C++ steps of the released versions.
const QList<int> releasedSteps = {6, 13};

// The upgrade files the program runs (built into it), by their path under the upgrade
// folder.
QStringList programUpgradeFiles()
{
    const SchemaInstaller schema = programSchema();  // makes the program's files reachable
    Q_UNUSED(schema);
    const QString folder = QStringLiteral(":/schema/upgrade");
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestUpgradeLevels : public QObject
{
    Q_OBJECT

private slots:
    void newFilesLieAboveTheReleasedLevel()
    {
        const QStringList files = programUpgradeFiles();
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            const int number = SchemaLevel::ofFileName(QFileInfo(file).fileName());
            QVERIFY2(number > 0, qPrintable(file + ": the name begins with no number, the file would never run"));
            if (!releasedFiles.contains(file))
                QVERIFY2(number > lastReleasedLevel,
                         qPrintable(QStringLiteral("%1: number %2 of a new file is not above the released level %3")
                                        .arg(file)
                                        .arg(number)
                                        .arg(lastReleasedLevel)));
        }
        for (const QString &released : releasedFiles)
            QVERIFY2(files.contains(released), qPrintable(released + ": a released upgrade file is gone"));
    }

    void newStepsLieAboveTheReleasedLevel()
    {
        QList<int> steps;
        for (const SchemaUpgradeStep &step : programUpgradeSteps()) {
            steps << step.number;
            QVERIFY2(step.run, qPrintable(QStringLiteral("step %1 has no function").arg(step.number)));
            if (!releasedSteps.contains(step.number))
                QVERIFY2(step.number > lastReleasedLevel,
                         qPrintable(QStringLiteral("step %1 is new, its number is not above the released level %2")
                                        .arg(step.number)
                                        .arg(lastReleasedLevel)));
        }
        for (const int released : releasedSteps)
            QVERIFY2(steps.contains(released), qPrintable(QStringLiteral("released step %1 is gone").arg(released)));
        QVERIFY(programSchema().level() >= lastReleasedLevel);
    }
};

QTEST_GUILESS_MAIN(TestUpgradeLevels)
#include "tst_upgradelevels.moc"
