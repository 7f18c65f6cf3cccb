// The small reference lists through their window: the type choice (free, fixed by the
// opener, narrowed to a task), entries with and without a code, keys unique over all
// types, edit, copy, delete, the required type, name and code, and the notified save.
#include "refbookharness.h"

#include "dlgsimplelists.h"
#include "panelsimplelists.h"

using namespace RefBookTest;

namespace {

// Checks the simple-list window by what it shows and by what it leaves in the database. Before
// each test init() opens the database and seeds three types and four entries, and cleanup() closes
// it afterwards, so the tests can rely on fixed keys and counts. opener() builds the factory
// through which RefBook opens the window with a given type and task, and entry() reads a saved row
// back by SQL, apart from the window. The checks common to the books run from the shared spec,
// which initTestCase() fills once.
QString schema()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

// The lambda captures both keys by value, because the factory is called after this function has
// returned. An empty type key leaves the type box free, and an empty task key leaves the list of
// types whole.
WindowFactory opener(const QString &typeKey, const QString &taskKey = QString())
{
    return [typeKey, taskKey](QWidget *parent, const QString &code, bool notify) -> QModMainWindow * {
        return new DlgSimpleList(parent, typeKey, code, notify, schema(), taskKey);
    };
}

// The columns come back joined by "|", so the seeded entry 7 reads "2|Кирпичные|К". The coalesce
// keeps a NULL code apart from an empty one: an empty code ends the text with a bare "|", a NULL
// one with "<null>". The key goes into the SQL unquoted and must be a plain number.
QString entry(const QString &key)
{
    return RefBook::value(QStringLiteral("SELECT Simple_List_Type_Key, Simple_List_Name, "
                                         "coalesce(Simple_List_Code, '<null>') FROM Simple_Lists WHERE "
                                         "Simple_List_Key = %1")
                              .arg(key));
}

} // namespace

