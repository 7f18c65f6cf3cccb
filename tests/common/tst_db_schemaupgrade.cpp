// A database made before the document numbers and the price indexes were unique is
// brought up to date by the upgrade files: afterwards the database refuses a second
// document with a date and a number and a second price index of a type and date; while
// such duplicates are stored the upgrade names them and changes nothing at all.
#include "testdb.h"

#include "database.h"
#include "schemainstaller.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

struct Kind
{
    const char *table;
    const char *oldIndex;   // the index as the earlier schema made it
    const char *insert;     // %1 key, %2 date literal, %3 number (or index type)
};

const Kind kinds[] = {
    {"zv_inspection_sheets", "CREATE INDEX zv_inspection_sheets_date ON zv_inspection_sheets (sheet_date, sheet_number)",
     "INSERT INTO zv_inspection_sheets (sheet_key, sheet_date, sheet_number) VALUES (%1, %2, %3)"},
    {"zv_work_plans", "CREATE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number)",
     "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number) VALUES (%1, %2, %3)"},
    {"ZV_Orders", "CREATE INDEX zv_orders_date ON ZV_Orders (order_date)",
     "INSERT INTO ZV_Orders (order_key, order_date, order_number) VALUES (%1, %2, %3)"},
    {"zv_index_price", "CREATE INDEX zv_index_price_type ON zv_index_price (koef_type, start_date)",
     "INSERT INTO zv_index_price (koef_key, start_date, koef_type, koef_value) VALUES (%1, %2, %3, 1.5)"},
};

const Kind &workPlans = kinds[1];
const Kind &priceIndexes = kinds[3];

QString insertSql(const Kind &kind, int key, const QString &number)
{
    const QString date = TestDb::isPostgres() ? QStringLiteral("'05.03.2026'") : QStringLiteral("'2026-03-05'");
    return QString::fromLatin1(kind.insert).arg(QString::number(key), date, sqlQuoted(number));
}

bool runs(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    return query.exec(sql);
}

// Every row of the four tables, for comparing before and after.
QStringList storedRows()
{
    QStringList rows;
    for (const Kind &kind : kinds)
        rows << QString::fromLatin1(kind.table) + QLatin1Char(':')
                    + TestDb::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(kind.table)))
                          .join(QLatin1Char(';'));
    return rows;
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    // The duplicates the old database holds, and how the refused upgrade names them:
    // each under its file, the document by kind, date and number, the price index by
    // type and start date.
    void uniqueNumbersAndIndexes_data()
    {
        QTest::addColumn<bool>("plansTwice");
        QTest::addColumn<bool>("indexTwice");
        QTest::addColumn<QStringList>("named");
        const QString plans = QStringLiteral("01_document_numbers.sql:\n  план работ от 05.03.2026 № 1, документов: 2");
        const QString indexes = QStringLiteral("02_price_indexes.sql:\n  индекс цен типа 1 с даты 05.03.2026, записей: 2");
        QTest::newRow("no duplicates") << false << false << QStringList();
        QTest::newRow("two work plans of a date and number") << true << false << QStringList{plans};
        QTest::newRow("two price indexes of a type and date") << false << true << QStringList{indexes};
        QTest::newRow("both") << true << true << QStringList{plans, indexes};
    }

    void uniqueNumbersAndIndexes()
    {
        QFETCH(bool, plansTwice);
        QFETCH(bool, indexTwice);
        QFETCH(QStringList, named);
        TESTDB_OPEN();
        // The indexes of the earlier schema, and documents and indexes of one date.
        for (const Kind &kind : kinds) {
            const QString index = QString::fromLatin1(kind.oldIndex).section(QLatin1Char(' '), 2, 2);
            TESTDB_EXEC(QStringLiteral("DROP INDEX %1;\n%2;\n").arg(index, QString::fromLatin1(kind.oldIndex)));
            TESTDB_EXEC(insertSql(kind, 1, QStringLiteral("1")) + QLatin1String(";\n"));
        }
        if (plansTwice)
            TESTDB_EXEC(insertSql(workPlans, 2, QStringLiteral("1")) + QLatin1String(";\n"));
        if (indexTwice)
            TESTDB_EXEC(insertSql(priceIndexes, 2, QStringLiteral("1")) + QLatin1String(";\n"));
        const QStringList before = storedRows();

        QString error;
        const bool upgraded = SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error);
        QCOMPARE(upgraded, named.isEmpty());
        for (const QString &duplicates : named)
            QVERIFY2(error.contains(duplicates), qPrintable(error));
        QCOMPARE(error.count(QStringLiteral(".sql:")), named.size());
        QCOMPARE(storedRows(), before);
        // Upgraded, every table refuses a second row of the date and number (type); else
        // nothing changed, also where the file found no duplicates, and none of them does.
        for (const Kind &kind : kinds)
            QCOMPARE(runs(insertSql(kind, 3, QStringLiteral("1"))), !upgraded);
        // Another number (type) of the date is taken either way.
        for (const Kind &kind : kinds)
            QVERIFY(runs(insertSql(kind, 4, QStringLiteral("2"))));
        // Run again once the duplicates are gone, the upgrade goes through.
        if (!upgraded) {
            for (const Kind &kind : kinds)
                TESTDB_EXEC(QStringLiteral("DELETE FROM %1 WHERE %2 > 1;\n")
                                .arg(QString::fromLatin1(kind.table),
                                     QString::fromLatin1(kind.insert).section(QLatin1Char('('), 1, 1)
                                         .section(QLatin1Char(','), 0, 0)));
            QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        }
    }
};

VELMORA_TEST_MAIN(TestSchemaUpgrade)

#include "tst_db_schemaupgrade.moc"
