// The materials book through its window: add, edit, copy, delete, the required name,
// the narrowing by element and the element book opened from the element combo.
#include "refbookharness.h"
#include "refbookfixtures.h"

#include "dlgzvconstructions.h"
#include "dlgzvmaterials.h"
#include "qpopcomboboxwithrefdialog.h"

using namespace RefBookTest;

namespace {
// The element combo with its reference button keeps the object name its clearing knows it by.
const QString Element = QStringLiteral("QPopComboBoxWithRefDialog");
}

// Drives the window over a small fixture of three elements and four materials, which init()
// inserts before each test and cleanup() closes after it. initTestCase() fills one BookSpec, and
// the one-line tests hand it to the harness's shared checks. The tests of the link between a
// material and its element work a RefBook directly and read the rows back with SQL. Expected keys
// and counts rest on the fixture: material keys 1 to 4 are taken, so a new material gets 5, and a
// save that only updates leaves four rows.
class TestMaterials : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgZvMaterials>;
        spec.table = QStringLiteral("zv_materials");
        // A list row reads element, key, name, as in "Кровельное покрытие|1|Металлочерепица", so
        // column 2 is the material's name.
        spec.questionColumn = 2;
        spec.keyColumn = QStringLiteral("material_key");
        spec.nameColumn = QStringLiteral("material_name");
        spec.nameField = QStringLiteral("edMaterialName");
        // The literal has two blanks between the words; tidying them here changes the expected
        // text.
        spec.nameMessage = QStringLiteral("Введите  значение");
    }

    void init()
    {
        TESTDB_OPEN();
        // Element 3 lies under element 1. Materials 1 and 2 belong to element 3 and material 3 to
        // element 2, while element 1 has no material of its own and material 4 has no element. The
        // narrowing and moving tests depend on both of these empty cases.
        TESTDB_EXEC(
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (1, 'Кровля', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Фундамент', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (3, 'Кровельное покрытие', 7301, 1);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Металлочерепица', 3);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Рубероид', 3);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (3, 'Бетон', 2);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (4, 'Песок', NULL);\n");
    }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Кирпич");
        // Single quotes and a comma in the name would break a statement that joined the text in
        // unescaped.
        QTest::newRow("quotes") << QStringLiteral("Плитка 'под камень', 30x30");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
        // The row just added has the highest key. No element was picked, so its construction_key
        // is NULL, which reads back as an empty string.
        QCOMPARE(RefBook::value(QStringLiteral("SELECT construction_key FROM zv_materials WHERE material_key = %1")
                                    .arg(maxKey(spec))),
                 QString());
    }

    // With no record loaded, the picked element does two things: it narrows the list to its own
    // materials, here key 3, and it is stored with the new material. Key 5 follows the fixture's
    // highest, 4.
    void addForElement()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick(Element, "Фундамент"));
        QCOMPARE(book.listColumn(1), QStringList{"3"});
        book.type("edMaterialName", "Бутовый камень");
        book.save();
        QCOMPARE(RefBook::rows("SELECT material_name, construction_key FROM zv_materials WHERE material_key = 5"),
                 QStringList{"Бутовый камень|2"});
    }

    void listShowsElementNames()
    {
        RefBook book(spec.open);
        QCOMPARE(book.list().size(), 4);
        // A material without an element is still listed, its first cell empty; an inner join on
        // the element would lose this row.
        QVERIFY(book.list().contains("|4|Песок"));
        QVERIFY(book.list().contains("Кровельное покрытие|1|Металлочерепица"));
        // Sorted before comparing, so the order of the list combo is not checked here; the element
        // combo below is compared in the order it shows.
        QCOMPARE(sorted(book.items("cmbList")), (QStringList{"Бетон", "Металлочерепица", "Песок", "Рубероид"}));
        QCOMPARE(book.items(Element), (QStringList{"Кровельное покрытие", "Кровля", "Фундамент"}));
        QCOMPARE(book.panel->tblReference->columnWidths, (QList<int>{356, 7, 718}));
    }

    void elementNarrowsList()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick(Element, "Кровельное покрытие"));
        QCOMPARE(book.list(), (QStringList{"Кровельное покрытие|1|Металлочерепица", "Кровельное покрытие|2|Рубероид"}));
        // Кровля is the parent of Кровельное покрытие, yet its list is empty: narrowing goes by
        // the material's own element and does not reach down to the elements below it.
        QVERIFY(book.pick(Element, "Кровля"));
        QCOMPARE(book.list(), QStringList());
    }

    // Loading material 2 sets the element combo to its element, 3, and that in turn narrows the
    // list to materials 1 and 2. The record has to survive this refill: its name stays in the
    // field and its key stays current.
    void loadChoosesElementAndKeepsRecord()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("2"));
        QCOMPARE(book.text("edMaterialName"), QStringLiteral("Рубероид"));
        QCOMPARE(book.code(Element), QStringLiteral("3"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"1", "2"}));
        QCOMPARE(book.currentKey(), QStringLiteral("2"));
    }

    // A material of no element, chosen in the table while the focus is in the list
    // combo (where each clearing puts it), stays loaded when the focus moves on, and a
    // save updates it.
    void materialWithoutElementStaysLoaded()
    {
        RefBook book(spec.open);
        book.panel->cmbList->setFocus();
        QVERIFY(book.clickKey("4"));
        book.field("edMaterialName")->setFocus();
        // Lets events posted by the focus change run first, so that a late clearing of the form
        // would show in the checks below.
        QApplication::processEvents();
        QCOMPARE(book.currentKey(), QStringLiteral("4"));
        QCOMPARE(book.text("edMaterialName"), QStringLiteral("Песок"));
        book.type("edMaterialName", "Песок речной");
        book.save();
        QCOMPARE(rowCount(spec), 4);
        QCOMPARE(RefBook::value("SELECT material_name FROM zv_materials WHERE material_key = 4"),
                 QStringLiteral("Песок речной"));
    }

    void edit() { checkEdit(spec, "2", QStringLiteral("Рубероид 'РКП-350'")); }

    // A material shown and given another element is moved: the list narrowed to the new
    // element keeps it, and Ok writes it, storing no second material of its name.
    void otherElementMovesMaterial()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("3"));
        // Material 3 is stored under Фундамент, and Кровля has no materials in the fixture, so a
        // list narrowed by stored elements alone would come out empty and lose the record.
        QVERIFY(book.pick(Element, "Кровля"));
        QCOMPARE(book.currentKey(), QStringLiteral("3"));
        book.save();
        // Selects by name and not by key, so a second Бетон would appear as an extra row beside
        // "3|1".
        QCOMPARE(RefBook::rows("SELECT material_key, construction_key FROM zv_materials WHERE material_name = 'Бетон' "
                               "ORDER BY 1"),
                 (QStringList{"3|1"}));
        QCOMPARE(rowCount(spec), 4);
    }

    // Clearing the element of a loaded material must not unload it; the save then writes NULL over
    // element 3 in the same row.
    void elementRemovedFromShownMaterial()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("1"));
        book.clearCombo(Element);
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        book.save();
        // A list with one empty string means one row holding NULL; an empty list would mean that
        // the row is gone.
        QCOMPARE(RefBook::rows("SELECT construction_key FROM zv_materials WHERE material_key = 1"), QStringList{""});
        QCOMPARE(rowCount(spec), 4);
    }

    void copy()
    {
        checkCopy(spec, "3");
        // The copy, key 5, takes over the element of material 3 and not just its name.
        QCOMPARE(RefBook::rows("SELECT construction_key FROM zv_materials WHERE material_key = 5"), QStringList{"2"});
    }

    void remove() { checkDelete(spec, "4"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "3"); }

    // Follows a new element from the button beside the combo, through the element book, back into
    // the materials window, which must choose the element without further input.
    void newElementThroughReferenceButton()
    {
        RefBook book(spec.open);
        auto *combo = book.field<QPopComboBoxWithRefDialog>(Element);
        QVERIFY(combo);
        QTest::mouseClick(combo->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        DlgZvConstructions *elements = nullptr;
        // The click gives no pointer to the window it opens, so the window is looked up by type
        // among the top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<DlgZvConstructions *>(widget))
                elements = found;
        }
        QVERIFY(elements);
        QVERIFY(elements->isVisible());
        QCOMPARE(elements->windowModality(), Qt::WindowModal);

        // This factory ignores its arguments and returns the window that is already open, so
        // RefBook works the very window the button opened and not a second one.
        RefBook elementBook([elements](QWidget *, const QString &, bool) { return elements; });
        QVERIFY(elementBook.pick("cmbType", "Конструктивные элементы"));
        elementBook.type("edConstructionName", "Стены");
        elementBook.save();
        // The window goes away through the event loop after the save, so the check retries until
        // the pointer to it is cleared.
        QTRY_VERIFY(elementBook.window.isNull());

        // The fixture's elements end at key 3, so the new one is 4. It has no materials yet, which
        // leaves the narrowed list empty.
        QCOMPARE(book.code(Element), QStringLiteral("4"));
        QCOMPARE(book.text(Element), QStringLiteral("Стены"));
        QCOMPARE(book.list(), QStringList());
    }

    // Qt Test calls this after a failed test as well, so the next init() does not start on a
    // connection left open.
    void cleanup() { TestDb::closeMain(); }

    // Uses the same material 4 that remove() deletes; the row of zv_house_constructions naming it
    // is what turns the deletion into a refusal.
    void removeRefusedWhileHousePassportsUseIt()
    {
        QVERIFY(RefBookFixture::insertUse("zv_house_constructions", "house_construction_key", "material_key", "4"));
        checkDeleteRefused(spec, "4", QStringLiteral("конструктивные паспорта домов"));
    }
};

VELMORA_TEST_MAIN(TestMaterials)
#include "tst_db_materials.moc"
