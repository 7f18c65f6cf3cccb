// The FIAS address line edit in a window of the program (SQLite and PostgreSQL): its
// keyboard and mouse, the default object, OK and Cancel of its dialog, "X", the shown
// text, and its row of the table Addresses.
#include "addresstesting.h"
#include "dialoganswerer.h"

#include "keyfilter.h"
#include "qmodmainwindow.h"
#include "textlimits.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>

using namespace AddressTest;

namespace {

// A window of the program holding a text field, the address field and another text
// field, with the program's keyboard policy.
class Host
{
public:
    // The three fields go side by side into the window's own layout, so one Tab or Return moves
    // focus from one to the next in the order before, edit, after. The options pass unchanged to
    // the address field; by default its "..." button is the focus stop.
    explicit Host(int options = QFIASAddressLineEdit::ButtonTakesFocus)
    {
        window = new QModMainWindow(nullptr, 700, 120);
        window->setupWindow(QStringLiteral("Адрес"));
        before = new QLineEdit(window->centralWidget);
        edit = new QFIASAddressLineEdit(window->centralWidget, options);
        after = new QLineEdit(window->centralWidget);
        window->mainHLayout->addWidget(before);
        window->mainHLayout->addWidget(edit);
        window->mainHLayout->addWidget(after);
        // Runs after the three fields exist under the window, so a walk over its children can
        // reach them. A field added below this line would have to get the filter separately.
        installFilterRecursive(window, window);
        window->show();
        QApplication::setActiveWindow(window);
        // Key and focus checks need an active window: QApplication::focusWidget() stays null while
        // no window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The dialogs go first, then the window that holds the field. A Host is a local of its test,
    // so all this happens before cleanup() closes the database.
    ~Host()
    {
        closeDialogs();
        if (window)
            window->close();
        // Runs posted deleteLater() calls at once. No event loop turns between the end of the test
        // and cleanup(), so without this a widget could outlive the database it reads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Clicks "..." and returns the dialog it opened, or null. The click is delivered
    // synchronously, so the dialog has to open without blocking in a loop of its own, or control
    // would not come back here to look for it. The dialog is then made active, because the callers
    // check which of its fields has the focus.
    QFIASAddressDialog *clickDots()
    {
        QTest::mouseClick(edit->pbAddress, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog(edit);
        if (dialog) {
            QApplication::setActiveWindow(dialog);
            QTest::qWaitForWindowActive(dialog);
        }
        return dialog;
    }

    // Becomes null by itself when the window is deleted, which is what the destructor tests. The
    // three fields below are plain pointers to children of the central widget and live no longer
    // than it does.
    QPointer<QModMainWindow> window;
    QLineEdit *before = nullptr;
    QFIASAddressLineEdit *edit = nullptr;
    QLineEdit *after = nullptr;
};

// The stored columns of an Addresses row, NULL as "-".
QString addressRow(const QString &key)
{
    // The key is put into the SQL text as it is, so pass only a plain number. The column order
    // matters to the callers: Street_Code comes first and Address last, and they check these two
    // with startsWith() and endsWith().
    QSqlQuery query(mainDatabase);
    query.exec(QStringLiteral("SELECT Street_Code, FIAS_Region_Code, FIAS_Area_Code, FIAS_City_Code, FIAS_Town_Code, "
                              "FIAS_Street_Code, FIAS_House_Code, House, Building, Structure, Flat, Room, "
                              "Postal_Index, Address FROM Addresses WHERE Address_Key = %1")
                   .arg(key));
    if (!query.next())
        return QStringLiteral("<no row>");
    QStringList cells;
    // 14 is the number of columns in the SELECT above; change both together. NULL gives "-" while
    // an empty string gives an empty cell, so a save that turned NULL into '' would show in a
    // comparison.
    for (int i = 0; i < 14; ++i)
        cells << (query.isNull(i) ? QStringLiteral("-") : query.value(i).toString());
    return cells.join(QLatin1Char('|'));
}

int addressCount()
{
    QSqlQuery query(mainDatabase);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM Addresses"));
    // A failed query gives -1, which cannot pass for the 0 or 1 rows the tests expect.
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Tests that need focus, keys or a dialog build a Host. The others create the field without a
// parent and never show it, which is enough for texts, codes and saving.
class TestFiasLineEdit : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row. The tests rely on starting
    // with an empty Addresses table: storeAndLoad() expects no rows at first and then the key 1.
    void init()
    {
        ADDRESS_TESTDB_OPEN(false);
    }

    // Also runs after a failed check, so a dialog left open by a test that returned early does not
    // reach the next one.
    void cleanup() { closeDialogsAndDatabase(); }

    void widgetSetUp()
    {
        Host host;
        QCOMPARE(host.edit->objectName(), QStringLiteral("QFIASAddressLineEdit"));
        QCOMPARE(TextLimits::columnLength(host.edit->edAddress), 255);
        QCOMPARE(host.edit->edAddress->focusPolicy(), Qt::NoFocus);
        // Focus given to the field as a whole lands on "...". The text and "X" refuse focus, so
        // the composite is a single stop in the Tab order.
        QCOMPARE(host.edit->focusProxy(), host.edit->pbAddress);
        QCOMPARE(host.edit->pbClear->focusPolicy(), Qt::NoFocus);
        QVERIFY(host.edit->pbAddress->property("buttonNoClickByEnter").toBool());
        QCOMPARE(host.edit->pbAddress->maximumSize().width(), host.edit->pbAddress->maximumSize().height());
        QCOMPARE(host.edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QFIASAddressLineEdit named(nullptr, 0);
        named.setObjectName(QStringLiteral("adrOther"));
        // Option 1 swaps the roles: the text becomes the focus proxy and the button takes no
        // focus.
        QFIASAddressLineEdit textFocus(nullptr, 1);
        QCOMPARE(textFocus.focusProxy(), textFocus.edAddress);
        QCOMPARE(textFocus.pbAddress->focusPolicy(), Qt::NoFocus);
    }

    // Tab reaches "...", Enter on it moves on, Space opens the dialog; a double click in
    // the text opens it although the text takes no focus.
    void keyboardAndMouse()
    {
        Host host;
        host.before->setFocus();
        // One Tab is enough, because the text in front of the button is skipped. After Return the
        // focus is on the next field and not on "X" for the same reason.
        QTest::keyClick(host.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), host.edit->pbAddress);
        QTest::keyClick(host.edit->pbAddress, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), host.after);
        QVERIFY(!openDialog(host.edit));

        QTest::keyClick(host.after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), host.edit->pbAddress);
        // A Qt button clicks when Space is released; keyClick() sends both the press and the
        // release.
        QTest::keyClick(host.edit->pbAddress, Qt::Key_Space);
        QFIASAddressDialog *dialog = openDialog(host.edit);
        QVERIFY(dialog);
        // Window modality blocks the window that holds the field and leaves other top-level
        // windows usable.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->close();
        // If closing has posted the deletion of the dialog, it is carried out here, before the
        // check that the field has no dialog left. Don't use the pointer after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openDialog(host.edit));

        QTest::mouseDClick(host.edit->edAddress, Qt::LeftButton);
        QVERIFY(openDialog(host.edit));
    }

    // With an empty field the dialog opens at the default object; Cancel shows nothing
    // but leaves the default in the record; "X" empties it and the next "..." applies
    // the default again.
    void defaultObject()
    {
        Host host;
        host.edit->setDefaultAddress(Demo::town);
        // One code is enough to set the default: the levels above the town are filled from the
        // register, and the settlement, street and house below it stay empty.
        QCOMPARE((QStringList{host.edit->defaultRegionCode, host.edit->defaultAreaCode, host.edit->defaultCityCode,
                              host.edit->defaultSettlementCode, host.edit->defaultStreetCode,
                              host.edit->defaultHouseCode}),
                 (QStringList{Demo::region, Demo::area, Demo::town, "", "", ""}));
        QSignalSpy changed(host.edit, SIGNAL(addressChanged()));

        QFIASAddressDialog *dialog = host.clickDots();
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbCity->currentCode(), Demo::town);
        // The focus is expected on the street, the next level to choose once the town is given. It
        // may settle only after some events, hence the retrying comparison.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbStreet);
        QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        QCOMPARE(host.edit->edAddress->text(), QString());
        QVERIFY(host.edit->address.hasCode());
        // Opening and cancelling emits nothing, even though the record now holds the codes of the
        // default. So hasCode() may be true while the shown text is empty.
        QCOMPARE(changed.count(), 0);

        // Set by hand, so that the click on "X" has a key to remove along with the codes.
        host.edit->addressKey = QStringLiteral("3");
        QTest::mouseClick(host.edit->pbClear, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(host.edit->addressKey, QString());
        QVERIFY(!host.edit->address.hasCode());
        // "X" empties the record and the key but not the default, which is why the next click can
        // apply it again.
        QCOMPARE(host.edit->defaultCityCode, Demo::town);
        dialog = host.clickDots();
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbCity->currentCode(), Demo::town);
        dialog->close();

        // A field holding any code keeps it.
        host.edit->setAddressCodes(Demo::region, Demo::area, QString(), Demo::village, Demo::lesnaya, QString(),
                                   QStringLiteral("5"), QString(), QString(), QString(), QString());
        QCOMPARE(host.edit->edAddress->text(), QStringLiteral("Сосновка д, Лесная ул, д. 5"));
        dialog = host.clickDots();
        QVERIFY(dialog);
        // The default town is not mixed into a record that has codes of its own: the city stays
        // empty and the village from the record is chosen.
        QCOMPARE(dialog->cmbCity->currentCode(), QString());
        QCOMPARE(dialog->cmbTown->currentCode(), Demo::village);
        QCOMPARE(dialog->edHouse->text(), QStringLiteral("5"));
    }

