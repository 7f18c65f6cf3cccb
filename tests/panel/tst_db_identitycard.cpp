// The identity-document frame over a real database: a document typed in by the
// user is inserted, changed, loaded back and cleared; texts with quotes, percent
// signs and "%1" are stored exactly; failed writes are reported as failures.
#include "database.h"
#include "qdatelineedit.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "testdb.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtTest>

#include "poptesting.h"

namespace {

// Types a document into the frame with key presses, saves it, and reads the Identity_Cards row
// back with a separate query, so the widgets and the stored row are checked apart. Form holds the
// frame beside a plain line edit that takes the focus away, which is what completes a field.
// init() puts in cards 41 and 7 before each test and data row; the row counts of 2 and the new key
// 42 expected below follow from them. Error dialogs are counted among the application's top-level
// windows, so cleanup() has to remove them before the next test counts again.
struct Form
{
    // Both widgets are children of the window and are destroyed with it. The window is made active
    // because Qt gives the keyboard focus, and the focus events the fields react to, within the
    // active window.
    explicit Form(const QString &placeQuery = QString(), const QString &departmentQuery = QString())
    {
        auto *layout = new QVBoxLayout(&window);
        card = new QIdentityCardEdit(&window, placeQuery, departmentQuery);
        other = new QLineEdit(&window);
        layout->addWidget(card);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Replaces what the field holds: the old text is selected, the first key overwrites it, and
    // the move of the focus to the other field ends the entry. An empty text clears the field.
    void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        // One of the two casts gives null for a given field, since a combo box is not a line edit;
        // a combo's text is selected through its inner editor, so the combo has to be editable.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->lineEdit()->selectAll();
        // An empty text has no characters to type, so Delete is what removes the selected old
        // text.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        PopTesting::typeText(field, text);
        // Leaving the field makes it finish its text: "1.2.13" typed into the date stands as
        // "01.02.2013" only after this.
        other->setFocus();
    }

    // Kind, number, authority, date and department as a user enters them.
    void enter(const QString &kind, const QString &number, const QString &place, const QString &date,
               const QString &department)
    {
        // An empty kind leaves the combo as it was, unlike the empty texts below, which clear
        // their fields. A failed check here marks the test as failed but returns from enter()
        // only; the calling test goes on.
        if (!kind.isEmpty())
            QVERIFY(PopTesting::pickFromPopup(card->cmbType, kind));
        typeInto(card->edNumber, number);
        typeInto(card->cmbPlace, place);
        typeInto(card->edDate, date);
        typeInto(card->cmbDepartment, department);
    }

    QWidget window;
    QIdentityCardEdit *card;
    QLineEdit *other;
};

// A NULL and an empty text both come out as an empty QString, so the flags tell them apart. They
// start as false and are set from a row that was found, so a true flag also proves that the row
// exists.
struct StoredCard
{
    QString paperKey, number, place, date, department;
    bool placeNull = false, dateNull = false, departmentNull = false;
};

// Goes straight to the table and not through the frame, so a mistake the frame makes both in
// writing and in reading would still show. With no such row, or with an empty key, which makes the
// statement invalid, the result keeps its defaults.
StoredCard storedCard(const QString &key)
{
    StoredCard card;
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code "
                                  "FROM Identity_Cards WHERE Card_Key = %1")
                       .arg(key))
        && query.next()) {
        card.paperKey = query.value(0).toString();
        card.number = query.value(1).toString();
        card.place = query.value(2).toString();
        card.placeNull = query.value(2).isNull();
        // Brought to the form the date field shows, whatever form the driver returns: 2013-02-01
        // becomes "01.02.2013". A NULL gives an invalid date and so an empty text.
        card.date = query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        card.dateNull = query.value(3).isNull();
        card.department = query.value(4).toString();
        card.departmentNull = query.value(4).isNull();
    }
    return card;
}

// Counts the dialogs on screen; one that was closed but not yet deleted is left out.
int errorDialogs()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QErrDialog") && w->isVisible())
            ++count;
    }
    return count;
}

void closeErrorDialogs()
{
    // The loop runs over a list returned by value, so deleting a dialog does not disturb the
    // iteration.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QErrDialog"))
            delete w;
    }
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each test
// and each row of its _data() function; cleanupTestCase() runs once at the end.
class TestDbIdentityCard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void construction();
    void incompleteDocumentIsNotSaved_data();
    void incompleteDocumentIsNotSaved();
    void emptiedDocumentIsLetGo_data();
    void emptiedDocumentIsLetGo();
    void unreadDocumentKeepsItsKey();
    void newDocumentInsertedThenUpdated();
    void textsStoredExactly();
    void textsKeepTheirColumnLengths();
    void loadCardShowsStoredDocument();
    void loadEmptyKey();
    void clearListsEveryAuthority();
    void ownListQueries();
    void failedInsertKeepsNoKey();
    void updateOfMissingRowFails();
    void updateOfChangedRowFails();
};

