// The expenditure items book through its window: add, edit, copy, delete, the required
// name, short names and groups stored as typed, and the stored group shown exactly.
#include "refbookharness.h"
#include "refbookfixtures.h"

#include "dlgexpenditures.h"

using namespace RefBookTest;

// Drives the DlgExpenditures window over the Expenditures table, partly through the shared
// RefBookTest checks and partly through its own tests of groups and short names. The checks take
// their window, table and columns from the one BookSpec filled in initTestCase(). Before each test
// and each data row init() stores codes 1 to 4, so an item added by a test is expected under code
// 5. Results are mostly read back from the table with item(), not from the form.
class TestExpenditures : public QObject
{
    Q_OBJECT

    BookSpec spec;

    // Gives the stored row as name, group and short name joined by bars, an empty value keeping
    // its place: code 1 gives "Текущий ремонт|Ремонт|ТР". The list has another order: short name,
    // code, name, group. The key goes into the SQL unquoted, so it must be a number.
    static QString item(const QString &key)
    {
        return RefBook::value(QStringLiteral("SELECT Expenditure_Name, Group_name, expenditure_name_short "
                                             "FROM Expenditures WHERE Expenditure_Code = %1")
                                  .arg(key));
    }

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgExpenditures>;
        spec.table = QStringLiteral("Expenditures");
        // Column 0 holds the short name in this list and column 1 the code; the full name stands
        // in column 2.
        spec.questionColumn = 2;
        spec.keyColumn = QStringLiteral("Expenditure_Code");
        spec.nameColumn = QStringLiteral("Expenditure_Name");
        spec.nameField = QStringLiteral("edName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        // A copy gets a mark after its name, here " (копия)", as copy() expects.
        spec.copyMarksName = true;
    }

