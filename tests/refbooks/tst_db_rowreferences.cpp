// The rows that still point at a book's entry, on both databases: found through any
// spelling of the table's name, missing tables and columns holding nothing.
#include "refbookharness.h"

#include "rowreferences.h"

using namespace RefBookTest;

class TestRowReferences : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Кирпич', 7);\n"
                    "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Бетон', 7);\n"
                    "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (1, 'Группа', 1, NULL);\n");
    }

    void uses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("used twice in one table, once named") << "7" << QStringList{"материалы"};
        QTest::newRow("unused") << "8" << QStringList();
        QTest::newRow("empty key") << "" << QStringList();
        QTest::newRow("not a number") << "7 OR 1=1" << QStringList();
    }

    void uses()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        const RowReferences references("zv_constructions", "construction_key", {
            {"ZV_MATERIALS", "Construction_Key", "материалы"},
            {"zv_call_reasons", "group_key", "причины"},
            {"zv_no_such_table", "construction_key", "нет таблицы"},
            {"zv_call_reasons", "no_such_column", "нет столбца"},
        });
        QCOMPARE(references.usesOf(key), expected);
    }

    void refusalMessage()
    {
        DialogAnswerer answerer;
        const RowReferences references("zv_constructions", "construction_key", {{"zv_materials", "construction_key", "материалы элемента"}});
        QVERIFY(!references.allowDeletion(nullptr, "7"));
        QVERIFY(references.allowDeletion(nullptr, "9"));
        QCOMPARE(answerer.titles, QStringList{"Удаление невозможно"});
        QCOMPARE(answerer.texts, QStringList{"Запись не удалена: на неё ссылаются материалы элемента."});
    }

    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestRowReferences)
#include "tst_db_rowreferences.moc"