void TestDbIdentityCard::init()
{
    TESTDB_OPEN();
    // The keys matter to the tests: a new document is expected to get 42, one above the highest
    // here. Card 7 has neither date nor department, which the test of a change by another user
    // relies on.
    TESTDB_EXEC("INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (1, '21', 'Паспорт гражданина РФ');\n"
                "INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (3, '07', 'Военный билет');\n"
                "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) "
                "VALUES (41, 1, '4500 123456', 'ОВД Центрального района', NULL, '770-001');\n"
                "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) "
                "VALUES (7, 3, 'АБ 7654321', 'Военкомат', NULL, NULL);\n");
}

void TestDbIdentityCard::cleanup()
{
    // Runs after a test that stopped at a failed check too, so its dialogs do not spoil the counts
    // of the next one.
    closeErrorDialogs();
}

void TestDbIdentityCard::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbIdentityCard::construction()
{
    Form form;
    QCOMPARE(form.card->objectName(), QStringLiteral("QIdentityCardEdit"));
    QCOMPARE(form.card->cmbType->count(), 2);
    // An item shows the code and the name together, while the value stored with a document is
    // Paper_Key: 1 for this kind, not 21.
    QVERIFY(form.card->cmbType->findText(QStringLiteral("21 Паспорт гражданина РФ")) >= 0);
    QCOMPARE(form.card->cmbType->currentIndex(), -1);
    QCOMPARE(form.card->cmbPlace->count(), 0);  // filled by the first clear()
    // 18 characters are typed and the field takes 16, so the last two digits, "23", are dropped.
    form.typeInto(form.card->edNumber, QStringLiteral("4500 1234567890123"));
    QCOMPARE(form.card->edNumber->text(), QStringLiteral("4500 12345678901"));
    QCOMPARE(form.card->focusProxy(), form.card->cmbType);
    QCOMPARE(form.card->lblPlace->text(), QStringLiteral("Выдан"));
}

void TestDbIdentityCard::incompleteDocumentIsNotSaved_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusal");
    // Each row leaves out one of the two required fields and fills in the other, so the refusal
    // can come from the missing one alone.
    QTest::newRow("no kind") << "" << "4500 000001" << "Выберите вид документа или очистите все поля документа.";
    QTest::newRow("no number") << "07 Военный билет" << ""
                               << "Введите серию и № документа или очистите все поля документа.";
}

// A document with an authority and a date but no kind or no number is refused, naming the
// field: nothing is written and the new document keeps no key.
void TestDbIdentityCard::incompleteDocumentIsNotSaved()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, refusal);
    Form form;
    // Starts a new document: the key is empty and the lists of authorities and departments are
    // filled.
    form.card->clear();
    form.enter(kind, number, QStringLiteral("Отдел"), QStringLiteral("1.2.13"), QString());
    QCOMPARE(form.card->missingField(), refusal);
    QString told;
    // Given a string, saveCard() puts the refusal there, in the same words missingField() returns.
    QVERIFY(!form.card->saveCard(&told));
    QCOMPARE(told, refusal);
    QVERIFY(form.card->cardKey.isEmpty());
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards")), QStringLiteral("2"));
}

// Every field emptied: a loaded document is let go (no key, its row as stored); a new one or
// a key whose row was not there writes nothing and keeps what it had.
void TestDbIdentityCard::emptiedDocumentIsLetGo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keptKey");
    // The first column is the key loaded, the second the key the frame must have after the save.
    QTest::newRow("loaded document") << "41" << "";
    QTest::newRow("new document") << "" << "";
    QTest::newRow("key without a row") << "999" << "999";
}

void TestDbIdentityCard::emptiedDocumentIsLetGo()
{
    QFETCH(QString, key);
    QFETCH(QString, keptKey);
    Form form;
    // An empty key and a key without a row both count as a successful read; false is for a read
    // the database refused.
    QVERIFY(form.card->loadCard(key));
    // Done here because enter() leaves the kind alone when it is given an empty one.
    form.card->cmbType->setCurrentIndex(-1);
    form.enter(QString(), QString(), QString(), QString(), QString());
    QVERIFY(form.card->isEmpty());
    QVERIFY(form.card->saveCard());
    QCOMPARE(form.card->cardKey, keptKey);
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards")), QStringLiteral("2"));
    // The loaded row must keep its number: letting the document go neither deletes nor blanks what
    // is stored.
    QCOMPARE(storedCard(QStringLiteral("41")).number, QStringLiteral("4500 123456"));
    QCOMPARE(errorDialogs(), 0);
}

