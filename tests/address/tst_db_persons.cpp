// The persons book: its list, the duplicate question, new and edited persons with their
// address and document rows (and another user's change of those rows meanwhile), the
// filter table, a save that the database refuses and texts stored exactly.
#include "fieldlimits.h"
#include "kladrtesting.h"
#include "refbookharness.h"

#include "dlgpersons.h"
#include "loadedrow.h"
#include "panelpersons.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qpopadrcombobox.h"
#include "qidentitycardedit.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

using namespace RefBookTest;
using namespace KladrTest;

namespace {

QString schema()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

WindowFactory persons(const QString &filterTable = QString())
{
    return [filterTable](QWidget *parent, const QString &code, bool notifySaved) -> QModMainWindow * {
        return new DlgPersons(parent, filterTable, code, notifySaved, schema());
    };
}

PanelPersons *panelOf(const RefBook &book)
{
    return qobject_cast<PanelPersons *>(book.panel);
}

// Иванов Иван Иванович, born 05.03.1980, with passport 7; Сидорова Анна without a
// middle name.
const char *const fixture =
    "INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (1, '21', 'Паспорт');\n"
    "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) "
    "VALUES (7, 1, '1900 000007', 'ОВД', '2000-01-01', '350-001');\n"
    "INSERT INTO Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, "
    "Card_Key) VALUES (1, 'Иванов', 'Иван', 'Иванович', '1980-03-05', 1, NULL, 7);\n"
    "INSERT INTO Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, "
    "Card_Key) VALUES (3, 'Сидорова', 'Анна', NULL, NULL, 0, NULL, NULL);\n";

int count(const QString &table)
{
    return RefBook::value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Person 1 lives at Addresses row 5 (no building, no room).
const char *const addressFixture =
    "INSERT INTO Addresses (Address_Key, Street_Code, House, Flat, Postal_Index, Address) VALUES "
    "(5, '35001001000000100', '12', '5', '165300', 'Березовск г, Ленина ул, д. 12, кв. 5');\n"
    "UPDATE Persons SET Address_Key = 5 WHERE Person_Key = 1;\n";

// User B, on a connection of its own, runs `sql` while A has a person on screen.
void asUserB(const QString &sql)
{
    QString error;
    QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(other.isOpen(), qPrintable(error));
    QSqlQuery query(other);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

// A's edit of person 1: the middle name, the flat of the address and the document number.
void editPersonOne(RefBook &book, const QString &flat, const QString &number)
{
    PanelPersons *panel = panelOf(book);
    book.type("edMiddleName", QStringLiteral("Ильич"));
    panel->adrAddress->setAddressCodes(Demo::lenina, QStringLiteral("12"), QString(), flat, QString());
    RefBook::type(panel->edIdentityCard->edNumber, number);
}

void typeNames(RefBook &book, const QString &surname, const QString &firstName, const QString &middleName)
{
    book.type("edName", surname);
    book.type("edFirstName", firstName);
    if (!middleName.isEmpty())
        book.type("edMiddleName", middleName);
}

} // namespace

class TestPersons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Files files;
        QVERIFY(files.valid);
        QVERIFY(kladrTables.load(files.path()));
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixture);
    }

    void cleanup() { TestDb::closeMain(); }

    void formAndList()
    {
        RefBook book(persons());
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Физические лица"));
        QCOMPARE(book.window->windowModality(), Qt::WindowModal);
        QCOMPARE(book.list(), QStringList({"Иванов Иван Иванович|1", "Сидорова Анна|3"}));
        QCOMPARE(book.items("cmbSex"), QStringList({"женский", "мужской"}));
        PanelPersons *panel = panelOf(book);
        QCOMPARE(panel->lblList->text(), QStringLiteral("ФИО"));
        QCOMPARE(panel->lblName->text(), QStringLiteral("Фамилия"));
        QCOMPARE(panel->adrAddress->options, int(QAddressLineEdit::ButtonTakesFocus));
        QCOMPARE(panel->edName->textFlags(), 3);
        FieldLimits::tryLongTexts(panel->edName, 50);
    }

    void requiredNames_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("message");
        QTest::newRow("surname") << "" << "Пётр" << "Введите фамилию";
        QTest::newRow("first name") << "Петров" << "" << "Введите имя";
    }

    void requiredNames()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, message);
        RefBook book(persons());
        DialogAnswerer answerer;
        typeNames(book, surname, firstName, QString());
        book.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(count("Persons"), 2);
    }

    void duplicateQuestion_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("words");  // empty: no question
        QTest::newRow("names alone") << "Иван" << "" << "" << false << "фамилией, именем";
        QTest::newRow("names and birth date") << "Иван" << "" << "05.03.1980" << false
                                              << "фамилией, именем, датой рождения";
        QTest::newRow("another middle name") << "Иван" << "Петрович" << "" << false << "";
        QTest::newRow("another first name") << "Илья" << "" << "" << false << "";
        QTest::newRow("middle name and birth date") << "Иван" << "Иванович" << "05.03.1980" << false
                                                    << "фамилией, именем, отчеством, датой рождения";
        QTest::newRow("and the document") << "Иван" << "Иванович" << "05.03.1980" << true
                                          << "фамилией, именем, отчеством, датой рождения, паспортными данными";
        QTest::newRow("another birth date") << "Иван" << "Иванович" << "06.03.1980" << false << "";
    }

    // A new person with the names of a stored one is asked about, by what else matches;
    // Yes adds the new person.
    void duplicateQuestion()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, middleName);
        QFETCH(QString, birthDate);
        QFETCH(bool, document);
        QFETCH(QString, words);
        RefBook book(persons());
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        typeNames(book, QStringLiteral("Иванов"), firstName, middleName);
        if (!birthDate.isEmpty())
            book.type("edBirthDate", birthDate);
        if (document)
            panelOf(book)->edIdentityCard->loadCard(QStringLiteral("7"));
        book.save();
        if (words.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
        } else {
            QCOMPARE(answerer.titles, QStringList{"Проверка дублей"});
            QCOMPARE(answerer.texts, QStringList{"В базе физических лиц уже имеется человек с такими " + words
                                                 + ". Добавить нового человека в базу физических лиц?"});
        }
        QCOMPARE(count("Persons"), 3);
        QCOMPARE(RefBook::value("SELECT MAX(Person_Key) FROM Persons"), QStringLiteral("4"));
        QVERIFY(book.isOpen());
    }

    // No: nothing is written. Where a caller waits for a person (notification mode), the
    // stored person is the one meant: the window closes with its key. The book opened on its
    // own stays open with what was typed.
    void answerNoTakesTheStoredPerson_data()
    {
        QTest::addColumn<bool>("notifySaved");
        QTest::newRow("caller waits") << true;
        QTest::newRow("book alone") << false;
    }

    void answerNoTakesTheStoredPerson()
    {
        QFETCH(bool, notifySaved);
        RefBook book(persons(), QString(), notifySaved);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::No);
        typeNames(book, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"));
        panelOf(book)->adrAddress->setAddressCodes(Demo::lenina, QStringLiteral("1"), QString(), QString(), QString());
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Проверка дублей"});
        QCOMPARE(count("Persons"), 2);
        QCOMPARE(count("Addresses"), 0);
        if (notifySaved) {
            QCOMPARE(saved.count(), 1);
            QCOMPARE(saved.first().first().toString(), QStringLiteral("1"));
            QTRY_VERIFY(!book.isOpen());
            return;
        }
        QCOMPARE(saved.count(), 0);
        QApplication::processEvents();
        QVERIFY(book.isOpen());
        QCOMPARE(panelOf(book)->edName->text(), QStringLiteral("Иванов"));
        QCOMPARE(panelOf(book)->edFirstName->text(), QStringLiteral("Иван"));
    }

    // A listed person is updated under its key without any question.
    void editingNeverAsks()
    {
        RefBook book(persons(), QString(), true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        QCOMPARE(book.text("edBirthDate"), QStringLiteral("05.03.1980"));
        QCOMPARE(book.text("cmbSex"), QStringLiteral("мужской"));
        QCOMPARE(panelOf(book)->edIdentityCard->edNumber->text(), QStringLiteral("1900 000007"));
        book.type("edMiddleName", QStringLiteral("Ильич"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(count("Persons"), 2);
        QCOMPARE(RefBook::rows("SELECT Middle_Name, Card_Key, Sex_Key FROM Persons WHERE Person_Key = 1"),
                 QStringList{"Ильич|7|1"});
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().first().toString(), QStringLiteral("1"));
    }

    // The list of a filter table holds the persons that the table names.
    void filterTable()
    {
        TESTDB_EXEC("CREATE TABLE person_refs (Person_Key INTEGER);\n"
                    "INSERT INTO person_refs (Person_Key) VALUES (3);\n"
                    "INSERT INTO person_refs (Person_Key) VALUES (3);\n");
        RefBook book(persons(QStringLiteral("person_refs")));
        QCOMPARE(book.list(), QStringList({"Сидорова Анна|3"}));
        RefBook refused(persons(QStringLiteral("person_refs; DROP TABLE Persons")));
        QCOMPARE(refused.list().size(), 2);  // no such name: the whole book
    }

    // Without an address or a document the person's keys are NULL and no row is written
    // for them; the birth date goes in as a date and comes back as shown.
    void newPersonWithoutAddressOrDocument()
    {
        RefBook book(persons());
        DialogAnswerer answerer;
        typeNames(book, QStringLiteral("петров"), QStringLiteral("пётр"), QString());
        book.type("edBirthDate", QStringLiteral("7.11.1972"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Person_Key, Second_Name, First_Name, Middle_Name, Sex_Key, Address_Key, "
                               "Card_Key FROM Persons WHERE Person_Key = 4"),
                 QStringList{"4|Петров|Пётр||||"});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM Persons WHERE Birth_Date = '1972-11-07'"), QStringLiteral("1"));
        QCOMPARE(count("Addresses"), 0);
        QCOMPARE(count("Identity_Cards"), 1);
        QVERIFY(book.clickKey("4"));
        QCOMPARE(book.text("edBirthDate"), QStringLiteral("07.11.1972"));
        QCOMPARE(book.list().at(1), QStringLiteral("Петров Пётр|4"));
    }

    // A birth date that does not exist, as the date field keeps it for a correction, is
    // refused at every "Ok" with a message naming it: the person is never saved without
    // the date typed, a new one or a listed one.
    void impossibleBirthDate_data()
    {
        QTest::addColumn<QString>("person");
        QTest::newRow("new person") << "";
        QTest::newRow("listed person") << "1";
    }

    void impossibleBirthDate()
    {
        QFETCH(QString, person);
        const QStringList stored = RefBook::rows("SELECT * FROM Persons ORDER BY 1");
        RefBook book(persons());
        DialogAnswerer answerer;
        if (person.isEmpty())
            typeNames(book, QStringLiteral("Петров"), QStringLiteral("Пётр"), QString());
        else
            QVERIFY(book.clickKey(person));
        static_cast<QLineEdit *>(panelOf(book)->edBirthDate)->setText(QStringLiteral("31.02.1990"));
        const QString message = QStringLiteral("Даты 31.02.1990 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.");
        for (int attempt = 1; attempt <= 2; ++attempt) {
            book.save();
            QCOMPARE(answerer.texts.size(), attempt);
            QCOMPARE(answerer.texts.last(), message);
            QCOMPARE(RefBook::rows("SELECT * FROM Persons ORDER BY 1"), stored);
            QCOMPARE(book.text("edBirthDate"), QStringLiteral("31.02.1990"));
        }
        QCOMPARE(answerer.titles, (QStringList{"Ошибка ввода", "Ошибка ввода"}));
    }

    // A person with an address and a passport: both rows written first, the person names
    // them, and all of it loads back.
    void newPersonWithAddressAndDocument()
    {
        RefBook book(persons());
        DialogAnswerer answerer;
        typeNames(book, QStringLiteral("Орлова"), QStringLiteral("Вера"), QStringLiteral("Павловна"));
        QVERIFY(book.pick("cmbSex", QStringLiteral("женский")));
        PanelPersons *panel = panelOf(book);
        panel->adrAddress->setAddressCodes(Demo::mira, QStringLiteral("27"), QString(), QStringLiteral("3"),
                                           QString());
        panel->edIdentityCard->cmbType->select(QStringLiteral("1"));
        RefBook::type(panel->edIdentityCard->edNumber, QStringLiteral("1901 222333"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Sex_Key, Address_Key, Card_Key FROM Persons WHERE Person_Key = 4"),
                 QStringList{"0|1|8"});
        QCOMPARE(RefBook::rows("SELECT Street_Code, House, Flat, Address FROM Addresses"),
                 QStringList{Demo::mira + "|27|3|Березовск г, Мира пр-кт, д. 27, кв. 3"});
        QCOMPARE(panel->adrAddress->addressKey, QString());  // the form is clear for the next one

        QVERIFY(book.clickKey("4"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 27, кв. 3"));
        QCOMPARE(panel->adrAddress->addressKey, QStringLiteral("1"));
        QCOMPARE(panel->edIdentityCard->edNumber->text(), QStringLiteral("1901 222333"));
        QCOMPARE(book.text("cmbSex"), QStringLiteral("женский"));
    }

    // An address emptied by the field's "X" is no longer the person's: the person row stops
    // naming the old Addresses row, which stays. Esc in the dialog before is "Отмена": the
    // address as it was.
    void addressEmptiedByItsButton()
    {
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House, Flat, Postal_Index, Address) VALUES "
                    "(5, '35001001000000100', '12', '5', '165300', 'Березовск г, Ленина ул, д. 12, кв. 5');\n"
                    "UPDATE Persons SET Address_Key = 5 WHERE Person_Key = 1;\n");
        RefBook book(persons());
        DialogAnswerer answerer;
        PanelPersons *panel = panelOf(book);
        QVERIFY(book.clickKey("1"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 5"));
        QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
        QAddressDialog *dialog = panel->adrAddress->findChild<QAddressDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClick(dialog->edHouse, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 5"));
        QTest::mouseClick(panel->adrAddress->pbClear, Qt::LeftButton);
        QCOMPARE(panel->adrAddress->edAddress->text(), QString());
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Address_Key FROM Persons WHERE Person_Key = 1"), QStringList{""});
        QCOMPARE(count("Addresses"), 1);
        QVERIFY(book.clickKey("1"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QString());
        QCOMPARE(panel->adrAddress->addressKey, QString());
    }

    void unlistedStreetKept_data()
    {
        QTest::addColumn<bool>("classifier");
        QTest::addColumn<QString>("action");  // "ok", "dialog" (OK in it), "flat" (flat 7 in it)
        QTest::addColumn<QString>("stored");  // code|house|flat|index|text afterwards
        const QString code = QStringLiteral("35001001000099900|5|");
        const QString kept = code + "|165300|Березовск г, Несуществующая ул, д. 5";
        const QString flat = code + "7|165300|Березовск г, Несуществующая ул, д. 5, кв. 7";
        for (const bool classifier : {true, false}) {
            const char *name = classifier ? "street the classifier lacks" : "no classifier loaded";
            QTest::addRow("%s, Ok", name) << classifier << "ok" << kept;
            QTest::addRow("%s, Ok in the dialog", name) << classifier << "dialog" << kept;
            QTest::addRow("%s, flat changed in the dialog", name) << classifier << "flat" << flat;
        }
    }

    // An address whose street the classifier does not list (no longer, or no classifier
    // at all) is shown and kept as stored: Ok on the unchanged form, and Ok in the
    // unchanged dialog, store nothing different; a flat changed in the dialog keeps the
    // street's code and the place of the stored text.
    void unlistedStreetKept()
    {
        QFETCH(bool, classifier);
        QFETCH(QString, action);
        QFETCH(QString, stored);
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House, Postal_Index, Address) VALUES "
                    "(6, '35001001000099900', '5', '165300', 'Березовск г, Несуществующая ул, д. 5');\n"
                    "UPDATE Persons SET Address_Key = 6 WHERE Person_Key = 1;\n");
        // The book reads the classifier of the run; it is loaded again whatever happens here.
        Files files;
        QVERIFY(files.valid);
        struct Reload
        {
            QString folder;
            ~Reload() { kladrTables.load(folder); }
        } reload{files.path()};
        if (!classifier)
            kladrTables.clear();

        RefBook book(persons());
        DialogAnswerer answerer;
        PanelPersons *panel = panelOf(book);
        QVERIFY(book.clickKey("1"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Несуществующая ул, д. 5"));
        if (action != QLatin1String("ok")) {
            QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
            QAddressDialog *dialog = panel->adrAddress->findChild<QAddressDialog *>();
            QVERIFY(dialog && dialog->isVisible());
            if (classifier)
                QCOMPARE(dialog->cmbCity->currentText(), QStringLiteral("Березовск г"));
            QCOMPARE(dialog->edCode->text(), QStringLiteral("35001001000099900"));
            if (action == QLatin1String("flat"))
                RefBook::type(dialog->edFlat, QStringLiteral("7"));
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        }
        book.save();
        // Without its files the classifier is not read, which the dialog says once.
        QCOMPARE(answerer.titles, !classifier && action != QLatin1String("ok") ? QStringList{"Адрес"} : QStringList());
        QCOMPARE(RefBook::rows("SELECT Street_Code, House, Flat, Postal_Index, Address FROM Addresses"),
                 QStringList{stored});
        QCOMPARE(RefBook::rows("SELECT Address_Key FROM Persons WHERE Person_Key = 1"), QStringList{"6"});
        QVERIFY(book.clickKey("1"));
        QCOMPARE(panel->adrAddress->edAddress->text(), stored.section(QLatin1Char('|'), 4));
    }

    // The book reads the classifier from its folder when it opens: a damaged file leaves
    // the address lists empty, and the address dialog tells it once, naming the file and
    // what to do; a missing folder the same.
    void unreadClassifierIsTold_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("words");
        QTest::newRow("street.dbf cut short") << false << "Файл «%1/street.dbf»: файл повреждён";
        QTest::newRow("no folder") << true << "Файл «%1/kladr.dbf»: папки «%1» нет";
    }

    void unreadClassifierIsTold()
    {
        QFETCH(bool, missing);
        QFETCH(QString, words);
        Files damaged({"--variant", "truncated", "--file", "street"});
        QVERIFY(damaged.valid);
        const QString folder = missing ? damaged.file(QStringLiteral("нет")) : damaged.path();
        // The classifier of the run is loaded again whatever happens here.
        Files sound;
        QVERIFY(sound.valid);
        struct Reload
        {
            QString folder;
            QString setting;
            ~Reload()
            {
                kladrPath = setting;
                kladrTables.clear();
                kladrTables.load(folder);
            }
        } reload{sound.path(), kladrPath};
        kladrTables.clear();
        kladrPath = folder;

        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        DialogAnswerer answerer;
        QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
        QAddressDialog *dialog = panel->adrAddress->findChild<QAddressDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->cmbRegion->count(), 0);
        QCOMPARE(answerer.titles, QStringList{"Адрес"});
        QVERIFY2(answerer.texts.value(0).startsWith(QStringLiteral("Классификатор адресов КЛАДР не прочитан")),
                 qPrintable(answerer.texts.value(0)));
        QVERIFY2(answerer.texts.value(0).contains(words.arg(folder)), qPrintable(answerer.texts.value(0)));
        QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        // Told once: the next opening of the dialog says nothing more.
        QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
        QCOMPARE(answerer.titles.size(), 1);
    }

    // A save that the database refuses leaves nothing written and the keys as they were,
    // so that the next save writes fresh rows instead of updating rows that are gone.
    void refusedSaveThenRetried()
    {
        if (TestDb::isPostgres()) {
            TESTDB_EXEC("CREATE FUNCTION refuse_person() RETURNS trigger AS $$\n"
                        "BEGIN RAISE EXCEPTION 'person refused'; END;\n"
                        "$$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_person BEFORE INSERT ON Persons FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_person();\n");
        } else {
            TESTDB_EXEC("CREATE TRIGGER refuse_person BEFORE INSERT ON Persons "
                        "BEGIN SELECT RAISE(ABORT, 'person refused'); END;\n");
        }
        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        {
            DialogAnswerer answerer;
            typeNames(book, QStringLiteral("Орлова"), QStringLiteral("Вера"), QString());
            panel->adrAddress->setAddressCodes(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
            panel->edIdentityCard->cmbType->select(QStringLiteral("1"));
            RefBook::type(panel->edIdentityCard->edNumber, QStringLiteral("1901 222333"));
            book.save();
            QTRY_VERIFY(answerer.titles.contains(QStringLiteral("database error")));
        }
        QCOMPARE(count("Persons"), 2);
        QCOMPARE(count("Addresses"), 0);
        QCOMPARE(count("Identity_Cards"), 1);
        QCOMPARE(panel->adrAddress->addressKey, QString());
        QCOMPARE(panel->edIdentityCard->cardKey, QString());
        QCOMPARE(book.text("edName"), QStringLiteral("Орлова"));  // the form keeps what was typed

        TESTDB_EXEC(TestDb::isPostgres() ? "DROP TRIGGER refuse_person ON Persons;" : "DROP TRIGGER refuse_person;");
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Address_Key, Card_Key FROM Persons WHERE Person_Key = 4"),
                 QStringList{"1|8"});
        QCOMPARE(RefBook::rows("SELECT Address_Key, House FROM Addresses"), QStringList{"1|12"});
        QCOMPARE(RefBook::rows("SELECT Paper_Number FROM Identity_Cards WHERE Card_Key = 8"),
                 QStringList{"1901 222333"});
    }

    void rowsOfAnotherUser_data()
    {
        QTest::addColumn<QString>("peer");     // what user B does after A loaded person 1
        QTest::addColumn<QString>("refusal");  // "" when A's save goes through
        QTest::addColumn<QString>("kept");     // counts B's row as B left it
        QTest::addColumn<QString>("keptCount");
        const QString changed = changedMeanwhileText();
        const QString deleted = deletedMeanwhileText();
        QTest::newRow("address changed") << "UPDATE Addresses SET Flat = '9' WHERE Address_Key = 5" << changed
                                         << "SELECT COUNT(*) FROM Addresses WHERE Flat = '9'" << "1";
        QTest::newRow("address part set where none was")
            << "UPDATE Addresses SET Building = 'А' WHERE Address_Key = 5" << changed
            << "SELECT COUNT(*) FROM Addresses WHERE Building = 'А' AND Flat = '5'" << "1";
        QTest::newRow("address removed") << "DELETE FROM Addresses WHERE Address_Key = 5" << deleted
                                         << "SELECT COUNT(*) FROM Addresses" << "0";
        QTest::newRow("document changed")
            << "UPDATE Identity_Cards SET Paper_Place = 'УФМС' WHERE Card_Key = 7" << changed
            << "SELECT COUNT(*) FROM Identity_Cards WHERE Paper_Place = 'УФМС' AND Paper_Number = '1900 000007'"
            << "1";
        QTest::newRow("document date changed")
            << "UPDATE Identity_Cards SET Paper_Date = '2000-01-02' WHERE Card_Key = 7" << changed
            << "SELECT COUNT(*) FROM Identity_Cards WHERE Paper_Date = '2000-01-02'" << "1";
        QTest::newRow("document removed") << "DELETE FROM Identity_Cards WHERE Card_Key = 7" << deleted
                                          << "SELECT COUNT(*) FROM Identity_Cards" << "0";
        QTest::newRow("address columns of the FIAS field")
            << "UPDATE Addresses SET FIAS_Region_Code = 'r' WHERE Address_Key = 5" << ""
            << "SELECT COUNT(*) FROM Addresses WHERE FIAS_Region_Code = 'r' AND Flat = '8'" << "1";
    }

    // The address and document rows are written only as A loaded them: another user's
    // change or removal of either refuses the whole save (nothing of it is written), B's
    // values stay and A's input stays in the form under the same keys.
    void rowsOfAnotherUser()
    {
        QFETCH(QString, peer);
        QFETCH(QString, refusal);
        QFETCH(QString, kept);
        QFETCH(QString, keptCount);
        TESTDB_EXEC(addressFixture);
        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        asUserB(peer);
        editPersonOne(book, QStringLiteral("8"), QStringLiteral("1900 000008"));
        book.save();
        QCOMPARE(RefBook::value(kept), keptCount);
        const QString written = RefBook::value(
            "SELECT COUNT(*) FROM Persons P JOIN Addresses A ON A.Address_Key = P.Address_Key JOIN Identity_Cards C "
            "ON C.Card_Key = P.Card_Key WHERE P.Middle_Name = 'Ильич' AND A.Flat = '8' AND C.Paper_Number = "
            "'1900 000008'");
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(written, QStringLiteral("1"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(RefBook::rows("SELECT Middle_Name, Address_Key, Card_Key FROM Persons WHERE Person_Key = 1"),
                 QStringList{"Иванович|5|7"});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM Addresses WHERE Flat = '8'"), QStringLiteral("0"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM Identity_Cards WHERE Paper_Number = '1900 000008'"),
                 QStringLiteral("0"));
        QCOMPARE(book.text("edMiddleName"), QStringLiteral("Ильич"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 8"));
        QCOMPARE(panel->edIdentityCard->edNumber->text(), QStringLiteral("1900 000008"));
        QCOMPARE(panel->adrAddress->addressKey, QStringLiteral("5"));
        QCOMPARE(panel->edIdentityCard->cardKey, QStringLiteral("7"));
    }

    // What A's save stored is what A's next save of the same person expects; a refused
    // save leaves A's next save expecting the rows as loaded.
    void rowsSavedTwice()
    {
        TESTDB_EXEC(addressFixture);
        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        editPersonOne(book, QStringLiteral("8"), QStringLiteral("1900 000008"));
        QVERIFY(panel->saveRecord());
        editPersonOne(book, QStringLiteral("9"), QStringLiteral("1900 000009"));
        QVERIFY(panel->saveRecord());
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows("SELECT Address_Key, Flat FROM Addresses"), QStringList{"5|9"});
        QCOMPARE(RefBook::rows("SELECT Card_Key, Paper_Number, Paper_Place FROM Identity_Cards"),
                 QStringList{"7|1900 000009|ОВД"});

        // Refused by the person row, which B changed: the rows' writes went with the
        // rollback, and once B's change is undone A's save goes through.
        asUserB("UPDATE Persons SET Sex_Key = 0 WHERE Person_Key = 1");
        editPersonOne(book, QStringLiteral("10"), QStringLiteral("1900 000010"));
        QVERIFY(!panel->saveRecord());
        QCOMPARE(answerer.texts, QStringList{changedMeanwhileText()});
        QCOMPARE(RefBook::rows("SELECT Address_Key, Flat FROM Addresses"), QStringList{"5|9"});
        asUserB("UPDATE Persons SET Sex_Key = 1 WHERE Person_Key = 1");
        QVERIFY(panel->saveRecord());
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(RefBook::rows("SELECT Address_Key, Flat FROM Addresses"), QStringList{"5|10"});
        QCOMPARE(RefBook::rows("SELECT Paper_Number FROM Identity_Cards"), QStringList{"1900 000010"});
    }

    void textsLongerThanTheirColumns_data()
    {
        QTest::addColumn<QString>("field");  // its object name
        QTest::addColumn<bool>("inDialog");  // in the dialog "Адрес" of "..."
        QTest::addColumn<int>("length");     // what its column holds
        QTest::addColumn<QString>("refusal");
        // A text 8 characters longer than the column.
        const auto refusal = [](const QString &field, int length) {
            return QStringLiteral("Поле %1 вмещает не более %2 знаков, а введено %3. Сократите текст.")
                .arg(field)
                .arg(length)
                .arg(length + 8);
        };
        QTest::newRow("postal index") << "edPostalIndex" << true << 50 << refusal("«Индекс» адреса", 50);
        QTest::newRow("flat") << "edFlat" << true << 50 << refusal("«Квартира» адреса", 50);
        QTest::newRow("address line") << "edAddress" << false << 255 << refusal("«Адрес»", 255);
        QTest::newRow("middle name") << "edMiddleName" << false << 50 << refusal("«Отчество»", 50);
        QTest::newRow("document number") << "edNumber" << false << 16 << refusal("«Серия и № документа»", 16);
        QTest::newRow("issued by") << "cmbPlace" << false << 255 << refusal("«Выдан»", 255);
        QTest::newRow("department code") << "cmbDepartment" << false << 20 << refusal("«Код подразделения»", 20);
    }

    // Every text field of the window and of its address dialog takes no more than its
    // column holds, on both databases: a longer paste is refused whole, typing stops at the
    // limit; a longer text the program put in (a row stored before the limit) refuses the
    // save, naming the field and the length, and nothing is written.
    void textsLongerThanTheirColumns()
    {
        QFETCH(QString, field);
        QFETCH(bool, inDialog);
        QFETCH(int, length);
        QFETCH(QString, refusal);
        RefBook book(persons());
        DialogAnswerer answerer;
        PanelPersons *panel = panelOf(book);
        typeNames(book, QStringLiteral("Орлова"), QStringLiteral("Вера"), QString());
        panel->adrAddress->setAddressCodes(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        panel->edIdentityCard->cmbType->select(QStringLiteral("1"));
        RefBook::type(panel->edIdentityCard->edNumber, QStringLiteral("1901 222333"));
        QWidget *host = panel;
        QAddressDialog *dialog = nullptr;
        if (inDialog) {
            QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
            dialog = panel->adrAddress->findChild<QAddressDialog *>();
            QVERIFY(dialog && dialog->isVisible());
            host = dialog;
        }
        QWidget *widget = host->findChild<QWidget *>(field);
        auto *combo = qobject_cast<QComboBox *>(widget);
        QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(widget);
        FieldLimits::tryLongTexts(edit, length);
        if (QTest::currentTestFailed())
            return;

        const QString stored = QString(length + 8, QLatin1Char('7'));
        edit->setText(stored);
        if (dialog)
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        book.save();
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(count("Persons"), 2);
        QCOMPARE(count("Addresses"), 0);
        QCOMPARE(count("Identity_Cards"), 1);
        if (!dialog)
            QCOMPARE(edit->text(), stored);
    }

    // Names reach the database exactly as typed: quotes and "%N" markers included.
    void textsStoredExactly()
    {
        RefBook book(persons());
        DialogAnswerer answerer;
        typeNames(book, QStringLiteral("Кор'Тест %1"), QStringLiteral("Ан%2на"), QStringLiteral("О'Ли %9"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Second_Name, First_Name, Middle_Name FROM Persons WHERE Person_Key = 4"),
                 QStringList{"Кор'Тест %1|Ан%2на|О'Ли %9"});
        // The duplicate check finds the same texts again.
        answerer.queue(QMessageBox::No);
        typeNames(book, QStringLiteral("Кор'Тест %1"), QStringLiteral("Ан%2на"), QString());
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Проверка дублей"});
    }

    // A copy is a person with address and document rows of its own.
    void copyGetsItsOwnRows()
    {
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House) VALUES (5, '35001001000000100', '12');\n"
                    "UPDATE Persons SET Address_Key = 5 WHERE Person_Key = 1;\n");
        RefBook book(persons());
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        book.copy();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Second_Name, Address_Key, Card_Key FROM Persons WHERE Person_Key = 4"),
                 QStringList{"Иванов (копия)|6|8"});
        QCOMPARE(RefBook::rows("SELECT Address_Key, Street_Code, House FROM Addresses ORDER BY 1"),
                 QStringList({"5|35001001000000100|12", "6|35001001000000100|12"}));
        QCOMPARE(RefBook::rows("SELECT Paper_Number FROM Identity_Cards ORDER BY Card_Key"),
                 QStringList({"1900 000007", "1900 000007"}));
        QCOMPARE(RefBook::rows("SELECT Address_Key, Card_Key FROM Persons WHERE Person_Key = 1"),
                 QStringList{"5|7"});
    }

    // Deleting a person leaves its address and document rows.
    void deletionKeepsAddressAndDocument()
    {
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House) VALUES (5, '35001001000000100', '12');\n"
                    "UPDATE Persons SET Address_Key = 5 WHERE Person_Key = 1;\n");
        RefBook book(persons());
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        QVERIFY(book.clickKey("1"));
        QCOMPARE(panelOf(book)->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12"));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(answerer.texts, QStringList{"Удалить запись «Иванов Иван Иванович» из справочника?"});
        QCOMPARE(count("Persons"), 1);
        QCOMPARE(count("Addresses"), 1);
        QCOMPARE(count("Identity_Cards"), 1);
    }

    // A document emptied (Ctrl+A, Backspace) while another field of the person changes in
    // the same Ok: a document that keeps its kind but lost its number is refused, naming the
    // field, nothing of the save stored and the input kept; one emptied in every field is
    // let go (the person names no document, its row stays), the other change stored with it.
    void emptiedDocument_data()
    {
        QTest::addColumn<bool>("everyField");
        QTest::newRow("number emptied") << false;
        QTest::newRow("every field emptied") << true;
    }

    void emptiedDocument()
    {
        QFETCH(bool, everyField);
        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        QIdentityCardEdit *card = panel->edIdentityCard;
        QVERIFY(book.clickKey("1"));
        QCOMPARE(card->edNumber->text(), QStringLiteral("1900 000007"));
        book.type("edMiddleName", QStringLiteral("Ильич"));
        card->edNumber->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(card->edNumber, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(card->edNumber, Qt::Key_Backspace);
        if (everyField) {
            for (QComboBox *combo : {static_cast<QComboBox *>(card->cmbType), static_cast<QComboBox *>(card->cmbPlace),
                                     static_cast<QComboBox *>(card->cmbDepartment)}) {
                combo->setFocus(Qt::OtherFocusReason);
                combo->lineEdit()->selectAll();
                QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
                QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            }
            RefBook::type(card->edDate, QString());
        }
        QApplication::processEvents();
        DialogAnswerer answerer;
        book.save();
        if (!everyField) {
            QCOMPARE(answerer.texts,
                     QStringList{QStringLiteral("Введите серию и № документа или очистите все поля документа.")});
            QCOMPARE(book.window->focusWidget(), card->edNumber);
            QCOMPARE(RefBook::rows("SELECT Middle_Name, Card_Key FROM Persons WHERE Person_Key = 1"),
                     QStringList{"Иванович|7"});
            QCOMPARE(book.text("edMiddleName"), QStringLiteral("Ильич"));
            QCOMPARE(card->cmbType->currentCode(), QStringLiteral("1"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows("SELECT Middle_Name, Card_Key FROM Persons WHERE Person_Key = 1"),
                 QStringList{"Ильич|"});
        QCOMPARE(RefBook::rows("SELECT Card_Key, Paper_Number FROM Identity_Cards"), QStringList{"7|1900 000007"});
        QVERIFY(book.clickKey("1"));
        QCOMPARE(card->cardKey, QString());
        QCOMPARE(card->edNumber->text(), QString());
    }

    // Another person shown; the read of the address or of the document fails as person 1 is
    // clicked (its table gone a moment): told once, in words; person 1 is not shown (the
    // form empty, the list on no one) and neither Ok nor Alt+D writes anything, so the
    // person keeps the keys of both. Read again later, all of it is there and saves.
    void partsThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("away");  // what the read meets: the table or a column gone
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("part");
        QTest::newRow("address") << "ALTER TABLE Addresses RENAME TO Addresses_away"
                                 << "ALTER TABLE Addresses_away RENAME TO Addresses" << "адрес";
        QTest::newRow("document") << "ALTER TABLE Identity_Cards RENAME COLUMN Paper_Date TO Paper_Date_away"
                                  << "ALTER TABLE Identity_Cards RENAME COLUMN Paper_Date_away TO Paper_Date"
                                  << "документ, удостоверяющий личность";
    }

    void partsThatCannotBeRead()
    {
        QFETCH(QString, away);
        QFETCH(QString, back);
        QFETCH(QString, part);
        TESTDB_EXEC(addressFixture);
        RefBook book(persons());
        PanelPersons *panel = panelOf(book);
        QVERIFY(book.clickKey("3"));
        TESTDB_EXEC(away);
        {
            DialogAnswerer answerer;
            book.clickKey("1");
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.value(0).contains(part), qPrintable(answerer.texts.value(0)));
        }
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edName"), QString());
        QCOMPARE(panel->adrAddress->edAddress->text(), QString());
        TESTDB_EXEC(back);
        book.type("edFirstName", QStringLiteral("Пётр"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            book.save();
            // No one is shown: Alt+D has nothing to delete.
            book.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.at(0).contains(QStringLiteral("ничего не сохранено")),
                     qPrintable(answerer.texts.at(0)));
        }
        QCOMPARE(RefBook::rows("SELECT Person_Key, First_Name, Address_Key, Card_Key FROM Persons ORDER BY 1"),
                 QStringList({"1|Иван|5|7", "3|Анна||"}));

        {
            // What was typed into the empty form goes after the question.
            DialogAnswerer answerer({QMessageBox::Yes});
            QVERIFY(book.clickKey("1"));
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(panel->adrAddress->addressKey, QStringLiteral("5"));
        QCOMPARE(panel->edIdentityCard->cardKey, QStringLiteral("7"));
        book.type("edFirstName", QStringLiteral("Пётр"));
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows("SELECT First_Name, Address_Key, Card_Key FROM Persons WHERE Person_Key = 1"),
                 QStringList{"Пётр|5|7"});
    }
};

VELMORA_TEST_MAIN(TestPersons)
#include "tst_db_persons.moc"
