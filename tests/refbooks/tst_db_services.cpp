// The directory of service types through its window: add with every field and with
// the name alone, the tax typed with a decimal comma, groups narrowing the list and
// given to new services, edit, copy, delete, the required name, the notified save, a
// group that is no longer offered kept on save, and the refusal to delete a group with
// members or a service named by orders.
#include "refbookharness.h"

#include "decimaltext.h"
#include "dlgzvservices.h"
#include "refbookfixtures.h"
#include "textlimits.h"

#include <QToolTip>

using namespace RefBookTest;

class TestServices : public QObject
{
    Q_OBJECT

    BookSpec spec;

    // name|id|parent|tax|short, the tax rounded to two places ("" when NULL).
    static QString service(const QString &key)
    {
        const QStringList row = RefBook::value(QStringLiteral("SELECT service_name, service_id, parent_code, tax_sum, "
                                                              "service_name_short FROM zv_Services WHERE service_code = %1")
                                                   .arg(key))
                                    .split('|');
        if (row.size() != 5)
            return QStringLiteral("<no row>");
        QStringList fields = row;
        if (!fields[3].isEmpty())
            fields[3] = roundNumber(fields[3], 2);
        return fields.join('|');
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().decimalPoint(), QChar(','));
        spec.open = makeWindow<DlgZvServices>;
        spec.table = QStringLiteral("zv_Services");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("service_code");
        spec.nameColumn = QStringLiteral("service_name");
        spec.nameField = QStringLiteral("edServiceName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        spec.copyMarksName = false;
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (1, 'Содержание', '100', NULL, NULL, 'Сод');\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (2, 'Ремонт', '200', NULL, NULL, NULL);\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (3, 'Уборка', '101', 1, 5.00, 'Убор');\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (4, 'Кровля', '201', 2, NULL, NULL);\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (5, 'Платные', '300', NULL, NULL, NULL);\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (6, 'Подвал', '202', 4, NULL, NULL);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void addWithEveryField()
    {
        RefBook book(spec.open);
        DialogAnswerer answerer;
        book.type("edServiceId", "301");
        QVERIFY(book.pick("cmbParent", "Платные"));
        book.type("edServiceName", "Замена 'смесителя'");
        book.type("edShortName", "Смеситель");
        book.type("edTax", "12,5");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(service("7"), QStringLiteral("Замена 'смесителя'|301|5|12.50|Смеситель"));
        QCOMPARE(book.text("edServiceName"), QString());
        QCOMPARE(book.text("cmbParent"), QString());
        QCOMPARE(book.list().size(), 7);
    }

    void numberCountsCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("note");  // beside the field, "" for none
        QTest::addColumn<QString>("stored");
        const QString emoji = QString::fromUcs4(U"1234\U0001F600");
        QTest::newRow("five characters, the last an emoji") << emoji << emoji << "" << emoji;
        QTest::newRow("six characters") << "123456" << "" << TextLimits::limitMessage(5) << "";
        QTest::newRow("six characters, the last an emoji")
            << QString::fromUcs4(U"12345\U0001F600") << "" << TextLimits::limitMessage(5) << "";
    }

