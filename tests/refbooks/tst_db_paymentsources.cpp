// The payment sources through their window: add, edit, copy, delete, the required
// name, the notified save of the order lines' combo, and the refusal to delete a
// source that order lines still name.
#include "refbookharness.h"

#include "dlgpaymentsources.h"
#include "refbookfixtures.h"

using namespace RefBookTest;

// Checks the window on three sources that init() inserts before each test. Routine operations go
// through the harness's shared checks with the BookSpec from initTestCase(); the window's look,
// the numbering of keys and the copy in notifying mode are tested on a RefBook directly. The
// fixture's highest key is 4, with 3 left free, so a newly stored source is expected at 5.
class TestPaymentSources : public QObject
{
    Q_OBJECT

    BookSpec spec;

private slots:
    void initTestCase()
    {
        spec.open = makeWindow<DlgPaymentSources>;
        spec.table = QStringLiteral("zv_payment_sources");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("source_key");
        spec.nameColumn = QStringLiteral("source_Name");
        spec.nameField = QStringLiteral("edName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        // A copy gets a marked name: "Бюджетные средства" is stored as "Бюджетные средства
        // (копия)", as notifiedCopy() reads back.
        spec.copyMarksName = true;
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (1, 'Фонд капитального ремонта');\n"
                    "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (2, 'Бюджетные средства');\n"
                    "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (4, 'Плата за содержание');\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Средства собственников");
        // The single quotes must reach the table as part of the name and not end an SQL literal.
        QTest::newRow("quote") << QStringLiteral("Программа 'Комфортная среда'");
    }

    void add()
    {
        QFETCH(QString, name);
        checkAdd(spec, name);
    }

    void windowAndList()
    {
        RefBook book(spec.open);
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Источники средств оплаты работ"));
        QCOMPARE(book.window->windowModality(), Qt::WindowModal);
        QVERIFY(!book.panel->cmbList->isVisible());
        // The expected order is by name, which here gives the keys 2, 4, 1.
        QCOMPARE(book.listColumn(0), (QStringList{"Бюджетные средства", "Плата за содержание", "Фонд капитального ремонта"}));
    }

    // An emptied table offers no highest key to add one to, so the numbering has to start from 1
    // by itself.
    void firstSourceOfEmptyTableGetsKeyOne()
    {
        TESTDB_EXEC("DELETE FROM zv_payment_sources;\n");
        RefBook book(spec.open);
        book.type("edName", "Грант");
        book.save();
        QCOMPARE(RefBook::rows("SELECT source_key, source_Name FROM zv_payment_sources"), QStringList{"1|Грант"});
    }

    void edit() { checkEdit(spec, "2", QStringLiteral("Средства бюджета города")); }
    void copy() { checkCopy(spec, "1"); }
    void remove() { checkDelete(spec, "4"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "1"); }

    // The copy in notifying mode reports the new key and closes the window.
    void notifiedCopy()
    {
        // Opened on source 2 with the notify argument true, the way a combo that waits for the
        // chosen key would open it.
        RefBook book(spec.open, QStringLiteral("2"), true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        // The copy is stored at once; no save() is needed before the signal arrives.
        book.copy();
        QCOMPARE(saved.count(), 1);
        // The key reported is that of the copy, 5, and not that of source 2 it was made from.
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("5"));
        // Closing finishes in the event loop, so the check retries until the window is gone.
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(RefBook::value("SELECT source_Name FROM zv_payment_sources WHERE source_key = 5"),
                 QStringLiteral("Бюджетные средства (копия)"));
    }

    // Source 4 is the one remove() deletes; here an order line holds it in source_key, and the
    // refusal has to name the order lines as the reason.
    void removeRefusedWhileOrderLinesUseIt()
    {
        QVERIFY(RefBookFixture::insertUse("ZV_Order_Lines", "line_key", "source_key", "4"));
        checkDeleteRefused(spec, "4", QStringLiteral("строки наряд-заказов"));
    }
};

VELMORA_TEST_MAIN(TestPaymentSources)
#include "tst_db_paymentsources.moc"
