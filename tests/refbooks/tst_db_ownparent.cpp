// A record of a book whose records form a tree is never stored as its own parent, nor as
// the child of a record below it: a service as its own «Группа» or under a group that
// became its member, a structural element under a kind that became an element below it,
// a group of call reasons made a reason of its own group. The save is refused naming the
// field, the input stays on the form, and the stored row is as it was; the record below
// it is the other user's doing, written between the choice and "Ok".
#include "refbookharness.h"

#include "dlgcallreasons.h"
#include "dlgzvconstructions.h"
#include "dlgzvservices.h"
#include "refbookfixtures.h"

using namespace RefBookTest;

namespace {

const char *const fixture =
    "INSERT INTO zv_Services (service_code, service_name, parent_code) VALUES (1, 'Содержание', NULL);\n"
    "INSERT INTO zv_Services (service_code, service_name, parent_code) VALUES (2, 'Ремонт', NULL);\n"
    "INSERT INTO zv_Services (service_code, service_name, parent_code) VALUES (3, 'Уборка', 1);\n"
    "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) "
    "VALUES (1, 'Кровля', 7301, NULL);\n"
    "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) "
    "VALUES (2, 'Фундамент', 7301, NULL);\n"
    "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) "
    "VALUES (3, 'Кровельное покрытие', 7301, 1);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (1, 'Водоснабжение', 1, NULL);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (7, 'Электроснабжение', 1, NULL);\n";

// A book, the record shown, the field that names its parent and the stored row.
struct Book
{
    WindowFactory open;
    QString record;
    QString field;       // the parent's input
    QString caption;     // its label
    QString groupMark;   // a mark to untick before the parent can be chosen; empty for none
    QString stored;      // the stored parent of the record
};

Book bookNamed(const QString &name)
{
    if (name == QLatin1String("services"))
        return {makeWindow<DlgZvServices>, "1", "cmbParent", "Группа", "",
                "SELECT parent_code FROM zv_Services WHERE service_code = 1"};
    if (name == QLatin1String("elements"))
        return {makeWindow<DlgZvConstructions>, "3", "cmbParent", "Вид", "",
                "SELECT construction_parent_key FROM zv_constructions WHERE construction_key = 3"};
    return {makeWindow<DlgCallReasons>, "7", "cmbGroup", "Группа", "cbIsGroup",
            "SELECT is_group, group_key FROM zv_call_reasons WHERE reason_key = 7"};
}

} // namespace

class TestOwnParent : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixture);
    }

    void cleanup() { TestDb::closeMain(); }

    void refusedNamingTheField_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("parent");  // chosen in the field; empty: left as shown
        QTest::addColumn<QString>("other");   // the other user's write before "Ok"; empty for none
        QTest::addColumn<QString>("refusal");

        const QString itself = QStringLiteral("Запись не сохранена: в поле «%1» выбрана сама эта запись, «%2»: запись не "
                                              "может входить в саму себя. Выберите в поле «%1» другое значение или "
                                              "оставьте его пустым.");
        const QString below = QStringLiteral("Запись не сохранена: «%2», выбранное в поле «%1», само входит в эту "
                                             "запись: запись не может входить в свою подчинённую. Выберите в поле «%1» "
                                             "другое значение.");
        QTest::newRow("service as its own group")
            << "services" << "Содержание" << "" << itself.arg("Группа", "Содержание");
        QTest::newRow("service under a group that is its member now")
            << "services" << "Ремонт" << "UPDATE zv_Services SET parent_code = 1 WHERE service_code = 2"
            << below.arg("Группа", "Ремонт");
        QTest::newRow("element under a kind that is below it now")
            << "elements" << ""
            << "UPDATE zv_constructions SET construction_parent_key = 3 WHERE construction_key = 1"
            << below.arg("Вид", "Кровля");
        QTest::newRow("group made a reason of itself")
            << "reasons" << "Электроснабжение" << "" << itself.arg("Группа", "Электроснабжение");
    }

    void refusedNamingTheField()
    {
        QFETCH(QString, book);
        QFETCH(QString, parent);
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        const Book shown = bookNamed(book);
        const QStringList storedBefore = TestDb::rows(shown.stored);

        RefBook form(shown.open);
        DialogAnswerer answerer;
        QVERIFY(form.clickKey(shown.record));
        if (!shown.groupMark.isEmpty())
            form.tick(shown.groupMark);
        if (parent.isEmpty())
            form.type(QStringLiteral("edConstructionName"), QStringLiteral("Кровельное покрытие (мягкое)"));
        else
            QVERIFY(form.pick(shown.field, parent));
        if (!other.isEmpty()) {
            QString error;
            QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
            QVERIFY2(peer.isOpen(), qPrintable(error));
            QSqlQuery query(peer);
            QVERIFY2(query.exec(other), qPrintable(query.lastError().text()));
        }
        form.save();

        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Внимание!")});
        QCOMPARE(TestDb::rows(shown.stored), storedBefore);
        // The input stays for a correction, on the record shown.
        QCOMPARE(form.currentKey(), shown.record);
        QCOMPARE(form.text(shown.field), parent.isEmpty() ? QStringLiteral("Кровля") : parent);
    }

    // Another group, as it stands, is given.
    void anotherGroupIsGiven()
    {
        RefBook form(makeWindow<DlgZvServices>);
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("1"));
        QVERIFY(form.pick("cmbParent", "Ремонт"));
        form.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(TestDb::rows("SELECT parent_code FROM zv_Services WHERE service_code = 1"), QStringList{"2"});
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestOwnParent)
#include "tst_db_ownparent.moc"
