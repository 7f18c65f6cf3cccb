// Two users of the books where records name each other: a save whose record another user
// deleted (before it, or at the same moment and not yet committed) is refused naming the
// record and stores nothing; a deletion looks for the uses inside its transaction, after
// its question, so that a use another user saves meanwhile keeps the record. Read back from
// the database.
#include "refbookharness.h"
#include "otherwriter.h"
#include "peerwrite.h"

#include "dlgcallreasons.h"
#include "dlgzvconstructions.h"
#include "dlgzvdefects.h"
#include "dlgzvmaterials.h"
#include "dlgzvservices.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QLineEdit>

using namespace RefBookTest;

namespace {

const QString Element = QStringLiteral("QPopComboBoxWithRefDialog");

// The other user's save that names a record, as the program stores one: the record locked
// against deletion (PostgreSQL) before the row is written.
QString lockedFirst(const QString &lock, const QString &insert)
{
    return TestDb::isPostgres() ? lock + QStringLiteral(" FOR KEY SHARE;\n") + insert : insert;
}

} // namespace

class TestGoneAndUsed : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (1, 'Кровля', 7301, NULL);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Фундамент', 7301, NULL);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Рубероид', 1);\n"
            "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Трещины');\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (1, 'Протечка', 0, NULL);\n"
            "INSERT INTO houses (house_code, house_name) VALUES (1, 'ул. Ленина, 5');\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) VALUES (1, 1, 1, 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (1, '1', '2019-04-09', 1);\n");
    }

    // A new material of an element, and a material moved to an element: the element deleted
    // by the other user before Ok, or at the same moment and committed while the save waits.
    void saveNamingDeletedElement_data()
    {
        QTest::addColumn<bool>("newMaterial");
        QTest::addColumn<bool>("sameMoment");
        QTest::newRow("new material, deleted before") << true << false;
        QTest::newRow("new material, deleted at the same moment") << true << true;
        QTest::newRow("material moved, deleted before") << false << false;
        QTest::newRow("material moved, deleted at the same moment") << false << true;
    }

    void saveNamingDeletedElement()
    {
        QFETCH(bool, newMaterial);
        QFETCH(bool, sameMoment);
        RefBook book(makeWindow<DlgZvMaterials>);
        DialogAnswerer answerer;
        if (!newMaterial)
            QVERIFY(book.clickKey("1"));
        QVERIFY(book.pick(Element, "Фундамент"));
        book.type("edMaterialName", "Бутовый камень");
        QString error;
        const QString deletion = QStringLiteral("DELETE FROM zv_constructions WHERE construction_key = 2");
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { book.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил конструктивный элемент "
                                             "«Фундамент». Обновите список и выберите другое значение."});
        QCOMPARE(RefBook::rows("SELECT material_key, material_name, construction_key FROM zv_materials"),
                 QStringList{"1|Рубероид|1"});
        QCOMPARE(book.text("edMaterialName"), QStringLiteral("Бутовый камень"));
    }

    // A new record of a book of groups put under a group (a reason's group, a service's
    // group, an element's parent) that the other user deletes at the same moment, committed
    // while the save waits: nothing is stored, the refusal names the group.
    void newRecordUnderADeletedGroup_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named");
        QTest::newRow("call reason") << 0 << "DELETE FROM zv_call_reasons WHERE reason_key = 2"
                                     << "SELECT COUNT(*) FROM zv_call_reasons WHERE reason_Name = 'Новая'"
                                     << "группу причин вызова «Отопление»";
        QTest::newRow("service") << 1 << "DELETE FROM zv_Services WHERE service_code = 1"
                                 << "SELECT COUNT(*) FROM zv_Services WHERE service_name = 'Новая'"
                                 << "группу услуг «Платные»";
        QTest::newRow("structural element") << 2 << "DELETE FROM zv_constructions WHERE construction_key = 2"
                                            << "SELECT COUNT(*) FROM zv_constructions WHERE construction_name = 'Новая'"
                                            << "конструктивный элемент «Фундамент»";
    }

    void newRecordUnderADeletedGroup()
    {
        QFETCH(int, book);
        QFETCH(QString, deletion);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        TESTDB_EXEC("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (2, 'Отопление', 1, NULL);\n"
                    "INSERT INTO zv_Services (service_code, service_name, service_id) VALUES (1, 'Платные', '300');\n");
        const WindowFactory factories[] = {makeWindow<DlgCallReasons>, makeWindow<DlgZvServices>,
                                           makeWindow<DlgZvConstructions>};
        const char *const names[] = {"edName", "edServiceName", "edConstructionName"};
        const char *const groups[] = {"cmbGroup", "cmbParent", "cmbParent"};
        const char *const groupNames[] = {"Отопление", "Платные", "Фундамент"};
        RefBook window(factories[book]);
        if (book == 2)
            QVERIFY(window.pick("cmbType", "Конструктивные элементы"));
        QVERIFY(window.pick(QLatin1String(groups[book]), QString::fromUtf8(groupNames[book])));
        window.type(QLatin1String(names[book]), "Новая");
        QString error;
        OtherWriter other(deletion, 700);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer;
        window.save();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил %1. "
                                                            "Обновите список и выберите другое значение.")
                                                 .arg(named)});
        QCOMPARE(RefBook::value(stored), QStringLiteral("0"));
        QCOMPARE(window.text(QLatin1String(names[book])), QStringLiteral("Новая"));
    }

    // A material, a defect and a reason that nothing used when the question was put; the
    // other user saves a row naming it at the same moment and commits while the deletion
    // waits (on PostgreSQL for the lock that its check of the record as the form read it
    // takes, before the uses are looked for): the record stays, the deletion names the use.
    void deletionSeesUseSavedMeanwhile_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("material in a passport")
            << 0 << "1"
            << lockedFirst("SELECT 1 FROM zv_materials WHERE material_key = 1",
                           "UPDATE zv_house_constructions SET material_key = 1 WHERE house_construction_key = 1")
            << "SELECT material_key FROM zv_materials" << "конструктивные паспорта домов";
        QTest::newRow("defect in a sheet's line")
            << 1 << "1"
            << lockedFirst("SELECT 1 FROM zv_defects WHERE defect_key = 1",
                           "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, "
                           "defect_key) VALUES (1, 1, 1, 1)")
            << "SELECT defect_key FROM zv_defects" << "строки ведомостей осмотра";
        QTest::newRow("reason in an order")
            << 2 << "1"
            << lockedFirst("SELECT 1 FROM zv_call_reasons WHERE reason_key = 1",
                           "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, call_reason) "
                           "VALUES (1, '2019-04-10', '1', 1, 1)")
            << "SELECT reason_key FROM zv_call_reasons" << "наряд-заказы и заявки";
    }

    void deletionSeesUseSavedMeanwhile()
    {
        QFETCH(int, book);
        QFETCH(QString, key);
        QFETCH(QString, use);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        // The material starts unused: the passport row names no material yet.
        TESTDB_EXEC("UPDATE zv_house_constructions SET material_key = NULL;\n");
        const WindowFactory factories[] = {makeWindow<DlgZvMaterials>, makeWindow<DlgZvDefects>,
                                           makeWindow<DlgCallReasons>};
        RefBook window(factories[book]);
        QVERIFY(window.clickKey(key));
        QString error;
        OtherWriter other(use, 700);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer({QMessageBox::Yes});
        window.press(Qt::Key_D, Qt::AltModifier);
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.at(1), QStringLiteral("Запись не удалена: на неё ссылаются %1.").arg(refusal));
        QCOMPARE(RefBook::rows(stored), QStringList{key});
    }

    // A material of an element that is not there (an earlier release deleted it) is
    // listed, its element marked "нет в списке" as the drop-down marks a code it does not
    // hold, also once chosen (the list narrowed to its element); saved as it is it keeps
    // its element, and it can be given another one.
    void materialOfMissingElement_data()
    {
        QTest::addColumn<bool>("mended");
        QTest::addColumn<QString>("stored");
        QTest::newRow("kept") << false << "9";
        QTest::newRow("mended") << true << "2";
    }

    void materialOfMissingElement()
    {
        QFETCH(bool, mended);
        QFETCH(QString, stored);
        TESTDB_EXEC("INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Шифер', 9);\n");
        RefBook book(makeWindow<DlgZvMaterials>);
        QCOMPARE(book.list(), (QStringList{"Кровля|1|Рубероид", "нет в списке|2|Шифер"}));
        QVERIFY(book.clickKey("2"));
        QPopComboBox *element = book.field<QPopComboBoxWithRefDialog>(Element)->cmbComboBox;
        QCOMPARE(element->currentCode(), QStringLiteral("9"));
        QVERIFY(element->showsUnlistedCode());
        QCOMPARE(element->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        QCOMPARE(book.list(), QStringList{"нет в списке|2|Шифер"});
        if (mended)
            QVERIFY(book.pick(Element, "Фундамент"));
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value("SELECT construction_key FROM zv_materials WHERE material_key = 2"), stored);
    }

    // The deletion's check of the defect shown fails (another connection renamed a column it
    // compares, so that the look-up cannot run): the deletion is told as failed, once, in the
    // words of the failed look-up (not as another user's change); nothing is deleted and the
    // defect stays shown.
    void deletionWhoseCheckFails()
    {
        RefBook window(makeWindow<DlgZvDefects>);
        QVERIFY(window.clickKey("1"));
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name TO defect_name_away");
        DialogAnswerer answerer({QMessageBox::Yes});
        window.press(Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(answerer.titles.size(), 2);
        QTest::qWait(100);
        QCOMPARE(answerer.titles, (QStringList{"Внимание!", "database error"}));
        QVERIFY2(answerer.texts.at(1).contains(QStringLiteral("SELECT 1 FROM zv_defects")), qPrintable(answerer.texts.at(1)));
        QVERIFY2(answerer.texts.at(1).contains(QStringLiteral("defect_name")), qPrintable(answerer.texts.at(1)));
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name_away TO defect_name");
        QCOMPARE(RefBook::rows("SELECT defect_key FROM zv_defects"), QStringList{"1"});
        QCOMPARE(window.currentKey(), QStringLiteral("1"));
        QCOMPARE(window.text("edDefectName"), QStringLiteral("Трещины"));
    }

    // Alt+R while the book's list cannot be read (another connection renamed its column for a
    // moment): the failure is told once, as the read's failure, not as the defect gone; the
    // form keeps the defect shown. Ok while the list still cannot be read reads it again, told
    // once as the read's failure: nothing stored, the name typed kept. Once the list can be
    // read, Ok reads it again and saves the name into the defect shown, never a new one.
    void listReadFailingKeepsTheRecord()
    {
        RefBook window(makeWindow<DlgZvDefects>);
        QVERIFY(window.clickKey("1"));
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name TO defect_name_away");
        {
            DialogAnswerer answerer;
            window.press(Qt::Key_R, Qt::AltModifier);
            QTRY_COMPARE(answerer.titles.size(), 1);
            QTest::qWait(100);
            QCOMPARE(answerer.titles, QStringList{"database error"});
        }
        QCOMPARE(window.text("edDefectName"), QStringLiteral("Трещины"));
        window.type("edDefectName", "Трещины стен");
        {
            DialogAnswerer answerer;
            window.save();
            QTRY_COMPARE(answerer.titles.size(), 1);
            QTest::qWait(100);
            QCOMPARE(answerer.titles, QStringList{"database error"});
        }
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name_away TO defect_name");
        QCOMPARE(RefBook::rows("SELECT defect_key, defect_name FROM zv_defects"), QStringList{"1|Трещины"});
        QCOMPARE(window.text("edDefectName"), QStringLiteral("Трещины стен"));
        {
            DialogAnswerer answerer;
            window.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(RefBook::rows("SELECT defect_key, defect_name FROM zv_defects"), QStringList{"1|Трещины стен"});
    }

    // A name typed while the list cannot be read (the defect shown known by the form alone):
    // each road that would drop it asks once, as with the list read. «Нет» keeps the name on
    // the defect shown; «Да» drops exactly it (read anew, cleared for a new defect, or the
    // window closed), and nothing is stored.
    void unreadListRoadsAsk_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (const char *road : {"Alt+R", "Esc", "close"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Нет").arg(road))) << QString::fromLatin1(road) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, Да").arg(road))) << QString::fromLatin1(road) << true;
        }
    }

    void unreadListRoadsAsk()
    {
        QFETCH(QString, road);
        QFETCH(bool, yes);
        RefBook window(makeWindow<DlgZvDefects>);
        QVERIFY(window.clickKey("1"));
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name TO defect_name_away");
        {
            DialogAnswerer answerer;
            window.press(Qt::Key_R, Qt::AltModifier);
            QTRY_COMPARE(answerer.titles.size(), 1);
        }
        PEER_WRITE("ALTER TABLE zv_defects RENAME COLUMN defect_name_away TO defect_name");
        QCOMPARE(window.list(), QStringList());
        window.type("edDefectName", "Трещины стен");

        DialogAnswerer answerer({yes ? QMessageBox::Yes : QMessageBox::No});
        if (road == QLatin1String("close")) {
            window.window->close();
            QApplication::processEvents();
        } else {
            window.press(road == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_R,
                         road == QLatin1String("Esc") ? Qt::NoModifier : Qt::AltModifier);
        }
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(answerer.texts.first()));
        QCOMPARE(RefBook::rows("SELECT defect_key, defect_name FROM zv_defects"), QStringList{"1|Трещины"});
        if (!yes) {
            QVERIFY(window.isOpen());
            QCOMPARE(window.text("edDefectName"), QStringLiteral("Трещины стен"));
            return;
        }
        if (road == QLatin1String("close")) {
            QVERIFY(!window.isOpen());
            return;
        }
        const bool reread = road == QLatin1String("Alt+R");
        QCOMPARE(window.text("edDefectName"), reread ? QStringLiteral("Трещины") : QString());
        QCOMPARE(window.currentKey(), reread ? QStringLiteral("1") : QString());
        // Nothing typed is left: the next road asks nothing.
        DialogAnswerer after({QMessageBox::No});
        window.press(Qt::Key_Escape);
        QCOMPARE(after.texts, QStringList());
        QCOMPARE(window.text("edDefectName"), QString());
    }

    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestGoneAndUsed)
#include "tst_db_goneandused.moc"
