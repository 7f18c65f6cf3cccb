// The import of estimate norms through its window: every fixture document imported below
// a section with its questions answered, the rows and the exact log it leaves; a second
// run, refused statements with and without "Reports", a run seen from another user while
// it waits for a question, and the messages of a run that cannot start.
#include "hostilefiles.h"
#include "importharness.h"

#include "dlgunloadjobfromxml.h"
#include "importlog.h"
#include "normimportwriter.h"
#include "otherwriter.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"
#include "unreadablefile.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QPlainTextEdit>

using namespace ImportTest;

namespace {

// The nails are kept in kilograms; the documents give them in tonnes.
const char *const nailsInKilograms =
    "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, stuff_number) "
    "VALUES (1, 'Гвозди строительные', 1050, 5005, '01.7.15.06-0111');\n";

const QString question = QStringLiteral("Пересчет единиц измерения");
// The question names the table and the material it is asked for.
const QString nailsQuestion =
    QStringLiteral("Таблица ГЭСНр 51-01-003, материал 01.7.15.06-0111 «Гвозди строительные 50 мм»:\n"
                   "в документе нормы даны в т, в справочнике материал учитывается в кг.\n\n"
                   "Введите коэффициент для перевода т в кг");
const QString wrongDocument = QStringLiteral("Ошибка открытия файла");

// "none" when no other connection of the test database holds a transaction open, as a
// second user sees it: PostgreSQL lists the sessions idle in a transaction; SQLite lets
// the second user take the write lock at once only when no one holds it.
QString openTransactions(QSqlDatabase peer)
{
    QSqlQuery query(peer);
    if (TestDb::isPostgres()) {
        if (!query.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND pid <> pg_backend_pid() AND state LIKE 'idle in transaction%'")
            || !query.next())
            return query.lastError().text();
        return query.value(0).toInt() == 0 ? QStringLiteral("none") : query.value(0).toString();
    }
    if (!query.exec("BEGIN IMMEDIATE"))
        return query.lastError().text();
    query.exec("ROLLBACK");
    return QStringLiteral("none");
}

// Every zv_job_lines norm of 0.5 and above refused by the database.
const char *const refusedLargeNorms =
    "DROP TABLE zv_job_lines;\n"
    "CREATE TABLE zv_job_lines (job_line_key INTEGER PRIMARY KEY, job_key INTEGER NOT NULL, "
    "element_key INTEGER NOT NULL, norm NUMERIC(15,7) CHECK (norm < 0.5), norm_by INTEGER, "
    "measure_key INTEGER, comment TEXT, reason_name TEXT, reason_key INTEGER);\n";

QString padded(const QString &segment)
{
    return segment.rightJustified(50, QLatin1Char('0'));
}

} // namespace

class TestNormImportDb : public QObject
{
    Q_OBJECT

    using Window = ImportWindow<DlgUnloadJobFromXml>;

    QTemporaryDir hostile;

    // Picks the section below which the fixtures import, and the document.
    static void choose(Window &window, const QString &path)
    {
        window.panel()->cmbSection->select(QStringLiteral("2"));
        window.pickFile(path);
    }

    // Opens the window, picks the section and the fixture and clicks "Ok".
    static ImportRun importFixture(const ImportFolder &folder, const QString &fixture,
                                   const QStringList &typed = QStringList())
    {
        Window window(folder);
        choose(window, fixturePath(fixture));
        return window.run(typed);
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
    }

    void cleanup() { TestDb::closeMain(); }

