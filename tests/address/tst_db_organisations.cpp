// The organisations book "Организации" on the demo database and the demo address
// register (SQLite and PostgreSQL): the demo organisations, a new one with its address
// chosen in "Адрес по ФИАС", the customer or contractor mark (and another user's change
// of it meanwhile), the checks of the form, the stored texts and NULLs, deletion and its
// refusal, a refused mark.
#include "addresstesting.h"
#include "fieldlimits.h"
#include "popupkeys.h"
#include "refbookharness.h"
#include "usertyping.h"

#include "appglobals.h"
#include "dlgself.h"
#include "loadedrow.h"
#include "panelself.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace AddressTest;
using namespace RefBookTest;

namespace {

class Book : public RefBook
{
public:
    explicit Book(const QString &code = QString(), bool notifySaved = false)
        : RefBook(makeWindow<DlgSelf>, code, notifySaved)
        , self(qobject_cast<PanelSelf *>(panel))
    {
    }

    // Chooses the address in the dialog of "...": a street of the default town and a house.
    void chooseAddress(const QString &street, const QString &house)
    {
        QTest::mouseClick(self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(self->adrAddress);
        QVERIFY(dialog);
        QVERIFY(pick(dialog->cmbStreet, street));
        QVERIFY(pick(dialog->cmbHouse, house));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The required inputs of a new organisation.
    void fillRequired(const QString &name)
    {
        type(QStringLiteral("edName"), name);
        QVERIFY(pick(QStringLiteral("cmbType"), QStringLiteral("Подрядная организация")));
        chooseAddress(QStringLiteral("Мира пр-кт"), QStringLiteral("27"));
        type(QStringLiteral("edShortName"), QStringLiteral("Новая"));
        type(QStringLiteral("edInn"), QStringLiteral("3501099999"));
    }

    void click(QRadioButton *button)
    {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
    }

    // "" none, "0" customer, "1" contractor.
    QString shownMark() const
    {
        if (self->rbCustomer->isChecked())
            return QStringLiteral("0");
        return self->rbContractor->isChecked() ? QStringLiteral("1") : QString();
    }

    PanelSelf *self = nullptr;
};

QString mark(const QString &firm)
{
    return RefBook::rows(QStringLiteral("SELECT contractor_type FROM zv_contractors WHERE firm_code = %1").arg(firm))
        .join(QLatin1Char(','));
}

// An organisation with a mark that no order, plan or house names.
QString temporaryFirm()
{
    return QStringLiteral("INSERT INTO firms (firm_code, firm_name, INN, firm_type) VALUES (9, 'ООО «Временная»', "
                          "'3501000009', 5702);\n"
                          "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (9, 1);\n");
}

// User B, on a connection of its own, runs `sql` while A has an organisation on screen.
void asUserB(const QString &sql)
{
    QString error;
    QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(other.isOpen(), qPrintable(error));
    QSqlQuery query(other);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

QString firmCount()
{
    return RefBook::value(QStringLiteral("SELECT COUNT(*) FROM firms"));
}

} // namespace

class TestOrganisations : public QObject
{
    Q_OBJECT

private slots:
    void init() { ADDRESS_DEMO_OPEN(); }

    void cleanup() { closeDialogsAndDatabase(); }

    void window()
    {
        Book book;
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Организации"));
        QCOMPARE(book.window->windowModality(), Qt::WindowModal);
        QVERIFY(book.window->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(book.self->adrAddress->objectName(), QStringLiteral("QFIASAddressLineEdit"));
        QCOMPARE(book.self->adrAddress->focusProxy(), book.self->adrAddress->pbAddress);
        QCOMPARE(book.items(QStringLiteral("cmbType")),
                 (QStringList{"Подрядная организация", "Товарищество собственников жилья", "Управляющая организация"}));
        QVERIFY(book.items(QStringLiteral("cmbOkopf")).contains(QStringLiteral("12300 Общества с ограниченной "
                                                                              "ответственностью")));
        QVERIFY(!book.self->lblList->isVisible() && !book.self->cmbList->isVisible());

        // Tab goes from the name to "...", and through each signatory's post and name;
        // Enter moves on like Tab, also on "...".
        book.self->edName->setFocus();
        QTest::keyClick(book.self->edName, Qt::Key_Tab);
        QCOMPARE(book.window->focusWidget(), book.self->adrAddress->pbAddress);
        QTest::keyClick(book.self->adrAddress->pbAddress, Qt::Key_Return);
        QVERIFY(!openDialog(book.self->adrAddress));
        QVERIFY(book.window->focusWidget() != book.self->adrAddress->pbAddress);
        book.self->edPost1->setFocus();
        for (QWidget *next : {static_cast<QWidget *>(book.self->edPerson1), static_cast<QWidget *>(book.self->edPost2),
                              static_cast<QWidget *>(book.self->edPerson2), static_cast<QWidget *>(book.self->edPost3),
                              static_cast<QWidget *>(book.self->edPerson3)}) {
            QTest::keyClick(book.window->focusWidget(), Qt::Key_Return);
            QCOMPARE(book.window->focusWidget(), next);
        }
    }

    // The demo organisations, ordered by name, with their addresses from the register.
    void demoOrganisations()
    {
        Book book;
        QCOMPARE(book.list(), (QStringList{"ООО «УК Жилищный стандарт» 3501012345|1|ООО «УК Жилищный стандарт»|"
                                           "3501012345|(81752) 2-10-10",
                                           "ООО «Управдом-Сервис» 3501023456|2|ООО «Управдом-Сервис»|3501023456|"
                                           "(81752) 2-20-20",
                                           "ТСЖ «Садовое» 3501034567|3|ТСЖ «Садовое»|3501034567|(81752) 2-30-30"}));
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12"));
        QCOMPARE(book.text(QStringLiteral("cmbType")), QStringLiteral("Управляющая организация"));
        QCOMPARE(book.text(QStringLiteral("cmbOkopf")), QStringLiteral("12300 Общества с ограниченной ответственностью"));
        QCOMPARE(book.text(QStringLiteral("edPost1")), QStringLiteral("Генеральный директор"));
        QCOMPARE(book.text(QStringLiteral("edBik")), QStringLiteral("041909644"));
        QCOMPARE(book.shownMark(), QStringLiteral("0"));
        QVERIFY(book.clickKey(QStringLiteral("2")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 27, кв. 3"));
        QCOMPARE(book.shownMark(), QStringLiteral("1"));
        QVERIFY(book.clickKey(QStringLiteral("3")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Садовая ул, д. 8а"));
        QCOMPARE(book.shownMark(), QString());

        // Esc clears the form, the mark included.
        book.press(Qt::Key_Escape);
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.self->adrAddress->edAddress->text(), QString());
        QVERIFY(!book.self->adrAddress->address.hasCode());
        QCOMPARE(book.shownMark(), QString());
    }

    // Esc that closes an open list closes only the list: the organisation shown, its
    // address, its mark and a typed change stay; Esc on the form afterwards asks for the
    // change typed and, answered "Да", clears them.
    void escOnAnOpenListKeepsTheForm_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("type") << "cmbType";
        QTest::newRow("legal form") << "cmbOkopf";
    }

    void escOnAnOpenListKeepsTheForm()
    {
        QFETCH(QString, combo);
        Book book;
        QVERIFY(book.clickKey(QStringLiteral("1")));
        book.type(QStringLiteral("edPost1"), QStringLiteral("Директор"));
        QComboBox *list = book.comboOf(combo);
        QVERIFY(list);
        const QString chosen = list->currentText();
        QVERIFY(!chosen.isEmpty());

        QVERIFY(PopupKeys::openList(list));
        PopupKeys::press(Qt::Key_Escape);
        QVERIFY(!PopupKeys::popupOpen());
        QVERIFY(book.isOpen());
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12"));
        QCOMPARE(book.text(QStringLiteral("edPost1")), QStringLiteral("Директор"));
        QCOMPARE(book.shownMark(), QStringLiteral("0"));
        QCOMPARE(list->currentText(), chosen);

        {
            DialogAnswerer answerer({QMessageBox::Yes});
            PopupKeys::press(Qt::Key_Escape);
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QVERIFY(book.isOpen());
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.self->adrAddress->edAddress->text(), QString());
        QCOMPARE(book.text(QStringLiteral("edPost1")), QString());
        QCOMPARE(list->currentText(), QString());
    }

    void withoutRegister_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("missing") << "missing";
        QTest::newRow("without tables") << "without tables";
        QTest::newRow("without objects") << "without objects";
    }

    // A missing or empty address register: the book says so once, in Russian, and no raw
    // error of the driver; "..." tells it again instead of opening an empty dialog; an
    // organisation is still saved with its stored address codes unchanged.
    void withoutRegister()
    {
        QFETCH(QString, state);
        if (state == QLatin1String("missing")) {
            TestDb::closeFias();
        } else {
            QString error;
            QVERIFY2(TestDb::openFias(&error, false), qPrintable(error));
            if (state == QLatin1String("without tables"))
                QVERIFY(TestDb::execFias(QStringLiteral("DROP TABLE House;\nDROP TABLE AddrOb;\n")));
        }
        defaultAddressGuid = Demo::town;
        const QStringList storedAddress = RefBook::rows(
            QStringLiteral("SELECT Fias_Region_Code, Fias_Area_Code, Fias_City_Code, Fias_Town_Code, Fias_Street_Code, "
                           "Fias_House_Code, House, Building, Structure, Flat FROM firms WHERE firm_code = 2"));
        DialogAnswerer answerer;
        Book book;
        QTRY_COMPARE(answerer.titles, QStringList{"Внимание!"});
        QVERIFY(answerer.texts.first().startsWith(QStringLiteral("Адресный реестр (ФИАС) недоступен")));

        QVERIFY(book.clickKey(QStringLiteral("2")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("д. 27, кв. 3"));
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QTRY_COMPARE(answerer.titles.size(), 2);
        QCOMPARE(answerer.texts.last(), answerer.texts.first());
        QVERIFY(!openDialog(book.self->adrAddress));

        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-99-99"));
        book.save();
        QCOMPARE(answerer.titles.size(), 2);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Phone FROM firms WHERE firm_code = 2")),
                 QStringLiteral("(81752) 2-99-99"));
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT Fias_Region_Code, Fias_Area_Code, Fias_City_Code, "
                                              "Fias_Town_Code, Fias_Street_Code, Fias_House_Code, House, Building, "
                                              "Structure, Flat FROM firms WHERE firm_code = 2")),
                 storedAddress);
    }

    void newOrganisation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("storedMark");
        QTest::newRow("no mark") << "" << "";
        QTest::newRow("customer") << "rbCustomer" << "0";
        QTest::newRow("contractor") << "rbContractor" << "1";
    }

