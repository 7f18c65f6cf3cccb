// The road of an estimate on the demo database: "Сметы" opens from the menu with the
// three estimates of December 2026, a line is computed from a typed job number, saved,
// priced by the materials calculator and printed. A job without machines comes into a
// line with its wages; the printed totals of the demo estimates add up, in the print
// data and in the XLSX copy read back.
#include "smetadock.h"

#include "../report/reporttestutil.h"

#include "dlgjobmaterials.h"
#include "paneljobmaterials.h"
#include "programfolder.h"
#include "reportdispatcher.h"
#include "smetaprint.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardItemModel>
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

    // The demo's direct-expense file gives "-" for the machines of 58-02-002-02, which the
    // import leaves empty, as a job typed into the directory without them is: its wages
    // (38.55 x 8.55 = 329.60) and the overhead (0.95) and profit (0.5) of the wages come
    // into the line all the same; the direct expenses are the directory's 171.60 x 8.55.
    void jobWithoutMachines_data()
    {
        QTest::addColumn<QString>("machines");  // mechanism_exp_sum, mechanic_exp_sum as SQL
        QTest::addColumn<QString>("machineCell");
        QTest::newRow("no machines at all") << "NULL, NULL" << "0,00";
        QTest::newRow("machines without the operators' wages") << "10.00, NULL" << "85,50";
    }

    void jobWithoutMachines()
    {
        QFETCH(QString, machines);
        QFETCH(QString, machineCell);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, "
                                   "direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, "
                                   "material_exp_sum, hierarchy_key) VALUES (3001, 'Ремонт рулонных кровель "
                                   "сплошной', '58-02-002-02', 5, 171.60, 38.55, %1, 133.05, 2);\n")
                        .arg(machines));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(2, PanelSmetaLines::ColJobNumber, QStringLiteral("58-02-002-02"));
        dock.typeInCell(2, PanelSmetaLines::ColVolume, QStringLiteral("12,5"));
        QCOMPARE(dock.row(2, {7, 8, 9, 10, 11, 12, 13, 14, 6, 15}),
                 (QStringList{"1467,18", "329,60", machineCell, "1137,58", "0,95", "313,12", "0,5", "164,80",
                              "1945,1", "24313.75"}));
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 362441,14 руб."));

        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        const QStringList stored = SmetaTest::rows(
            QStringLiteral("SELECT wage_sum, overhead_sum, profit_sum, unit_sum, full_sum FROM zv_Smeta_Lines "
                           "WHERE smeta_key = 2 AND job_key = 3001"));
        QCOMPARE(stored.size(), 1);
        const QStringList expected{"329.60", "313.12", "164.80", "1945.10", "24313.75"};
        const QStringList values = stored.at(0).split(QLatin1Char('|'));
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE_NUMBER(values.value(i), expected.at(i));
        // What the directory leaves empty stays empty.
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_jobs WHERE job_key = 3001 AND "
                                                "mechanic_exp_sum IS NULL")),
                 QStringList{"1"});
    }

    // The totals of the printed estimate: its direct expenses, overhead and profit taken
    // for the lines' volumes add up to the total of the full costs, as the lines' own
    // figures do; the lines stay per unit of volume. The XLSX copy shows the same.
    void printedTotalsAddUp_data()
    {
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<QString>("firstDirect"); // the first line's direct expenses per unit
        QTest::addColumn<QStringList>("totals");  // direct, overhead, profit, full
        QTest::newRow("estimate 1") << "1" << "16968.33"
                                    << QStringList{"109786.73", "71468.89", "37902.65", "219158.27"};
        QTest::newRow("estimate 2") << "2" << "33519.42"
                                    << QStringList{"175145.91", "106390.67", "56590.81", "338127.39"};
        QTest::newRow("estimate 3") << "3" << "22385.18"
                                    << QStringList{"190940.44", "124174.94", "65980.09", "381095.47"};
    }

    void printedTotalsAddUp()
    {
        QFETCH(QString, estimate);
        QFETCH(QString, firstDirect);
        QFETCH(QStringList, totals);
        QStandardItemModel model;
        smetaPrintData(&model, estimate);
        QVERIFY(model.rowCount() >= 2);
        QCOMPARE_NUMBER(model.index(0, 6).data().toString(), firstDirect);
        const int last = model.rowCount() - 1;
        QString parts;
        for (int column = 6; column <= 9; ++column) {
            const QString total = model.index(last, column).data().toString();
            QCOMPARE_NUMBER(total, totals.at(column - 6));
            if (column < 9)
                parts = addNumbers(parts, total);
        }
        QCOMPARE_NUMBER(parts, model.index(last, 9).data().toString());

        const QTemporaryDir folder;
        setProgramFolder(folder.path());
        QDir().mkpath(folder.filePath(QStringLiteral("Templates")));
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/SM.xml"), folder.filePath(QStringLiteral("Templates/SM.xml")));
        const QString file = printSmeta(estimate, true);
        setProgramFolder(QString());
        QVERIFY(!file.isEmpty());
        const QString copy = xlsxCopyName(file);
        QVERIFY(writeXlsxCopy(file, copy));
        QString error;
        const QJsonObject book = ReportTest::dumpXlsx(copy, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject cells =
            book.value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
        // Three rows of the head, the column titles, the lines, then the totals.
        const QString row = QString::number(6 + last);
        QCOMPARE(cells.value(QStringLiteral("B") + row).toObject().value(QStringLiteral("value")).toString(),
                 QStringLiteral("Итого по смете"));
        // The copy keeps each cell's text as the report has it.
        for (int c = 0; c < 4; ++c) {
            const QJsonValue cell =
                cells.value(QString(QChar('G' + c)) + row).toObject().value(QStringLiteral("value"));
            QString shown = cell.isString() ? cell.toString() : QString::number(cell.toDouble(), 'f', 2);
            QCOMPARE_NUMBER(shown.replace(QLatin1Char(','), QLatin1Char('.')), totals.at(c));
        }
    }
};

VELMORA_TEST_MAIN(TestSmetaDemo)
#include "tst_db_smetademo.moc"