    void fixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("worked example") << "norms-worked-example.xml" << "" << QStringList() << "norms-worked-example"
                                        << QStringList();
        QTest::newRow("split resource table, empty beginning, spaced number, name of two runs")
            << "norms-split-table.xml" << "" << QStringList() << "norms-split-table" << QStringList();
        QTest::newRow("element in another unit, coefficient 1000")
            << "norms-other-unit.xml" << nailsInKilograms << QStringList{"1000"} << "norms-other-unit"
            << QStringList{question};
        QTest::newRow("coefficient question cancelled")
            << "norms-other-unit.xml" << nailsInKilograms << QStringList() << "norms-other-unit-cancelled"
            << QStringList{question};
        QTest::newRow("header job unknown, quotes in names")
            << "norms-header-job-and-quote.xml" << "" << QStringList() << "norms-header-job-and-quote" << QStringList();
        QTest::newRow("composition without unit") << "norms-fault-no-unit.xml" << "" << QStringList()
                                                  << "norms-fault-no-unit" << QStringList();
        QTest::newRow("job row of another table") << "norms-fault-foreign-job.xml" << "" << QStringList()
                                                  << "norms-fault-foreign-job" << QStringList();
        QTest::newRow("trailing table that is no norm table")
            << "norms-fault-trailing-table.xml" << "" << QStringList() << "norms-fault-trailing-table" << QStringList();
    }

    void fixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, seed);
        QFETCH(QStringList, typed);
        QFETCH(QString, expected);
        QFETCH(QStringList, titles);
        if (!seed.isEmpty())
            TESTDB_EXEC(seed);
        ImportFolder folder;
        const ImportRun run = importFixture(folder, fixture, typed);
        QCOMPARE(run.titles, titles);
        for (const QString &text : run.texts)
            QCOMPARE(text, nailsQuestion);
        QCOMPARE(importedRows(), expectedRows(expected));
        COMPARE_LOG(run.log, expectedLog(expected));
        QVERIFY(!run.logHasBom);
        QCOMPARE(folder.logFiles().size(), 1);
        // The window's log ends with an empty line and the end line of the file.
        const QStringList screenLines = run.screen.split('\n');
        QCOMPARE(screenLines.mid(screenLines.size() - 2),
                 (QStringList{QString(), run.log.mid(run.log.lastIndexOf('\n') + 1)}));
    }

    // The window shows the lines of the file and the beginnings of the job names; the
    // rows get the sort codes of the tree below the section.
    void workedExampleScreenAndCodes()
    {
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-worked-example.xml"));
        QStringList fileLines = run.log.split('\n');
        fileLines.removeFirst();
        QStringList screenLines = run.screen.split('\n');
        QCOMPARE(screenLines.takeAt(2), QStringLiteral("Общее начало наименований работ: Разборка покрытий кровель.  "
                                                       "из рулонных материалов в: "));
        QCOMPARE(screenLines.takeAt(4), QStringLiteral("Общее начало наименований работ: Разборка покрытий кровель. "));
        QCOMPARE(screenLines.takeAt(screenLines.size() - 2), QString());
        QCOMPARE(screenLines, fileLines);

        const QString tableCode = QStringLiteral("ГЭСНр51") + padded("51") + padded("01") + padded("001");
        QCOMPARE(queryRows("SELECT job_key, hierarchy_code FROM zv_jobs WHERE job_key > 2 ORDER BY 1"),
                 (QStringList{"3|" + tableCode, "4|" + tableCode + padded("001-01"),
                              "5|" + tableCode + padded("001-02")}));
    }

    // The same document again: the rows are found and updated, no line is added or
    // changed, and the section and the file stay chosen for it.
    void secondRunAddsNothing()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        const QStringList first = importedRows();
        QTest::qWait(2);  // the second log file gets a later name
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList());
        QCOMPARE(importedRows(), first);
        // Nothing changed is told as changed, in the file or the window, not even the norm
        // table: the rows found are counted.
        QCOMPARE(second.log.split('\n').mid(1),
                 (QStringList{"Строк справочника работ без изменений: 3",
                              "Закончена загрузка <время>. Произошло ошибок: 0"}));
        QCOMPARE(second.screen.split('\n').mid(second.screen.split('\n').indexOf("Строк справочника работ без "
                                                                                "изменений: 3")),
                 (QStringList{"Строк справочника работ без изменений: 3", QString(),
                              "Закончена загрузка <время>. Произошло ошибок: 0"}));
        QCOMPARE(folder.logFiles().size(), 2);
        QCOMPARE(window.panel()->cmbSection->currentCode(), QStringLiteral("2"));
    }

    // The document corrected and imported again: a renamed job and a changed labour norm
    // are written, the resource lines of its resources are what it now gives (a norm
    // changed, a norm given where there was none, a norm now absent removes its line, a
    // norm edited in the directory put back), the line the user added by hand stays, and
    // the log says what changed, from what to what, and counts the row left as it was.
    void correctedNormsFollowTheDocument()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        TESTDB_EXEC("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, stuff_number) "
                    "VALUES (9, 'Вода', 1050, '01.1.01.01-0001');\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment) "
                    "VALUES (6, 4, 9, 0.05, 1, 5010, 'по месту');\n"
                    "UPDATE zv_job_lines SET norm = 0.9 WHERE job_line_key = 2;\n");
        const QString corrected = variantOf(QStringLiteral("norms-worked-example.xml"),
                                            {{">0,0025<", ">0,0031<"}, {">0,003<", ">\u2013<"}, {">-<", ">1,5<"},
                                             {">1 слой<", ">один слой<"}, {">22,4<", ">22,85<"}});
        window.pickFile(corrected);
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList());
        QCOMPARE(queryRows("SELECT job_line_key, job_key, element_key, norm, norm_by, measure_key, comment "
                           "FROM zv_job_lines ORDER BY job_line_key",
                           3),
                 (QStringList{"1|4|1|0.61|1|5010|", "2|5|1|0.73|1|5010|", "3|4|2|0|1|5003|", "4|4|3|0.0031|1|5006|",
                              "6|4|9|0.05|1|5010|по месту", "7|5|2|1.5|1|5003|"}));
        QStringList changes = second.log.split('\n').filter(QRegularExpression("строку (в )?работ"));
        QCOMPARE(changes, (QStringList{"Обновили строку работы 51-01-001-02: element_key = 1, norm = 0,9 → 0,73",
                                       "Добавили строку в работу element_key = 2, norm = 1,5, norm_by = 1, "
                                       "measure_key = 5003",
                                       "Обновили строку работы 51-01-001-01: element_key = 3, norm = 0,0025 → 0,0031",
                                       "Удалили строку работы 51-01-001-02: element_key = 3, norm = 0,003 "
                                       "(в документе нормы нет)"}));
        QCOMPARE(second.log.split('\n').filter("Обновили работу"),
                 (QStringList{"Обновили работу 51-01-001-01: job_name_full = «Разборка покрытий кровель. из рулонных "
                              "материалов в: 1 слой» → «Разборка покрытий кровель. из рулонных материалов в: один "
                              "слой», job_name = «1 слой» → «один слой»",
                              "Обновили работу 51-01-001-01: labor_norm = 22,4 → 22,85"}));
        QCOMPARE(queryRows("SELECT job_name, labor_norm, mechanic_norm FROM zv_jobs WHERE job_key = 4", 1),
                 QStringList{"один слой|22.85|0.61"});
        QVERIFY2(second.log.endsWith("Строк справочника работ без изменений: 1\nЗакончена загрузка <время>. "
                                     "Произошло ошибок: 0"),
                 qPrintable(second.log));
    }

    // Norm documents write an absent value as "-", "–", "—" or "−", among spaces: a labour
    // norm so written is stored as none, a resource norm adds no line, and nothing is
    // refused.
    void dashesForNoValue_data()
    {
        addDashRows();
    }

    void dashesForNoValue()
    {
        QFETCH(QString, dash);
        const QString variant = variantOf(QStringLiteral("norms-worked-example.xml"),
                                          {{">-<", ">" + dash + "<"}, {">30,1<", ">\u00a0" + dash + " <"}});
        ImportFolder folder;
        Window window(folder);
        choose(window, variant);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QStringList expected = expectedRows(QStringLiteral("norms-worked-example"));
        const int job = expected.indexOf(QRegularExpression("^5\\|.*"));
        QVERIFY(job > 0 && expected.at(job).contains("|30.1|"));
        expected[job].replace("|30.1|", "||");
        QCOMPARE(importedRows(), expected);
        QVERIFY2(run.log.endsWith("Произошло ошибок: 0"), qPrintable(run.log));
    }

    // A document that Word split by section breaks and headings (its tables and paragraphs
    // in "wx:sect" and "wx:sub-section" elements) imports as the same document unsplit.
    void sectionBreaksAndHeadings()
    {
        QStringList lines = readUtf8(fixturePath(QStringLiteral("norms-worked-example.xml"))).split('\n');
        const int jobsTable = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*<w:tbl>$")), 24);
        const int resourceTable = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*<w:tbl>$")), jobsTable + 1);
        const int sectionEnd = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*</wx:sect>$")));
        QVERIFY(jobsTable > 0 && resourceTable > jobsTable && sectionEnd > resourceTable);
        lines.insert(sectionEnd, QStringLiteral("</wx:sub-section>"));
        lines.insert(resourceTable, QStringLiteral("<wx:sub-section>"));
        lines.insert(jobsTable, QStringLiteral("</wx:sect><wx:sect>"));
        QTemporaryDir dir;
        const QString split = dir.filePath(QStringLiteral("norms-split-by-sections.xml"));
        QFile file(split);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join('\n').toUtf8());
        file.close();

        ImportFolder folder;
        Window window(folder);
        choose(window, split);
        const ImportRun run = window.run();
        QCOMPARE(importedRows(), expectedRows(QStringLiteral("norms-worked-example")));
        COMPARE_LOG(run.log, expectedLog(QStringLiteral("norms-worked-example")));
    }

    // A norm-table row the database refuses: its jobs and resource tables are skipped
    // with a line, not written below no section.
    void refusedTableRowSkipsItsTables()
    {
        TESTDB_EXEC("DROP TABLE zv_jobs;\n" + jobsTable("CHECK (job_number <> '51-01-001')") + sectionRows);
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-worked-example.xml"));
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        const QString indent(22, ' ');
        QStringList lines = run.log.split('\n');
        QVERIFY2(lines.value(1).startsWith(indent + "ОШИБКА в запросе : INSERT INTO zv_jobs"), qPrintable(run.log));
        lines.removeAt(1);
        QCOMPARE(lines, (QStringList{"Начата загрузка <время>",
                                     "Добавляем вид работ: номер = 51-01-001, наименование = Разборка покрытий кровель, "
                                     "код измерителя = 1",
                                     indent + "Пропущена таблица 51-01-001",
                                     "Закончена загрузка <время>. Произошло ошибок: 1"}));
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"2"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_ticket_elements"), QStringList{"0"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_lines"), QStringList{"0"});
    }

    // The same document again with corrected names: a norm table and each job are found
    // by their numbers below their section and updated, names and all; nothing is added,
    // and the norms and lines stay with the jobs they belong to.
    void correctedNamesUpdateTheRows()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        const QString corrected = variantOf(QStringLiteral("norms-worked-example.xml"),
                                            {{">1 слой<", ">1 слой (ред. 2022)<"},
                                             {">Разборка покрытий кровель<", ">Разборка кровель<"}});
        window.pickFile(corrected);
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList());
        QVERIFY2(second.log.endsWith("Произошло ошибок: 0"), qPrintable(second.log));
        QVERIFY2(!second.log.contains("Добавили работу"), qPrintable(second.log));
        QStringList expected = expectedRows(QStringLiteral("norms-worked-example"));
        for (QString &row : expected) {
            if (row.startsWith("3|") || row.startsWith("4|") || row.startsWith("5|"))
                row.replace("Разборка покрытий кровель", "Разборка кровель");
            if (row.startsWith("4|"))
                row.replace("1 слой", "1 слой (ред. 2022)");
        }
        QCOMPARE(importedRows(), expected);
    }

    // A database made earlier may hold two rows of one number in a section: the import
    // names the number instead of writing into one of them, once for the job (not again
    // for its norms and lines), and leaves both as they were.
    void twinsOfADatabaseMadeEarlier()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        TESTDB_EXEC("DROP INDEX zv_jobs_section_number;\n"
                    "INSERT INTO zv_jobs (job_key, job_number, job_name_full, job_name, hierarchy_key) "
                    "VALUES (6, '51-01-001-01', 'Двойник', 'Двойник', 3);\n"
                    "UPDATE zv_jobs SET labor_norm = 7 WHERE job_key = 4;\n");
        const QStringList before = importedRows();
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList());
        QCOMPARE(importedRows(), before);
        const QString twins = QString(22, ' ')
                              + "НЕ удалось обновить работу 51-01-001-01: этот номер носят 2 работы одного раздела; "
                                "оставьте его одной из них";
        QCOMPARE(second.log.split('\n').filter("51-01-001-01"), QStringList{twins});
        QVERIFY2(second.log.endsWith("Произошло ошибок: 1"), qPrintable(second.log));
    }

    // Cells that hold no number (and no "-"): a labour norm refuses the three labour
    // values of its job, a resource norm refuses its whole row (the element is not even
    // made), each counted and logged with the job and the cell; what is stored stays.
    void cellsThatAreNoNumber()
    {
        const QString variant = variantOf(QStringLiteral("norms-worked-example.xml"),
                                          {{">22,4<", ">22,4 чел.-ч<"}, {">0,0025<", ">0,0025 т<"}});
        ImportFolder folder;
        Window window(folder);
        choose(window, variant);
        const ImportRun first = window.run();
        const QString indent(22, ' ');
        const QStringList refusals{
            indent + "НЕ удалось обновить работу 51-01-001-01: в ячейке «Затраты труда рабочих» не число: «22,4 чел.-ч»",
            indent + "НЕ удалось добавить строки ресурса 01.7.15.06-0111: в ячейке работы 51-01-001-01 не число: "
                     "«0,0025 т»"};
        QCOMPARE(first.log.split('\n').filter("НЕ удалось"), refusals);
        QVERIFY2(first.log.endsWith("Произошло ошибок: 2"), qPrintable(first.log));
        QCOMPARE(queryRows("SELECT job_key, labor_norm, mechanic_norm FROM zv_jobs WHERE job_key > 3 ORDER BY 1", 1),
                 (QStringList{"4||", "5|30.1|0.73"}));
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_ticket_elements WHERE stuff_number = '01.7.15.06-0111'"),
                 QStringList{"0"});

        window.pickFile(fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        window.pickFile(variant);
        const ImportRun again = window.run();
        QCOMPARE(again.log.split('\n').filter("НЕ удалось"), refusals);
        QCOMPARE(importedRows(), expectedRows(QStringLiteral("norms-worked-example")));
    }

    // The database's disk full at the second of three norm tables: the run stops there and
    // tells it once, in Russian; nothing of that table stays, the log keeps the first one,
    // says which are not written and counts the fault once. With room again, the document
    // imported again adds the two tables missing, once.
    void fullDiskStopsTheRun()
    {
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("three.xml"));
        QVERIFY(writeRepeatedNormTables(document, 3, [](int i) { return QStringLiteral("51-01-00%1").arg(i + 1); }));
        QVERIFY(fillDiskAt(QStringLiteral("INSERT"), QStringLiteral("NEW.job_number = '51-01-002'")));
        ImportFolder folder;
        Window window(folder);
        choose(window, document);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(run.texts, QStringList{fullDiskText});
        QStringList expected = expectedLog(QStringLiteral("norms-worked-example")).split('\n');
        expected.removeLast();
        expected << QString(22, ' ') + fullDiskText
                        + " Загрузка остановлена. Таблица 51-01-002 и следующие за ней не записаны."
                 << "Закончена загрузка <время>. Произошло ошибок: 1";
        QCOMPARE(run.log.split('\n'), expected);
        QCOMPARE(importedRows(), expectedRows(QStringLiteral("norms-worked-example")));

        QVERIFY(roomAgain());
        QTest::qWait(2);  // the second log file gets a later name
        const ImportRun again = window.run();
        QCOMPARE(again.titles, QStringList());
        QVERIFY2(again.log.endsWith("Произошло ошибок: 0"), qPrintable(again.log));
        QCOMPARE(queryRows("SELECT job_number FROM zv_jobs WHERE job_key > 2 ORDER BY job_key"),
                 (QStringList{"51-01-001", "51-01-001-01", "51-01-001-02", "51-01-002", "51-01-002-01", "51-01-002-02",
                              "51-01-003", "51-01-003-01", "51-01-003-02"}));
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_lines"), QStringList{"15"});
    }

    void unitBeyondItsColumn_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("refusal");  // the log's line, "" when the unit is stored
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("250 characters") << "100 м2 " + QString(243, QChar(u'ж')) << "";
        QTest::newRow("250 characters, the last an emoji") << "100 м2 " + QString(242, QChar(u'ж')) + emoji << "";
        QTest::newRow("315 characters")
            << "100 м2 " + QString(308, QChar(u'ж'))
            << "Пропущена таблица 51-01-002: строка документа «Измеритель: 100 м2 " + QString(41, QChar(u'ж'))
                   + "…» — единица измерения: 315 знаков, а помещается не более 250";
        QTest::newRow("251 characters, the last an emoji")
            << "100 м2 " + QString(243, QChar(u'ж')) + emoji
            << "Пропущена таблица 51-01-002: строка документа «Измеритель: 100 м2 " + QString(41, QChar(u'ж'))
                   + "…» — единица измерения: 251 знаков, а помещается не более 250";
    }

    // The second of three norm tables gives a unit («Измеритель») for the book of units,
    // whose names hold 250 characters, counted as the user sees them (an emoji is one).
    // One that fits is stored whole. A longer one is never cut: the norm table is refused
    // whole, in words that name the table and the document's line, counted, with no
    // message box and no error of the database; nothing of it is written (PostgreSQL
    // refused the unit and wrote the jobs without one, SQLite stored it whole), and the
    // tables before and after it are.
    void unitBeyondItsColumn()
    {
        QFETCH(QString, unit);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("three.xml"));
        QVERIFY(writeRepeatedNormTables(document, 3, [](int i) { return QStringLiteral("51-01-00%1").arg(i + 1); }));
        QString text = readUtf8(document);
        const QString given = QStringLiteral(">Измеритель: 100 м2 покрытия<");
        const int second = text.indexOf(given, text.indexOf(given) + 1);
        QVERIFY(second > 0);
        text.replace(second, given.size(), ">Измеритель: " + unit + "<");
        QVERIFY(HostileFiles::writeBytes(document, text.toUtf8()));
        ImportFolder folder;
        Window window(folder);
        choose(window, document);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        const QStringList tables = refusal.isEmpty() ? QStringList{"51-01-001", "51-01-002", "51-01-003"}
                                                     : QStringList{"51-01-001", "51-01-003"};
        QStringList jobs;
        for (const QString &table : tables) {
            const QString measure = table == "51-01-002" ? QStringLiteral("2") : QStringLiteral("1");
            for (const QString &job : {table, table + "-01", table + "-02"})
                jobs << job + "|" + measure;
        }
        QCOMPARE(queryRows("SELECT job_number, COALESCE(measure_key, 0) FROM zv_jobs WHERE job_key > 2 ORDER BY job_key"),
                 jobs);
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_lines"), QStringList{QString::number(5 * tables.size())});
        QStringList units{"1|100 м2 покрытия"};
        if (refusal.isEmpty()) {
            units << "2|" + unit;
            QCOMPARE(run.log.split('\n').filter("Пропущена"), QStringList());
            QVERIFY2(run.log.endsWith("Произошло ошибок: 0"), qPrintable(run.log));
        } else {
            QCOMPARE(run.log.split('\n').filter("Пропущена"), QStringList{QString(22, ' ') + refusal});
            QVERIFY2(run.log.endsWith("Произошло ошибок: 1"), qPrintable(run.log));
        }
        QCOMPARE(queryRows("SELECT measure_key, measure_name FROM zv_measures ORDER BY measure_key"), units);
    }

    // A row that another user wrote with the same number or key between the import's
    // lookup and its write: the refused write is told in words, not in the database's.
    void duplicateToldInWords()
    {
        TESTDB_EXEC("CREATE UNIQUE INDEX zv_jobs_test_name ON zv_jobs (job_name);\n"
                    "INSERT INTO zv_jobs (job_key, job_number, job_name, hierarchy_key) VALUES (9, '99', '1 слой', 1);\n");
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-worked-example.xml"));
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(run.texts, QStringList{"Строка не записана: другой пользователь в это же время записал строку с тем же "
                                        "номером или ключом. Загрузите документ ещё раз."});
    }

    // The section deleted by another user after it was chosen: the run stops before it
    // writes anything below it, and says so.
    void sectionDeletedMeanwhile()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        TESTDB_EXEC("DELETE FROM zv_jobs WHERE job_key = 2;\n");
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(run.log.split('\n').mid(1),
                 (QStringList{QString(22, ' ') + "Раздел для загрузки удалил другой пользователь: загрузка остановлена. "
                                                 "Выберите раздел заново.",
                              "Закончена загрузка <время>. Произошло ошибок: 1"}));
        QCOMPARE(importedRows(), (QStringList{"zv_jobs", "zv_job_ticket_elements", "zv_job_lines", "zv_measures"}));
        QCOMPARE(queryRows("SELECT job_key FROM zv_jobs"), QStringList{"1"});
    }

    // A resource line the database refuses: shown, logged with its statement and
    // counted; the other rows are written. Without "Reports" it is made; where it cannot
    // be made the user is told first, and the run goes on without a file and still
    // counts.
    void refusedInsert_data()
    {
        QTest::addColumn<int>("reports");  // 0 present, 1 missing, 2 impossible
        QTest::newRow("with Reports") << 0;
        QTest::newRow("Reports missing") << 1;
        QTest::newRow("Reports impossible") << 2;
    }

    void refusedInsert()
    {
        QFETCH(int, reports);
        TESTDB_EXEC(refusedLargeNorms);
        ImportFolder folder;
        if (reports > 0)
            folder.removeReports(reports == 2);
        const ImportRun run = importFixture(folder, QStringLiteral("norms-worked-example.xml"));
        QStringList titles{"Ошибка", "Ошибка"};
        if (reports == 2) {
            titles << "Ошибка";
            QVERIFY2(run.texts.value(0).startsWith(QStringLiteral("Не удалось записать журнал загрузки в файл \"%1/log_")
                                                        .arg(folder.reports())),
                     qPrintable(run.texts.value(0)));
            QVERIFY2(run.texts.value(0).contains("папку «Reports» не удалось создать"), qPrintable(run.texts.value(0)));
        }
        QCOMPARE(run.titles, titles);
        QVERIFY2(run.screen.endsWith("Произошло ошибок: 2"), qPrintable(run.screen));
        QCOMPARE(queryRows("SELECT job_line_key, job_key, element_key, norm FROM zv_job_lines ORDER BY 1", 3),
                 (QStringList{"1|4|2|0", "2|4|3|0.0025", "3|5|3|0.003"}));
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"5"});
        if (reports == 2) {
            QCOMPARE(run.log, QString());
            return;
        }
        const QString indent(22, ' ');
        QVERIFY2(run.log.contains("\n" + indent + "ОШИБКА в запросе : INSERT INTO zv_job_lines (job_line_key, job_key, "
                                  "element_key, norm, norm_by, measure_key) VALUES (1, 4, '1', '0.61', '1', '5010')\n"),
                 qPrintable(run.log));
        QVERIFY(!run.log.contains("element_key = 1, norm = 0,61"));
        QVERIFY(run.log.endsWith("Произошло ошибок: 2"));
    }

    // A write refused in the middle of a norm table whose rows go together (the labour
    // norm of a job found again, written at once): the table is taken back at its end and
    // written again one statement at a time, so that the refused write alone is shown,
    // logged and counted, and the rest of the table (a job renamed, the other labour
    // norms, a resource line) is written. The table's end is where a table whose rows
    // were refused, in its middle or as they are sent together (refusedInsert), is
    // written again.
    void refusedUpdateInTheMiddleOfATable()
    {
        TESTDB_EXEC("DROP TABLE zv_jobs;\n" + jobsTable("CHECK (labor_norm IS NULL OR labor_norm <> 22.85)") + sectionRows);
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        QCOMPARE(window.run().titles, QStringList());
        TESTDB_EXEC("UPDATE zv_job_lines SET norm = 0.9 WHERE job_line_key = 2;\n");
        window.pickFile(variantOf(QStringLiteral("norms-worked-example.xml"),
                                  {{">1 слой<", ">один слой<"}, {">22,4<", ">22,85<"}, {">30,1<", ">19,5<"}}));
        const ImportRun second = window.run();
        QCOMPARE(second.titles, QStringList{"Ошибка"});
        QCOMPARE(queryRows("SELECT job_key, job_name, labor_norm FROM zv_jobs WHERE job_key > 3 ORDER BY 1", 2),
                 (QStringList{"4|один слой|22.4", "5|каждый следующий слой|19.5"}));
        QCOMPARE(queryRows("SELECT norm FROM zv_job_lines WHERE job_line_key = 2", 0), QStringList{"0.73"});
        const QString indent(22, ' ');
        const QStringList failed = second.log.split('\n').filter("ОШИБКА");
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().startsWith(indent + "ОШИБКА в запросе : UPDATE zv_jobs"), qPrintable(second.log));
        QVERIFY2(second.log.contains("\nОбновили работу 51-01-001-02: labor_norm = 30,1 → 19,5\n"), qPrintable(second.log));
        QVERIFY2(second.log.endsWith("Произошло ошибок: 1"), qPrintable(second.log));
    }

    // A resource norm the document gives as a quantity by the project, "П" or "(П)",
    // is stored as 0 and logged as the document gives it, added or corrected.
    void projectQuantityLoggedAsGiven_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("storedBefore");  // the line was there with another norm
        QTest::addColumn<QString>("line");
        QTest::newRow("П added") << "П" << false
                                 << "Добавили строку в работу element_key = 2, norm = П, norm_by = 1, measure_key = 5003";
        QTest::newRow("(П) added") << "(П)" << false
                                   << "Добавили строку в работу element_key = 2, norm = (П), norm_by = 1, measure_key = 5003";
        QTest::newRow("( П ) added") << " ( П ) " << false
                                     << "Добавили строку в работу element_key = 2, norm = (П), norm_by = 1, measure_key = 5003";
        QTest::newRow("П over a norm") << "П" << true
                                       << "Обновили строку работы 51-01-001-01: element_key = 2, norm = 0,5 → П";
        QTest::newRow("(П) over a norm") << "(П)" << true
                                         << "Обновили строку работы 51-01-001-01: element_key = 2, norm = 0,5 → (П)";
    }

    void projectQuantityLoggedAsGiven()
    {
        QFETCH(QString, cell);
        QFETCH(bool, storedBefore);
        QFETCH(QString, line);
        ImportFolder folder;
        Window window(folder);
        if (storedBefore) {
            choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
            window.run();
            TESTDB_EXEC("UPDATE zv_job_lines SET norm = 0.5 WHERE job_line_key = 3;\n");
        }
        choose(window, variantOf(QStringLiteral("norms-worked-example.xml"), {{">П<", ">" + cell + "<"}}));
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(run.log.split('\n').filter("element_key = 2"), QStringList{line});
        QCOMPARE(run.screen.split('\n').filter("element_key = 2"), QStringList{line});
        QCOMPARE(queryRows("SELECT job_line_key, job_key, element_key, norm FROM zv_job_lines WHERE element_key = 2", 3),
                 QStringList{"3|4|2|0"});
    }

    // Another user's write in progress when "Ok" is clicked: each norm table's
    // transaction waits for it instead of failing with "database is locked", and the run
    // leaves what it leaves when nobody else writes; so does the other user's write.
    void waitsForAnotherUsersWrite()
    {
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        OtherWriter other("INSERT INTO houses (house_code, house_name) VALUES (7, 'Ленина 7')");
        QString error;
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        const ImportRun run = window.run();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(importedRows(), expectedRows(QStringLiteral("norms-worked-example")));
        COMPARE_LOG(run.log, expectedLog(QStringLiteral("norms-worked-example")));
        QCOMPARE(queryRows("SELECT house_code, house_name FROM houses"), QStringList{"7|Ленина 7"});
    }

    // While the run waits for a question, another user sees nothing of the norm table
    // being written: a table is kept whole or not at all.
    void anotherUserSeesNoHalfTable()
    {
        TESTDB_EXEC(nailsInKilograms);
        QString peerError;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("peer"), &peerError);
        QVERIFY2(peer.isOpen(), qPrintable(peerError));
        QString seenDuringQuestion;
        QuestionWatcher watcher([&] {
            QSqlQuery query(peer);
            query.exec("SELECT count(*) FROM zv_jobs");
            seenDuringQuestion = query.next() ? query.value(0).toString() : query.lastError().text();
        });
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-other-unit.xml"), {"1000"});
        QCOMPARE(run.titles, QStringList{question});
        QCOMPARE(seenDuringQuestion, QStringLiteral("2"));
        QSqlQuery query(peer);
        QVERIFY(query.exec("SELECT count(*) FROM zv_jobs") && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("5"));
    }

    // No transaction of the run, and none of its locks, stays open while the user answers
    // a question or reads the message of a refused statement; the run leaves what it
    // leaves when nobody looks.
    void nothingOpenWhileTheUserReads_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("expected");  // the rows and log of the fixtures, or none
        QTest::newRow("coefficient question") << "norms-other-unit.xml" << nailsInKilograms << QStringList{"1000"}
                                              << QStringList{question} << "norms-other-unit";
        QTest::newRow("question cancelled") << "norms-other-unit.xml" << nailsInKilograms << QStringList()
                                            << QStringList{question} << "norms-other-unit-cancelled";
        QTest::newRow("refused resource lines") << "norms-worked-example.xml" << refusedLargeNorms << QStringList()
                                                << QStringList{"Ошибка", "Ошибка"} << "";
    }

    void nothingOpenWhileTheUserReads()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, seed);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, titles);
        QFETCH(QString, expected);
        TESTDB_EXEC(seed);
        QString peerError;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("peer"), &peerError);
        QVERIFY2(peer.isOpen(), qPrintable(peerError));
        QStringList seen;
        QuestionWatcher watcher([&] { seen << openTransactions(peer); }, true);
        ImportFolder folder;
        const ImportRun run = importFixture(folder, fixture, typed);
        QCOMPARE(run.titles, titles);
        QStringList nothingOpen;
        for (int i = 0; i < titles.size(); ++i)
            nothingOpen << QStringLiteral("none");
        QCOMPARE(seen, nothingOpen);
        if (!expected.isEmpty()) {
            QCOMPARE(importedRows(), expectedRows(expected));
            COMPARE_LOG(run.log, expectedLog(expected));
        }
    }

    // Two questions in one norm table: each is asked once, in the table's order, with
    // nothing of the table written meanwhile, and each answer goes to its own element's
    // lines; the table is logged and shown once.
    void twoQuestionsOfOneTable()
    {
        TESTDB_EXEC(QString::fromUtf8(nailsInKilograms)
                    + "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, "
                      "stuff_number) VALUES (2, 'Дюбели распорные', 1050, 5001, '01.7.15.14-0165');\n");
        QString peerError;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("peer"), &peerError);
        QVERIFY2(peer.isOpen(), qPrintable(peerError));
        QStringList seen;
        QuestionWatcher watcher([&] {
            QSqlQuery query(peer);
            query.exec("SELECT count(*) FROM zv_jobs");
            seen << (query.next() ? query.value(0).toString() : query.lastError().text()) + " "
                    + openTransactions(peer);
        });
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-other-unit.xml"), {"1000", "100"});
        QCOMPARE(run.texts, (QStringList{nailsQuestion,
                                         "Таблица ГЭСНр 51-01-003, материал 01.7.15.14-0165 «Дюбели распорные»:\n"
                                         "в документе нормы даны в 100 шт, в справочнике материал учитывается в шт."
                                         "\n\nВведите коэффициент для перевода 100 шт в шт"}));
        QCOMPARE(seen, (QStringList{"2 none", "2 none"}));
        QCOMPARE(queryRows("SELECT job_line_key, job_key, element_key, norm, norm_by, measure_key FROM zv_job_lines "
                           "ORDER BY job_line_key",
                           3),
                 (QStringList{"1|4|1|2.5|1|5005", "2|5|1|3|1|5005", "3|4|2|50|1|5001", "4|5|2|70|1|5001"}));
        QString log = expectedLog(QStringLiteral("norms-other-unit"));
        log.replace(QStringLiteral("element_key = 2, norm = 0,5, norm_by = 1, measure_key = "),
                    QStringLiteral("element_key = 2, norm = 50, norm_by = 1, measure_key = 5001"));
        log.replace(QStringLiteral("element_key = 2, norm = 0,7, norm_by = 1, measure_key = "),
                    QStringLiteral("element_key = 2, norm = 70, norm_by = 1, measure_key = 5001"));
        COMPARE_LOG(run.log, log);
        QCOMPARE(run.screen.count(QStringLiteral("Добавляем вид работ")), 1);
    }

    // An element gets the unit of code list 50 whose name, with a space after each point,
    // doubled spaces made single, ". -" made ".-" and no spaces at its ends, is the
    // document's.
    void elementUnitByNormalisedName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("found");
        QTest::newRow("space after the point") << "кв.м" << "кв. м" << "5100";
        QTest::newRow("as stored, without the space") << "кв.м" << "кв.м" << "";
        QTest::newRow("point before a dash") << "ч.-ч" << "ч.-ч" << "5100";
        QTest::newRow("spaces at the ends") << " 100 шт " << "100 шт" << "5100";
        QTest::newRow("doubled space") << "10  м" << "10 м" << "5100";
        QTest::newRow("another list") << "кв.м" << "кв. м" << "";
    }

    void elementUnitByNormalisedName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(QString, found);
        const QString listType = QTest::currentDataTag() == QLatin1String("another list") ? "74" : "50";
        TESTDB_EXEC(QStringLiteral("INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, "
                                   "Internal_List_Type_Key) VALUES (5100, %1, %2);\n"
                                   "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, "
                                   "stuff_number) VALUES (1, 'Элемент', 1050, '1');\n")
                        .arg(sqlValue(stored), listType));
        ImportLog log(nullptr, 22);
        NormImportWriter writer(log);
        QCOMPARE(writer.giveElementUnit(QStringLiteral("1"), given), found);
        QCOMPARE(queryRows("SELECT measure_key FROM zv_job_ticket_elements"), QStringList{found});
        QCOMPARE(log.errors(), 0);
    }

    // An answer to the unit question that is no coefficient is refused with the reason,
    // over the question, which stays open with the answer for a correction; the
    // coefficient finally typed converts the norms.
    void coefficientRefusalsSayWhy()
    {
        TESTDB_EXEC(nailsInKilograms);
        QSet<QObject *> questions;
        QuestionWatcher watcher([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QInputDialog *>(widget) && widget->isVisible())
                    questions.insert(widget);
            }
        });
        ImportFolder folder;
        const ImportRun run = importFixture(folder, QStringLiteral("norms-other-unit.xml"),
                                            {"abc", "-5", "0", "", "1 000"});
        const QString refused = QStringLiteral("Ошибка ввода");
        QCOMPARE(run.titles, (QStringList{question, refused, question, refused, question, refused, question, refused,
                                          question}));
        QCOMPARE(run.texts.filter(QRegularExpression("^(?!Таблица ГЭСНр)")),
                 (QStringList{"«abc» — не число. Введите коэффициент числом, например 1000 или 0,001.",
                              "Коэффициент должен быть больше нуля, а введено «-5».",
                              "Коэффициент должен быть больше нуля, а введено «0».",
                              "Введите коэффициент: поле пусто."}));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(importedRows(), expectedRows(QStringLiteral("norms-other-unit")));
        COMPARE_LOG(run.log, expectedLog(QStringLiteral("norms-other-unit")));
    }

    // A document that holds no norm table (a spreadsheet template, the direct-expense
    // document, a Word document written with another prefix or without norm tables) is
    // refused at once with what it is: no log file, nothing written.
    void wrongKindOfDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::newRow("spreadsheet template")
            << QStringLiteral(VELMORA_SOURCE_DIR "/templates/WO.xml")
            << "это таблица Excel (XML Spreadsheet 2003), а не документ Word";
        QTest::newRow("direct-expense document")
            << fixturePath("direct-expenses.xml")
            << "это документ прямых затрат — его загружают в окне «Загрузка прямых затрат из xml» меню «Сервис»";
        QTest::newRow("word namespace under another prefix")
            << fixturePath("norms-other-prefix.xml")
            << "его элементы записаны с приставкой «ns0:», а не «w:», как их записывает Word";
        QTest::newRow("no norm table")
            << variantOf(QStringLiteral("norms-worked-example.xml"), {{"Таблица ГЭСНр 51-01-001", "Таблица 51-01-001"}})
            << "в нём нет таблиц норм, ни одной таблицы с заголовком «Таблица ГЭСНр …»";
    }

    void wrongKindOfDocument()
    {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        ImportFolder folder;
        Window window(folder);
        choose(window, path);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{wrongDocument});
        QCOMPARE(run.texts, QStringList{QStringLiteral("Файл «%1» не загружен: %2. Выберите документ норм ГЭСНр, "
                                                       "сохранённый в Word как «XML-документ Word 2003».")
                                            .arg(path, fault)});
        QCOMPARE(folder.logFiles(), QStringList());
        QCOMPARE(run.screen, QString());
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"2"});
    }

    // A document the user may not read is told so in Russian, with what to do.
    void documentWithoutReadRight()
    {
        UnreadableFile file(hostile.filePath(QStringLiteral("norms-closed.xml")),
                            readUtf8(fixturePath(QStringLiteral("norms-worked-example.xml"))).toUtf8());
        QVERIFY2(file.isReady(), qPrintable(file.error()));
        ImportFolder folder;
        Window window(folder);
        choose(window, file.path());
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{wrongDocument});
        QCOMPARE(run.texts, QStringList{QStringLiteral("Файл «%1» не открывается для чтения: у пользователя нет прав на "
                                                       "чтение этого файла. Попросите администратора открыть доступ к "
                                                       "нему или скопируйте файл в свою папку.")
                                            .arg(file.path())});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"2"});
    }

    // "Ok" without a section or without a file: one message, the focus on what is
    // missing, nothing read or written.
    void okWithoutSectionOrFile_data()
    {
        QTest::addColumn<bool>("withSection");
        QTest::addColumn<QString>("message");
        QTest::newRow("no section") << false << "Не выбран раздел для загрузки работ";
        QTest::newRow("no file") << true << "Не выбран файл";
    }

    void okWithoutSectionOrFile()
    {
        QFETCH(bool, withSection);
        QFETCH(QString, message);
        ImportFolder folder;
        Window window(folder);
        if (withSection)
            window.panel()->cmbSection->select(QStringLiteral("2"));
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{"Ошибка"});
        QCOMPARE(run.texts, QStringList{message});
        QWidget *expectedFocus = withSection ? static_cast<QWidget *>(window.panel()->pbFromFile)
                                             : static_cast<QWidget *>(window.panel()->cmbSection);
        QWidget *focus = window.window->focusWidget();
        QVERIFY2(focus == expectedFocus || expectedFocus->isAncestorOf(focus), focus ? focus->metaObject()->className() : "none");
        QCOMPARE(folder.logFiles(), QStringList());
        QCOMPARE(window.panel()->cmbSection->currentCode(), withSection ? QStringLiteral("2") : QString());
    }

    // A document that cannot be read, chosen after a run that went well: the message names
    // the file and what is wrong with it, the window's log no longer shows the earlier
    // run, no log file is made and nothing is written. (The document whose entity would
    // expand into gigabytes is refused before any expansion; the test simply has to end.)
    void unreadableDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::newRow("broken off") << fixturePath("norms-malformed.xml")
                                    << "обрывается на строке 25: документ не дописан до конца";
        QTest::newRow("missing") << fixturePath("no-such-file.xml") << "не найден.";
        const QString bomb = hostile.filePath(QStringLiteral("norms-entities.xml"));
        QVERIFY(HostileFiles::writeBytes(bomb, HostileFiles::entityBomb()));
        QTest::newRow("billion laughs, 200 KB") << bomb << "объявляет сущности XML";
        const QString windows1251 = hostile.filePath(QStringLiteral("norms-windows-1251.xml"));
        QVERIFY(HostileFiles::writeBytes(
            windows1251,
            QTextCodec::codecForName("Windows-1251")->fromUnicode(readUtf8(fixturePath("norms-worked-example.xml")))));
        QTest::newRow("Windows-1251 declaring UTF-8")
            << windows1251 << "записан не в кодировке UTF-8, которую он называет: строка 5 в ней не читается";
        QTest::newRow("tags that do not match")
            << variantOf(QStringLiteral("norms-worked-example.xml"), {{"</o:Title>", "</o:Titel>"}})
            << "не является документом XML: ошибка разметки на строке 5";
        // Files that are no XML at all are told for what they are.
        const auto written = [this](const QString &name, const QByteArray &bytes) {
            const QString path = hostile.filePath(name);
            HostileFiles::writeBytes(path, bytes);
            return path;
        };
        QTest::newRow("plain text") << written("norms.txt", "  Нормы на кровельные работы, сборник 58, таблицы 1-3\n")
                                    << "не является документом XML: он начинается не с разметки XML, а с текста "
                                       "«Нормы на кровельные работы, сборник 58,…».";
        QTest::newRow("text in Windows-1251")
            << written("norms-1251.txt", QTextCodec::codecForName("Windows-1251")->fromUnicode("Нормы\r\n"))
            << "не является документом XML: он начинается не с разметки XML, а с текста «Нормы».";
        QTest::newRow("PDF") << written("norms.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\n")
                             << "не является документом XML: это документ PDF.";
        QTest::newRow(".docx") << written("norms.docx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml")
                               << "не является документом XML: это архив ZIP: так хранятся документы .docx и .odt. "
                                  "Откройте его в Word и сохраните как «XML-документ Word 2003».";
        QTest::newRow("binary") << written("norms.bin", QByteArray("\x00\x01\x02\x03", 4))
                                << "не является документом XML: в нём двоичные данные, а не текст.";
        QTest::newRow("declaration without its \"?\"")
            << variantOf(QStringLiteral("norms-worked-example.xml"), {{"standalone=\"yes\"?>", "standalone=\"yes\">"}})
            << "не является документом XML: его объявление XML в строке 1 не закрыто знаками «?>»: «<?xml "
               "version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\">».";
    }

    void unreadableDocument()
    {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        ImportFolder folder;
        Window window(folder);
        choose(window, fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        QVERIFY(!window.panel()->edLog->toPlainText().isEmpty());
        window.panel()->lblFile->setText(path);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList{wrongDocument});
        QVERIFY2(run.texts.value(0).startsWith(QStringLiteral("Файл «%1» ").arg(path)), qPrintable(run.texts.value(0)));
        QVERIFY2(run.texts.value(0).contains(fault), qPrintable(run.texts.value(0)));
        QCOMPARE(run.screen, QString());
        QCOMPARE(folder.logFiles().size(), 1);
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"5"});
    }

    // The list of sections offers the sections below a top row and the collections not
    // yet filled, never a job that stands there (the recurring jobs of the regular works).
    void sectionsOnly()
    {
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (3, 'Сборник 62. Малярные работы', '62', 'Малярные работы', 1);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (4, 'Таблица 51-01-001', '51-01-001', 'Разборка покрытий кровель', 2);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (10, 'Санитарное содержание', 'СС', 'Санитарное содержание', NULL);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, measure_key) "
                    "VALUES (11, 'Влажное подметание лестничных площадок', 'СС-01', 'Уборка', 10, 1);\n");
        ImportFolder folder;
        Window window(folder);
        QStringList offered;
        for (int i = 0; i < window.panel()->cmbSection->count(); ++i)
            offered << window.panel()->cmbSection->itemText(i);
        offered.removeAll(QString());
        QCOMPARE(offered, (QStringList{"Сборник 51. Кровли", "Сборник 62. Малярные работы"}));
    }

    // Alt+R reads the sections again: one another user made meanwhile is offered, and the
    // section chosen stays chosen.
    void sectionsReadAgain()
    {
        ImportFolder folder;
        Window window(folder);
        auto *panel = window.panel();
        panel->cmbSection->select(QStringLiteral("2"));
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (3, 'Сборник 62. Малярные работы', '62', 'Малярные работы', 1);\n");
        QTest::keyClick(panel->edLog, Qt::Key_R, Qt::AltModifier);
        QVERIFY(panel->cmbSection->findText(QStringLiteral("Сборник 62. Малярные работы")) >= 0);
        QCOMPARE(panel->cmbSection->currentCode(), QStringLiteral("2"));
    }

    // Esc empties the section, the file and the log; Alt+D deletes nothing; a cancelled
    // file dialog forgets the file chosen before.
    void keysAndCancelledDialog()
    {
        ImportFolder folder;
        Window window(folder);
        auto *panel = window.panel();
        panel->cmbSection->select(QStringLiteral("2"));
        window.pickFile(fixturePath(QStringLiteral("norms-worked-example.xml")));
        window.run();
        DialogAnswerer answerer;
        QTest::keyClick(panel->edLog, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{"5"});
        QVERIFY(!panel->edLog->toPlainText().isEmpty());
        QTest::keyClick(panel->edLog, Qt::Key_Escape);
        QCOMPARE(panel->cmbSection->currentCode(), QString());
        QCOMPARE(panel->lblFile->text(), QString());
        QCOMPARE(panel->edLog->toPlainText(), QString());
        QCOMPARE(panel->cmbSection->count(), 1);
        window.pickFile(fixturePath(QStringLiteral("norms-worked-example.xml")));
        QVERIFY(!panel->lblFile->text().isEmpty());
        window.pickFile(QString());
        QCOMPARE(panel->lblFile->text(), QString());
    }
};

VELMORA_TEST_MAIN(TestNormImportDb)
#include "tst_db_normimport.moc"