// A document whose read fails shows nothing, keeps its key and tells its owner so; no
// dialog of its own (the owner tells the failure once, with the rest of its record).
void TestDbIdentityCard::unreadDocumentKeepsItsKey()
{
    Form form;
    // The lists of authorities and codes read; the document's own row does not.
    TESTDB_EXEC("ALTER TABLE Identity_Cards RENAME COLUMN Paper_Date TO Paper_Date_away");
    const bool read = form.card->loadCard(QStringLiteral("41"));
    // The column gets its name back before the first check, because a failed QVERIFY leaves the
    // function at once, and because the second load below needs it.
    TESTDB_EXEC("ALTER TABLE Identity_Cards RENAME COLUMN Paper_Date_away TO Paper_Date");
    QVERIFY(!read);
    QCOMPARE(form.card->cardKey, QStringLiteral("41"));
    QCOMPARE(form.card->edNumber->text(), QString());
    QCOMPARE(errorDialogs(), 0);
    // The same frame reads the document once the table is whole again, so a failed read does not
    // block a later one.
    QVERIFY(form.card->loadCard(QStringLiteral("41")));
    QCOMPARE(form.card->edNumber->text(), QStringLiteral("4500 123456"));
}

void TestDbIdentityCard::newDocumentInsertedThenUpdated()
{
    Form form;
    form.card->clear();
    form.enter(QStringLiteral("21 Паспорт гражданина РФ"), QStringLiteral("4510 998877"),
               QStringLiteral("Отделом УФМС по району Марьино"), QStringLiteral("1.2.13"), QString());
    QCOMPARE(form.card->edDate->text(), QStringLiteral("01.02.2013"));
    QVERIFY(form.card->saveCard());
    // The frame takes over the key of the inserted row; the second save below depends on it to
    // change that row and not add another.
    QCOMPARE(form.card->cardKey, QStringLiteral("42"));
    StoredCard stored = storedCard(QStringLiteral("42"));
    QCOMPARE(stored.paperKey, QStringLiteral("1"));
    QCOMPARE(stored.number, QStringLiteral("4510 998877"));
    QCOMPARE(stored.place, QStringLiteral("Отделом УФМС по району Марьино"));
    QCOMPARE(stored.date, QStringLiteral("01.02.2013"));
    QVERIFY(stored.departmentNull);
    QCOMPARE(errorDialogs(), 0);

    // Saving again changes the same row.
    form.typeInto(form.card->edNumber, QStringLiteral("4510 998878"));
    form.typeInto(form.card->cmbDepartment, QStringLiteral("770-093"));
    QVERIFY(form.card->saveCard());
    QCOMPARE(form.card->cardKey, QStringLiteral("42"));
    // Two cards from init() and the one inserted above; a second insert would make it 4.
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards")), QStringLiteral("3"));
    stored = storedCard(QStringLiteral("42"));
    QCOMPARE(stored.number, QStringLiteral("4510 998878"));
    QCOMPARE(stored.department, QStringLiteral("770-093"));
    QCOMPARE(stored.date, QStringLiteral("01.02.2013"));

    // Emptying the optional fields writes NULL.
    form.typeInto(form.card->cmbPlace, QString());
    // Cleared by a call and not by keys, so an empty date is stored as NULL without the field
    // being left by the user.
    form.card->edDate->clear();
    QVERIFY(form.card->saveCard());
    stored = storedCard(QStringLiteral("42"));
    QVERIFY(stored.placeNull);
    QVERIFY(stored.dateNull);
}

void TestDbIdentityCard::textsStoredExactly()
{
    Form form;
    form.card->clear();
    // The three texts hold what breaks a statement put together from strings. With chained arg()
    // calls the "%1" in the number would be replaced by a later value, and the quote in the
    // department would end its literal and let "--" turn the rest into a comment.
    const QString number = QStringLiteral("О'К %1 50%");
    const QString place = QStringLiteral("ОВД \"Д'Артаньян\" %2; 100%");
    const QString department = QStringLiteral("%1'--");
    form.enter(QStringLiteral("07 Военный билет"), number, place, QStringLiteral("31.12.2012"), department);
    QVERIFY(form.card->saveCard());
    QCOMPARE(errorDialogs(), 0);
    StoredCard stored = storedCard(form.card->cardKey);
    QCOMPARE(stored.number, number);
    QCOMPARE(stored.place, place);
    QCOMPARE(stored.department, department);
    QCOMPARE(stored.date, QStringLiteral("31.12.2012"));
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards")), QStringLiteral("3"));

    // And back into the frame unchanged.
    const QString key = form.card->cardKey;
    form.card->loadCard(key);
    // After loadCard() the fields show what came from the row, not what was typed.
    QCOMPARE(form.card->edNumber->text(), number);
    QCOMPARE(form.card->cmbPlace->currentText(), place);
    QCOMPARE(form.card->cmbDepartment->currentText(), department);
}

