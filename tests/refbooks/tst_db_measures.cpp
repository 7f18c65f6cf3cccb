// The units of work volume through their window: add, edit, copy, delete, the
// required name, the notified save of the jobs directory's combo, and the refusal to
// delete a unit that jobs or resource lines still use.
#include "refbookharness.h"

#include "dlgzvmeasures.h"
#include "refbookfixtures.h"

using namespace RefBookTest;

// Checks the window on a table of four units that init() fills before each test. The BookSpec set
// up in initTestCase() feeds the harness's shared checks, while the tests on key numbering, list
// order and opening by a code work a RefBook themselves. The fixture leaves key 4 free on purpose
// of the numbering checks: a new unit is expected at 6, one above the highest key, and not in the
// gap.
class TestMeasures : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgMeasures>;
        spec.table = QStringLiteral("zv_Measures");
        // The name is the first column of this list; the key stands in column 1, which is hidden.
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("Measure_key");
        spec.nameColumn = QStringLiteral("Measure_Name");
        spec.nameField = QStringLiteral("edName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        spec.copyMarksName = true;
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2');\n"
                    "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (2, 'м3');\n"
                    "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (3, 'шт');\n"
                    "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (5, 'п.м');\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("100 м2");
        QTest::newRow("quote") << QStringLiteral("м3 'в плотном теле'");
        // The blanks on both sides belong to the name, so a save that trimmed its input would
        // store a different one.
        QTest::newRow("blanks kept") << QStringLiteral(" т ");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
    }

    // With no rows there is no highest key to count from, since MAX over an empty table gives
    // NULL; the first unit must still get key 1.
    void firstUnitOfEmptyTableGetsKeyOne()
    {
        TESTDB_EXEC("DELETE FROM zv_Measures;\n");
        RefBook book(spec.open);
        QCOMPARE(book.list(), QStringList());
        book.type("edName", "компл");
        book.save();
        QCOMPARE(RefBook::rows("SELECT Measure_key, Measure_Name FROM zv_Measures"), QStringList{"1|компл"});
    }

    void listHidesRowAndOrdersByName()
    {
        RefBook book(spec.open);
        QVERIFY(!book.panel->cmbList->isVisible());
        // The list combo is hidden in this book, so the focus starts in the name field.
        QVERIFY(book.panel->edName->hasFocus());
        // Ordered by name: п.м has key 5 and шт key 3, so an order by key would swap the last two.
        QCOMPARE(book.listColumn(0), (QStringList{"м2", "м3", "п.м", "шт"}));
        QVERIFY(book.panel->tblReference->isColumnHidden(1));
    }

    // Names need not be unique. A second "м2" is neither refused nor merged with unit 1 but stored
    // as a new row under key 6.
    void sameNameTwice()
    {
        RefBook book(spec.open);
        book.type("edName", "м2");
        book.save();
        QCOMPARE(RefBook::rows("SELECT Measure_key FROM zv_Measures WHERE Measure_Name = 'м2' ORDER BY 1"),
                 (QStringList{"1", "6"}));
    }

    void edit() { checkEdit(spec, "3", QStringLiteral("шт.")); }
    void copy() { checkCopy(spec, "2"); }
    void remove() { checkDelete(spec, "5"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "2"); }

    void unknownCodeOpensEmptyForm()
    {
        // No unit has the code 77. The window is opened in notifying mode and must start as for a
        // new record, without an error or a wrong unit loaded.
        RefBook book(spec.open, QStringLiteral("77"), true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edName"), QString());
        book.type("edName", "км");
        book.save();
        QCOMPARE(saved.count(), 1);
        // The signal carries the key actually stored, 6, and not the 77 that was asked for, so a
        // receiver can find the new row.
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("6"));
        QCOMPARE(RefBook::value("SELECT Measure_Name FROM zv_Measures WHERE Measure_key = 6"), QStringLiteral("км"));
    }

    // A unit that a job or a resource line names stays: a new unit would otherwise
    // inherit its jobs through the reused key.
    void removeRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("reason");
        QTest::newRow("job") << "INSERT INTO zv_jobs (job_key, measure_key) VALUES (1, 5);\n"
                             << QStringLiteral("работы справочника работ");
        // A resource line names its unit in norm_by, while a job names it in measure_key. Each row
        // of data checks one of these columns, and each has its own reason in the refusal.
        QTest::newRow("resource line")
            << "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm_by) VALUES (1, 1, 1, 5);\n"
            << QStringLiteral("ресурсные строки работ");
    }

    void removeRefusedWhileUsed()
    {
        QFETCH(QString, insert);
        QFETCH(QString, reason);
        TESTDB_EXEC(insert);
        checkDeleteRefused(spec, "5", reason);
    }
};

VELMORA_TEST_MAIN(TestMeasures)
#include "tst_db_measures.moc"
