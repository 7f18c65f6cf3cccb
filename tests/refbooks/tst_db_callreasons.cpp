// The call reasons book through its window: add, edit, copy, delete, the required
// name, groups and their members, and the refusal to delete a group with members.
#include "refbookharness.h"
#include "refbookfixtures.h"

#include "dlgcallreasons.h"

using namespace RefBookTest;

// Drives the call reasons window against a small fixed set of rows and reads the table back to see
// what was really stored. initTestCase() describes the book once in spec, which the shared check
// functions take; init() refills the database before each test, so the keys named in the tests
// stay valid. Tests special to this book, about groups, open the window themselves and compare
// through reason(). Reasons and groups live in one table: is_group tells them apart and group_key
// points from a member to its group.
class TestCallReasons : public QObject
{
    Q_OBJECT

    BookSpec spec;

    static QString reason(const QString &key)
    {
        // The columns come back joined with "|", a NULL as nothing: group 2 reads "Отопление|1|"
        // and its member 4 "Холодные радиаторы|0|2". The refused rows of typedGroup() count on a
        // key without a row giving an empty string.
        return RefBook::value(
            QStringLiteral("SELECT reason_Name, is_group, group_key FROM zv_call_reasons WHERE reason_key = %1").arg(key));
    }

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgCallReasons>;
        spec.table = QStringLiteral("zv_call_reasons");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("reason_key");
        spec.nameColumn = QStringLiteral("reason_Name");
        spec.nameField = QStringLiteral("edName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        // This book marks a copy in its name: copy() expects the ending " (копия)" on the new row.
        spec.copyMarksName = true;
    }

    void init()
    {
        // Runs before each test and each data row. Keys 1 to 7 are taken, so the first reason a
        // test adds is 8. Row 6 names 5 as its group although 5 is no group, and group 7 has no
        // members; the tests of dropping, refusing and deleting need just these cases.
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (1, 'Водоснабжение', 1, NULL);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (2, 'Отопление', 1, NULL);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (3, 'Течь в квартире', 0, 1);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (4, 'Холодные радиаторы', 0, 2);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (5, 'Плановый осмотр', 0, NULL);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (6, 'Засор', 0, 5);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (7, 'Электроснабжение', 1, NULL);\n");
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Не работает домофон");
        // An apostrophe ends an SQL string literal, so this name is stored whole only if the save
        // quotes or binds it properly.
        QTest::newRow("quotes") << QStringLiteral("Жалоба на 'шум'");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
        // Without a chosen group the key is stored as NULL, hence nothing after the last bar: "Не
        // работает домофон|0|".
        QCOMPARE(reason(maxKey(spec)), name + "|0|");
    }

    void addReasonOfGroup()
    {
        RefBook book(spec.open);
        book.type("edName", "Течь радиатора");
        QVERIFY(book.pick("cmbGroup", "Отопление"));
        book.save();
        QCOMPARE(reason("8"), QStringLiteral("Течь радиатора|0|2"));
        // The table stores the group's key, 2, while the list shows its name.
        QVERIFY(book.list().filter("|8|").value(0).startsWith("Течь радиатора|8|Отопление|"));
    }

    void addGroupOfferedAtOnce()
    {
        RefBook book(spec.open);
        book.type("edName", "Лифты");
        // A group is chosen first on purpose: ticking the box must empty and lock the combo, so
        // that the new group is stored without a group of its own.
        QVERIFY(book.pick("cmbGroup", "Отопление"));
        book.tick("cbIsGroup");
        QVERIFY(!book.field("cmbGroup")->isEnabled());
        QCOMPARE(book.text("cmbGroup"), QString());
        book.save();
        QCOMPARE(reason("8"), QStringLiteral("Лифты|1|"));
        // The saved group is in the choice without reopening the window, in its alphabetical
        // place, and the combo is open again for the next entry.
        QCOMPARE(book.items("cmbGroup"), (QStringList{"Водоснабжение", "Лифты", "Отопление", "Электроснабжение"}));
        QVERIFY(book.field("cmbGroup")->isEnabled());
    }

    void groupsOfferedOnly()
    {
        RefBook book(spec.open);
        // Three of the seven rows have is_group set. Row 5 is left out even though row 6 points at
        // it.
        QCOMPARE(book.items("cmbGroup"), (QStringList{"Водоснабжение", "Отопление", "Электроснабжение"}));
        QVERIFY(book.panel->cmbList->isVisible());
        QCOMPARE(book.list().size(), 7);
    }

    void loadGroup()
    {
        RefBook book(spec.open);
        // A group cannot belong to a group, so loading one locks the combo just as ticking the box
        // does.
        QVERIFY(book.clickKey("2"));
        QVERIFY(book.field<QCheckBox>("cbIsGroup")->isChecked());
        QVERIFY(!book.field("cmbGroup")->isEnabled());
        QCOMPARE(book.text("cmbGroup"), QString());
        // Unticking offers the (empty) group choice again.
        book.tick("cbIsGroup");
        QVERIFY(book.field("cmbGroup")->isEnabled());
    }

