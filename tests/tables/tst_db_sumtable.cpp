// Sum table filled from real queries on the main database (SQLite and PostgreSQL):
// group totals over NUMERIC amounts, the grand total in the totals table, and a
// 100,000-row fill whose totals are exact to the kopeck.
#include "amounttexts.h"
#include "decimaltext.h"
#include "qsumtablewidget.h"
#include "sumtableowner.h"
#include "testdb.h"

#include <QtTest>

namespace {

QStringList layout(QTreeTableWidget *t, int a, int b)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << QStringLiteral("L%1|%2|%3")
                   .arg(t->rowLevel(r))
                   .arg(t->item(r, a)->text(), t->item(r, b)->text());
    return out;
}

// Levels: 0 detail, 1 month of a house, 2 house, 3 everything. Columns: 0 month key,
// 1 house, 2 constant grand key, 3 name, 4 amount.
void prepare(QSumTableWidget &table)
{
    table.totalModel.initLevels(4, 5, 1);
    table.totalModel.setColumnsFlags({4}, QTotalModel::CellSum | QTotalModel::CellZeroTest);
    table.setColumnsFormat({4}, 2, 2, true);
    table.setTotalRowVisible(true);
}

const char *const selectSql =
    "SELECT house || '/' || month AS month_key, house, 'ALL' AS grand, name, amount "
    "FROM zv_test_amounts ORDER BY house, month, name";

}  // namespace

class DbSumTableTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void groupsOverNumericAmounts();
    void hundredThousandRowsAreExact();
    void smallCoefficientsAreCarried();
};

void DbSumTableTest::init()
{
    TESTDB_OPEN();
    TESTDB_EXEC(QStringLiteral("CREATE TABLE zv_test_amounts (id INTEGER PRIMARY KEY, house VARCHAR(40), "
                               "month VARCHAR(7), name VARCHAR(40), amount NUMERIC(14,2));"));
}

void DbSumTableTest::groupsOverNumericAmounts()
{
    TESTDB_EXEC(QStringLiteral(
        "INSERT INTO zv_test_amounts VALUES (1, 'Лесная 5', '2024-01', 'Кровля', 0.10);\n"
        "INSERT INTO zv_test_amounts VALUES (2, 'Лесная 5', '2024-01', 'Окна', 0.20);\n"
        "INSERT INTO zv_test_amounts VALUES (3, 'Лесная 5', '2024-02', 'Подвал', 1234.56);\n"
        "INSERT INTO zv_test_amounts VALUES (4, 'Садовая 1', '2024-01', 'Двери', 0.00);\n"
        "INSERT INTO zv_test_amounts VALUES (5, 'Садовая 1', '2024-02', 'Крыльцо', 99999.99);\n"));
    QSumTableWidget table;
    prepare(table);
    SumTableOwner owner(&table, 3, 3);
    table.populateFromQuery(QLatin1String(selectSql), true);

    // Month totals are inserted above their months, house totals above their houses;
    // the month of Садовая 1 whose only amount is zero gets no total row.
    QCOMPARE(layout(&table, 3, 4),
             (QStringList{"L1|Итого Лесная 5|1 234,86", "L2|Итого Лесная 5/2024-01|0,30",
                          "L3|Кровля|0,10", "L3|Окна|0,20", "L2|Итого Лесная 5/2024-02|1 234,56",
                          "L3|Подвал|1 234,56", "L1|Итого Садовая 1|99 999,99", "L3|Двери|",
                          "L2|Итого Садовая 1/2024-02|99 999,99", "L3|Крыльцо|99 999,99"}));
    QCOMPARE(table.totalTable->rowCount(), 1);
    QCOMPARE(table.totalTable->item(0, 3)->text(), QStringLiteral("Итого ALL"));
    QCOMPARE(table.totalTable->item(0, 4)->text(), QStringLiteral("101 234,85"));
    // The figures shown in the Russian form stay exact for the code, alike on both databases.
    QCOMPARE(table.cellValue(0, 4), QStringLiteral("1234.86"));
    QCOMPARE(table.cellValue(5, 4), QStringLiteral("1234.56"));
    QCOMPARE(table.totalTable->cellValue(0, 4), QStringLiteral("101234.85"));
    QCOMPARE(owner.log.filter(QStringLiteral("finish:2:")),
             (QStringList{"finish:2:Лесная 5:1234.86", "finish:2:Садовая 1:99999.99"}));
}

