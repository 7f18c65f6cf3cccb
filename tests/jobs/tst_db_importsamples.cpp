// The sample documents that scripts/run puts into the working folder import into the
// demo database as a new user would do it: the norms below the demo section of roofs
// (the nails, kept in kilograms, asked for in tonnes), then their direct expenses; the
// new jobs show in the jobs directory, each norm table above its own jobs.
#include "importharness.h"
#include "refbookharness.h"

#include "dlgunloaddirectexpfromxml.h"
#include "dlgunloadjobfromxml.h"
#include "dlgzvjobs.h"
#include "panelunloaddirectexpfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

#include <QLabel>
#include <QRegularExpression>

using namespace ImportTest;

namespace {

QString samplePath(const QString &name)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/resources/samples/") + name;
}

} // namespace

class TestImportSamplesDb : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    void samplesImportIntoTheDemoDirectory()
    {
        int demoJobs = 0;
        {
            RefBookTest::RefBook directory(RefBookTest::makeWindow<DlgZvJobs>);
            demoJobs = directory.list().size();
        }
        QVERIFY(demoJobs > 0);
        ImportFolder folder;
        {
            ImportWindow<DlgUnloadJobFromXml> window(folder);
            QVERIFY(window.panel()->cmbSection->findText("Сборник 58. Крыши, кровли") >= 0);
            window.panel()->cmbSection->select(QStringLiteral("2"));
            window.pickFile(samplePath("norms-sample.xml"));
            const ImportRun run = window.run({"1000"});
            QCOMPARE(run.titles, QStringList{"Пересчет единиц измерения"});
            QCOMPARE(run.texts, QStringList{"Таблица ГЭСНр 58-02-001, материал 01.7.15.06-0111 «Гвозди строительные»:\n"
                                            "в документе нормы даны в т, в справочнике материал учитывается в кг.\n\n"
                                            "Введите коэффициент для перевода т в кг"});
            QVERIFY2(run.log.endsWith("Произошло ошибок: 0"), qPrintable(run.log));
        }
        QCOMPARE(queryRows("SELECT J.job_number, P.job_number FROM zv_jobs J JOIN zv_jobs P ON P.job_key = J.hierarchy_key "
                           "WHERE J.job_number LIKE '58-02%' ORDER BY J.job_number"),
                 (QStringList{"58-02-001|58", "58-02-001-01|58-02-001", "58-02-001-02|58-02-001", "58-02-002|58",
                              "58-02-002-01|58-02-002", "58-02-002-02|58-02-002"}));
        QCOMPARE(queryRows("SELECT L.norm FROM zv_job_lines L JOIN zv_jobs J ON J.job_key = L.job_key "
                           "WHERE J.job_number = '58-02-001-01' AND L.element_key = 6", 0),
                 QStringList{"1.2"});
        {
            ImportWindow<DlgUnloadDirectExpFromXml> window(folder);
            window.pickFile(samplePath("direct-expenses-sample.xml"));
            const ImportRun run = window.run();
            QCOMPARE(run.titles, QStringList());
            QVERIFY2(run.log.endsWith("Произошло ошибок: 0"), qPrintable(run.log));
        }
        // A "-" of the document is no cost of that kind: the column stays empty.
        QCOMPARE(queryRows("SELECT job_number, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, "
                           "material_exp_sum FROM zv_jobs WHERE job_number LIKE '58-02-00_-0_' ORDER BY 1", 1),
                 (QStringList{"58-02-001-01|12418.35|2302.75|512.6|184.15|9603",
                              "58-02-001-02|22861.9|3590.4|702.9|251.8|18568.6",
                              "58-02-002-01|189.45|58.3|||131.15", "58-02-002-02|171.6|38.55|||133.05"}));

        RefBookTest::RefBook directory(RefBookTest::makeWindow<DlgZvJobs>);
        const QStringList shown = directory.list();
        QCOMPARE(shown.size(), demoJobs + 6);
        // Each norm table of the part heads its own jobs.
        QCOMPARE(directory.listColumn(2).filter(QRegularExpression(QStringLiteral("^58-02"))),
                 (QStringList{"58-02-001", "58-02-001-01", "58-02-001-02", "58-02-002", "58-02-002-01",
                              "58-02-002-02"}));
        // Names stand without the spaces the document's paragraphs and runs were joined with.
        QVERIFY2(shown.join('\n').contains("Смена покрытий кровель. Смена покрытий кровель из рулонных материалов: в один слой"),
                 qPrintable(shown.join('\n')));
        QCOMPARE(queryRows("SELECT job_name, comment FROM zv_jobs WHERE job_number = '58-02-002-01'"),
                 QStringList{"отдельными местами|Состав работ: 01. Вырезка поврежденных мест с заделкой заплат."});
    }
};

VELMORA_TEST_MAIN(TestImportSamplesDb)
#include "tst_db_importsamples.moc"