// Texts typed beyond their columns (authority 255, department 20 characters) are cut
// where the column ends, so the document is stored instead of refused.
void TestDbIdentityCard::textsKeepTheirColumnLengths()
{
    Form form;
    form.card->clear();
    // The authority is 260 Cyrillic letters, each two bytes in UTF-8, so the limit has to count
    // characters, not bytes: 255 stay. The department has 23 characters and loses its last three.
    form.enter(QStringLiteral("21 Паспорт гражданина РФ"), QStringLiteral("4510 998877"), QString(260, QChar(0x416)),
               QStringLiteral("1.2.13"), QStringLiteral("770-093-123456789012345"));
    QVERIFY(form.card->saveCard());
    QCOMPARE(errorDialogs(), 0);
    const StoredCard stored = storedCard(form.card->cardKey);
    QCOMPARE(stored.place, QString(255, QChar(0x416)));
    QCOMPARE(stored.department, QStringLiteral("770-093-123456789012"));
}

void TestDbIdentityCard::loadCardShowsStoredDocument()
{
    // Set before the frame loads the card, whose date init() left NULL.
    TESTDB_EXEC("UPDATE Identity_Cards SET Paper_Date = '2013-02-01' WHERE Card_Key = 41;");
    Form form;
    form.card->loadCard(QStringLiteral("41"));
    QCOMPARE(form.card->cardKey, QStringLiteral("41"));
    // The combo's code is Paper_Key, not the "21" shown in its text.
    QCOMPARE(form.card->cmbType->currentCode(), QStringLiteral("1"));
    QCOMPARE(form.card->edNumber->text(), QStringLiteral("4500 123456"));
    QCOMPARE(form.card->cmbPlace->currentText(), QStringLiteral("ОВД Центрального района"));
    QCOMPARE(form.card->edDate->text(), QStringLiteral("01.02.2013"));
    QCOMPARE(form.card->cmbDepartment->currentText(), QStringLiteral("770-001"));

    // A save without changes keeps the date of issue.
    QVERIFY(form.card->saveCard());
    // The date passes from the database to the field and back, so a mix-up of day and month would
    // show here as 02.01.2013.
    QCOMPARE(storedCard(QStringLiteral("41")).date, QStringLiteral("01.02.2013"));
    form.card->loadCard(QStringLiteral("41"));
    QCOMPARE(form.card->edDate->text(), QStringLiteral("01.02.2013"));

    // A key that is not stored leaves the inputs empty.
    form.card->loadCard(QStringLiteral("999"));
    // The fields still held card 41, so empty ones prove that a missing row clears them.
    QCOMPARE(form.card->cmbType->currentIndex(), -1);
    QCOMPARE(form.card->edNumber->text(), QString());
    QCOMPARE(errorDialogs(), 0);
}

void TestDbIdentityCard::loadEmptyKey()
{
    Form form;
    // Fills the fields first; otherwise the checks below would pass on a frame that was never
    // cleared.
    form.card->loadCard(QStringLiteral("41"));
    form.card->loadCard(QString());
    QVERIFY(form.card->cardKey.isEmpty());
    QCOMPARE(form.card->cmbType->currentIndex(), -1);
    QCOMPARE(form.card->edNumber->text(), QString());
    QCOMPARE(form.card->cmbPlace->currentText(), QString());
    QCOMPARE(form.card->edDate->text(), QString());
}

void TestDbIdentityCard::clearListsEveryAuthority()
{
    Form form;
    form.card->clear();
    QVERIFY(form.card->cmbPlace->findText(QStringLiteral("Военкомат")) >= 0);
    QVERIFY(form.card->cmbPlace->findText(QStringLiteral("ОВД Центрального района")) >= 0);
    const int row = form.card->cmbPlace->findText(QStringLiteral("Военкомат"));
    // An authority has no key of its own: its name serves as both text and code, taken from the
    // documents already stored.
    QCOMPARE(form.card->cmbPlace->codeAt(row), QStringLiteral("Военкомат"));
    // Filling the list chooses nothing, so a new document does not start with somebody else's
    // authority.
    QCOMPARE(form.card->cmbPlace->currentIndex(), -1);
    QVERIFY(form.card->cmbDepartment->findText(QStringLiteral("770-001")) >= 0);
}

