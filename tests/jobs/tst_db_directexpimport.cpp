// The import of direct expenses through its window: the sums each kind of row stores,
// the exact log of a run, a refused update, and the messages of a run that cannot start.
#include "importharness.h"

#include "dlgunloaddirectexpfromxml.h"
#include "panelunloaddirectexpfromxml.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace ImportTest;

namespace {

// Jobs of the fixtures; 58-01-001-03, 58-04-001-01 and 62-01-001-02 have sums that must
// stay.
const char *const jobRows =
    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (1, '58-01-001-01', 'Разборка рулонных кровель');\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (2, '58-01-001-02', 'Разборка кровель из стали');\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (3, '1-2', 'Работа с номером через дефис');\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, "
    "mechanic_exp_sum, material_exp_sum) VALUES (4, '58-04-001-01', 'Смена обделок', 7, 6, 5, 4, 3);\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (5, '62-01-001-01', 'Окраска стен');\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name, direct_exp_sum) VALUES (6, '62-01-001-02', "
    "'Окраска потолков', 9);\n"
    "INSERT INTO zv_jobs (job_key, job_number, job_name, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, "
    "mechanic_exp_sum) VALUES (7, '58-01-001-03', 'Разборка кровель из волнистых листов', 1984.60, 1721.35, 263.25, "
    "98.40);\n";

QString sumsOf(const QString &jobNumber)
{
    return queryRows(QStringLiteral("SELECT direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, "
                                    "material_exp_sum FROM zv_jobs WHERE job_number = %1")
                         .arg(sqlValue(jobNumber)),
                     0)
        .value(0);
}

} // namespace

class TestDirectExpImportDb : public QObject
{
    Q_OBJECT

    using Window = ImportWindow<DlgUnloadDirectExpFromXml>;

    static ImportRun importFixture(const ImportFolder &folder, const QString &fixture)
    {
        Window window(folder);
        window.pickFile(fixturePath(fixture));
        return window.run();
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(jobRows);
    }

    void cleanup() { TestDb::closeMain(); }

