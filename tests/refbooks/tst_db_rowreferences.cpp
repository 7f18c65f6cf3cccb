// The rows that still point at a book's entry, on both databases: every column of the
// list of what names what that names the book's table, whatever word its book uses (an
// element of the jobs directory named as a resource, an employee, a material or a
// profession), the rows that belong to the entry passed over, a table missing from the
// database holding nothing.
#include "refbookharness.h"

#include "rowreferences.h"
#include "storedlinks.h"

using namespace RefBookTest;

class TestRowReferences : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (7, 'Кровля', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (8, 'Стропила', 7301, 7);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Кирпич', 7);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Бетон', 7);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) VALUES (1, 1, 8, 1);\n"
            "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) VALUES (5, 'Кровельщик', 1052, NULL);\n"
            "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) VALUES (6, 'Иванов', 1053, 5);\n"
            "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (3, 'Кровельная');\n"
            "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 3, 6);\n"
            "INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (1, 6, '2019-04-01', 5);\n");
    }

    void uses_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // 0: elements of structures, 1: elements of the jobs directory, 2: brigades.
        QTest::newRow("parent, two materials")
            << 0 << "7" << QStringList{"подчинённые элементы", "материалы элемента"};
        QTest::newRow("in a passport") << 0 << "8" << QStringList{"конструктивные паспорта домов"};
        QTest::newRow("profession of an employee") << 1 << "5" << QStringList{"сотрудники этой профессии"};
        QTest::newRow("employee in a brigade and a rest") << 1 << "6"
                                                          << QStringList{"составы бригад", "остатки материалов"};
        QTest::newRow("brigade with members only") << 2 << "3" << QStringList();
        QTest::newRow("unused") << 0 << "9" << QStringList();
        QTest::newRow("empty key") << 0 << "" << QStringList();
        QTest::newRow("not a number") << 0 << "7 OR 1=1" << QStringList();
    }

    void uses()
    {
        QFETCH(int, book);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        const ReferencedBook *books[] = {&ReferencedBooks::construction, &ReferencedBooks::employee,
                                         &ReferencedBooks::brigade};
        QCOMPARE(RowReferences(*books[book]).usesOf(key), expected);
    }

    // A database without one of the tables (a release before it) still finds the others.
    void missingTableHoldsNothing()
    {
        TESTDB_EXEC("DROP TABLE zv_house_constructions;\n");
        QCOMPARE(RowReferences(ReferencedBooks::construction).usesOf("7"),
                 (QStringList{"подчинённые элементы", "материалы элемента"}));
        QCOMPARE(RowReferences(ReferencedBooks::construction).usesOf("8"), QStringList());
    }

    void refusalMessage()
    {
        DialogAnswerer answerer;
        const RowReferences references(ReferencedBooks::material);
        QVERIFY(!references.allowDeletion(nullptr, "1"));
        QVERIFY(references.allowDeletion(nullptr, "2"));
        QCOMPARE(answerer.titles, QStringList{"Удаление невозможно"});
        QCOMPARE(answerer.texts, QStringList{"Запись не удалена: на неё ссылаются конструктивные паспорта домов."});
    }

    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestRowReferences)
#include "tst_db_rowreferences.moc"
