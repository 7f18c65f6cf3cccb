// The road of an estimate on the demo database: "Сметы" opens from the menu with the
// three estimates of December 2026, a line is computed from a typed job number, saved,
// priced by the materials calculator and printed.
#include "smetadock.h"

#include "dlgjobmaterials.h"
#include "paneljobmaterials.h"
#include "programfolder.h"
#include "smetaprint.h"

#include <QTemporaryDir>

using SmetaTest::SmetaDock;

class TestSmetaDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    void estimateRoad()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QCOMPARE(dock.listedKeys(), (QStringList{"1", "2", "3"}));
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QCOMPARE(dock.table()->rowCount(), 2);
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 338127,39 руб."));

        // A line of the job without coefficients of its own: the default shares, the
        // demo houses' index 8.55.
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(2, PanelSmetaLines::ColJobNumber, QStringLiteral("58-01-001-03"));
        QCOMPARE(dock.row(2, {2, 7, 11, 13, 6, 15}),
                 (QStringList{"58-01-001-03", "19154,57", "0,95", "0,5", "44759,74", "44759.74"}));
        dock.typeInCell(2, PanelSmetaLines::ColVolume, QStringLiteral("2"));
        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key, job_key FROM zv_Smeta_Lines WHERE smeta_key = 2 "
                                                "ORDER BY 1")),
                 (QStringList{"4|10", "5|11", "9|101"}));

        // The calculator prices the painting line (row 0, job 62-01-001-01): the paint at
        // its price of June 2026, the linseed oil at its base price times the index.
        dock.lines->CalcMaterials(0, PanelSmetaLines::ColMaterials);
        DlgJobMaterials *window = dock.lines->findChild<DlgJobMaterials *>();
        QVERIFY(window);
        PanelJobMaterials *calculator = window->panel;
        QTRY_VERIFY(calculator->actDelete != nullptr);
        QCOMPARE(calculator->tblReference->rowCount(), 2);
        const QString unitSum = calculator->unitSum;
        QCOMPARE(unitSum, QStringLiteral("5678,1"));
        QTest::mouseClick(calculator->pbOk, Qt::LeftButton);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), unitSum);

        const QTemporaryDir folder;
        setProgramFolder(folder.path());
        QDir().mkpath(folder.filePath(QStringLiteral("Templates")));
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/SM.xml"), folder.filePath(QStringLiteral("Templates/SM.xml")));
        const QString file = printSmeta(QStringLiteral("2"), true);
        setProgramFolder(QString());
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Smeta_2026-12-10_2.xml"));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

VELMORA_TEST_MAIN(TestSmetaDemo)
#include "tst_db_smetademo.moc"