    // One run over the document; each row of the table gives the sums stored for its job.
    void storedSums_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("sums");
        QTest::newRow("sum of two runs, dash") << "58-01-001-01" << "123.45|1721.35|263.25|98.4|";
        QTest::newRow("no-break and plain spaces in thousands")
            << "58-01-001-02" << "1234.56|2303.7|314.45|117.1|";
        QTest::newRow("cells that are no number: the stored sums stay")
            << "58-01-001-03" << "1984.6|1721.35|263.25|98.4|";
        QTest::newRow("spaced number") << "1-2" << "|0.5|10|20|30";
        QTest::newRow("row of five cells keeps the sums") << "58-04-001-01" << "7|6|5|4|3";
        QTest::newRow("nested table in the name cell, extra cells")
            << "62-01-001-01" << "3920.4|2480.15|35.2|12.05|1405.05";
        QTest::newRow("second table is not read") << "62-01-001-02" << "9||||";
    }

    void storedSums()
    {
        QFETCH(QString, job);
        QFETCH(QString, sums);
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("direct-expenses.xml"));
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(sumsOf(job), sums);
        COMPARE_LOG(run.log, expectedLog(QStringLiteral("direct-expenses")));
    }

    // Three rows, one of a number no job has: the file holds the start, two updates, the
    // failure and the end, with no line end after the last; the window shows the same.
    void threeRowsOneUnknown()
    {
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("direct-expenses-three-rows.xml"));
        const QString expected = expectedLog(QStringLiteral("direct-expenses-three-rows"));
        COMPARE_LOG(run.log, expected);
        QVERIFY(!run.logHasBom);
        QStringList screen = run.screen.split('\n');
        QCOMPARE(screen.takeAt(screen.size() - 2), QString());
        QCOMPARE(screen, expected.split('\n').mid(1));
        QCOMPARE(sumsOf("58-01-001-02"), QStringLiteral("2618.15|2303.7|314.45|117.1|"));
    }

    // The same document corrected and imported again: only the job whose sum changed is
    // written, its log line says from what to what, and the jobs left as they were are
    // counted.
    void correctedDocumentTellsWhatChanged()
    {
        ImportFolder folder;
        Window window(folder);
        window.pickFile(fixturePath(QStringLiteral("direct-expenses-three-rows.xml")));
        window.run();
        window.pickFile(variantOf(QStringLiteral("direct-expenses-three-rows.xml"), {{">2618,15<", ">2 700,5<"}}));
        QTest::qWait(2);  // the second log file gets a later name
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList());
        QCOMPARE(second.log.split('\n').mid(1),
                 (QStringList{QString(21, ' ') + "НЕ удалось обновить работу 58-77-001-01: нет в справочнике работ",
                              "Обновили работу 58-01-001-02: direct_exp_sum = 2618,15 → 2700,50",
                              "Работ без изменений: 1", "Закончена загрузка <время>. Произошло ошибок: 1"}));
        QCOMPARE(sumsOf("58-01-001-02"), QStringLiteral("2700.5|2303.7|314.45|117.1|"));
    }

    // A document without the table the import reads (a spreadsheet template, the norm
    // document, a Word document without tables or without job rows in its first table)
    // is refused at once with what it is: no log file, no sum written.
    void wrongKindOfDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::newRow("spreadsheet template") << QStringLiteral(VELMORA_SOURCE_DIR "/templates/WP.xml")
                                              << "это таблица Excel (XML Spreadsheet 2003), а не документ Word";
        QTest::newRow("norm document")
            << fixturePath("norms-worked-example.xml")
            << "это документ норм ГЭСНр — его загружают в окне «Загрузка работ из xml» меню «Сервис»";
        QTest::newRow("no table") << variantOf(QStringLiteral("direct-expenses-three-rows.xml"),
                                               {{"<w:tbl>", "<w:p>"}, {"</w:tbl>", "</w:p>"}})
                                  << "в нём нет ни одной таблицы";
        QTest::newRow("no job rows")
            << variantOf(QStringLiteral("direct-expenses-three-rows.xml"),
                         {{">58-01-001-01<", ">Работа А<"}, {">58-77-001-01<", ">Работа Б<"},
                          {">58-01-001-02<", ">Работа В<"}})
            << "в первой таблице документа нет ни одной строки с номером работы в первой ячейке";
    }

    void wrongKindOfDocument()
    {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        ImportFolder folder;
        Window window(folder);
        window.pickFile(path);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{"Ошибка открытия файла"});
        QCOMPARE(run.texts,
                 QStringList{QStringLiteral("Файл «%1» не загружен: %2. Выберите документ прямых затрат, сохранённый в "
                                            "Word как «XML-документ Word 2003»: в его первой таблице номер работы, "
                                            "наименование и пять сумм.")
                                 .arg(path, fault)});
        QCOMPARE(folder.logFiles(), QStringList());
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs WHERE direct_exp_sum IS NOT NULL"), QStringList{"3"});
    }

    // Documents write "no cost of this kind" as "-", "–", "—" or "−", among spaces: the
    // sum is stored as none and the row is not refused.
    void dashesForNoValue_data()
    {
        addDashRows();
    }

    void dashesForNoValue()
    {
        QFETCH(QString, dash);
        TESTDB_EXEC("UPDATE zv_jobs SET mechanism_exp_sum = 1, mechanic_exp_sum = 1 WHERE job_key = 1;\n");
        const QString variant = variantOf(QStringLiteral("direct-expenses-three-rows.xml"),
                                          {{">263,25<", ">" + dash + "<"}, {">98,40<", ">\u00a0" + dash + " <"}});
        ImportFolder folder;
        Window window(folder);
        window.pickFile(variant);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(sumsOf("58-01-001-01"), QStringLiteral("1984.6|1721.35|||"));
        QCOMPARE(run.log.split('\n').filter("НЕ удалось").size(), 1);
        QVERIFY2(run.log.endsWith("Произошло ошибок: 1"), qPrintable(run.log));
    }

    // An update the database refuses: shown, logged as a failure, counted; the next rows
    // are still updated.
    void refusedUpdate()
    {
        TESTDB_EXEC("DROP TABLE zv_jobs;\n" + jobsTable("CHECK (direct_exp_sum < 2000)"));
        TESTDB_EXEC(jobRows);
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("direct-expenses-three-rows.xml"));
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(sumsOf("58-01-001-01"), QStringLiteral("1984.6|1721.35|263.25|98.4|"));
        QCOMPARE(sumsOf("58-01-001-02"), QStringLiteral("||||"));
        const QString indent(21, ' ');
        QVERIFY2(run.log.contains("\n" + indent + "НЕ удалось обновить работу 58-01-001-02: "), qPrintable(run.log));
        QVERIFY2(run.log.endsWith("\nЗакончена загрузка <время>. Произошло ошибок: 2"), qPrintable(run.log));
    }

    // The database's disk full at the first row: the run stops there and tells it once, in
    // Russian; no later row is written, and the log says which are not.
    void fullDiskStopsTheRun()
    {
        QVERIFY(fillDiskAt(QStringLiteral("UPDATE"), QStringLiteral("NEW.job_number = '58-01-001-01'")));
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("direct-expenses-three-rows.xml"));
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(run.texts, QStringList{fullDiskText});
        QCOMPARE(run.log.split('\n').mid(1),
                 (QStringList{QString(21, ' ') + fullDiskText
                                  + " Загрузка остановлена. Работа 58-01-001-01 и следующие за ней не записаны.",
                              "Закончена загрузка <время>. Произошло ошибок: 1"}));
        QCOMPARE(sumsOf("58-01-001-01"), QStringLiteral("||||"));
        QCOMPARE(sumsOf("58-01-001-02"), QStringLiteral("||||"));
        QVERIFY(roomAgain());
    }

    void okWithoutFile()
    {
        ImportFolder folder;
        Window window(folder);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(run.texts, QStringList{"Не выбран файл"});
        QCOMPARE(window.window->focusWidget(), window.panel()->pbFromFile);
        QCOMPARE(folder.logFiles(), QStringList());
    }

    // A document broken off before its end, after a run that went well: the message names
    // the file and the fault, the window's log no longer shows the earlier run, and no
    // log file is made for it.
    void truncatedDocumentAfterARun()
    {
        ImportFolder folder;
        Window window(folder);
        window.pickFile(fixturePath(QStringLiteral("direct-expenses-three-rows.xml")));
        window.run();
        QVERIFY(!window.panel()->edLog->toPlainText().isEmpty());
        const QString truncated = fixturePath(QStringLiteral("norms-malformed.xml"));
        window.pickFile(truncated);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{"Ошибка открытия файла"});
        QCOMPARE(run.texts, QStringList{QStringLiteral("Файл «%1» обрывается на строке 25: документ не дописан до конца "
                                                       "(файл обрезан или скопирован не полностью).")
                                            .arg(truncated)});
        QCOMPARE(run.screen, QString());
        QCOMPARE(folder.logFiles().size(), 1);
    }

    // A number that two jobs of the directory have (each in a section of its own): neither
    // is updated, and the row is counted with the reason.
    void numberOfTwoJobs()
    {
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_number, job_name, hierarchy_key, direct_exp_sum) "
                    "VALUES (8, '58-01-001-01', 'Разборка рулонных кровель (копия)', 4, 5);\n");
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("direct-expenses-three-rows.xml"));
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(queryRows("SELECT job_key, direct_exp_sum, worker_exp_sum FROM zv_jobs "
                           "WHERE job_number = '58-01-001-01' ORDER BY 1", 1),
                 (QStringList{"1||", "8|5|"}));
        QCOMPARE(sumsOf("58-01-001-02"), QStringLiteral("2618.15|2303.7|314.45|117.1|"));
        const QString indent(21, ' ');
        QVERIFY2(run.log.contains("\n" + indent + "НЕ удалось обновить работу 58-01-001-01: этот номер носят 2 работы "
                                  "справочника; оставьте его одной из них\n"),
                 qPrintable(run.log));
        QVERIFY2(run.log.endsWith("Произошло ошибок: 2"), qPrintable(run.log));
    }
};

VELMORA_TEST_MAIN(TestDirectExpImportDb)
#include "tst_db_directexpimport.moc"