    void loadReason()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("4"));
        QVERIFY(!book.field<QCheckBox>("cbIsGroup")->isChecked());
        QCOMPARE(book.text("cmbGroup"), QStringLiteral("Отопление"));
        QCOMPARE(book.text("edName"), QStringLiteral("Холодные радиаторы"));
    }

    // A group typed into the combo and left with Tab is the group of that name; a text
    // that names no group stays in the combo and the save is refused.
    void typedGroup_data()
    {
        QTest::addColumn<QString>("loadedKey");  // empty: a new reason "Течь радиатора"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");     // the row of the reason afterwards
        QTest::addColumn<QStringList>("texts");  // messages shown
        QTest::addColumn<QString>("groupText");  // the combo's text afterwards

        const QStringList refused{QStringLiteral("Выберите группу из списка")};
        // The last value is empty because the combo is cleared by a save that succeeds; after a
        // refused one it still holds the typed text.
        QTest::newRow("full name") << "" << "Отопление" << "Течь радиатора|0|2" << QStringList() << "";
        QTest::newRow("full name in other letter case") << "" << "отопление" << "Течь радиатора|0|2" << QStringList()
                                                        << "";
        QTest::newRow("full name over a chosen group") << "3" << "Отопление" << "Течь в квартире|0|2"
                                                       << QStringList() << "";
        // A refused new reason leaves no row 8, so the stored value expected is empty.
        QTest::newRow("no group of that name") << "" << "Канализация" << "" << refused << "Канализация";
        // (A beginning is completed to the whole name as it is typed.)
        QTest::newRow("end of a name") << "" << "пление" << "" << refused << "пление";
        // This name is in the table as row 6, but with is_group 0, so it must not be taken for a
        // group.
        QTest::newRow("a reason, not a group") << "" << "Засор" << "" << refused << "Засор";
        // The refusal must leave the loaded row untouched: it still points at group 1, not at
        // NULL.
        QTest::newRow("no group over a chosen group") << "3" << "Канализация" << "Течь в квартире|0|1" << refused
                                                      << "Канализация";
    }

    void typedGroup()
    {
        QFETCH(QString, loadedKey);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, texts);
        QFETCH(QString, groupText);
        RefBook book(spec.open);
        if (loadedKey.isEmpty())
            book.type("edName", "Течь радиатора");
        else
            QVERIFY(book.clickKey(loadedKey));
        book.type("cmbGroup", typed);
        // The key goes to the line edit inside the combo, where the typing happens.
        QTest::keyClick(book.lineEditOf("cmbGroup"), Qt::Key_Tab);
        // Made only now, so the messages it collects come from the save and not from loading or
        // typing; for the accepted names both lists must stay empty.
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, texts);
        QCOMPARE(answerer.titles, texts.isEmpty() ? QStringList() : QStringList{"Не введено обязательное поле"});
        const QString key = loadedKey.isEmpty() ? QStringLiteral("8") : loadedKey;
        QCOMPARE(reason(key), stored);
        QCOMPARE(book.text("cmbGroup"), groupText);
        if (!texts.isEmpty()) {
            // After the refusal the cursor is back at the group. The focus may be held by the
            // combo or by its inner line edit, and either will do.
            QWidget *focused = book.window->focusWidget();
            QVERIFY(focused == book.comboOf("cmbGroup") || focused == book.lineEditOf("cmbGroup"));
        }
    }

    void groupThatIsNoGroupIsDropped()
    {
        RefBook book(spec.open);
        // Row 6 points at 5, which is not among the groups offered. The combo therefore shows
        // nothing, and saving the otherwise unchanged reason clears the stored key.
        QVERIFY(book.clickKey("6"));
        QCOMPARE(book.text("cmbGroup"), QString());
        book.save();
        QCOMPARE(reason("6"), QStringLiteral("Засор|0|"));
    }

    void edit()
    {
        checkEdit(spec, "3", QStringLiteral("Течь 'сверху'"));
        // Changing the name must not touch the group: it is still 1.
        QCOMPARE(reason("3"), QStringLiteral("Течь 'сверху'|0|1"));
    }

    void moveToAnotherGroup()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("3"));
        QVERIFY(book.pick("cmbGroup", "Отопление"));
        book.save();
        QCOMPARE(reason("3"), QStringLiteral("Течь в квартире|0|2"));
    }

    void copy()
    {
        checkCopy(spec, "4");
        // The copy takes over the group of its source, here 2, under the next free key.
        QCOMPARE(reason("8"), QStringLiteral("Холодные радиаторы (копия)|0|2"));
    }

    void remove() { checkDelete(spec, "4"); }
    // A reason that another row still names as its group stays, though it is no group.
    void removeRefusedWhileNamedAsGroup() { checkDeleteRefused(spec, "5", QStringLiteral("причины вызова группы")); }
    // Group 7 has no members, so it goes like a plain reason; group 2, used for the refusal below,
    // still has member 4.
    void removeEmptyGroup() { checkDelete(spec, "7"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void removeRefusedForGroupWithMembers() { checkDeleteRefused(spec, "2", QStringLiteral("причины вызова группы")); }
    void removeRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plan constant") << "zv_work_plan_const_exps" << "plan_const_line_key"
                                       << "постоянные затраты планов работ";
        QTest::newRow("order") << "ZV_Orders" << "order_key" << "наряд-заказы и заявки";
    }

    void removeRefusedWhileUsed()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, reason);
        // No row names 6 as its group, so a refusal can come only from the use inserted here.
        QVERIFY(RefBookFixture::insertUse(table, keyColumn, "call_reason", "6"));
        checkDeleteRefused(spec, "6", reason);
    }

    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "5"); }

    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestCallReasons)
#include "tst_db_callreasons.moc"