    // «Номер услуги» holds five characters as the user sees them (VARCHAR(5)): an emoji is
    // one, though two UTF-16 units, and is stored whole; a longer paste is refused whole
    // with the note, never cut (the field cut the emoji in two, and Ok refused half a
    // character the user never typed).
    void numberCountsCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, note);
        QFETCH(QString, stored);
        RefBook book(spec.open);
        DialogAnswerer answerer;
        book.type("edServiceName", "Насосы");
        QLineEdit *edit = book.lineEditOf("edServiceId");
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        QToolTip::hideText();
        pasteText(edit, pasted);
        QCOMPARE(edit->text(), shown);
        if (!note.isEmpty())
            QTRY_COMPARE(QToolTip::text(), note);
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(service("7"), QStringLiteral("Насосы|%1|||").arg(stored));
    }

    void addWithNameOnlyStoresNulls()
    {
        checkAdd(spec, QStringLiteral("Дератизация"));
        QCOMPARE(service("7"), QStringLiteral("Дератизация||||"));
    }

    void firstServiceOfEmptyTableGetsCodeOne()
    {
        TESTDB_EXEC("DELETE FROM zv_Services;\n");
        checkAdd(spec, QStringLiteral("Дезинсекция"));
        QCOMPARE(service("1"), QStringLiteral("Дезинсекция||||"));
    }

    void groupsOffered()
    {
        RefBook book(spec.open);
        QCOMPARE(book.items("cmbParent"), (QStringList{"Платные", "Ремонт", "Содержание"}));
        QVERIFY(book.panel->tblReference->isColumnHidden(1));
        QCOMPARE(book.list().filter(QRegularExpression("^Уборка\\|")).value(0).section('|', 2, 4),
                 QStringLiteral("Убор|Содержание|101"));
    }

    void groupNarrowsListAndIsGivenToNewService()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick("cmbParent", "Ремонт"));
        QCOMPARE(book.listColumn(0), QStringList{"Кровля"});
        book.type("edServiceName", "Фасад");
        book.save();
        QCOMPARE(service("7"), QStringLiteral("Фасад||2||"));
        QCOMPARE(book.list().size(), 7);
    }

    void loadAndEdit()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("3"));
        QCOMPARE(book.text("edServiceName"), QStringLiteral("Уборка"));
        QCOMPARE(book.text("edServiceId"), QStringLiteral("101"));
        QCOMPARE(book.text("cmbParent"), QStringLiteral("Содержание"));
        QCOMPARE(book.text("edShortName"), QStringLiteral("Убор"));
        // A group chosen for a loaded service does not narrow the list.
        QVERIFY(book.pick("cmbParent", "Ремонт"));
        QCOMPARE(book.list().size(), 6);
        QCOMPARE(book.currentKey(), QStringLiteral("3"));
        book.type("edTax", "");
        book.save();
        QCOMPARE(service("3"), QStringLiteral("Уборка|101|2||Убор"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_Services"), QStringLiteral("6"));
    }

    // A service whose group belongs to a group itself shows that group by name and
    // keeps it when saved unchanged; clearing the group drops it.
    void groupNoLongerOfferedIsKept()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("6"));
        QCOMPARE(book.text("cmbParent"), QStringLiteral("Кровля"));
        book.type("edShortName", "Подв");
        book.save();
        QCOMPARE(service("6"), QStringLiteral("Подвал|202|4||Подв"));
        QVERIFY(book.clickKey("6"));
        book.clearCombo("cmbParent");
        book.save();
        QCOMPARE(service("6"), QStringLiteral("Подвал|202|||Подв"));
    }

    // Passing through the group combo on the way to another field keeps the group
    // that is no longer offered.
    void keptGroupSurvivesFocusPassing()
    {
        RefBook book(spec.open);
        QVERIFY(book.clickKey("6"));
        book.field("cmbParent")->setFocus();
        QApplication::processEvents();
        book.type("edShortName", "Подв");
        book.save();
        QCOMPARE(service("6"), QStringLiteral("Подвал|202|4||Подв"));
    }

    void copyKeepsEveryField()
    {
        checkCopy(spec, "3");
        QCOMPARE(service("7"), QStringLiteral("Уборка|101|1|5.00|Убор"));
    }

    void edit() { checkEdit(spec, "4", QStringLiteral("Ремонт кровли")); }
    void remove() { checkDelete(spec, "3"); }
    void removeEmptyGroup() { checkDelete(spec, "5"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void removeRefusedForGroupWithMembers() { checkDeleteRefused(spec, "1", QStringLiteral("услуги этой группы")); }

    void removeRefusedWhileOrdersUseIt()
    {
        QVERIFY(RefBookFixture::ensureIntegerColumn("ZV_Orders", "service_code"));
        TESTDB_EXEC("INSERT INTO ZV_Orders (order_key, service_code) VALUES (1, 3);\n");
        checkDeleteRefused(spec, "3", QStringLiteral("наряд-заказы"));
    }

    void nameRequired() { checkNameRequired(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }
    void notifiedSave() { checkNotifiedSave(spec, "4"); }

    void windowTitle()
    {
        RefBook book(spec.open);
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Справочник типов услуг"));
        QVERIFY(!book.panel->edName->isVisible());
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestServices)
#include "tst_db_services.moc"