void DbSumTableTest::hundredThousandRowsAreExact()
{
    const int rows = 100000;
    // amount of row i: ((i * 7919) mod 1000000) kopecks, minus 2 500.00 for every
    // third row; groups of 1000 rows, houses of 10 groups.
    const QString generator = TestDb::isPostgres()
        ? QStringLiteral("INSERT INTO zv_test_amounts (id, house, month, name, amount) "
                         "SELECT i, 'h' || lpad((i / 10000)::text, 2, '0'), lpad(((i / 1000) % 10)::text, 7, '0'), "
                         "'n' || lpad(i::text, 6, '0'), "
                         "((i * 7919) % 1000000) / 100.0 - CASE WHEN i % 3 = 0 THEN 2500 ELSE 0 END "
                         "FROM generate_series(0, %1) AS g(i);")
        // SQLite keeps such amounts as binary reals: the text of every amount is
        // written exactly, so that it reads back as the same decimal text.
        : QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < %1), "
                         "k(i, v) AS (SELECT i, (i * 7919) % 1000000 - CASE WHEN i % 3 = 0 THEN 250000 ELSE 0 END "
                         "FROM g) "
                         "INSERT INTO zv_test_amounts (id, house, month, name, amount) "
                         "SELECT i, 'h' || substr('0' || (i / 10000), -2, 2), "
                         "substr('0000000' || ((i / 1000) % 10), -7, 7), "
                         "'n' || substr('00000' || i, -6, 6), "
                         "printf('%s%d.%02d', CASE WHEN v < 0 THEN '-' ELSE '' END, abs(v) / 100, abs(v) % 100) "
                         "FROM k;");
    TESTDB_EXEC(generator.arg(rows - 1));
    qint64 kopecks = 0;
    for (qint64 i = 0; i < rows; ++i)
        kopecks += (i * 7919) % 1000000 - (i % 3 == 0 ? 250000 : 0);
    const QString expected = kopecksText(kopecks);

    QSumTableWidget table;
    prepare(table);
    table.hideZeros = false;
    table.columnsFormat.rows.clear();
    table.setTotalRowVisible(true);
    SumTableOwner owner(&table, 3, 3);
    table.populateFromQuery(QLatin1String(selectSql), true);
    QCOMPARE(owner.rowsWritten, rows);
    QCOMPARE(table.rowCount(), rows + 100 + 10);
    const QString total = table.totalTable->item(0, 4)->text();

    QVERIFY2(compareNumbers(total, QStringLiteral("="), expected), qPrintable(total + " != " + expected));
    // the house totals add up to the grand total as well
    QString houses;
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.rowLevel(r) == 1)
            houses = addNumbers(houses, table.item(r, 4)->text());
    QVERIFY2(compareNumbers(houses, QStringLiteral("="), expected), qPrintable(houses));
}

// Values that SQLite keeps as binary reals, one of them below 0.0001, reach the totals
// as their decimal texts and add up exactly.
void DbSumTableTest::smallCoefficientsAreCarried()
{
    TESTDB_EXEC(QStringLiteral("CREATE TABLE zv_test_koef (id INTEGER PRIMARY KEY, koef NUMERIC(15,7));\n"
                               "INSERT INTO zv_test_koef VALUES (1, 12.5);\n"
                               "INSERT INTO zv_test_koef VALUES (2, 0.00005);\n"
                               "INSERT INTO zv_test_koef VALUES (3, 3.25);\n"));
    QSumTableWidget table;
    table.totalModel.initLevels(2, 2, 1);
    table.totalModel.setColumnsFlags({1}, QTotalModel::CellSum);
    table.setTotalRowVisible(true);
    table.hideZeros = false;
    SumTableOwner owner(&table, 1, 0);
    table.populateFromQuery(QStringLiteral("SELECT 'ALL', koef FROM zv_test_koef ORDER BY id"), true);
    QCOMPARE(owner.rowsWritten, 3);
    QCOMPARE(table.item(1, 1)->text().remove(QRegularExpression("0+$")), QStringLiteral("0.00005"));
    const QString total = table.totalTable->item(0, 1)->text();
    QVERIFY2(compareNumbers(total, QStringLiteral("="), QStringLiteral("15.75005")), qPrintable(total));
}

VELMORA_TEST_MAIN(DbSumTableTest)
#include "tst_db_sumtable.moc"
#include "moc_sumtableowner.cpp"
