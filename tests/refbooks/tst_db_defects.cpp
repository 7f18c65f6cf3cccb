// The defects book through its window: add, edit, copy, delete, the required name.
#include "refbookharness.h"
#include "refbookfixtures.h"

#include "dlgzvdefects.h"

using namespace RefBookTest;

// Runs the shared checks of RefBookTest against the DlgZvDefects window and compares what the
// window shows with what zv_defects stores. One BookSpec, filled once in initTestCase(), tells
// those checks which window, table, columns and field to use. Qt calls init() before each test
// function and each data row, so a test counts on exactly keys 1 to 3 and on no row left by
// another test.
class TestDefects : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        // Stores the factory itself, not a window: each RefBook built from spec.open makes its
        // own.
        spec.open = makeWindow<DlgZvDefects>;
        spec.table = QStringLiteral("zv_defects");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("defect_key");
        spec.nameColumn = QStringLiteral("defect_name");
        spec.nameField = QStringLiteral("edDefectName");
        spec.nameMessage = QStringLiteral("Введите наименование дефекта");
    }

    void init()
    {
        TESTDB_OPEN();
        // Name order is the reverse of key order (Коррозия 3, Протечки 2, Трещины 1), so a list
        // sorted by key or left in insertion order fails listInNameOrder().
        TESTDB_EXEC("INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Трещины');\n"
                    "INSERT INTO zv_defects (defect_key, defect_name) VALUES (2, 'Протечки');\n"
                    "INSERT INTO zv_defects (defect_key, defect_name) VALUES (3, 'Коррозия металла');\n");
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Гниль древесины");
        // An apostrophe ends an SQL literal unless it is escaped or bound.
        QTest::newRow("quotes") << QStringLiteral("Отслоение 'декоративной' штукатурки");
        QTest::newRow("comma and brackets") << QStringLiteral("Просадка (местами), до 5 см");
        QTest::newRow("same name as another") << QStringLiteral("Трещины");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
    }

    void firstKeyOfEmptyTable()
    {
        // With the three rows gone, the new defect must get key 1, not 4.
        TESTDB_EXEC("DELETE FROM zv_defects;\n");
        checkAdd(spec, QStringLiteral("Засор"));
        QCOMPARE(RefBook::rows("SELECT defect_key, defect_name FROM zv_defects"), QStringList{"1|Засор"});
    }

    void listInNameOrder()
    {
        RefBook book(spec.open);
        QCOMPARE(book.list(), (QStringList{"Коррозия металла|3", "Протечки|2", "Трещины|1"}));
        QCOMPARE(book.items("cmbList"), (QStringList{"Коррозия металла", "Протечки", "Трещины"}));
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.panel->tblReference->columnWidths, (QList<int>{1075, 10}));
        QVERIFY(book.panel->tblReference->isColumnHidden(1));
    }

    void edit() { checkEdit(spec, "2", QStringLiteral("Протечки 'кровли'")); }

    void editedNameMovesInList()
    {
        // The new name starts with «А», so key 1 moves from last place to first.
        checkEdit(spec, "1", QStringLiteral("Аварийные трещины"));
        RefBook book(spec.open);
        QCOMPARE(book.listColumn(0).first(), QStringLiteral("Аварийные трещины"));
    }

    void loadShowsName()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("3"));
        QCOMPARE(book.text("edDefectName"), QStringLiteral("Коррозия металла"));
        book.press(Qt::Key_Escape);
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edDefectName"), QString());
    }

    void copy() { checkCopy(spec, "3"); }
    void remove() { checkDelete(spec, "2"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "2"); }

    // Qt calls this after a failed test too, so the next init() can open the database anew.
    void cleanup() { TestDb::closeMain(); }

    // The newest defect still named by an inspection line keeps its row: its key, once
    // free, would go to the next new defect.
    void removeRefusedWhileSheetLinesUseIt()
    {
        // Without this row nothing would refer to defect 3, and the refusal would have no cause.
        QVERIFY(RefBookFixture::insertUse("zv_inspection_sheet_lines", "sheet_line_key", "defect_key", "3"));
        checkDeleteRefused(spec, "3", QStringLiteral("Запись не удалена: на неё ссылаются строки ведомостей осмотра."));
    }
};

VELMORA_TEST_MAIN(TestDefects)
#include "tst_db_defects.moc"
