// What a document gives twice is written once, as first given, and the second is told in
// the log and counted: a norm table's number, a job's number in the rows of the jobs
// table and in the columns of a resource table, a resource of a job, a job of the
// direct expenses. A document cut off inside a letter is told as cut, as one cut
// between letters is.
#include "importharness.h"

#include "dlgunloaddirectexpfromxml.h"
#include "dlgunloadjobfromxml.h"
#include "panelunloaddirectexpfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

using namespace ImportTest;

namespace {

const QString indent(22, ' ');

// A document that its test writes, kept as long as the test program runs.
QString written(const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("%s not written", qPrintable(path));
    return path;
}

} // namespace

class TestImportRepeatsDb : public QObject
{
    Q_OBJECT

    using NormWindow = ImportWindow<DlgUnloadJobFromXml>;
    using DirectExpWindow = ImportWindow<DlgUnloadDirectExpFromXml>;

private slots:
    void cleanup() { TestDb::closeMain(); }

    void normNumbersGivenTwice_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("told");  // the lines the log counts as errors
        QTest::addColumn<QStringList>("rows");  // importedRows

        const QString example = QStringLiteral("norms-worked-example.xml");
        QStringList rows = expectedRows(QStringLiteral("norms-worked-example"));
        if (rows.last().isEmpty())
            rows.removeLast();
        // The example's rows: its jobs (1 to 3), elements (5 to 7), lines (9 to 13) and unit.
        QCOMPARE(rows.size(), 16);
        const QStringList unit = rows.mid(14);

        // Job 01 in both rows of the jobs table and both columns of the resource table:
        // it keeps the name, the norms and the lines of the first.
        QTest::newRow("one job in two rows and two columns")
            << variantOf(example, {{"51-01-001-02", "51-01-001-01"}})
            << QStringList{"Пропущена строка документа «51-01-001-01 каждый следующий слой»: работа 51-01-001-01 уже "
                           "дана в документе выше",
                           "Пропущен столбец 5 таблицы ресурсов таблицы 51-01-001: работа 51-01-001-01 уже дана в "
                           "столбце 4"}
            << (rows.mid(0, 3) + rows.mid(4, 4)
                + QStringList{"zv_job_lines", "1|4|1|0.61|1|5010", "2|4|2|0|1|5003", "3|4|3|0.0025|1|5006"} + unit);
        // The norm table twice: the second is skipped, the first stays as written.
        const QString twice = written(QStringLiteral("norms-table-twice.xml"), QByteArray());
        QVERIFY(writeRepeatedNormTables(twice, 2, [](int) { return QStringLiteral("51-01-001"); }));
        QTest::newRow("one norm table twice")
            << twice
            << QStringList{"Пропущена таблица 51-01-001: таблица с этим номером уже дана в документе выше"} << rows;
        // The nails' row gives the roofing felt's code again: the felt keeps its line.
        QTest::newRow("one resource twice for a job")
            << variantOf(example, {{">01.7.15.06-0111<", ">12.1.02.06-0001<"}})
            << QStringList{"НЕ удалось добавить строки ресурса 12.1.02.06-0001: для работы 51-01-001-01 он уже дан в "
                           "строке выше"}
            << (rows.mid(0, 7) + QStringList{"zv_job_lines", "1|4|1|0.61|1|5010", "2|5|1|0.73|1|5010", "3|4|2|0|1|5003"} + unit);
    }

    void normNumbersGivenTwice()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, told);
        QFETCH(QStringList, rows);
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
        ImportFolder folder;
        NormWindow window(folder);
        window.panel()->cmbSection->select(QStringLiteral("2"));
        window.pickFile(document);
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QStringList counted;
        for (const QString &line : run.log.split(QLatin1Char('\n'))) {
            if (line.startsWith(indent))
                counted << line.mid(indent.size());
        }
        QCOMPARE(counted, told);
        QVERIFY2(run.log.endsWith(QStringLiteral("Произошло ошибок: %1").arg(told.size())), qPrintable(run.log));
        QCOMPARE(importedRows(), rows);
    }

    // A job that a second row of the direct expenses gives again keeps the sums of the
    // first; the second row is refused and counted.
    void directExpenseJobGivenTwice()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (1, '58-01-001-01', 'Разборка рулонных кровель');\n"
                    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (2, '58-01-001-02', 'Разборка кровель из стали');\n");
        ImportFolder folder;
        DirectExpWindow window(folder);
        window.pickFile(variantOf(QStringLiteral("direct-expenses-three-rows.xml"), {{"58-77-001-01", "58-01-001-01"}}));
        const ImportRun run = window.run();
        QCOMPARE(run.titles, QStringList());
        QCOMPARE(queryRows("SELECT job_number, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, "
                           "material_exp_sum FROM zv_jobs ORDER BY job_key", 1),
                 (QStringList{"58-01-001-01|1984.6|1721.35|263.25|98.4|", "58-01-001-02|2618.15|2303.7|314.45|117.1|"}));
        QVERIFY2(run.log.contains(QStringLiteral("\n%1НЕ удалось обновить работу 58-01-001-01: номер уже дан в строке 1 "
                                                 "таблицы, строка 2 пропущена\n")
                                      .arg(QString(21, QLatin1Char(' ')))),
                 qPrintable(run.log));
        QVERIFY2(run.log.endsWith("Произошло ошибок: 1"), qPrintable(run.log));
    }

    // The worked example cut off on its line 33, inside the «с» of «1 слой» or just before
    // it: both windows tell it as cut, on that line, and write nothing.
    void cutDocument_data()
    {
        QTest::addColumn<bool>("directExpenses");
        QTest::addColumn<QString>("path");
        const QByteArray example = readUtf8(fixturePath(QStringLiteral("norms-worked-example.xml"))).toUtf8();
        const int letter = example.indexOf("1 слой") + 2;
        QVERIFY(example.left(letter).count('\n') == 32 && uchar(example.at(letter)) >= 0xC0);
        const QString inside = written(QStringLiteral("norms-cut-inside.xml"), example.left(letter + 1));
        const QString between = written(QStringLiteral("norms-cut-between.xml"), example.left(letter));
        QTest::newRow("norms, inside a letter") << false << inside;
        QTest::newRow("norms, between letters") << false << between;
        QTest::newRow("direct expenses, inside a letter") << true << inside;
    }

    void cutDocument()
    {
        QFETCH(bool, directExpenses);
        QFETCH(QString, path);
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
        ImportFolder folder;
        ImportRun run;
        if (directExpenses) {
            DirectExpWindow window(folder);
            window.pickFile(path);
            run = window.run();
        } else {
            NormWindow window(folder);
            window.panel()->cmbSection->select(QStringLiteral("2"));
            window.pickFile(path);
            run = window.run();
        }
        QCOMPARE(run.titles, QStringList{"Ошибка открытия файла"});
        QCOMPARE(run.texts, QStringList{QStringLiteral("Файл «%1» обрывается на строке 33: документ не дописан до конца "
                                                       "(файл обрезан или скопирован не полностью).")
                                            .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(queryRows("SELECT COUNT(*) FROM zv_jobs"), QStringList{"2"});
    }
};

VELMORA_TEST_MAIN(TestImportRepeatsDb)
#include "tst_db_importrepeats.moc"