    // The six defaults stand in the order region, area, city, settlement, street, house. A house
    // fills the whole chain above it. An ended house, an unknown code and an empty one give six
    // empty texts, never a chain filled halfway.
    void defaultCodes_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QStringList>("defaults");
        QTest::newRow("town") << Demo::town << QStringList{Demo::region, Demo::area, Demo::town, "", "", ""};
        QTest::newRow("house")
            << Demo::house(6) << QStringList{Demo::region, Demo::area, Demo::town, "", Demo::sovetskaya, Demo::house(6)};
        QTest::newRow("ended house") << Demo::house(3) << emptyTexts(6);
        QTest::newRow("unknown") << "no-such-code" << emptyTexts(6);
        QTest::newRow("empty") << "" << emptyTexts(6);
    }

    void defaultCodes()
    {
        QFETCH(QString, guid);
        QFETCH(QStringList, defaults);
        DialogAnswerer answerer;
        QFIASAddressLineEdit edit(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        edit.setDefaultAddress(guid);
        QCOMPARE((QStringList{edit.defaultRegionCode, edit.defaultAreaCode, edit.defaultCityCode,
                              edit.defaultSettlementCode, edit.defaultStreetCode, edit.defaultHouseCode}),
                 defaults);
        // The default is kept beside the record and does not enter it when set. In defaultObject()
        // it gets there only when the dialog is opened.
        QVERIFY(!edit.address.hasCode());
        // The answerer collects the titles of message boxes, so an empty list means that even the
        // unknown code was passed over in silence.
        QCOMPARE(answerer.titles, QStringList());
    }

    // OK writes the chosen house into the field, recomposes the text and tells it once.
    void okShowsChosenAddress()
    {
        Host host;
        host.edit->setDefaultAddress(Demo::town);
        QSignalSpy changed(host.edit, SIGNAL(addressChanged()));
        QFIASAddressDialog *dialog = host.clickDots();
        QVERIFY(dialog);
        // The street is picked before the house, because the house 12 wanted here is one of this
        // street's.
        QVERIFY(pick(dialog->cmbStreet, QStringLiteral("Ленина ул")));
        QVERIFY(pick(dialog->cmbHouse, QStringLiteral("12")));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(host.edit->edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12"));
        QCOMPARE(host.edit->address.houseCode, Demo::house(1));
        // The test never enters an index; it comes with the chosen house.
        QCOMPARE(host.edit->address.postalIndex, QStringLiteral("165300"));
    }

    // The options 6 are 2 with the bit 4 added. With the same codes, that bit is what puts the
    // region, and where needed the area, in front of the text. The village row keeps its area,
    // unlike the town that is the centre of it.
    void shownText_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("codes");  // region, area, city, settlement, street, house code
        QTest::addColumn<QStringList>("parts");  // house, building, structure, flat, room
        QTest::addColumn<QString>("expected");
        const QStringList lenina12{Demo::region, Demo::area, Demo::town, "", Demo::lenina, Demo::house(1)};
        QTest::newRow("short form") << 2 << lenina12 << QStringList{"12", "", "", "5", ""}
                                    << "Березовск г, Ленина ул, д. 12, кв. 5";
        // The town is the centre of its area: the area is left out of the full form.
        QTest::newRow("full form") << 6 << lenina12 << QStringList{"12", "", "", "", ""}
                                   << "Северная обл, Березовск г, Ленина ул, д. 12";
        QTest::newRow("village, full form")
            << 6 << QStringList{Demo::region, Demo::area, "", Demo::village, Demo::lesnaya, ""}
            << QStringList{"5", "", "", "", ""} << "Северная обл, Березовский р-н, Сосновка д, Лесная ул, д. 5";
        // No codes are needed for a text: the parts that are filled are joined, and the empty
        // building and structure leave no gap.
        QTest::newRow("parts alone") << 2 << emptyTexts(6) << QStringList{"5", "", "", "7", "2"}
                                     << "д. 5, кв. 7, комн. 2";
        QTest::newRow("nothing") << 2 << emptyTexts(6) << emptyTexts(5) << "";
    }

    void shownText()
    {
        QFETCH(int, options);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QFIASAddressLineEdit edit(nullptr, options);
        QSignalSpy changed(&edit, SIGNAL(addressChanged()));
        edit.setAddressCodes(codes.at(0), codes.at(1), codes.at(2), codes.at(3), codes.at(4), codes.at(5),
                             parts.at(0), parts.at(1), parts.at(2), parts.at(3), parts.at(4));
        QCOMPARE(edit.edAddress->text(), expected);
        // Any one of the six codes is enough for hasCode(); house number, flat and room do not
        // count. For "parts alone" the joined codes are empty, so false is expected although a
        // text is shown.
        QCOMPARE(edit.address.hasCode(), !codes.join(QString()).isEmpty());

        // A record changed directly shows on the event of type 1000 alone.
        edit.address.flat = QStringLiteral("99");
        QCOMPARE(edit.edAddress->text(), expected);
        QEvent notice(QEvent::User);
        // sendEvent() delivers at once, so the new text can be checked on the next line without
        // running the event loop.
        QCoreApplication::sendEvent(&edit, &notice);
        QVERIFY(edit.edAddress->text().contains(QStringLiteral("кв. 99")));
        // Neither setAddressCodes() nor the event emits the signal. An owner that sets the codes
        // itself is therefore not told of its own change.
        QCOMPARE(changed.count(), 0);
    }

    void storeAndLoad()
    {
        DialogAnswerer answerer;
        QFIASAddressLineEdit edit(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        // An empty field writes nothing.
        QVERIFY(edit.saveAddress());
        // Saving an empty field counts as success, so true does not promise that there is a row or
        // a key.
        QCOMPARE(addressCount(), 0);

        edit.setAddressCodes(Demo::region, Demo::area, Demo::town, QString(), Demo::lenina, Demo::house(1),
                             QStringLiteral("12"), QString(), QString(), QStringLiteral("5"), QStringLiteral("1"));
        QVERIFY(edit.saveAddress());
        // The first save inserts a row and keeps its key in the field; this key makes the next
        // save an update.
        QCOMPARE(edit.addressKey, QStringLiteral("1"));
        // The cells follow the order in addressRow(): the leading "-" is Street_Code, which this
        // field leaves NULL, and the "-" after the town is the settlement. The index 165300 was
        // not passed in; it was looked up for the house. The last cell is the composed text.
        const QString lenina12 = QStringLiteral("-|%1|%2|%3|-|%4|%5|12|-|-|5|1|165300|Березовск г, Ленина ул, д. 12, "
                                                "кв. 5, комн. 1")
                                     .arg(Demo::region, Demo::area, Demo::town, Demo::lenina, Demo::house(1));
        QCOMPARE(addressRow(QStringLiteral("1")), lenina12);
        // Saved again, the same row is updated.
        edit.address.flat = QStringLiteral("6");
        QVERIFY(edit.saveAddress());
        QCOMPARE(addressCount(), 1);
        QVERIFY(addressRow(QStringLiteral("1")).contains(QStringLiteral("|12|-|-|6|1|")));

        // Loaded back: the codes give the text, the stored index wins over the register's.
        TESTDB_EXEC("UPDATE Addresses SET Postal_Index = '000000', Address = 'старый текст' WHERE Address_Key = 1;\n");
        QFIASAddressLineEdit loaded(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        loaded.loadAddress(QStringLiteral("1"));
        QCOMPARE(loaded.addressKey, QStringLiteral("1"));
        // The stored text is ignored when the row has codes: 'старый текст' is replaced by the
        // text composed from them, with the flat 6 of the second save.
        QCOMPARE(loaded.edAddress->text(), QStringLiteral("Березовск г, Ленина ул, д. 12, кв. 6, комн. 1"));
        QCOMPARE(loaded.address.postalIndex, QStringLiteral("000000"));
        QCOMPARE(loaded.address.oktmo, QStringLiteral("11610101"));

        // An empty key (or one that is no number) clears the field and reads nothing.
        loaded.loadAddress(QString());
        QCOMPARE(loaded.addressKey, QString());
        QVERIFY(!loaded.address.hasCode());
        QCOMPARE(loaded.edAddress->text(), QString());
        // A key that is no number is dropped before it can become part of a WHERE condition, where
        // this one would match every row.
        loaded.loadAddress(QStringLiteral("1 OR 1 = 1"));
        QCOMPARE(loaded.addressKey, QString());
        QCOMPARE(answerer.titles, QStringList());
    }

    // A row of typed text alone keeps its parts and text over a save.
    void textOnlyRow()
    {
        // The row has a KLADR street code but no FIAS codes, so there is nothing to compose a text
        // from and the stored Address is shown as it is.
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Structure, Flat, Room, "
                    "Postal_Index, Address) VALUES (4, '35001001000000100', '5', 'А', '2', '7', '1', '165999', "
                    "'ул. Заречная, д. 5');\n");
        const QString before = addressRow(QStringLiteral("4"));
        QFIASAddressLineEdit edit(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        edit.loadAddress(QStringLiteral("4"));
        QCOMPARE(edit.edAddress->text(), QStringLiteral("ул. Заречная, д. 5"));
        QVERIFY(!edit.address.hasCode());
        QCOMPARE((QStringList{edit.address.house, edit.address.building, edit.address.structure, edit.address.flat,
                              edit.address.room, edit.address.postalIndex}),
                 (QStringList{"5", "А", "2", "7", "1", "165999"}));
        QVERIFY(edit.saveAddress());
        // Compares the whole row: the KLADR code must survive, and the FIAS columns must stay NULL
        // and not become empty strings.
        QCOMPARE(addressRow(QStringLiteral("4")), before);

        // A typed text is stored exactly, quotes and markers included.
        const QString typed = QStringLiteral("ул. О'Нил %1 50%");
        // The quote would end an SQL literal, and "%1" would be replaced if the text went through
        // QString::arg(). The check below joins the expected text with + for the same reason.
        edit.setText(typed);
        QVERIFY(edit.saveAddress());
        QVERIFY(addressRow(QStringLiteral("4")).endsWith(QLatin1Char('|') + typed));
        QCOMPARE(addressCount(), 1);
    }

    // The row removed by another user: the save fails and says so; nothing is written.
    void removedRow()
    {
        DialogAnswerer answerer;
        QFIASAddressLineEdit edit(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        edit.setText(QStringLiteral("ул. Заречная"));
        QVERIFY(edit.saveAddress());
        TESTDB_EXEC("DELETE FROM Addresses;\n");
        // The field still holds the key from its first save, so this is an update that finds no
        // row. It must not fall back to inserting the address again, hence the count of 0.
        QVERIFY(!edit.saveAddress());
        QCOMPARE(addressCount(), 0);
        // The message may arrive only after the event loop has run, so the titles are polled.
        QTRY_COMPARE(answerer.titles, QStringList{QStringLiteral("database error")});
        QVERIFY(answerer.texts.value(0).contains(QStringLiteral("удалил другой пользователь")));
    }

    // The middle row matters because Room is NULL when loaded: in SQL a comparison with NULL by
    // "=" is never true, so the check for changes has to treat NULL separately.
    void rowChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a column of the field") << "UPDATE Addresses SET Flat = '9' WHERE Address_Key = 4" << true;
        QTest::newRow("a NULL column of the field set")
            << "UPDATE Addresses SET Room = '2' WHERE Address_Key = 4" << true;
        QTest::newRow("the KLADR code") << "UPDATE Addresses SET Street_Code = '35001001000000200' WHERE "
                                           "Address_Key = 4"
                                        << false;
    }

    // A loaded row is updated only while the columns the field writes are as loaded; the
    // KLADR field's column is not the FIAS field's to check.
    void rowChangedMeanwhile()
    {
        QFETCH(QString, peer);
        QFETCH(bool, refused);
        TESTDB_EXEC("INSERT INTO Addresses (Address_Key, Street_Code, House, Flat, Address) VALUES (4, "
                    "'35001001000000100', '5', '7', 'ул. Заречная, д. 5');\n");
        QFIASAddressLineEdit edit(nullptr, QFIASAddressLineEdit::ButtonTakesFocus);
        edit.loadAddress(QStringLiteral("4"));
        TESTDB_EXEC(peer + QStringLiteral(";\n"));
        // Taken after the other user's change, so the comparison at the end proves that this
        // change survived the refused save.
        const QString before = addressRow(QStringLiteral("4"));
        edit.setText(QStringLiteral("ул. Заречная, д. 5а"));
        DialogAnswerer answerer;
        QString refusal;
        QCOMPARE(edit.saveAddress(&refusal), !refused);
        QCOMPARE(answerer.titles, QStringList());  // the owner tells the refusal
        if (!refused) {
            QCOMPARE(refusal, QString());
            QVERIFY(addressRow(QStringLiteral("4")).endsWith(QStringLiteral("|ул. Заречная, д. 5а")));
            // The saved row holds the code ending in 200 from the other user, not the 100 that was
            // there on loading: the save leaves this column out.
            QVERIFY(addressRow(QStringLiteral("4")).startsWith(QStringLiteral("35001001000000200|")));
            // Saved again: what it stored is what it expects.
            edit.setText(QStringLiteral("ул. Заречная, д. 5б"));
            QVERIFY(edit.saveAddress(&refusal));
            QVERIFY(addressRow(QStringLiteral("4")).endsWith(QStringLiteral("|ул. Заречная, д. 5б")));
            return;
        }
        QCOMPARE(refusal, QStringLiteral("Запись не сохранена: её изменил другой пользователь. Обновите список."));
        QCOMPARE(addressRow(QStringLiteral("4")), before);
        // After a refusal the typed text stays in the field, so the user does not lose it.
        QCOMPARE(edit.edAddress->text(), QStringLiteral("ул. Заречная, д. 5а"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc file has to be included below, after
// the definition.
VELMORA_TEST_MAIN(TestFiasLineEdit)
#include "tst_db_fiaslineedit.moc"