void TestDbIdentityCard::ownListQueries()
{
    TESTDB_EXEC("CREATE TABLE t_places (place_name VARCHAR(100));\n"
                "INSERT INTO t_places VALUES ('ГУ МВД');\n");
    // Each query gives the text and the code, here the same column twice.
    Form form(QStringLiteral("SELECT place_name, place_name FROM t_places"),
              QStringLiteral("SELECT '000-000', '000-000'"));
    form.card->clear();
    // One item, although init() stored two authorities: the query given replaces the default list
    // and does not add to it.
    QCOMPARE(form.card->cmbPlace->count(), 1);
    QCOMPARE(form.card->cmbPlace->itemText(0), QStringLiteral("ГУ МВД"));
    QCOMPARE(form.card->cmbDepartment->itemText(0), QStringLiteral("000-000"));
}

void TestDbIdentityCard::failedInsertKeepsNoKey()
{
    // Makes the database refuse the number of card 7, so a complete document passes the frame's
    // own checks and fails at the insert.
    TESTDB_EXEC("CREATE UNIQUE INDEX identity_number_unique ON Identity_Cards (Paper_Number);");
    Form form;
    form.card->clear();
    form.enter(QStringLiteral("07 Военный билет"), QStringLiteral("АБ 7654321"), QString(), QString(), QString());
    QVERIFY(!form.card->saveCard());
    // A key kept from the failed insert would turn the next save into an update of a row that does
    // not exist.
    QVERIFY(form.card->cardKey.isEmpty());
    QVERIFY(errorDialogs() > 0);
    closeErrorDialogs();

    // Corrected, the next save inserts a new row rather than updating a missing one.
    form.typeInto(form.card->edNumber, QStringLiteral("АБ 7654322"));
    QVERIFY(form.card->saveCard());
    QCOMPARE(form.card->cardKey, QStringLiteral("42"));
    QCOMPARE(storedCard(QStringLiteral("42")).number, QStringLiteral("АБ 7654322"));
}

void TestDbIdentityCard::updateOfMissingRowFails()
{
    Form form;
    form.card->loadCard(QStringLiteral("7"));
    // Deletes the row behind the frame's back, so the update has nothing to change, which must
    // count as a failure.
    TESTDB_EXEC("DELETE FROM Identity_Cards WHERE Card_Key = 7;");
    form.typeInto(form.card->edNumber, QStringLiteral("АБ 0000001"));
    QVERIFY(!form.card->saveCard());
    QVERIFY(errorDialogs() > 0);
    // Card 41 alone is left; a save that fell back to an insert would make it 2.
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards")), QStringLiteral("1"));
}

// Another user's change of the loaded document (a NULL date set) is not overwritten.
void TestDbIdentityCard::updateOfChangedRowFails()
{
    Form form;
    form.card->loadCard(QStringLiteral("7"));
    // The frame loaded a NULL date, so the save has to treat NULL and a date as different, though
    // a plain SQL comparison with NULL gives neither true nor false.
    TESTDB_EXEC("UPDATE Identity_Cards SET Paper_Date = '2001-05-06' WHERE Card_Key = 7;");
    form.typeInto(form.card->edNumber, QStringLiteral("АБ 0000001"));
    QString refusal;
    QVERIFY(!form.card->saveCard(&refusal));
    QCOMPARE(refusal, QStringLiteral("Запись не сохранена: её изменил другой пользователь. Обновите список."));
    QCOMPARE(errorDialogs(), 0);  // the owner tells it
    // Without a string to fill, the same refusal is shown in a dialog. It also shows that the
    // first refusal did not make the frame accept the changed row as its own.
    QVERIFY(!form.card->saveCard());
    QVERIFY(errorDialogs() > 0);
    const StoredCard stored = storedCard(QStringLiteral("7"));
    QCOMPARE(stored.number, QStringLiteral("АБ 7654321"));
    QCOMPARE(stored.date, QStringLiteral("06.05.2001"));
    // The typed number stays in the field, so the user does not lose it with the refusal.
    QCOMPARE(form.card->edNumber->text(), QStringLiteral("АБ 0000001"));
}

VELMORA_TEST_MAIN(TestDbIdentityCard)
#include "tst_db_identitycard.moc"