    // "..." opens at the town of setting 44; the chosen house and the mark are stored
    // under the new key.
    void newOrganisation()
    {
        QFETCH(QString, button);
        QFETCH(QString, storedMark);
        // One customer and one contractor: the demo's go first.
        TESTDB_EXEC("DELETE FROM zv_contractors;\n");
        Book book;
        DialogAnswerer answerer;
        book.fillRequired(QStringLiteral("ООО «Новый подрядчик»"));
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 27"));
        if (!button.isEmpty())
            book.click(book.field<QRadioButton>(button));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows(QStringLiteral(
                     "SELECT Firm_Name, firm_type, Fias_Region_Code, Fias_Area_Code, Fias_City_Code, Fias_Town_Code, "
                     "Fias_Street_Code, Fias_House_Code, House, Building, Structure, Flat, Archive FROM firms WHERE "
                     "firm_code = 4")),
                 QStringList{QStringLiteral("ООО «Новый подрядчик»|5702|%1|%2|%3||%4|%5|27||||0")
                                 .arg(Demo::region, Demo::area, Demo::town, Demo::mira, Demo::house(7))});
        QCOMPARE(mark(QStringLiteral("4")), storedMark);
        // The form is clear for the next one, its mark too.
        QCOMPARE(book.text(QStringLiteral("edName")), QString());
        QCOMPARE(book.shownMark(), QString());
    }

