// The window "Адрес по ФИАС" on a real address database (SQLite and PostgreSQL): how it
// shows a record, the cascade of its lists, the house list and typed houses, the
// keyboard (Esc on an open list, Esc and ✕ as «Отмена», asking only for a value still
// changed), OK with the house search, the street filter and a closed database.
#include "addresstesting.h"
#include "dialoganswerer.h"
#include "fieldlimits.h"
#include "popupkeys.h"
#include "questionanswer.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace AddressTest;

namespace {

const QString possession = QStringLiteral("d1000000-0000-4000-8000-000000000001");

// A dialog opened on its own record, as the line edit opens it.
class DialogOnRecord
{
public:
    DialogOnRecord() = default;
    ~DialogOnRecord()
    {
        // Closing a dialog that holds a change asks first: what the test changed goes.
        DialogAnswerer dropping({QMessageBox::Yes});
        if (dialog)
            dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void open()
    {
        dialog = new QFIASAddressDialog(&record, nullptr);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
    }

    QStringList codes() const
    {
        return {dialog->cmbRegion->currentCode(), dialog->cmbArea->currentCode(), dialog->cmbCity->currentCode(),
                dialog->cmbTown->currentCode(),   dialog->cmbStreet->currentCode(), dialog->cmbHouse->currentCode()};
    }

    QStringList numbers() const
    {
        return {dialog->edHouse->text(), dialog->edBuilding->text(), dialog->edStructure->text()};
    }

    bool numbersLocked() const
    {
        return !dialog->edHouse->isEnabled() && !dialog->edBuilding->isEnabled() && !dialog->edStructure->isEnabled();
    }

    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    FiasAddressRecord record;
    QPointer<QFIASAddressDialog> dialog;
};

void setDemoCodes(FiasAddressRecord &record, const QString &street, const QString &house, const QString &number)
{
    record.setFromCodes(Demo::region, Demo::area, Demo::town, QString(), street, house, number, QString(), QString(),
                        QString(), QString(), false);
}

} // namespace

class TestFiasDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ADDRESS_TESTDB_OPEN(false);
        FIAS_EXEC(houseRow(possession, Demo::lenina, QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("1"), 1));
    }

    void cleanup() { closeDialogsAndDatabase(); }

    void form()
    {
        DialogOnRecord on;
        on.open();
        QCOMPARE(on.dialog->windowTitle(), QStringLiteral("Адрес по ФИАС"));
        QCOMPARE(on.dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(on.dialog->maximumSize(), QSize(500, 400));
        QVERIFY(on.dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(on.dialog->teCodes->isReadOnly());
        QVERIFY(!on.dialog->cmbObject->isVisible());
        FieldLimits::tryLongTexts(on.dialog->edHouse, 50);
    }

    // The one region of the register is chosen; the lists below follow the choices,
    // each directly under the lowest chosen level.
    void singleRegionAndCascade()
    {
        DialogOnRecord on;
        on.open();
        QCOMPARE(on.codes(), (QStringList{Demo::region, "", "", "", "", ""}));
        QCOMPARE(items(on.dialog->cmbArea), QStringList{"Березовский р-н"});
        QCOMPARE(items(on.dialog->cmbCity), QStringList());
        QTRY_COMPARE(QApplication::focusWidget(), on.dialog->cmbArea);

        QVERIFY(pick(on.dialog->cmbArea, QStringLiteral("Березовский р-н")));
        QCOMPARE(items(on.dialog->cmbCity), QStringList{"Березовск г"});
        QCOMPARE(items(on.dialog->cmbTown), QStringList{"Сосновка д"});
        QCOMPARE(items(on.dialog->cmbStreet), QStringList());
        QVERIFY(pick(on.dialog->cmbTown, QStringLiteral("Сосновка д")));
        QCOMPARE(items(on.dialog->cmbStreet), QStringList{"Лесная ул"});
        QCOMPARE(on.codes(), (QStringList{Demo::region, Demo::area, "", Demo::village, "", ""}));

        // A city takes the settlement list below itself and lists its own streets.
        QVERIFY(pick(on.dialog->cmbCity, QStringLiteral("Березовск г")));
        QCOMPARE(items(on.dialog->cmbTown), QStringList());
        QCOMPARE(items(on.dialog->cmbStreet), (QStringList{"Ленина ул", "Мира пр-кт", "Садовая ул", "Советская ул"}));
        QCOMPARE(on.dialog->edPostalIndex->text(), QStringLiteral("165300"));
        QVERIFY(pick(on.dialog->cmbStreet, QStringLiteral("Ленина ул")));
        // Numbers sort as numbers; the pulled-down house is gone; the estates are captioned.
        QCOMPARE(items(on.dialog->cmbHouse),
                 (QStringList{"12", "12 (Владение) корп.3 стр.1", "14", "20", "20 (Здание)"}));
        QVERIFY(on.dialog->teCodes->toPlainText().contains(QStringLiteral("Улица: ") + Demo::lenina));
        QCOMPARE(on.codes(), (QStringList{Demo::region, Demo::area, Demo::town, "", Demo::lenina, ""}));
    }

    // Names without codes choose each level by their beginning or a part, in any case.
    void namesWithoutCodes()
    {
        DialogOnRecord on;
        on.record.regionName = QStringLiteral("СЕВЕРНАЯ");
        on.record.areaName = QStringLiteral("березовский");
        on.record.cityName = QStringLiteral("ерезовск");
        on.record.streetName = QStringLiteral("ленина");
        on.record.house = QStringLiteral("12");
        on.open();
        QCOMPARE(on.codes(), (QStringList{Demo::region, Demo::area, Demo::town, "", Demo::lenina, ""}));
        QCOMPARE(on.numbers(), (QStringList{"12", "", ""}));
        QTRY_COMPARE(QApplication::focusWidget(), on.dialog->cmbHouse);
    }

    void storedHouse()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, possession, QStringLiteral("12"));
        on.record.flat = QStringLiteral("7");
        on.open();
        QCOMPARE(on.codes(), (QStringList{Demo::region, Demo::area, Demo::town, "", Demo::lenina, possession}));
        QCOMPARE(on.numbers(), (QStringList{"12", "3", "1"}));
        QVERIFY(on.numbersLocked());
        QCOMPARE(on.dialog->edFlat->text(), QStringLiteral("7"));
        QTRY_COMPARE(QApplication::focusWidget(), on.dialog->edFlat);
    }

    // A house code that is no longer current shows the record's numbers, unlocked.
    void endedHouseUnlocked()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(3), QStringLiteral("16"));
        on.record.building = QStringLiteral("2");
        on.open();
        QCOMPARE(on.dialog->cmbHouse->currentIndex(), -1);
        QCOMPARE(on.numbers(), (QStringList{"16", "2", ""}));
        QVERIFY(on.dialog->edHouse->isEnabled() && on.dialog->edBuilding->isEnabled());
    }

    void chosenHouseSplitAndLocked()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, QString(), QString());
        on.open();
        QVERIFY(pick(on.dialog->cmbHouse, QStringLiteral("12 (Владение) корп.3 стр.1")));
        QCOMPARE(on.numbers(), (QStringList{"12", "3", "1"}));
        QTest::keyClick(on.dialog->cmbHouse, Qt::Key_Tab);
        QCOMPARE(on.numbers(), (QStringList{"12", "3", "1"}));
        QVERIFY(on.numbersLocked());
        QVERIFY(on.dialog->teCodes->toPlainText().endsWith(QStringLiteral("Дом: ") + possession));

        // Another street unlocks and empties them.
        QVERIFY(pick(on.dialog->cmbStreet, QStringLiteral("Мира пр-кт")));
        QCOMPARE(on.numbers(), (QStringList{"", "", ""}));
        QVERIFY(on.dialog->edHouse->isEnabled());
    }

    void typedHouse_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<bool>("overAChosenHouse");
        QTest::newRow("left by Tab") << true << false;
        QTest::newRow("left by a click in the flat") << false << false;
        QTest::newRow("typed over a chosen house, left by Tab") << true << true;
    }

    // A typed house that the list lacks becomes the house number; Tab goes on to the
    // building, also where a chosen house had locked the numbers, and what is typed next
    // goes there; a click elsewhere keeps the focus where the user put it.
    void typedHouse()
    {
        QFETCH(bool, byTab);
        QFETCH(bool, overAChosenHouse);
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, QString(), QString());
        on.open();
        if (overAChosenHouse) {
            QVERIFY(pick(on.dialog->cmbHouse, QStringLiteral("12 (Владение) корп.3 стр.1")));
            QVERIFY(on.numbersLocked());
            // The closed list gives the dialog back the keyboard, as the window manager does.
            QApplication::setActiveWindow(on.dialog);
            QTRY_COMPARE(QApplication::focusWidget(), on.dialog->cmbHouse);
        }
        if (byTab) {
            typeAndLeave(on.dialog->cmbHouse, QStringLiteral("15а"));
        } else {
            on.dialog->cmbHouse->setFocus();
            typeText(on.dialog->cmbHouse->lineEdit(), QStringLiteral("15а"));
            QTest::mouseClick(on.dialog->edFlat, Qt::LeftButton);
        }
        QCOMPARE(on.numbers(), (QStringList{"15а", "", ""}));
        QCOMPARE(on.dialog->cmbHouse->currentIndex(), -1);
        QCOMPARE(on.dialog->cmbHouse->currentText(), QString());
        QVERIFY(!on.numbersLocked());
        QTRY_COMPARE(QApplication::focusWidget(), byTab ? on.dialog->edBuilding : on.dialog->edFlat);
        typeText(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE(on.numbers(), (QStringList{"15а", byTab ? "2" : "", ""}));
        QCOMPARE(on.dialog->edFlat->text(), byTab ? QString() : QStringLiteral("2"));
    }

    // Enter moves on; Esc with nothing changed is "Отмена": the dialog closes without a word,
    // the record as it was.
    void keyboard()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.record.flat = QStringLiteral("7");
        on.open();
        QSignalSpy set(on.dialog.data(), SIGNAL(addressIsSet()));
        QTRY_COMPARE(QApplication::focusWidget(), on.dialog->edFlat);
        QTest::keyClick(on.dialog->edFlat, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), on.dialog->edRoom);
        DialogAnswerer answerer({QMessageBox::No});
        QTest::keyClick(on.dialog->edRoom, Qt::Key_Escape);
        QCOMPARE(answerer.texts, QStringList());
        QTRY_VERIFY(!on.dialog || !on.dialog->isVisible());
        QCOMPARE(set.count(), 0);
        QCOMPARE(on.record.houseCode, Demo::house(1));
        QCOMPARE(on.record.flat, QStringLiteral("7"));
    }

    // Esc that closes an open list closes only the list: every level, the house, the flat
    // and a typed postal index stay; Esc on the form afterwards asks for the typed index and
    // closes the dialog, the record as it was.
    void escOnAnOpenListKeepsTheAddress_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("region") << "cmbRegion";
        QTest::newRow("town") << "cmbCity";
        QTest::newRow("street") << "cmbStreet";
        QTest::newRow("house") << "cmbHouse";
    }

    void escOnAnOpenListKeepsTheAddress()
    {
        QFETCH(QString, combo);
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.record.flat = QStringLiteral("7");
        on.open();
        on.type(on.dialog->edPostalIndex, QStringLiteral("165399"));
        const QStringList codes{Demo::region, Demo::area, Demo::town, "", Demo::lenina, Demo::house(1)};
        QCOMPARE(on.codes(), codes);
        QComboBox *list = on.dialog->findChild<QComboBox *>(combo);
        QVERIFY(list);

        QVERIFY(PopupKeys::openList(list));
        PopupKeys::press(Qt::Key_Escape);
        QVERIFY(!PopupKeys::popupOpen());
        QVERIFY(on.dialog->isVisible());
        QCOMPARE(on.codes(), codes);
        QCOMPARE(on.numbers(), (QStringList{"12", "", ""}));
        QCOMPARE(on.dialog->edFlat->text(), QStringLiteral("7"));
        QCOMPARE(on.dialog->edPostalIndex->text(), QStringLiteral("165399"));

        // The typed postal index goes only after the question.
        DialogAnswerer answerer({QMessageBox::Yes});
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == on.dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(answerer.texts.size(), 1);
        QTRY_VERIFY(!on.dialog || !on.dialog->isVisible());
        QCOMPARE(on.record.houseCode, Demo::house(1));
        QCOMPARE(on.record.flat, QStringLiteral("7"));
        QVERIFY(on.record.postalIndex != QStringLiteral("165399"));
    }

    // The flat or the room typed over and typed back to what was shown (Backspace), then Esc
    // or the window's ✕: nothing asked, the dialog closes as «Отмена», the record as it was.
    void valueTypedBackAsksNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("flat, Esc") << "edFlat" << true;
        QTest::newRow("flat, ✕") << "edFlat" << false;
        QTest::newRow("room, Esc") << "edRoom" << true;
        QTest::newRow("room, ✕") << "edRoom" << false;
    }

    void valueTypedBackAsksNothing()
    {
        QFETCH(QString, field);
        QFETCH(bool, byEsc);
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.record.flat = QStringLiteral("7");
        on.record.room = QStringLiteral("3");
        on.open();
        QSignalSpy set(on.dialog.data(), SIGNAL(addressIsSet()));
        auto *edit = on.dialog->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString shown = edit->text();
        QVERIFY(!shown.isEmpty());
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_End);
        typeText(edit, QStringLiteral("4"));
        QCOMPARE(edit->text(), shown + QStringLiteral("4"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), shown);
        DialogAnswerer answerer({QMessageBox::No});
        if (byEsc)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            on.dialog->close();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QTRY_VERIFY(!on.dialog || !on.dialog->isVisible());
        QCOMPARE(set.count(), 0);
        QCOMPARE(on.record.flat, QStringLiteral("7"));
        QCOMPARE(on.record.room, QStringLiteral("3"));
    }

    // Another flat typed, then Esc or the window's ✕: asked, "Нет" preselected keeps the
    // dialog with every field, and Ok then stores the flat typed; "Да" closes it, the record
    // as it was.
    void cancelAsksBeforeDroppingAChange_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Esc, Нет") << true << false;
        QTest::newRow("Esc, Да") << true << true;
        QTest::newRow("✕, Нет") << false << false;
        QTest::newRow("✕, Да") << false << true;
    }

    void cancelAsksBeforeDroppingAChange()
    {
        QFETCH(bool, byEsc);
        QFETCH(bool, yes);
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.record.flat = QStringLiteral("7");
        on.open();
        const QStringList codes{Demo::region, Demo::area, Demo::town, "", Demo::lenina, Demo::house(1)};
        on.type(on.dialog->edFlat, QStringLiteral("9"));
        const AskedQuestion asked = answerQuestion(
            [&] {
                if (byEsc)
                    QTest::keyClick(on.dialog->edFlat, Qt::Key_Escape);
                else
                    on.dialog->close();
            },
            yes);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранен")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        if (yes) {
            QTRY_VERIFY(!on.dialog || !on.dialog->isVisible());
            QCOMPARE(on.record.flat, QStringLiteral("7"));
            return;
        }
        QVERIFY(on.dialog->isVisible());
        QCOMPARE(on.codes(), codes);
        QCOMPARE(on.dialog->edFlat->text(), QStringLiteral("9"));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QCOMPARE(on.record.houseCode, Demo::house(1));
        QCOMPARE(on.record.flat, QStringLiteral("9"));
    }

    // A postal index typed, then another street chosen: the register's index goes only into a
    // field not typed into, so the typed one stays and Ok stores it.
    void typedPostalIndexStays()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.open();
        on.type(on.dialog->edPostalIndex, QStringLiteral("165399"));
        QVERIFY(pick(on.dialog->cmbStreet, QStringLiteral("Мира пр-кт")));
        QCOMPARE(on.dialog->cmbStreet->currentCode(), Demo::mira);
        QCOMPARE(on.dialog->edPostalIndex->text(), QStringLiteral("165399"));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QCOMPARE(on.record.streetCode, Demo::mira);
        QCOMPARE(on.record.postalIndex, QStringLiteral("165399"));
    }

    // OK with a typed number and no list choice looks the house up; spaces around the
    // numbers are no part of them.
    void okFindsTypedHouse()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, QString(), QString());
        on.open();
        QSignalSpy set(on.dialog.data(), SIGNAL(addressIsSet()));
        on.type(on.dialog->edHouse, QStringLiteral(" 14 "));
        on.type(on.dialog->edFlat, QStringLiteral("3 "));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QCOMPARE(set.count(), 1);
        QCOMPARE(on.record.houseCode, Demo::house(2));
        QCOMPARE(on.record.house, QStringLiteral("14"));
        QCOMPARE(on.record.flat, QStringLiteral("3"));
        QCOMPARE(on.record.streetName, QStringLiteral("Ленина ул"));
        QCOMPARE(on.record.houseText, QStringLiteral("14"));
        QCOMPARE(on.record.postalIndex, QStringLiteral("165300"));
        QTRY_VERIFY(on.dialog.isNull());
    }

    void cancelKeepsRecord()
    {
        DialogOnRecord on;
        on.open();
        QVERIFY(pick(on.dialog->cmbArea, QStringLiteral("Березовский р-н")));
        QTest::mouseClick(on.dialog->pbCancel, Qt::LeftButton);
        QTRY_VERIFY(on.dialog.isNull());
        QVERIFY(!on.record.hasCode());
    }

    // The stored postal index is shown at first; a level change shows the register's.
    void storedAndLookedUpPostalIndex()
    {
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, Demo::house(1), QStringLiteral("12"));
        on.record.postalIndex = QStringLiteral("999999");
        on.open();
        QCOMPARE(on.dialog->edPostalIndex->text(), QStringLiteral("999999"));
        QVERIFY(pick(on.dialog->cmbStreet, QStringLiteral("Советская ул")));
        QCOMPARE(on.dialog->edPostalIndex->text(), QStringLiteral("165301"));
        // What the user sees wins on OK.
        on.type(on.dialog->edPostalIndex, QStringLiteral("165399"));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QCOMPARE(on.record.postalIndex, QStringLiteral("165399"));
        QCOMPARE(on.record.oktmo, QStringLiteral("11610101"));
    }

    void streetAndSettlementFilters()
    {
        DialogOnRecord on;
        QStringList streets{Demo::mira, Demo::lenina, QStringLiteral("x') OR ('1' = '1")};
        QStringList settlements{QStringLiteral("none")};
        on.record.streetFilter = &streets;
        on.record.settlementFilter = &settlements;
        on.record.setFromCodes(Demo::region, Demo::area, QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), false);
        on.open();
        QCOMPARE(items(on.dialog->cmbTown), QStringList());
        QVERIFY(pick(on.dialog->cmbCity, QStringLiteral("Березовск г")));
        QCOMPARE(items(on.dialog->cmbStreet), (QStringList{"Ленина ул", "Мира пр-кт"}));
        QCOMPARE(on.record.streetFilter, &streets);
    }

    // A closed address database gives empty lists; OK stores the typed parts alone.
    void closedDatabase()
    {
        DialogAnswerer answerer;
        fiasDatabase.close();
        DialogOnRecord on;
        on.open();
        for (QComboBox *combo : {on.dialog->cmbRegion, on.dialog->cmbArea, on.dialog->cmbCity, on.dialog->cmbTown,
                                 on.dialog->cmbStreet, on.dialog->cmbHouse})
            QCOMPARE(combo->count(), 0);
        on.type(on.dialog->edHouse, QStringLiteral("5"));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QVERIFY(!on.record.hasCode());
        QCOMPARE(on.record.house, QStringLiteral("5"));
        QCOMPARE(on.record.houseText, QStringLiteral("5"));
    }

    // The search of an object of the main database by the chosen address.
    void objectSearch()
    {
        const QString row = QStringLiteral("INSERT INTO Addresses (Address_Key, FIAS_City_Code, FIAS_Street_Code, "
                                           "House, Flat) VALUES (%1, %2, %3, '14', %4);\n");
        TESTDB_EXEC(row.arg(QStringLiteral("7"), sqlQuoted(Demo::town), sqlQuoted(Demo::lenina), QStringLiteral("'3'"))
                    + row.arg(QStringLiteral("8"), sqlQuoted(Demo::town), sqlQuoted(Demo::lenina), QStringLiteral("'4'")));
        DialogOnRecord on;
        setDemoCodes(on.record, Demo::lenina, QString(), QString());
        on.open();
        QString object;
        on.dialog->setObjectSearch(&object, QStringLiteral("Объект"),
                                   QStringLiteral("SELECT A.Address, A.Address_Key FROM Addresses A WHERE %1 1 = 1"),
                                   QStringLiteral("A"), 0);
        QVERIFY(on.dialog->cmbObject->isVisible());
        on.type(on.dialog->edHouse, QStringLiteral("14"));
        on.type(on.dialog->edFlat, QStringLiteral("3"));
        QTest::keyClick(on.dialog->edFlat, Qt::Key_Tab);
        QCOMPARE(on.dialog->cmbObject->currentCode(), QStringLiteral("7"));
        QTest::mouseClick(on.dialog->pbOk, Qt::LeftButton);
        QCOMPARE(object, QStringLiteral("7"));
    }
};

VELMORA_TEST_MAIN(TestFiasDialog)
#include "tst_db_fiasdialog.moc"
