// A database made before a material had one price and one stock rest per day and an
// employee was once in a brigade, brought up to date by the upgrade files: while a
// material has two prices (or rests) of a day the upgrade names them and changes nothing;
// a brigade's second row of an employee goes; upgraded, the database refuses a second
// row of each.
#include "jobsfixtures.h"
#include "testdb.h"

#include "database.h"
#include "schemainstaller.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

QStringList storedRows()
{
    return TestDb::rows("SELECT * FROM zv_element_prices ORDER BY 1")
           + TestDb::rows("SELECT * FROM ZV_Element_Rest ORDER BY 1")
           + TestDb::rows("SELECT * FROM zv_Brigade_lines ORDER BY 1");
}

bool runs(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    return query.exec(sql);
}

} // namespace

class TestBooksUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    void upgrade_data()
    {
        QTest::addColumn<bool>("pricesTwice");
        QTest::addColumn<bool>("restsTwice");
        QTest::addColumn<QStringList>("named");
        const QString prices =
            QStringLiteral("\n  «Рубероид» (номенклатурный номер 12.1.02-0001) на 15.01.2026 — цен: 2");
        const QString rests =
            QStringLiteral("\n  «Рубероид» (номенклатурный номер 12.1.02-0001) на 15.01.2026 — остатков: 2");
        QTest::newRow("no duplicates") << false << false << QStringList();
        QTest::newRow("two prices of a day") << true << false << QStringList{prices};
        QTest::newRow("two rests of a day") << false << true << QStringList{rests};
        QTest::newRow("both") << true << true << QStringList{prices, rests};
    }

    void upgrade()
    {
        QFETCH(bool, pricesTwice);
        QFETCH(bool, restsTwice);
        QFETCH(QStringList, named);
        // The books as the previous release kept them.
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        QVERIFY(JobsFixture::insertElements());
        TESTDB_EXEC("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                    "(1, 1, '2026-01-15', 68.9);\n"
                    "INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES "
                    "(1, 1, '2026-01-15', 10);\n"
                    "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (1, 'Кровельная');\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 6);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (2, 1, 6);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 7);\n");
        if (pricesTwice)
            TESTDB_EXEC("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                        "(2, 1, '2026-01-15', 70);\n");
        if (restsTwice)
            TESTDB_EXEC("INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES "
                        "(2, 1, '2026-01-15', 12);\n");
        const QStringList before = storedRows();

        QString error;
        bool upgraded = SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error);
        QCOMPARE(upgraded, named.isEmpty());
        if (!upgraded) {
            QCOMPARE(error.count(QStringLiteral(" на 15.01.2026 — ")), named.size());
            for (const QString &duplicates : named)
                QVERIFY2(error.contains(duplicates), qPrintable(error));
            QCOMPARE(storedRows(), before);
            // The row that does not hold deleted, the upgrade goes through.
            TESTDB_EXEC("DELETE FROM zv_element_prices WHERE price_key = 2;\n"
                        "DELETE FROM ZV_Element_Rest WHERE Rest_key = 2;\n");
            upgraded = SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error);
            QVERIFY2(upgraded, qPrintable(error));
        }
        QCOMPARE(TestDb::rows("SELECT * FROM zv_Brigade_lines ORDER BY 1"), (QStringList{"1|1|6", "3|1|7"}));
        QVERIFY(!runs("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                      "(5, 1, '2026-01-15', 71)"));
        QVERIFY(!runs("INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES "
                      "(5, 1, '2026-01-15', 13)"));
        QVERIFY(!runs("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (5, 1, 7)"));
        // Another day, another brigade: taken.
        QVERIFY(runs("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                     "(6, 1, '2026-01-16', 71)"));
        QVERIFY(runs("INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES "
                     "(6, 1, '2026-01-16', 13)"));
        QVERIFY(runs("INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (2, 'Малярная')"));
        QVERIFY(runs("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (6, 2, 7)"));
        // Run again on an upgraded database, it changes nothing.
        const QStringList upgradedRows = storedRows();
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QCOMPARE(storedRows(), upgradedRows);
    }
};

VELMORA_TEST_MAIN(TestBooksUpgrade)

#include "tst_db_booksupgrade.moc"