    // Firms keeps the codes, house numbers and flat of the address, no room and no postal
    // index: "Адрес по ФИАС" offers no room, and shows the postal index of the chosen house
    // without taking a typed one. What the field shows after "Ok" is what the organisation
    // shows when it is loaded again.
    void addressOffersWhatIsStored()
    {
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("2")));
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(book.self->adrAddress);
        QVERIFY(dialog);
        QVERIFY(!dialog->edRoom->isVisible());
        QVERIFY(dialog->edPostalIndex->isVisible());
        QVERIFY(dialog->edPostalIndex->isReadOnly());
        QCOMPARE(dialog->edPostalIndex->text(), QStringLiteral("165302"));
        RefBook::type(dialog->edFlat, QStringLiteral("5"));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        const QString shown = book.self->adrAddress->edAddress->text();
        QCOMPARE(shown, QStringLiteral("Березовск г, Мира пр-кт, д. 27, кв. 5"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QVERIFY(book.clickKey(QStringLiteral("2")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), shown);
    }

    void unlistedHouseKept_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("houseCode");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed, not in the register") << Demo::mira << "" << "99" << "Березовск г, Мира пр-кт, д. 99";
        QTest::newRow("retired since it was stored")
            << Demo::lenina << Demo::house(3) << "16" << "Березовск г, Ленина ул, д. 16";
    }

    // A house that the register's current list lacks stays as stored: shown in "Дом" when
    // "..." opens, kept when the focus leaves the house list, and after Ok on the
    // unchanged dialog the organisation is saved with its address as it was.
    void unlistedHouseKept()
    {
        QFETCH(QString, street);
        QFETCH(QString, houseCode);
        QFETCH(QString, house);
        QFETCH(QString, shown);
        TESTDB_EXEC(QStringLiteral("UPDATE firms SET Fias_Street_Code = %1, Fias_House_Code = %2, House = %3 WHERE "
                                   "firm_code = 3;\n")
                        .arg(sqlQuoted(street), sqlValue(houseCode), sqlQuoted(house)));
        const QString address = QStringLiteral(
            "SELECT Fias_Region_Code, Fias_Area_Code, Fias_City_Code, Fias_Town_Code, Fias_Street_Code, "
            "Fias_House_Code, House, Building, Structure, Flat FROM firms WHERE firm_code = 3");
        const QStringList stored = RefBook::rows(address);
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("3")));
        QCOMPARE(book.self->adrAddress->edAddress->text(), shown);
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(book.self->adrAddress);
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbHouse);
        QCOMPARE(dialog->edHouse->text(), house);
        QTest::keyClick(dialog->cmbHouse, Qt::Key_Tab);
        QCOMPARE(dialog->edHouse->text(), house);
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(book.self->adrAddress->edAddress->text(), shown);
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-99-99"));
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(address), stored);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Phone FROM firms WHERE firm_code = 3")),
                 QStringLiteral("(81752) 2-99-99"));
    }

    // In a new organisation, after a look at the house list, a number typed into "Дом"
    // stays in "Дом" (the focus stays where the user put it).
    void typedHouseStaysInItsField()
    {
        Book book;
        DialogAnswerer answerer;
        book.type(QStringLiteral("edName"), QStringLiteral("ООО «Дом 29»"));
        QVERIFY(pick(book.comboOf(QStringLiteral("cmbType")), QStringLiteral("Подрядная организация")));
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(book.self->adrAddress);
        QVERIFY(dialog);
        QVERIFY(pick(dialog->cmbStreet, QStringLiteral("Мира пр-кт")));
        QVERIFY(PopupKeys::openList(dialog->cmbHouse));
        PopupKeys::press(Qt::Key_Escape);
        // The closed list gives the dialog back the keyboard, as the window manager does.
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(dialog->edHouse, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), dialog->edHouse);
        typeText(QApplication::focusWidget(), QStringLiteral("29"));
        QCOMPARE((QStringList{dialog->edHouse->text(), dialog->edBuilding->text()}), (QStringList{"29", ""}));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 29"));
        book.type(QStringLiteral("edShortName"), QStringLiteral("Дом 29"));
        book.type(QStringLiteral("edInn"), QStringLiteral("3501099999"));
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT Fias_Street_Code, COALESCE(Fias_House_Code, 'NULL'), House, "
                                              "COALESCE(Building, 'NULL') FROM firms WHERE firm_code = 4")),
                 QStringList{Demo::mira + QStringLiteral("|NULL|29|NULL")});
    }

    // A house typed over the one chosen from the list: the chosen house's numbers give way
    // as soon as the typing starts, Tab takes the typed number into "Дом" and goes on to
    // "Корпус", and the building typed next is stored with it.
    void houseTypedOverAChosenOne()
    {
        Book book;
        DialogAnswerer answerer;
        book.type(QStringLiteral("edName"), QStringLiteral("ООО «Дом 99»"));
        QVERIFY(pick(book.comboOf(QStringLiteral("cmbType")), QStringLiteral("Подрядная организация")));
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(book.self->adrAddress);
        QVERIFY(dialog);
        QVERIFY(pick(dialog->cmbStreet, QStringLiteral("Садовая ул")));
        QVERIFY(pick(dialog->cmbHouse, QStringLiteral("8а")));
        QCOMPARE(dialog->edHouse->text(), QStringLiteral("8а"));
        QVERIFY(!dialog->edBuilding->isEnabled());
        // The closed list gives the dialog back the keyboard, as the window manager does.
        QApplication::setActiveWindow(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbHouse);
        dialog->cmbHouse->lineEdit()->selectAll();
        typeText(dialog->cmbHouse->lineEdit(), QStringLiteral("99"));
        QTest::keyClick(dialog->cmbHouse, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->edBuilding);
        typeText(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE((QStringList{dialog->edHouse->text(), dialog->edBuilding->text(), dialog->edFlat->text()}),
                 (QStringList{"99", "2", ""}));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(book.self->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Садовая ул, д. 99, корп. 2"));
        book.type(QStringLiteral("edShortName"), QStringLiteral("Дом 99"));
        book.type(QStringLiteral("edInn"), QStringLiteral("3501099999"));
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT Fias_Street_Code, COALESCE(Fias_House_Code, 'NULL'), House, "
                                              "Building, COALESCE(Flat, 'NULL') FROM firms WHERE firm_code = 4")),
                 QStringList{Demo::sadovaya + QStringLiteral("|NULL|99|2|NULL")});
    }

    void changedMark_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("button");  // clicked before saving; "" saves unchanged
        QTest::addColumn<QString>("stored");
        QTest::newRow("customer to contractor")
            << "1" << "DELETE FROM zv_contractors WHERE firm_code = 2;" << "0" << "rbContractor" << "1";
        QTest::newRow("type 2 shows contractor, saved as 1")
            << "2" << "UPDATE zv_contractors SET contractor_type = 2 WHERE firm_code = 2;" << "1" << "" << "1";
        QTest::newRow("NULL type shows none, row kept")
            << "2" << "UPDATE zv_contractors SET contractor_type = NULL WHERE firm_code = 2;" << "" << "rbContractor"
            << "1";
        QTest::newRow("NULL type saved unchanged")
            << "2" << "UPDATE zv_contractors SET contractor_type = NULL WHERE firm_code = 2;" << "" << "" << "";
        QTest::newRow("no mark stays none") << "3" << "" << "" << "" << "";
        QTest::newRow("no mark, customer chosen")
            << "3" << "DELETE FROM zv_contractors WHERE firm_code = 1;" << "" << "rbCustomer" << "0";
        QTest::newRow("mark taken back") << "1" << "" << "0" << "rbNoMark" << "";
    }

    void changedMark()
    {
        QFETCH(QString, firm);
        QFETCH(QString, fixture);
        QFETCH(QString, shown);
        QFETCH(QString, button);
        QFETCH(QString, stored);
        if (!fixture.isEmpty())
            TESTDB_EXEC(fixture + QLatin1Char('\n'));
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(firm));
        QCOMPARE(book.shownMark(), shown);
        if (!button.isEmpty())
            book.click(book.field<QRadioButton>(button));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(mark(firm), stored);
        QCOMPARE(firmCount(), QStringLiteral("3"));
        // Loaded again, it shows what is stored.
        QVERIFY(book.clickKey(QStringLiteral("3") == firm ? QStringLiteral("1") : QStringLiteral("3")));
        QVERIFY(book.clickKey(firm));
        QCOMPARE(book.shownMark(), stored);
        auto *noMark = book.field<QRadioButton>(QStringLiteral("rbNoMark"));
        QVERIFY(noMark);
        QCOMPARE(noMark->isChecked(), stored.isEmpty());
    }

    // The mark's read fails as customer 1 is clicked: told once, in words; the organisation
    // is not shown and Ok writes nothing (the mark is not stored as "Без отметки").
    void unreadMarkIsNeverWritten()
    {
        Book book;
        QVERIFY(book.clickKey(QStringLiteral("3")));
        TESTDB_EXEC("ALTER TABLE zv_contractors RENAME TO zv_contractors_away");
        DialogAnswerer answerer;
        book.clickKey(QStringLiteral("1"));
        TESTDB_EXEC("ALTER TABLE zv_contractors_away RENAME TO zv_contractors");
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text(QStringLiteral("edName")), QString());
        book.save();
        QCOMPARE(answerer.texts.size(), 2);
        QVERIFY2(answerer.texts.at(0).contains(QStringLiteral("отметку")), qPrintable(answerer.texts.at(0)));
        QVERIFY(answerer.texts.at(1).contains(QStringLiteral("ничего не сохранено")));
        QCOMPARE(mark(QStringLiteral("1")), QStringLiteral("0"));
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QCOMPARE(book.shownMark(), QStringLiteral("0"));
    }

    // One customer and one contractor: a mark another organisation holds is refused with
    // a message naming it, for a listed organisation and a new one; nothing is stored and
    // the form keeps what the user chose.
    void secondMarkRefused_data()
    {
        QTest::addColumn<QString>("firm");  // "" a new organisation
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("refusal");
        const QString customer = QStringLiteral(
            "Запись не сохранена: заказчиком уже отмечена организация ООО «УК Жилищный стандарт», а заказчик может "
            "быть только один. Выберите у неё «Без отметки» и сохраните её, затем отметьте эту.");
        const QString contractor = QStringLiteral(
            "Запись не сохранена: подрядчиком уже отмечена организация ООО «Управдом-Сервис», а подрядчик может быть "
            "только один. Выберите у неё «Без отметки» и сохраните её, затем отметьте эту.");
        QTest::newRow("second customer") << "3" << "rbCustomer" << customer;
        QTest::newRow("second contractor") << "3" << "rbContractor" << contractor;
        QTest::newRow("customer made contractor") << "1" << "rbContractor" << contractor;
        QTest::newRow("new organisation as customer") << "" << "rbCustomer" << customer;
    }

    void secondMarkRefused()
    {
        QFETCH(QString, firm);
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        const QString marks = QStringLiteral("SELECT firm_code, contractor_type FROM zv_contractors ORDER BY 1");
        const QStringList storedMarks = RefBook::rows(marks);
        const QStringList storedFirms = RefBook::rows(QStringLiteral("SELECT firm_code, Phone FROM firms ORDER BY 1"));
        Book book;
        DialogAnswerer answerer;
        if (firm.isEmpty())
            book.fillRequired(QStringLiteral("ТСЖ «Новое»"));
        else
            QVERIFY(book.clickKey(firm));
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-99-99"));
        book.click(book.field<QRadioButton>(button));
        const QString shown = book.shownMark();
        book.save();
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(RefBook::rows(marks), storedMarks);
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT firm_code, Phone FROM firms ORDER BY 1")), storedFirms);
        QCOMPARE(book.shownMark(), shown);
        QCOMPARE(book.text(QStringLiteral("edPhone")), QStringLiteral("(81752) 2-99-99"));
        QCOMPARE(book.currentKey(), firm);
    }

    void markOfAnotherUser_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("peer");    // what user B does after A loaded the organisation
        QTest::addColumn<QString>("button");  // A's choice; "" leaves the mark as shown
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");  // the mark stored after A's save
        const QString changed = changedMeanwhileText();
        const QString removed = QStringLiteral(
            "Запись не сохранена: отметку заказчика или подрядчика удалил другой пользователь. Обновите список.");
        QTest::newRow("changed, A leaves it")
            << "1" << "UPDATE zv_contractors SET contractor_type = 1 WHERE firm_code = 1" << "" << changed << "1";
        QTest::newRow("changed to A's choice")
            << "1" << "UPDATE zv_contractors SET contractor_type = 1 WHERE firm_code = 1" << "rbContractor" << changed
            << "1";
        QTest::newRow("type emptied, A leaves it")
            << "1" << "UPDATE zv_contractors SET contractor_type = NULL WHERE firm_code = 1" << "" << changed << "";
        QTest::newRow("removed, A leaves it") << "1" << "DELETE FROM zv_contractors WHERE firm_code = 1" << ""
                                              << removed << "";
        QTest::newRow("removed, A chooses another")
            << "1" << "DELETE FROM zv_contractors WHERE firm_code = 1" << "rbContractor" << removed << "";
        QTest::newRow("set where none was, A leaves none")
            << "3" << "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 1)" << "" << changed << "1";
        QTest::newRow("set where none was, A chooses one")
            << "3" << "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 1)" << "rbCustomer"
            << changed << "1";
        QTest::newRow("another firm's mark changed")
            << "1" << "UPDATE zv_contractors SET contractor_type = 0 WHERE firm_code = 2" << "rbContractor" << ""
            << "1";
    }

    // Another user's change of the shown organisation's mark refuses the whole save: the
    // organisation's row keeps its stored values, the mark stays as B left it, A's input
    // stays in the form.
    void markOfAnotherUser()
    {
        QFETCH(QString, firm);
        QFETCH(QString, peer);
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const QString phone = QStringLiteral("SELECT Phone FROM firms WHERE firm_code = %1").arg(firm);
        const QString storedPhone = RefBook::value(phone);
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(firm));
        asUserB(peer);
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-77-77"));
        if (!button.isEmpty())
            book.click(book.field<QRadioButton>(button));
        const QString shown = book.shownMark();
        book.save();
        QCOMPARE(mark(firm), stored);
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(RefBook::value(phone), QStringLiteral("(81752) 2-77-77"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(RefBook::value(phone), storedPhone);
        QCOMPARE(book.text(QStringLiteral("edPhone")), QStringLiteral("(81752) 2-77-77"));
        QCOMPARE(book.shownMark(), shown);
        QCOMPARE(book.currentKey(), firm);
    }

    void markSavedTwice_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("stored");
        QTest::newRow("customer to contractor and back") << "1" << "rbContractor" << "rbCustomer" << "0";
        QTest::newRow("none, then set twice") << "3" << "rbCustomer" << "rbContractor" << "1";
        QTest::newRow("taken back, then set again") << "1" << "rbNoMark" << "rbCustomer" << "0";
    }

    // A's own save is what A's next save of the same organisation expects.
    void markSavedTwice()
    {
        QFETCH(QString, firm);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, stored);
        // Marks of their own: the others' go first.
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_contractors WHERE firm_code <> %1;\n").arg(firm));
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(firm));
        book.click(book.field<QRadioButton>(first));
        QVERIFY(book.self->saveRecord());
        book.click(book.field<QRadioButton>(second));
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-88-88"));
        QVERIFY(book.self->saveRecord());
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(mark(firm), stored);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Phone FROM firms WHERE firm_code = %1").arg(firm)),
                 QStringLiteral("(81752) 2-88-88"));
    }

    // An organisation removed by another user meanwhile loads as an empty form, mark too.
    void vanishedOrganisation()
    {
        TESTDB_EXEC(temporaryFirm());
        Book book;
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QCOMPARE(book.shownMark(), QStringLiteral("0"));
        TESTDB_EXEC("DELETE FROM zv_contractors WHERE firm_code = 9;\nDELETE FROM firms WHERE firm_code = 9;\n");
        book.clickKey(QStringLiteral("9"));
        QCOMPARE(book.text(QStringLiteral("edName")), QString());
        QCOMPARE(book.shownMark(), QString());
        QVERIFY(!book.self->adrAddress->address.hasCode());
    }

    // A copy is a new organisation with the shown mark: the contractor's copy would be a
    // second contractor and is refused; "Без отметки" saves it without one.
    void copyTakesMark()
    {
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("2")));
        book.copy();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.at(0).startsWith(QStringLiteral("Запись не сохранена: подрядчиком уже отмечена "
                                                                "организация ООО «Управдом-Сервис»")),
                 qPrintable(answerer.texts.at(0)));
        QCOMPARE(firmCount(), QStringLiteral("3"));
        auto *noMark = book.field<QRadioButton>(QStringLiteral("rbNoMark"));
        QVERIFY(noMark);
        book.click(noMark);
        book.save();
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Firm_Name FROM firms WHERE firm_code = 4")),
                 QStringLiteral("ООО «Управдом-Сервис» (копия)"));
        QCOMPARE(mark(QStringLiteral("4")), QString());
        QCOMPARE(mark(QStringLiteral("2")), QStringLiteral("1"));
    }

    // An organisation that nothing names goes with its mark.
    void deleteTakesMark()
    {
        TESTDB_EXEC(temporaryFirm());
        Book book;
        DialogAnswerer answerer({QMessageBox::Yes});
        QVERIFY(book.clickKey(QStringLiteral("9")));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Удалить запись «ООО «Временная»» из справочника?")});
        QCOMPARE(firmCount(), QStringLiteral("3"));
        QCOMPARE(mark(QStringLiteral("9")), QString());
        QCOMPARE(mark(QStringLiteral("2")), QStringLiteral("1"));
        QVERIFY(!book.listColumn(1).contains(QStringLiteral("9")));
    }

    void deletionRefused_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("demo firm of orders") << "2" << "" << "наряд-заказы и заявки (обслуживающая организация)";
        QTest::newRow("order's company") << "9" << "INSERT INTO ZV_Orders (order_key, UK_code) VALUES (901, 9);"
                                         << "на неё ссылаются наряд-заказы и заявки (управляющая организация).";
        QTest::newRow("order's service firm")
            << "9" << "INSERT INTO ZV_Orders (order_key, ServiseFirm_code) VALUES (901, 9);"
            << "на неё ссылаются наряд-заказы и заявки (обслуживающая организация).";
        QTest::newRow("work plan") << "9" << "INSERT INTO zv_work_plans (plan_key, firm_code) VALUES (901, 9);"
                                   << "на неё ссылаются планы работ.";
        QTest::newRow("managed house") << "9" << "INSERT INTO house_firms (house_code, firm_code) VALUES (2, 9);"
                                       << "на неё ссылаются дома под её управлением.";
    }

    void deletionRefused()
    {
        QFETCH(QString, firm);
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        TESTDB_EXEC(temporaryFirm() + fixture + QLatin1Char('\n'));
        const QString before = mark(firm);
        Book book;
        DialogAnswerer answerer({QMessageBox::Ok});
        QVERIFY(book.clickKey(firm));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Удаление невозможно")});
        QVERIFY2(answerer.texts.value(0).contains(reason), qPrintable(answerer.texts.value(0)));
        QCOMPARE(firmCount(), QStringLiteral("4"));
        QCOMPARE(mark(firm), before);
        QCOMPARE(book.currentKey(), firm);
    }

    void addressCheck_data()
    {
        QTest::addColumn<QStringList>("codes");  // region, area, city, settlement, street
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("title");      // "" when the save goes through
        QTest::addColumn<QString>("message");
        QTest::newRow("street without house")
            << QStringList{Demo::region, Demo::area, Demo::town, "", Demo::lenina} << "" << "Ошибка ввода"
            << "Введите адрес (должны быть заполнены населенный пункт или улица и дом)";
        QTest::newRow("house without code") << emptyTexts(5) << "5" << "Ошибка ввода"
                                            << "Введите адрес (должны быть заполнены населенный пункт или улица и дом)";
        QTest::newRow("region and a typed house") << QStringList{Demo::region, "", "", "", ""} << "5" << "" << "";
        QTest::newRow("no address") << emptyTexts(5) << "" << "Не введено обязательное поле" << "Введите адрес";
    }

    void addressCheck()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, house);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Book book;
        book.fillRequired(QStringLiteral("ООО «Проверка адреса»"));
        book.self->adrAddress->setAddressCodes(codes.at(0), codes.at(1), codes.at(2), codes.at(3), codes.at(4),
                                               QString(), house, QString(), QString(), QString(), QString());
        DialogAnswerer answerer;
        book.save();
        if (title.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(firmCount(), QStringLiteral("4"));
            return;
        }
        QCOMPARE(answerer.titles, QStringList{title});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(firmCount(), QStringLiteral("3"));
        QCOMPARE(book.window->focusWidget(), book.self->adrAddress->pbAddress);
        QCOMPARE(book.text(QStringLiteral("edName")), QStringLiteral("ООО «Проверка адреса»"));
    }

    // "..." in a new record opens at the default town; Cancel leaves the text empty, so
    // the required check still refuses the save.
    void cancelledAddressStaysRequired()
    {
        Book book;
        QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(book.self->adrAddress);
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbCity->currentCode(), Demo::town);
        QCOMPARE(dialog->cmbRegion->currentCode(), Demo::region);
        QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        book.type(QStringLiteral("edName"), QStringLiteral("ООО «Без адреса»"));
        QVERIFY(pick(book.comboOf(QStringLiteral("cmbType")), QStringLiteral("Подрядная организация")));
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Введите адрес")});
        QCOMPARE(firmCount(), QStringLiteral("3"));
    }

    // Texts are stored exactly as typed, quotes and "%1" included; empty ones as NULL;
    // a comment of 1000 characters whole, a longer one refused with a message and kept in
    // the form (nothing stored); the archive mark is 1 or 0.
    void storedTexts()
    {
        const QString typed = QStringLiteral("ООО «Дом'Сервис» %1 50%");
        const QStringList textFields{"edName",  "edShortName", "edPhone",   "edBank",   "edPost1",  "edPerson1",
                                     "edPost2", "edPerson2",   "edPost3",   "edPerson3", "edEmail", "edSite", "edFax"};
        Book book;
        DialogAnswerer answerer;
        book.fillRequired(typed);
        QStringList expected;
        for (const QString &field : textFields) {
            book.type(field, typed);
            expected << typed;
        }
        const QString comment = typed + QString(1000 - typed.size(), QChar(u'ж'));
        book.self->teComment->setPlainText(comment + QChar(u'ж'));
        book.tick(QStringLiteral("chkArchive"));
        book.save();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Поле «Комментарий» вмещает не более 1000 знаков, а "
                                                            "введено 1001. Сократите текст.")});
        QCOMPARE(firmCount(), QStringLiteral("3"));
        QCOMPARE(book.self->teComment->toPlainText(), comment + QChar(u'ж'));
        typeOver(book.self->teComment, comment);
        book.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка ввода")});
        const QStringList stored = RefBook::rows(QStringLiteral(
            "SELECT Firm_Name, Firm_Name_Short, Phone, Bank_Name, First_Post, First_Name, Second_Post, Second_Name, "
            "fourth_Post, fourth_Name, EMail, Site, Fax FROM firms WHERE firm_code = 4"));
        QCOMPARE(stored, QStringList{expected.join(QLatin1Char('|'))});
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Firm_Comment FROM firms WHERE firm_code = 4")), comment);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT Archive FROM firms WHERE firm_code = 4")), QStringLiteral("1"));

        // Loaded back and emptied: NULLs; the archive mark 0.
        QVERIFY(book.clickKey(QStringLiteral("4")));
        QCOMPARE(book.text(QStringLiteral("edFax")), typed);
        QVERIFY(book.field<QCheckBox>(QStringLiteral("chkArchive"))->isChecked());
        for (const QString &field : textFields.mid(2))
            book.type(field, QString());
        book.self->teComment->clear();
        book.tick(QStringLiteral("chkArchive"));
        book.self->cmbOkopf->setCurrentIndex(-1);
        book.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка ввода")});
        QCOMPARE(RefBook::rows(QStringLiteral(
                     "SELECT COALESCE(Phone, 'NULL'), COALESCE(First_Post, 'NULL'), COALESCE(fourth_Name, 'NULL'), "
                     "COALESCE(EMail, 'NULL'), COALESCE(Firm_Comment, 'NULL'), COALESCE(Okopf_Code, -1), Archive, "
                     "Firm_Name FROM firms WHERE firm_code = 4")),
                 QStringList{"NULL|NULL|NULL|NULL|NULL|-1|0|" + typed});

        // A stored NULL archive mark loads as not ticked.
        TESTDB_EXEC("UPDATE firms SET Archive = NULL WHERE firm_code = 3;\n");
        QVERIFY(book.clickKey(QStringLiteral("3")));
        QVERIFY(!book.field<QCheckBox>(QStringLiteral("chkArchive"))->isChecked());
    }

    void textsLongerThanTheirColumns_data()
    {
        QTest::addColumn<QString>("field");  // "" the house number in "Адрес по ФИАС"
        QTest::addColumn<int>("limit");      // what the field takes
        QTest::addColumn<int>("length");     // what its column holds
        QTest::addColumn<QString>("caption");
        QTest::newRow("bank") << "edBank" << 250 << 255 << "«Банк»";
        QTest::newRow("signatory") << "edPerson3" << 50 << 50 << "«ФИО 3»";
        QTest::newRow("site") << "edSite" << 1000 << 1000 << "«Сайт»";
        QTest::newRow("house of the address") << "" << 50 << 50 << "«Дом» адреса";
    }

    // Every text field of the window and of its address dialog takes no more than its
    // column holds: a longer paste is refused whole, typing stops at the limit; a longer
    // text the program put in (a row stored before the limit) refuses the save, naming the
    // field and the length, and the stored row stays as it was.
    void textsLongerThanTheirColumns()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(int, length);
        QFETCH(QString, caption);
        if (field.isEmpty())
            TESTDB_EXEC("UPDATE firms SET Fias_House_Code = NULL, House = '99' WHERE firm_code = 2;\n");
        const QString row = QStringLiteral("SELECT Bank_Name, fourth_Name, Site, House FROM firms WHERE firm_code = 2");
        const QStringList stored = RefBook::rows(row);
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("2")));
        QFIASAddressDialog *dialog = nullptr;
        QLineEdit *edit = field.isEmpty() ? nullptr : book.lineEditOf(field);
        if (field.isEmpty()) {
            QTest::mouseClick(book.self->adrAddress->pbAddress, Qt::LeftButton);
            dialog = openDialog(book.self->adrAddress);
            QVERIFY(dialog);
            edit = dialog->edHouse;
        }
        FieldLimits::tryLongTexts(edit, limit);
        if (QTest::currentTestFailed())
            return;

        edit->setText(QString(length + 8, QLatin1Char('7')));
        if (dialog) {
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
            QApplication::processEvents();
        }
        book.save();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Поле %1 вмещает не более %2 знаков, а введено %3. "
                                                            "Сократите текст.")
                                                 .arg(caption)
                                                 .arg(length)
                                                 .arg(length + 8)});
        QCOMPARE(RefBook::rows(row), stored);
    }

    void digitsOnly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("INN") << "edInn" << "12ab34-5678901234" << "123456789012";
        QTest::newRow("KPP") << "edKpp" << "1234567890" << "123456789";
        QTest::newRow("BIK") << "edBik" << "04 19 09 644 1" << "041909644";
        QTest::newRow("account") << "edAccount" << "4070281031200000123456" << "40702810312000001234";
        QTest::newRow("correspondent account") << "edCorrAccount" << "301018109000000006449" << "30101810900000000644";
        QTest::newRow("OGRN") << "edOgrn" << "1-123-501" << "1123501";
        QTest::newRow("OKTMO") << "edOktmo" << "11 610 101" << "11610101";
        QTest::newRow("KBK") << "edKbk" << "182x1" << "1821";
        QTest::newRow("phone takes any text") << "edPhone" << "(81752) 2-10-10" << "(81752) 2-10-10";
    }

    void digitsOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Book book;
        book.type(field, typed);
        QCOMPARE(book.text(field), shown);
    }

    void digitsPastedOverTheStoredNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("longer");  // pasted over the stored number
        QTest::addColumn<int>("limit");       // the note's limit, 0 for none (the digits-only rule refuses it)
        QTest::addColumn<QString>("fitting");
        QTest::newRow("INN") << "edInn" << "INN" << "1234567890123" << 12 << "123456789012";
        QTest::newRow("KPP") << "edKpp" << "KPP" << "3501010019" << 9 << "350201001";
        QTest::newRow("BIK") << "edBik" << "BIK" << "0419096449" << 9 << "044525225";
        QTest::newRow("account") << "edAccount" << "Bank_Number" << "407028103120000012349" << 20
                                 << "40702810312000001299";
        QTest::newRow("correspondent account")
            << "edCorrAccount" << "Korr_Number" << "301018109000000006449" << 20 << "30101810900000000999";
        QTest::newRow("OGRN, more than twenty digits")
            << "edOgrn" << "OGRN" << "112350100012311235010" << 0 << "315774600000012";
        QTest::newRow("OKTMO") << "edOktmo" << "OKTMO" << "116101010011161010100" << 0 << "11610101001";
        QTest::newRow("KBK") << "edKbk" << "KBK" << "182101020100110001109" << 0 << "18210102010011000110";
    }

    // A number pasted over the stored one is refused whole when its column cannot hold it,
    // with the note naming the limit: the field keeps the stored number and Ok stores it as
    // it was (the line edit's own limit cut the paste, and Ok stored the cut number). A
    // number that fits is taken and stored whole.
    void digitsPastedOverTheStoredNumber()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, longer);
        QFETCH(int, limit);
        QFETCH(QString, fitting);
        const QString row = QStringLiteral("SELECT %1, Phone FROM firms WHERE firm_code = 1").arg(column);
        const QString stored = RefBook::value(QStringLiteral("SELECT %1 FROM firms WHERE firm_code = 1").arg(column));
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QLineEdit *edit = book.lineEditOf(field);
        QVERIFY(edit);
        QCOMPARE(edit->text(), stored);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QToolTip::hideText();
        pasteText(edit, longer);
        QCOMPARE(edit->text(), stored);
        if (limit > 0)
            QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(limit));
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-10-11"));
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(row), QStringList{stored + QStringLiteral("|(81752) 2-10-11")});

        QVERIFY(book.clickKey(QStringLiteral("1")));
        edit = book.lineEditOf(field);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        pasteText(edit, fitting);
        QCOMPARE(edit->text(), fitting);
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(row), QStringList{fitting + QStringLiteral("|(81752) 2-10-11")});
    }

    // A NUL pasted into «Комментарий» (no column stores it) refuses the save, naming the
    // field; the text stays for the user to correct and nothing is stored.
    void nulNamesItsField()
    {
        const QString row = QStringLiteral("SELECT COALESCE(Firm_Comment, 'NULL'), Phone FROM firms WHERE firm_code = 2");
        const QStringList stored = RefBook::rows(row);
        Book book;
        DialogAnswerer answerer;
        QVERIFY(book.clickKey(QStringLiteral("2")));
        book.type(QStringLiteral("edPhone"), QStringLiteral("(81752) 2-20-21"));
        const QString pasted = QStringLiteral("Договор") + QChar(0) + QStringLiteral("№ 5");
        book.self->teComment->setFocus(Qt::OtherFocusReason);
        pasteText(book.self->teComment, pasted);
        QCOMPARE(TextLimits::typedText(book.self->teComment), pasted);
        book.save();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Недопустимый символ")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Поле «Комментарий» содержит недопустимый символ NUL "
                                                            "(код 0). Уберите его: информация не сохранена.")});
        QCOMPARE(TextLimits::typedText(book.self->teComment), pasted);
        QCOMPARE(RefBook::rows(row), stored);
    }

    // A mark refused by the database is shown as an error; nothing of the save stays.
    void refusedMark()
    {
        TESTDB_EXEC("DELETE FROM zv_contractors WHERE firm_code = 2;\n");
        if (TestDb::isPostgres()) {
            TESTDB_EXEC("CREATE FUNCTION refuse_mark() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'mark refused'; "
                        "END; $$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_mark BEFORE INSERT OR UPDATE ON zv_contractors FOR EACH ROW EXECUTE "
                        "FUNCTION refuse_mark();\n");
        } else {
            TESTDB_EXEC("CREATE TRIGGER refuse_mark BEFORE INSERT ON zv_contractors BEGIN SELECT RAISE(ABORT, "
                        "'mark refused'); END;\n"
                        "CREATE TRIGGER refuse_mark_update BEFORE UPDATE ON zv_contractors BEGIN SELECT "
                        "RAISE(ABORT, 'mark refused'); END;\n");
        }
        Book book;
        DialogAnswerer answerer;
        book.fillRequired(QStringLiteral("ООО «Отказ»"));
        book.click(book.self->rbContractor);
        book.save();
        QTRY_COMPARE(answerer.titles, QStringList{QStringLiteral("database error")});
        QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("mark refused")), qPrintable(answerer.texts.value(0)));
        QCOMPARE(firmCount(), QStringLiteral("3"));
        QCOMPARE(book.text(QStringLiteral("edName")), QStringLiteral("ООО «Отказ»"));
        QCOMPARE(book.shownMark(), QStringLiteral("1"));

        // An edited organisation keeps its row and mark as they were. The refused new one is
        // still on the form: choosing another asks first ("Да" lets it go).
        QVERIFY(book.clickKey(QStringLiteral("1")));
        QCOMPARE(answerer.texts.value(1),
                 QStringLiteral("Изменения новой записи не сохранены. Показать другую запись и отказаться от них?"));
        book.type(QStringLiteral("edName"), QStringLiteral("Переименована"));
        book.click(book.self->rbContractor);
        book.save();
        QTRY_COMPARE(answerer.titles.size(), 3);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT firm_name FROM firms WHERE firm_code = 1")),
                 QStringLiteral("ООО «УК Жилищный стандарт»"));
        QCOMPARE(mark(QStringLiteral("1")), QStringLiteral("0"));
    }
};

VELMORA_TEST_MAIN(TestOrganisations)
#include "tst_db_organisations.moc"
