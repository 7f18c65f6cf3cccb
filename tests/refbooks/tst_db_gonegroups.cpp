// The books whose records name a group or parent of the same book (call reasons, service
// types, structural elements): when that group is gone (deleted by SQL, as an earlier
// release or another tool did), the list and the form mark it «нет в списке»; a save that
// changed another field stores the group as it was; another group chosen, or the field
// emptied, is stored.
// Read back from the database.
#include "refbookharness.h"

#include "dlgcallreasons.h"
#include "dlgzvconstructions.h"
#include "dlgzvservices.h"
#include "qabstractpopcombobox.h"

#include <QLineEdit>

using namespace RefBookTest;

Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

class TestGoneGroups : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestDb::closeMain(); }

    void goneGroupIsMarkedAndKept_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("rows");       // the book's rows; record 3 is in group 1
        QTest::addColumn<QString>("gone");       // the statement that deletes group 1
        QTest::addColumn<int>("groupColumn");    // the list's column of the group
        QTest::addColumn<QString>("groupField"); // the form's group field
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("stored");     // the statement that reads record 3's name and group back
        QTest::addColumn<QString>("other");      // group 2 to choose; empty: the field emptied

        QTest::newRow("call reasons")
            << WindowFactory(makeWindow<DlgCallReasons>)
            << "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (1, 'Водоснабжение', 1, NULL);\n"
               "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (2, 'Отопление', 1, NULL);\n"
               "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (3, 'Течь в квартире', 0, 1);\n"
            << "DELETE FROM zv_call_reasons WHERE reason_key = 1" << 2 << "cmbGroup" << "edName"
            << "SELECT reason_Name, group_key FROM zv_call_reasons WHERE reason_key = 3" << "Отопление";
        QTest::newRow("service types")
            << WindowFactory(makeWindow<DlgZvServices>)
            << "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code) VALUES (1, 'Содержание', '100', NULL);\n"
               "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code) VALUES (2, 'Ремонт', '200', NULL);\n"
               "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code) VALUES (3, 'Уборка', '101', 1);\n"
            << "DELETE FROM zv_Services WHERE service_code = 1" << 3 << "cmbParent" << "edServiceName"
            << "SELECT service_name, parent_code FROM zv_Services WHERE service_code = 3" << "Ремонт";
        QTest::newRow("structural elements")
            << WindowFactory(makeWindow<DlgZvConstructions>)
            << "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (1, 'Кровля', 7301, NULL);\n"
               "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Фундамент', 7301, NULL);\n"
               "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (3, 'Кровельное покрытие', 7301, 1);\n"
            << "DELETE FROM zv_constructions WHERE construction_key = 1" << 3 << "cmbParent" << "edConstructionName"
            << "SELECT construction_name, construction_parent_key FROM zv_constructions WHERE construction_key = 3"
            // (Another kind narrows the list to its elements and makes the form a new one.)
            << "";
    }

    void goneGroupIsMarkedAndKept()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, rows);
        QFETCH(QString, gone);
        QFETCH(int, groupColumn);
        QFETCH(QString, groupField);
        QFETCH(QString, nameField);
        QFETCH(QString, stored);
        QFETCH(QString, other);
        TESTDB_OPEN();
        TESTDB_EXEC(rows + gone + QStringLiteral(";\n"));

        RefBook book(open);
        const int row = book.listColumn(1).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        QCOMPARE(book.listColumn(groupColumn).value(row), QStringLiteral("нет в списке"));

        // Chosen, the record shows its group's key, marked as a code the list lacks.
        QVERIFY(book.clickKey(QStringLiteral("3")));
        auto *group = qobject_cast<QAbstractPopComboBox *>(book.comboOf(groupField));
        QVERIFY(group);
        QCOMPARE(group->currentCode(), QStringLiteral("1"));
        QVERIFY(group->showsUnlistedCode());
        QCOMPARE(group->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));

        // Its name changed and saved: nothing asked, the group stored as it was.
        book.type(nameField, QStringLiteral("Новое имя"));
        {
            DialogAnswerer answerer;
            book.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(RefBook::value(stored), QStringLiteral("Новое имя|1"));
        QCOMPARE(book.listColumn(groupColumn).value(book.listColumn(1).indexOf(QStringLiteral("3"))),
                 QStringLiteral("нет в списке"));

        // Another group chosen, or the field emptied: that is stored.
        QVERIFY(book.clickKey(QStringLiteral("3")));
        if (other.isEmpty()) {
            // Delete in the empty field, as the user presses it there.
            static_cast<QWidget *>(group)->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(group, Qt::Key_Delete);
            QVERIFY(!group->showsUnlistedCode());
            QCOMPARE(book.currentKey(), QStringLiteral("3"));
        } else {
            QVERIFY(book.pick(groupField, other));
        }
        {
            DialogAnswerer answerer;
            book.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(RefBook::value(stored), other.isEmpty() ? QStringLiteral("Новое имя|") : QStringLiteral("Новое имя|2"));
        QCOMPARE(book.listColumn(groupColumn).value(book.listColumn(1).indexOf(QStringLiteral("3"))), other);
    }
};

VELMORA_TEST_MAIN(TestGoneGroups)
#include "tst_db_gonegroups.moc"