    void init()
    {
        TESTDB_OPEN();
        // The groups are near misses on purpose: «Ремонт» is a prefix of «Ремонт капитальный» and
        // differs from «ремонт» only in case, while code 3 has none. A look-up by prefix or
        // without regard to case would take the wrong one.
        TESTDB_EXEC(
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name, Group_name, expenditure_name_short) VALUES (1, 'Текущий ремонт', 'Ремонт', 'ТР');\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name, Group_name, expenditure_name_short) VALUES (2, 'Капитальный ремонт', 'Ремонт капитальный', 'КР');\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name, Group_name, expenditure_name_short) VALUES (3, 'Прочие расходы', NULL, NULL);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name, Group_name, expenditure_name_short) VALUES (4, 'Ремонт подъездов', 'ремонт', 'РП');\n");
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Уборка лестничных клеток");
        QTest::newRow("quotes") << QStringLiteral("Услуги 'Водоканала'");
    }

    void add()
    {
        QFETCH(QString, name);
        // The added item has the highest code, which is how maxKey() finds it below.
        checkAdd(spec, name);
        // No short name and no group: both NULL.
        QCOMPARE(item(maxKey(spec)), name + "||");
    }

    void addWithShortNameAndNewGroup()
    {
        RefBook book(spec.open);
        book.type("edName", "Вывоз ТКО");
        book.type("edShortName", "ТКО 'в'");
        book.type("cmbGroup", "Санитарное содержание");
        book.save();
        QCOMPARE(item("5"), QStringLiteral("Вывоз ТКО|Санитарное содержание|ТКО 'в'"));
        // The same window must offer the new group right after the save, without being reopened.
        QVERIFY(book.items("cmbGroup").contains("Санитарное содержание"));
        // The NULL group of code 3 must not turn into an empty choice.
        QVERIFY(!book.items("cmbGroup").contains(QString()));
        QVERIFY(book.list().contains("ТКО 'в'|5|Вывоз ТКО|Санитарное содержание"));
    }

    void addToExistingGroup()
    {
        RefBook book(spec.open);
        book.type("edName", "Ремонт кровли");
        QVERIFY(book.pick("cmbGroup", "Ремонт"));
        book.save();
        QCOMPARE(item("5"), QStringLiteral("Ремонт кровли|Ремонт|"));
    }

    void listRowRightColumns()
    {
        RefBook book(spec.open);
        QVERIFY(book.list().contains("ТР|1|Текущий ремонт|Ремонт"));
        // NULL short name and group show as empty cells, hence the bars at both ends.
        QVERIFY(book.list().contains("|3|Прочие расходы|"));
        QVERIFY(book.panel->tblReference->isColumnHidden(1));
        QVERIFY(!book.panel->cmbList->isVisible());
    }

    void storedGroupShownExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("group");
        QTest::newRow("prefix of another group") << "1" << QStringLiteral("Ремонт");
        QTest::newRow("longer group") << "2" << QStringLiteral("Ремонт капитальный");
        QTest::newRow("differs only in case") << "4" << QStringLiteral("ремонт");
        QTest::newRow("no group") << "3" << QString();
    }

    void storedGroupShownExactly()
    {
        QFETCH(QString, key);
        QFETCH(QString, group);
        // Read before the window opens, so the comparison after the save shows whether the form
        // changed anything, such as «ремонт» turned into «Ремонт» for code 4.
        const QString before = item(key);
        RefBook book(spec.open);
        QVERIFY(book.clickKey(key));
        QCOMPARE(book.text("cmbGroup"), group);
        // Saving unchanged keeps the stored group, NULL included.
        book.save();
        QCOMPARE(item(key), before);
    }

    void edit()
    {
        checkEdit(spec, "1", QStringLiteral("Текущий 'плановый' ремонт"));
        // Only the name was edited; the group and short name must come through the save untouched.
        QCOMPARE(item("1"), QStringLiteral("Текущий 'плановый' ремонт|Ремонт|ТР"));
    }

    void clearedGroupAndShortNameStoreNull()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("1"));
        // Code 1 starts with both values filled, so the empty places expected below can only come
        // from this save.
        book.type("edShortName", "");
        book.type("cmbGroup", "");
        book.save();
        QCOMPARE(item("1"), QStringLiteral("Текущий ремонт||"));
    }

    void copy()
    {
        checkCopy(spec, "2");
        // The mark goes on the name alone; group and short name are copied as they are.
        QCOMPARE(item("5"), QStringLiteral("Капитальный ремонт (копия)|Ремонт капитальный|КР"));
    }

    void remove() { checkDelete(spec, "2"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "3"); }

    void firstKeyOfEmptyTable()
    {
        TESTDB_EXEC("DELETE FROM Expenditures;\n");
        checkAdd(spec, QStringLiteral("Управление"));
        // Numbering starts again at 1 in an emptied table and does not go on to 5.
        QCOMPARE(maxKey(spec), QStringLiteral("1"));
    }

    void unknownCodeOpensEmpty()
    {
        // No item has code 99: the window must open with nothing chosen and an empty name, yet
        // list all four items.
        RefBook book(spec.open, "99", true);
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.list().size(), 4);
        QCOMPARE(book.text("edName"), QString());
    }

    void cleanup() { TestDb::closeMain(); }

    void removeRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("reason");
        // Each row names a table that refers to an item, that table's own key column, and the
        // words by which the refusal names the table.
        QTest::newRow("plan constant") << "zv_work_plan_const_exps" << "plan_const_line_key"
                                       << "постоянные затраты планов работ";
        QTest::newRow("plan management") << "zv_work_plan_manage_exps" << "plan_manage_line_key"
                                         << "затраты на управление планов работ";
        QTest::newRow("order") << "ZV_Orders" << "order_key" << "наряд-заказы и заявки";
    }

    void removeRefusedWhileUsed()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, reason);
        // init() runs again for each data row, so only the table of that row uses item 4 and the
        // refusal must come from it alone.
        QVERIFY(RefBookFixture::insertUse(table, keyColumn, "expenditure_code", "4"));
        checkDeleteRefused(spec, "4", reason);
    }
};

VELMORA_TEST_MAIN(TestExpenditures)
#include "tst_db_expenditures.moc"
