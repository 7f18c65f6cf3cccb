// A database made before the document numbers were unique is brought up to date by the
// upgrade files: afterwards the database refuses a second document with a date and a
// number; while duplicates are stored the upgrade fails and changes nothing.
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
    const char *insert;     // %1 key, %2 date literal, %3 number
};

const Kind kinds[] = {
    {"zv_inspection_sheets", "CREATE INDEX zv_inspection_sheets_date ON zv_inspection_sheets (sheet_date, sheet_number)",
     "INSERT INTO zv_inspection_sheets (sheet_key, sheet_date, sheet_number) VALUES (%1, %2, %3)"},
    {"zv_work_plans", "CREATE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number)",
     "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number) VALUES (%1, %2, %3)"},
    {"ZV_Orders", "CREATE INDEX zv_orders_date ON ZV_Orders (order_date)",
     "INSERT INTO ZV_Orders (order_key, order_date, order_number) VALUES (%1, %2, %3)"},
};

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

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    void uniqueNumbers_data()
    {
        QTest::addColumn<bool>("duplicatesStored");
        QTest::newRow("no duplicates") << false;
        QTest::newRow("duplicates stored") << true;
    }

    void uniqueNumbers()
    {
        QFETCH(bool, duplicatesStored);
        TESTDB_OPEN();
        // The indexes of the earlier schema, and documents of one date.
        for (const Kind &kind : kinds) {
            const QString index = QString::fromLatin1(kind.oldIndex).section(QLatin1Char(' '), 2, 2);
            TESTDB_EXEC(QStringLiteral("DROP INDEX %1;\n%2;\n").arg(index, QString::fromLatin1(kind.oldIndex)));
            TESTDB_EXEC(insertSql(kind, 1, QStringLiteral("1")) + QLatin1String(";\n"));
        }
        if (duplicatesStored)
            TESTDB_EXEC(insertSql(kinds[1], 2, QStringLiteral("1")) + QLatin1String(";\n"));

        QString error;
        const bool upgraded = SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error);
        QCOMPARE(upgraded, !duplicatesStored);
        if (duplicatesStored)
            QVERIFY2(error.contains(QStringLiteral("01_document_numbers.sql")), qPrintable(error));
        // Upgraded, every table refuses a second document of the date and number; else
        // nothing changed, and none of them does.
        for (const Kind &kind : kinds)
            QCOMPARE(runs(insertSql(kind, 3, QStringLiteral("1"))), duplicatesStored);
        // Another number of the date is taken either way.
        for (const Kind &kind : kinds)
            QVERIFY(runs(insertSql(kind, 4, QStringLiteral("2"))));
    }
};

QTEST_MAIN(TestSchemaUpgrade)

#include "tst_db_schemaupgrade.moc"
