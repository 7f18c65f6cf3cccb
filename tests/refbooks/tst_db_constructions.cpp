// The structural elements book through its window: add, edit, copy, delete, the
// required type and name, the narrowing by type and kind, and the refusal to delete
// an element that children or materials still point at.
#include "refbookharness.h"
#include "refbookfixtures.h"

#include "dlgzvconstructions.h"

#include <QFontMetrics>
#include <QSet>
#include <QStyle>

using namespace RefBookTest;

namespace {
// Drives the structural elements window, where type, kind and list depend on each other: choosing
// a type narrows the kinds offered and the list, and choosing a kind narrows the list to its
// children. A kind is simply an element without a parent, kept in the same table. init() refills
// the table before each test, the shared check functions work from spec, and the tests of
// narrowing open the window themselves. Whether a record is still current after narrowing matters
// most, since it decides if a save changes that row or adds a new one.
const QString Structural = QStringLiteral("Конструктивные элементы");
const QString Equipment = QStringLiteral("Инженерное оборудование");
}

class TestConstructions : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgZvConstructions>;
        spec.table = QStringLiteral("zv_constructions");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("construction_key");
        spec.nameColumn = QStringLiteral("construction_name");
        spec.nameField = QStringLiteral("edConstructionName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        // An element cannot be saved without a type, so the shared checks need this step to get as
        // far as the name. It picks the type stored as 7301.
        spec.fillRequired = [](RefBook &book) { QVERIFY(book.pick("cmbType", Structural)); };
    }

    void init()
    {
        // Keys 1 to 6 are taken, so a new element gets 7. Element 1 has the children 3 and 4,
        // element 2 has no child but a material, and 5 with its child 6 belongs to the other type,
        // 7302. Elements 3, 4 and 6 are used by nothing.
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (1, 'Кровля', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Фундамент', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (3, 'Кровельное покрытие', 7301, 1);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (4, 'Водосточные трубы', 7301, 1);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (5, 'Отопление', 7302, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (6, 'Радиаторы', 7302, 5);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Бетон', 2);\n");
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Фасад");
        QTest::newRow("quotes") << QStringLiteral("Козырёк 'над входом'");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
        const QString key = maxKey(spec);
        // The type comes from spec.fillRequired. No kind was chosen, so the parent is NULL and
        // reads as nothing after the bar.
        QCOMPARE(RefBook::value(QStringLiteral("SELECT construction_type, construction_parent_key FROM zv_constructions "
                                               "WHERE construction_key = %1").arg(key)),
                 QStringLiteral("7301|"));
    }

    void addUnderKind()
    {
        RefBook book(spec.open);
        // The type has to be picked before the kind, because the kinds are offered only once a
        // type narrows them; a freshly opened window has none in the combo.
        QVERIFY(book.pick("cmbType", Structural));
        QVERIFY(book.pick("cmbParent", "Кровля"));
        book.type("edConstructionName", "Слуховые окна");
        book.save();
        QCOMPARE(RefBook::rows("SELECT construction_name, construction_type, construction_parent_key FROM zv_constructions WHERE construction_key = 7"),
                 QStringList{"Слуховые окна|7301|1"});
    }

    void listColumnsOfTopLevelElement()
    {
        RefBook book(spec.open);
        // A row reads as full name, key, type, kind and name. An element at the top level has no
        // kind, which leaves the fourth field empty; its child 3 shows the name of element 1
        // there.
        QCOMPARE(book.list().filter("|2|"), QStringList{"Конструктивные элементы: Фундамент|2|Конструктивные элементы||Фундамент"});
        QCOMPARE(book.list().filter("|3|"),
                 QStringList{"Конструктивные элементы: Кровельное покрытие|3|Конструктивные элементы|Кровля|Кровельное покрытие"});
        QCOMPARE(book.list().size(), 6);
        // The full name and the key are hidden from the user but still part of the model, so the
        // helpers can find a row by its key.
        QVERIFY(book.panel->tblReference->isColumnHidden(0));
        QVERIFY(book.panel->tblReference->isColumnHidden(1));
        // All three types are offered, although no element of "Внешнее благоустройство" is stored.
        QCOMPARE(book.items("cmbType"), (QStringList{"Внешнее благоустройство", Equipment, Structural}));
        QCOMPARE(book.items("cmbParent"), QStringList());
        // The kind and name columns share what the type column leaves of 1075 pixels as
        // 250 to 650 (248 and 646 beside a type column of 180).
        const QList<int> widths = book.panel->tblReference->columnWidths;
        // The two hidden columns keep a nominal width of 7 in the table's own list of widths.
        QCOMPARE(widths.mid(0, 2), (QList<int>{7, 7}));
        // Whole-number division cuts the fractions, so the three columns may fall a little short
        // of 1075: 180 + 248 + 646 is 1074.
        QCOMPARE(widths.at(3), (1075 - widths.at(2)) * 250 / 900);
        QCOMPARE(widths.at(4), (1075 - widths.at(2)) * 650 / 900);
    }

    // The type column is 180 pixels wide unless a type name needs more in the table's
    // font; then it is just wide enough for the longest name, which is drawn whole.
    void typeColumnFitsTypeNames_data()
    {
        QTest::addColumn<QString>("renames");
        QTest::addColumn<bool>("wider");
        QTest::newRow("the fixed names") << QString() << false;
        // The names become "Тип 7301" and so on, much shorter than the column, which must not
        // shrink below 180 for them.
        QTest::newRow("short names") << QStringLiteral("UPDATE Internal_Lists SET Internal_List_Name = 'Тип ' || "
                                                       "Internal_List_Key WHERE Internal_List_Type_Key = 73;\n")
                                     << false;
        QTest::newRow("a long name") << QStringLiteral("UPDATE Internal_Lists SET Internal_List_Name = 'Внутридомовое "
                                                       "инженерное оборудование и технические устройства' "
                                                       "WHERE Internal_List_Key = 7303;\n")
                                     << true;
    }

    void typeColumnFitsTypeNames()
    {
        QFETCH(QString, renames);
        QFETCH(bool, wider);
        if (!renames.isEmpty())
            QVERIFY(TestDb::exec(renames));
        // The rows of init() cover only types 7301 and 7302. This one puts the third type, the one
        // that gets the long name, into the list, and must be stored before the window opens and
        // reads it.
        TESTDB_EXEC("INSERT INTO zv_constructions (construction_key, construction_name, construction_type, "
                    "construction_parent_key) VALUES (7, 'Озеленение', 7303, NULL);\n");
        RefBook book(spec.open);
        QPopTableView *table = book.panel->tblReference;
        const QFontMetrics metrics(table->font());
        // The style's focus margin plus one pixel is what Qt's item views leave free on each side
        // of a cell's text.
        const int textMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        const QStringList names = book.items("cmbType");
        QCOMPARE(names.size(), 3);
        int longest = 0;
        // Measured over the names in the combo, not over the rows shown, since the width is to
        // suit each type that can be chosen.
        for (const QString &name : names)
            longest = qMax(longest, metrics.horizontalAdvance(name));
        // With margins of 3 and a grid line, a longest name of 250 pixels asks for 250 + 6 + 1 =
        // 257; one of 150 would need only 157 and gets 180.
        const int width = table->columnWidth(2);
        QVERIFY(width >= 180);
        // Makes sure the long name really passes the minimum in the font of this machine;
        // otherwise the row would test nothing new. The other rows make no such demand.
        if (wider)
            QVERIFY(width > 180);
        // Each type name shown in the list fits its cell between the text margins.
        const QStringList shown = book.listColumn(2);
        // Each of the three types must be on screen, or the loop below would not measure its name.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 3);
        for (int row = 0; row < shown.size(); ++row) {
            const QRect cell = table->visualRect(table->model()->index(row, 2));
            // A grid line is already taken off the cell's rectangle, so only the two text margins
            // are subtracted here.
            QVERIFY2(metrics.horizontalAdvance(shown.at(row)) <= cell.width() - 2 * textMargin, qPrintable(shown.at(row)));
        }
        // Not wider than the longest name needs, nor narrower than 180.
        QCOMPARE(width, qMax(180, longest + 2 * textMargin + (table->showGrid() ? 1 : 0)));
    }

    void typeNarrowsListAndKinds()
    {
        RefBook book(spec.open);
        // Of the two elements of this type only 5 has no parent, so it is the only kind offered,
        // while the list shows both. Picking a type loads no record.
        QVERIFY(book.pick("cmbType", Equipment));
        QCOMPARE(book.items("cmbParent"), QStringList{"Отопление"});
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"5", "6"}));
        QCOMPARE(book.currentKey(), QString());

        // Another type replaces the kinds of the former one. The kind then takes its own row 1 out
        // of the list as well, since only children are left.
        QVERIFY(book.pick("cmbType", Structural));
        QCOMPARE(book.items("cmbParent"), (QStringList{"Кровля", "Фундамент"}));
        QVERIFY(book.pick("cmbParent", "Кровля"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"3", "4"}));
    }

    void kindKeepsShownRecord()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick("cmbType", Structural));
        QVERIFY(book.clickKey("4"));
        // Loading a child narrows the list to its kind's children, the record current.
        QCOMPARE(book.text("cmbParent"), QStringLiteral("Кровля"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"3", "4"}));
        // Filtering the list again must lose neither the selection nor the loaded fields; without
        // a current record the next save would add a new element.
        QCOMPARE(book.currentKey(), QStringLiteral("4"));
        QCOMPARE(book.text("edConstructionName"), QStringLiteral("Водосточные трубы"));
    }

    void kindWithoutTypeDoesNotFilter()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick("cmbType", Structural));
        // Escape empties the type, and the kinds of all types are offered together. A kind chosen
        // now is only a value for the record, so the list keeps its six rows.
        book.press(Qt::Key_Escape);
        QCOMPARE(book.text("cmbType"), QString());
        QCOMPARE(book.items("cmbParent"), (QStringList{"Кровля", "Отопление", "Фундамент"}));
        QVERIFY(book.pick("cmbParent", "Кровля"));
        QCOMPARE(book.list().size(), 6);
    }

    void openWithCodeShowsRecord()
    {
        // Opening at a key fills the form as a click would: type and kind are set from the record,
        // and the list is narrowed to the children of element 5, which is 6 alone.
        RefBook book(spec.open, "6", true);
        QCOMPARE(book.currentKey(), QStringLiteral("6"));
        QCOMPARE(book.text("edConstructionName"), QStringLiteral("Радиаторы"));
        QCOMPARE(book.text("cmbType"), Equipment);
        QCOMPARE(book.text("cmbParent"), QStringLiteral("Отопление"));
        QCOMPARE(book.listColumn(1), QStringList{"6"});
    }

    void edit() { checkEdit(spec, "2", QStringLiteral("Фундамент 'ленточный'")); }

    void otherTypeMakesNewElement()
    {
        // The type narrows the list: the shown element drops out of it, so the save
        // stores a new element and leaves the shown one as it was.
        RefBook book(spec.open);
        QVERIFY(book.clickKey("2"));
        QVERIFY(book.pick("cmbType", Equipment));
        QCOMPARE(book.currentKey(), QString());
        // The fields keep their text though no record is current. That is why the save finds a
        // complete element to add, under key 7.
        QCOMPARE(book.text("edConstructionName"), QStringLiteral("Фундамент"));
        book.save();
        QCOMPARE(RefBook::rows("SELECT construction_key, construction_type FROM zv_constructions "
                               "WHERE construction_name = 'Фундамент' ORDER BY 1"),
                 (QStringList{"2|7301", "7|7302"}));
    }

    void childBecomesTopLevel()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("3"));
        book.clearCombo("cmbParent");
        // Unlike a change of type, emptying the kind widens the list to the whole type, where 3 is
        // still found. It stays current, so the save updates it and the count remains six.
        QCOMPARE(book.currentKey(), QStringLiteral("3"));
        book.save();
        QCOMPARE(RefBook::rows("SELECT construction_parent_key FROM zv_constructions WHERE construction_key = 3"),
                 QStringList{""});
        QCOMPARE(rowCount(spec), 6);
    }

    void copy()
    {
        checkCopy(spec, "4");
        // The copy takes over type and kind. Its name is not marked here, as spec leaves
        // copyMarksName unset.
        QCOMPARE(RefBook::rows("SELECT construction_type, construction_parent_key FROM zv_constructions WHERE construction_key = 7"),
                 QStringList{"7301|1"});
    }

    // Element 4 has neither children nor materials, so nothing holds it back.
    void remove() { checkDelete(spec, "4"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void removeRefusedWithChildren() { checkDeleteRefused(spec, "1", QStringLiteral("подчинённые элементы")); }
    // Element 2 has no children, so only its material can cause this refusal.
    void removeRefusedWithMaterials() { checkDeleteRefused(spec, "2", QStringLiteral("материалы элемента")); }

    void removeRefusedWhileHousePassportsUseIt()
    {
        // Element 6 is free of children and materials; the house passport row inserted here is the
        // only thing that can stop the delete.
        QVERIFY(RefBookFixture::insertUse("zv_house_constructions", "house_construction_key", "construction_key", "6"));
        checkDeleteRefused(spec, "6", QStringLiteral("конструктивные паспорта домов"));
    }

    void removedKeyGivesNoInheritance()
    {
        // The last element goes; the next new one reuses its key but finds no children.
        checkDelete(spec, "6");
        // With 6 gone the highest key is 5, so the new element gets 6 again. A row still naming 6
        // as its parent would become its child unnoticed.
        checkAdd(spec, QStringLiteral("Вентиляция"));
        QCOMPARE(maxKey(spec), QStringLiteral("6"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_constructions WHERE construction_parent_key = 6"), QStringLiteral("0"));
    }

    void nameRequired() { checkNameRequired(spec); }

    void typeRequired()
    {
        RefBook book(spec.open);
        DialogAnswerer answerer;
        // The type is left out on purpose: spec.fillRequired is not called, so the save must stop
        // at the type and leave the six rows as they are.
        book.type("edConstructionName", "Лестницы");
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Не введено обязательное поле"});
        QCOMPARE(answerer.texts, QStringList{"Выберите  тип"});
        QCOMPARE(rowCount(spec), 6);
    }

    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "2"); }

    void demoRowsKeepTheBookInvariants()
    {
        // From here on the tests read the demo rows, where the keys differ from those of init():
        // "Кровля" is 4, not 1.
        TESTDB_OPEN_DEMO();
        // Two levels, a child of its parent's type, every type of list 73.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_constructions C JOIN zv_constructions P "
                                "ON P.construction_key = C.construction_parent_key "
                                "WHERE P.construction_parent_key IS NOT NULL OR P.construction_type <> C.construction_type"),
                 QStringLiteral("0"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_constructions WHERE construction_type NOT IN "
                                "(SELECT Internal_List_Key FROM Internal_Lists WHERE Internal_List_Type_Key = 73)"),
                 QStringLiteral("0"));
        // A material may do without an element, so NULL is left out of the count; a key that is
        // set must lead to an existing element.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_materials WHERE construction_key IS NOT NULL AND construction_key "
                                "NOT IN (SELECT construction_key FROM zv_constructions)"),
                 QStringLiteral("0"));
        // The same demo data fills the call reasons: a row that names a group must point at a real
        // group and must not be a group itself.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_call_reasons R JOIN zv_call_reasons G ON G.reason_key = R.group_key "
                                "WHERE G.is_group <> 1 OR R.is_group <> 0"),
                 QStringLiteral("0"));
        RefBook book(spec.open);
        QVERIFY(book.list().contains("Конструктивные элементы: Кровля|4|Конструктивные элементы||Кровля"));
    }

    // Called after failed tests too, so the next init() starts with the connection closed.
    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestConstructions)
#include "tst_db_constructions.moc"