class TestSimpleLists : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        // Type 1 needs no code, so the common checks can save an entry by its name alone.
        spec.open = opener(QStringLiteral("1"));
        spec.table = QStringLiteral("Simple_Lists");
        // Column 0 of the list holds the name; the key and the code follow in columns 1 and 2.
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("Simple_List_Key");
        spec.nameColumn = QStringLiteral("Simple_List_Name");
        spec.nameField = QStringLiteral("edName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        spec.copyMarksName = true;
    }

    // Only type 2 needs a code, and only type 3 belongs to task 20. The highest entry key, 7, sits
    // in type 2, so the next key over all types is 8, while counting within type 1 would give 3
    // and within type 3 would give 4. Several tests depend on this layout.
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO Simple_List_Types (Simple_List_Type_Key, Simple_List_Type_Name, Need_External_Code, Task_Key) VALUES (1, 'Виды работ', 0, 10);\n"
            "INSERT INTO Simple_List_Types (Simple_List_Type_Key, Simple_List_Type_Name, Need_External_Code, Task_Key) VALUES (2, 'Категории домов', 1, 10);\n"
            "INSERT INTO Simple_List_Types (Simple_List_Type_Key, Simple_List_Type_Name, Need_External_Code, Task_Key) VALUES (3, 'Способы оплаты', 0, 20);\n"
            "INSERT INTO Simple_Lists (Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) VALUES (1, 1, 'Аварийные', '');\n"
            "INSERT INTO Simple_Lists (Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) VALUES (2, 1, 'Плановые', '');\n"
            "INSERT INTO Simple_Lists (Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) VALUES (7, 2, 'Кирпичные', 'К');\n"
            "INSERT INTO Simple_Lists (Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) VALUES (3, 3, 'Наличные', '');\n");
    }

    void cleanup() { TestDb::closeMain(); }

    // The code field and the code column follow the chosen type: picking type 1 hides both, and
    // picking type 2 in the same window brings them back.
    void withoutTypeListIsEmptyUntilChosen()
    {
        RefBook book(opener(QString()));
        QVERIFY(book.field("cmbType")->isEnabled());
        QCOMPARE(book.items("cmbType"), (QStringList{"Виды работ", "Категории домов", "Способы оплаты"}));
        QCOMPARE(book.list(), QStringList());
        QVERIFY(book.pick("cmbType", "Виды работ"));
        QCOMPARE(book.listColumn(0), (QStringList{"Аварийные", "Плановые"}));
        QVERIFY(!book.field("edCode")->isVisible());
        QVERIFY(book.panel->tblReference->isColumnHidden(2));
        QVERIFY(book.pick("cmbType", "Категории домов"));
        QCOMPARE(book.listColumn(0), QStringList{"Кирпичные"});
        QVERIFY(book.field("edCode")->isVisible());
        QVERIFY(!book.panel->tblReference->isColumnHidden(2));
    }

    void fixedTypeCannotBeChanged()
    {
        RefBook book(opener("3"));
        QCOMPARE(book.text("cmbType"), QStringLiteral("Способы оплаты"));
        QVERIFY(!book.field("cmbType")->isEnabled());
        QCOMPARE(book.listColumn(0), QStringList{"Наличные"});
    }

    void typesOfOneTask()
    {
        // Task 20 has type 3 alone; task 10 would leave types 1 and 2.
        RefBook book(opener(QString(), "20"));
        QCOMPARE(book.items("cmbType"), QStringList{"Способы оплаты"});
    }

    void addWithoutCodeStoresEmptyCode()
    {
        // The quotes inside the name must reach the table unchanged, and the code must be stored
        // as an empty string, not as NULL.
        checkAdd(spec, QStringLiteral("Текущие 'срочные'"));
        QCOMPARE(entry("8"), QStringLiteral("1|Текущие 'срочные'|"));
    }

    // New keys continue over all types, not within the chosen one.
    void keysUniqueOverAllTypes()
    {
        RefBook book(opener("3"));
        book.type("edName", "Безналичные");
        book.save();
        QCOMPARE(entry("8"), QStringLiteral("3|Безналичные|"));
    }

    // The first save is refused for want of a code and must keep the typed name, since only the
    // code is added before the second one. The entry then appears under key 8 with its code, so
    // the refused attempt left no row there.
    void addWithCode()
    {
        RefBook book(opener("2"));
        DialogAnswerer answerer;
        book.type("edName", "Панельные");
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Введите код"});
        book.type("edCode", "П'1");
        book.save();
        QCOMPARE(entry("8"), QStringLiteral("2|Панельные|П'1"));
        QCOMPARE(book.list().filter("Панельные").value(0), QStringLiteral("Панельные|8|П'1"));
    }

    void editKeepsType()
    {
        RefBook book(opener("2"));
        QVERIFY(book.clickKey("7"));
        QCOMPARE(book.text("edCode"), QStringLiteral("К"));
        book.type("edName", "Кирпичные дома");
        book.type("edCode", "КД");
        book.save();
        QCOMPARE(entry("7"), QStringLiteral("2|Кирпичные дома|КД"));
    }

    void typeRequired()
    {
        RefBook book(opener(QString()));
        DialogAnswerer answerer;
        book.type("edName", "Запись без типа");
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Выберите тип справочника"});
        // Four is the number of seeded entries, so nothing was stored.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM Simple_Lists"), QStringLiteral("4"));
    }

    void openedWithTypeAndEntry()
    {
        RefBook book(opener("1"), QStringLiteral("2"), true);
        // The spy has to be connected before the save, or it would miss the signal.
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QCOMPARE(book.currentKey(), QStringLiteral("2"));
        QCOMPARE(book.text("edName"), QStringLiteral("Плановые"));
        book.type("edName", "Плановые работы");
        book.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("2"));
        // The notified save closes the window by itself. Its deletion may need the event loop,
        // hence the retrying check, and from here on the result can only be read from the
        // database.
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(entry("2"), QStringLiteral("1|Плановые работы|"));
    }

    // The type is deleted while the window stays open. The same panel answers true before and
    // false after, so the answer must follow the table and not a value kept from the opening, and
    // a type without a row counts as needing no code.
    void typeMissingNeedsNoCode()
    {
        RefBook book(opener("2"));
        auto *panel = qobject_cast<PanelSimpleList *>(book.panel);
        QVERIFY(panel);
        QVERIFY(panel->typeNeedsCode());
        TESTDB_EXEC("DELETE FROM Simple_List_Types WHERE Simple_List_Type_Key = 2;\n");
        QVERIFY(!panel->typeNeedsCode());
    }

    // Keys 1 and 2 used here both belong to type 1, the type that spec opens; an entry of another
    // type would not be in the list.
    void edit() { checkEdit(spec, "1", QStringLiteral("Аварийные работы")); }
    void copy() { checkCopy(spec, "2"); }
    void remove() { checkDelete(spec, "1"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// below it.
VELMORA_TEST_MAIN(TestSimpleLists)
#include "tst_db_simplelists.moc"
