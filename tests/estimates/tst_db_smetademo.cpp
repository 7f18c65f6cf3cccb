// The road of an estimate on the demo database: "Сметы" opens from the menu with the
// three estimates of December 2026, a line is computed from a typed job number, saved,
// priced by the materials calculator and printed. A job without machines comes into a
// line with its wages; the printed demo estimates add up, line by line and column by
// column, in the saved report and in the XLSX copy read back.
#include "smetadock.h"

#include "../report/reporttestutil.h"

#include "dlgjobmaterials.h"
#include "paneljobmaterials.h"
#include "programfolder.h"
#include "reportdispatcher.h"
#include "smetaamounts.h"
#include "smetaprint.h"

#include <QJsonArray>
#include <QJsonObject>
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
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 338 127,39 руб."));

        // A line of the job without coefficients of its own: the default shares, the
        // demo houses' index 8.55.
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(2, PanelSmetaLines::ColJobNumber, QStringLiteral("58-01-001-03"));
        QCOMPARE(dock.row(2, {2, 7, 11, 13, 6, 15}),
                 (QStringList{"58-01-001-03", "19 154,57", "0,95", "0,50", "44 759,74", "44 759,74"}));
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
        QCOMPARE(unitSum, QStringLiteral("5 678,10"));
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

    // Every demo estimate records the index its lines are priced at, 8,55. Another index
    // entered for the houses of estimate 3 («Прочие объекты», 9,10 from 15.12.2026): a line
    // added to it comes in at 8,55, as its other lines, and the save asks, naming both
    // indexes; kept, the line is stored at 8,55.
    void lineAddedUnderTheRecordedIndex()
    {
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta WHERE price_index = 8.55")),
                 QStringList{"3"});
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                   "(11, 20004, '2026-12-15', 9.10);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("3")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(3, PanelSmetaLines::ColJobNumber, QStringLiteral("62-01-001-01"));
        QCOMPARE(dock.cell(3, PanelSmetaLines::ColWage), QStringLiteral("21 308,31"));
        DialogAnswerer answerer({QMessageBox::No});
        dock.saveLines();
        QCOMPARE(answerer.texts,
                 QStringList{"Строки сметы рассчитаны по индексу цен 8,55. Для дома «пр. Мира д. 27» на 15.12.2026 "
                             "действует индекс цен 9,10.\n\nПересчитать все строки сметы по индексу 9,10? Затраты, "
                             "введённые в строках вручную или калькулятором материалов, объёмы и доли останутся как "
                             "есть."});
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT wage_sum FROM zv_Smeta_Lines WHERE smeta_key = 3 AND "
                                                       "smeta_line_key > 8"))
                            .value(0),
                        QStringLiteral("21308.31"));
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 3")).value(0),
                        QStringLiteral("8.55"));
    }

    // The demo's direct-expense file gives "-" for the machines of 58-02-002-02, which the
    // import leaves empty, as a job typed into the directory without them is: its wages
    // (38.55 x 8.55 = 329.60) and the overhead (0.95) and profit (0.5) of the wages come
    // into the line all the same; the direct expenses are the directory's 171.60 x 8.55.
    // A section of the jobs directory (the top section, the collection "Сборник 62.
    // Малярные работы", the norm table under it) chosen for a new line of estimate 2, in
    // the job column, with a volume: Ok is refused with a message naming the line, nothing
    // is stored and the table keeps what the user typed. Its number typed is told at once.
    void sectionRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("number");  // typed into the number column, else picked
        QTest::newRow("the collection picked") << "3" << QString();
        QTest::newRow("the norm table picked") << "6" << QString();
        QTest::newRow("the top section picked") << "1" << QString();
        QTest::newRow("the collection's number typed") << "3" << "62";
    }

    void sectionRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, number);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        const QString storedSql = QStringLiteral("SELECT * FROM zv_Smeta_Lines ORDER BY 1");
        const QStringList storedBefore = SmetaTest::rows(storedSql);
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        DialogAnswerer answerer;
        if (!number.isEmpty()) {
            // Typed by its number, the section is told at once and never comes into the line.
            dock.typeInCell(2, PanelSmetaLines::ColJobNumber, number);
            QCOMPARE(answerer.texts, QStringList{"Номером «62» в справочнике названа группа работ «Сборник 62. Малярные работы», "
                                                 "а не работа. Введите номер работы этой группы."});
            QCOMPARE(dock.row(2, {2, 3, 16}), (QStringList{QString(), QString(), QString()}));
            dock.saveLines();
            QCOMPARE(SmetaTest::rows(storedSql), storedBefore);
            return;
        }
        dock.chooseJob(2, dock.lines->jobKeys.indexOf(section));
        QCOMPARE(dock.cell(2, PanelSmetaLines::ColJobKey), section);
        dock.typeInCell(2, PanelSmetaLines::ColVolume, QStringLiteral("2"));
        const QStringList typed = dock.row(2, {2, 3, 5, 16});
        dock.saveLines();
        QCOMPARE(SmetaTest::rows(storedSql), storedBefore);
        QCOMPARE(answerer.titles, QStringList{"Состав сметы не сохранен"});
        QCOMPARE(answerer.texts, QStringList{"Строка 3: выбрана группа работ. Выберите работу внутри группы"});
        QCOMPARE(dock.table()->rowCount(), 3);
        QCOMPARE(dock.row(2, {2, 3, 5, 16}), typed);
    }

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
                 (QStringList{"1 467,18", "329,60", machineCell, "1 137,58", "0,95", "313,12", "0,50", "164,80",
                              "1 945,10", "24 313,75"}));
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 362 441,14 руб."));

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

    // The printed estimate as an estimator checks it with a calculator: on every line the
    // direct expenses, overhead and profit, printed for the line's volume, add up to its
    // full cost, which is the volume times the cost per unit; each column's lines add up
    // to its total, and the totals are the demo's. The XLSX copy shows the same figures.
    void printedLinesAddUp_data()
    {
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("totals"); // direct, overhead, profit, full
        QTest::newRow("estimate 1") << "1" << 3 << QStringList{"109786.72", "71468.89", "37902.66", "219158.27"};
        QTest::newRow("estimate 2") << "2" << 2 << QStringList{"175145.91", "106390.67", "56590.81", "338127.39"};
        QTest::newRow("estimate 3") << "3" << 3 << QStringList{"190940.44", "124174.94", "65980.09", "381095.47"};
    }

    void printedLinesAddUp()
    {
        QFETCH(QString, estimate);
        QFETCH(int, lineCount);
        QFETCH(QStringList, totals);
        const QTemporaryDir folder;
        setProgramFolder(folder.path());
        QDir().mkpath(folder.filePath(QStringLiteral("Templates")));
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/SM.xml"), folder.filePath(QStringLiteral("Templates/SM.xml")));
        const QString file = printSmeta(estimate, false);
        setProgramFolder(QString());
        QVERIFY(!file.isEmpty());

        // The lines are the rows between the column titles and "Итого по смете"; columns
        // 4 to 9 the volume, cost per unit, direct expenses, overhead, profit, full cost.
        const QList<QStringList> rows = ReportTest::savedRows(file);
        int titles = -1;
        int sum = -1;
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).value(1) == QStringLiteral("Номер работы"))
                titles = r;
            else if (rows.at(r).value(1) == QStringLiteral("Итого по смете"))
                sum = r;
        }
        QVERIFY(titles >= 0 && sum > titles);
        QCOMPARE(sum - titles - 1, lineCount);
        // The amount of the sheet's column (0 for A) in a row; the totals row leaves out the
        // cells its caption spans.
        auto amount = [&rows, sum](int r, int column) {
            return SmetaAmounts::stored(rows.at(r).value(r == sum ? column - 4 : column));
        };
        QString columnSums[4];
        for (int r = titles + 1; r < sum; ++r) {
            const QString line = rows.at(r).value(1);
            const QString parts = addNumbers(addNumbers(amount(r, 6), amount(r, 7)), amount(r, 8));
            QVERIFY2(SmetaTest::sameNumber(parts, amount(r, 9)),
                     qPrintable(QStringLiteral("%1: %2 + %3 + %4 is not its full cost %5")
                                    .arg(line, amount(r, 6), amount(r, 7), amount(r, 8), amount(r, 9))));
            QCOMPARE_NUMBER(SmetaAmounts::product(amount(r, 4), amount(r, 5)), amount(r, 9));
            for (int c = 0; c < 4; ++c)
                columnSums[c] = addNumbers(columnSums[c], amount(r, 6 + c));
        }
        for (int c = 0; c < 4; ++c) {
            QCOMPARE_NUMBER(columnSums[c], amount(sum, 6 + c));
            QCOMPARE_NUMBER(amount(sum, 6 + c), totals.at(c));
        }

        const QString copy = xlsxCopyName(file);
        QVERIFY(writeXlsxCopy(file, copy));
        QString error;
        const QJsonObject book = ReportTest::dumpXlsx(copy, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject cells =
            book.value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
        for (int r = titles + 1; r <= sum; ++r) {
            for (int c = 6; c <= 9; ++c) {
                const QString name = QString(QChar('A' + c)) + QString::number(r + 1);
                const QJsonValue cell = cells.value(name).toObject().value(QStringLiteral("value"));
                const QString shown = cell.isString() ? cell.toString() : QString::number(cell.toDouble(), 'f', 2);
                QVERIFY2(SmetaTest::sameNumber(SmetaAmounts::stored(shown), amount(r, c)),
                         qPrintable(QStringLiteral("%1 of the copy is %2, the report has %3")
                                        .arg(name, shown, amount(r, c))));
            }
        }
    }
};

VELMORA_TEST_MAIN(TestSmetaDemo)
#include "tst_db_smetademo.moc"
