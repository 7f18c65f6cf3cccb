// The KLADR address field: its keyboard, "X", the dialog it opens, and its row of the
// table Addresses written and read back.
#include "addressrecord.h"
#include "kladrtesting.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qpopadrcombobox.h"
#include "refbookharness.h"

#include "database.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "qmodmainwindow.h"
#include "textlimits.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace KladrTest;
using RefBookTest::RefBook;

namespace {

QAddressDialog *openDialog(QWidget *owner)
{
    for (QAddressDialog *dialog : owner->findChildren<QAddressDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

const char *const storedColumns = "SELECT Street_Code, House, Building, Flat, Postal_Index, Address, Room "
                                  "FROM Addresses ORDER BY Address_Key";

QString addressRow(const QString &key, const QString &code, const QString &house, const QString &building,
                   const QString &flat, const QString &postalIndex, const QString &text, const QString &room)
{
    return QStringLiteral("INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Flat, Postal_Index, "
                          "Address, Room) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
        .arg(key, sqlValue(code), sqlValue(house), sqlValue(building), sqlValue(flat), sqlValue(postalIndex),
             sqlValue(text), sqlValue(room));
}

} // namespace

class TestKladrLineEdit : public QObject
{
    Q_OBJECT

    KladrTables demo;
    Files files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.valid);
        QVERIFY(demo.load(files.path()));
    }

    void init() { TESTDB_OPEN(); }

    void cleanup() { TestDb::closeMain(); }

    // With options 2 the text takes no focus; Tab lands on "...", Space opens the dialog,
    // Enter moves on without opening it.
    void keyboard()
    {
        QModMainWindow window(nullptr, 500, 100);
        window.setupWindow(QStringLiteral("host"));
        auto *before = new QLineEdit(window.centralWidget);
        auto *edit = new QAddressLineEdit(&demo, window.centralWidget, QAddressLineEdit::ButtonTakesFocus);
        auto *after = new QLineEdit(window.centralWidget);
        for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(edit), static_cast<QWidget *>(after)})
            window.mainHLayout->addWidget(widget);
        installFilterRecursive(&window, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(edit->objectName(), QStringLiteral("QAddressLineEdit"));
        QCOMPARE(edit->edAddress->focusPolicy(), Qt::NoFocus);
        QCOMPARE(edit->pbClear->focusPolicy(), Qt::NoFocus);
        QCOMPARE(edit->focusProxy(), edit->pbAddress);
        // The column's limit, which refuses a longer text whole (the line edit's own cut it).
        QCOMPARE(TextLimits::columnLength(edit->edAddress), 255);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit->pbAddress);
        QTest::keyClick(edit->pbAddress, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), after);
        QVERIFY(!openDialog(edit));
        edit->pbAddress->setFocus();
        QTest::keyClick(edit->pbAddress, Qt::Key_Space);
        QAddressDialog *dialog = openDialog(edit);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес"));
        dialog->close();
    }

    // OK in the dialog recomposes the text and tells of the change; Cancel does neither.
    void dialogOkAndCancel()
    {
        QAddressLineEdit edit(&demo, nullptr, QAddressLineEdit::ButtonTakesFocus);
        edit.show();
        QSignalSpy changed(&edit, SIGNAL(addressChanged()));
        QTest::mouseClick(edit.pbAddress, Qt::LeftButton);
        QAddressDialog *dialog = openDialog(&edit);
        QVERIFY(dialog);
        dialog->cmbRegion->setCurrentIndex(dialog->cmbRegion->findText(QStringLiteral("Северная обл")));
        dialog->cmbArea->setCurrentIndex(dialog->cmbArea->findText(QStringLiteral("Березовский р-н")));
        dialog->cmbCity->setCurrentIndex(dialog->cmbCity->findText(QStringLiteral("Березовск г")));
        dialog->cmbStreet->setCurrentIndex(dialog->cmbStreet->findText(QStringLiteral("Мира пр-кт")));
        dialog->edHouse->setText(QStringLiteral("27"));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edit.edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 27"));
        QCOMPARE(edit.address.postalIndex, QStringLiteral("165302"));

        QTest::mouseClick(edit.pbAddress, Qt::LeftButton);
        dialog = openDialog(&edit);
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbStreet->currentText(), QStringLiteral("Мира пр-кт"));
        dialog->edHouse->setText(QStringLiteral("1"));
        QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edit.edAddress->text(), QStringLiteral("Березовск г, Мира пр-кт, д. 27"));
        QCOMPARE(edit.findChildren<QAddressDialog *>().size(), 2);  // closed ones stay, hidden
    }

    // A new row under the largest key plus one, then an update of the same row.
    void savesItsRow()
    {
        TESTDB_EXEC(addressRow("4", QString(), QString(), QString(), QString(), QString(), "чужой", QString()));
        QAddressLineEdit edit(&demo, nullptr, QAddressLineEdit::ButtonTakesFocus);
        edit.setAddressCodes(Demo::sovetskaya, QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("14"),
                             QString());
        QCOMPARE(edit.edAddress->text(), QStringLiteral("Березовск г, Советская ул, д. 3, корп. 1, кв. 14"));
        QVERIFY(edit.saveAddress());
        QCOMPARE(edit.addressKey, QStringLiteral("5"));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT Street_Code, House, Building, Flat, Postal_Index, Address, Room "
                                             "FROM Addresses WHERE Address_Key = 5")),
                 QStringList{Demo::sovetskaya + "|3|1|14|165301|Березовск г, Советская ул, д. 3, корп. 1, кв. 14|"});
        edit.setAddressCodes(Demo::sovetskaya, QStringLiteral("3"), QString(), QStringLiteral("2'%2"), QString());
        QVERIFY(edit.saveAddress());
        QCOMPARE(edit.addressKey, QStringLiteral("5"));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT Flat, Building, Address FROM Addresses WHERE Address_Key = 5")),
                 QStringList{"2'%2||Березовск г, Советская ул, д. 3, кв. 2'%2"});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM Addresses")), QStringList{"2"});
    }

    // "X" empties text, record and key and tells of it; the row stays, and an empty field
    // writes nothing.
    void clearButton()
    {
        QAddressLineEdit edit(&demo, nullptr, QAddressLineEdit::ButtonTakesFocus);
        QVERIFY(edit.saveAddress());  // nothing to write
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM Addresses")), QStringList{"0"});
        edit.setAddressCodes(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        QVERIFY(edit.saveAddress());
        QSignalSpy changed(&edit, SIGNAL(addressChanged()));
        QTest::mouseClick(edit.pbClear, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edit.edAddress->text(), QString());
        QCOMPARE(edit.addressKey, QString());
        QCOMPARE(edit.address.code + edit.address.house + edit.address.streetName, QString());
        QVERIFY(edit.saveAddress());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM Addresses")), QStringList{"1"});

        // The panels' clearing reaches the field by its object name, and so does the
        // required-field check.
        QWidget host;
        auto *field = new QAddressLineEdit(&demo, &host, QAddressLineEdit::ButtonTakesFocus);
        field->loadAddress(QStringLiteral("1"));
        QCOMPARE(field->addressKey, QStringLiteral("1"));
        clearWidgets(&host);
        QCOMPARE(field->addressKey, QString());
        QCOMPARE(field->edAddress->text(), QString());
        field->setProperty("necessary", QStringLiteral("Введите адрес"));
        host.show();
        DialogAnswerer answerer;
        QVERIFY(!checkNecessaryFields(&host));
        QCOMPARE(answerer.texts, QStringList{"Введите адрес"});
    }

    // A text typed without a code is stored with Street_Code NULL; such a row loads its
    // stored text, keeps its parts and writes them back unchanged.
    void textWithoutCode()
    {
        QAddressLineEdit edit(&demo, nullptr, QAddressLineEdit::TextTakesFocus);
        edit.setText(QStringLiteral("пос. Дальний, д. 3"));
        QVERIFY(edit.saveAddress());
        QCOMPARE(TestDb::rows(QLatin1String(storedColumns)), QStringList{"|||||пос. Дальний, д. 3|"});

        TESTDB_EXEC(addressRow("7", QString(), "3", "2", "7", "111111", "где-то, д. 3", "1"));
        QAddressLineEdit loaded(&demo, nullptr, QAddressLineEdit::ButtonTakesFocus);
        loaded.loadAddress(QStringLiteral("7"));
        QCOMPARE(loaded.edAddress->text(), QStringLiteral("где-то, д. 3"));
        QCOMPARE(loaded.address.house, QStringLiteral("3"));
        QCOMPARE(loaded.address.code, QString());
        QVERIFY(loaded.saveAddress());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT Street_Code, House, Building, Flat, Postal_Index, Address, Room "
                                             "FROM Addresses WHERE Address_Key = 7")),
                 QStringList{"|3|2|7|111111|где-то, д. 3|1"});

        // OK in the unchanged dialog keeps the text, and so does Esc there ("Отмена").
        loaded.show();
        for (const bool byEsc : {false, true}) {
            QTest::mouseClick(loaded.pbAddress, Qt::LeftButton);
            QAddressDialog *dialog = openDialog(&loaded);
            QVERIFY(dialog);
            if (byEsc)
                QTest::keyClick(dialog->edHouse, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(loaded.edAddress->text(), QStringLiteral("где-то, д. 3"));
        }
    }

    void rowWithCode_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty classifier") << false << "stored text";
        QTest::newRow("demo classifier") << true << "Березовск г, Ленина ул, д. 12, корп. 1, кв. 5";
    }

    // A row with a code the classifier names shows the text composed anew, not the stored
    // one; without a classifier that names it, the text as stored (composed of the house
    // parts alone it would lose the place). Its stored postal index wins over the
    // looked-up one.
    void rowWithCode()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, text);
        KladrTables empty;
        TESTDB_EXEC(addressRow("3", Demo::lenina, "12", "1", "5", "999999", "stored text", QString()));
        QAddressLineEdit edit(loaded ? &demo : &empty, nullptr, QAddressLineEdit::ButtonTakesFocus);
        edit.loadAddress(QStringLiteral("3"));
        QCOMPARE(edit.addressKey, QStringLiteral("3"));
        QCOMPARE(edit.edAddress->text(), text);
        QCOMPARE(edit.address.postalIndex, QStringLiteral("999999"));
        QCOMPARE(edit.address.code, Demo::lenina);

        edit.loadAddress(QString());  // clears and reads nothing
        QCOMPARE(edit.addressKey, QString());
        QCOMPARE(edit.edAddress->text(), QString());
        QCOMPARE(edit.address.house, QString());
    }

    void okInTheDialogKeepsOrEmptiesTheCode_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no classifier, flat changed") << false << false << Demo::lenina + "|12|1|6|165300";
        QTest::newRow("classifier, flat changed") << true << false << Demo::lenina + "|12|1|6|165300";
        QTest::newRow("classifier, object emptied") << true << true << "|12|1|6|";
    }

    // OK after changing only the flat keeps the stored street code, also when the
    // classifier is not loaded and the dialog's lists are empty; only a code that the
    // user emptied over the loaded classifier clears it.
    void okInTheDialogKeepsOrEmptiesTheCode()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, emptied);
        QFETCH(QString, stored);
        KladrTables empty;
        TESTDB_EXEC(addressRow("3", Demo::lenina, "12", "1", "5", "165300", "stored text", QString()));
        QAddressLineEdit edit(loaded ? &demo : &empty, nullptr, QAddressLineEdit::ButtonTakesFocus);
        edit.show();
        edit.loadAddress(QStringLiteral("3"));
        QTest::mouseClick(edit.pbAddress, Qt::LeftButton);
        QAddressDialog *dialog = openDialog(&edit);
        QVERIFY(dialog);
        QCOMPARE(dialog->edCode->text(), Demo::lenina);  // the record's object, listed or not
        if (emptied) {
            dialog->cmbRegion->setCurrentIndex(-1);
            QCOMPARE(dialog->edCode->text(), QString());
            dialog->edPostalIndex->clear();
        }
        dialog->edFlat->setText(QStringLiteral("6"));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        QVERIFY(edit.saveAddress());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT Street_Code, House, Building, Flat, Postal_Index "
                                             "FROM Addresses WHERE Address_Key = 3")),
                 QStringList{stored});
    }

    // The dialog's object search lists the Addresses rows of the chosen code and typed
    // parts; the code is a prefix with its LIKE wildcards escaped, the parts exact texts.
    void objectSearch()
    {
        TESTDB_EXEC(addressRow("1", Demo::lenina, "12", QString(), "5", QString(), "Ленина 12-5", QString()));
        TESTDB_EXEC(addressRow("2", Demo::lenina, "12", "1", "5", QString(), "Ленина 12/1-5", QString()));
        TESTDB_EXEC(addressRow("3", Demo::mira, "1'2", QString(), QString(), QString(), "Мира 1'2", QString()));
        AddressRecord record(&demo);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        QWidget parent;
        QAddressDialog dialog(&record, &parent, QString(), 0);
        QString chosen = QStringLiteral("untouched");
        dialog.setObjectSearch(&chosen, QStringLiteral("Объект"),
                               QStringLiteral("SELECT Address, Address_Key FROM Addresses WHERE %1 1 = 1 ORDER BY 1"));
        QVERIFY(!dialog.cmbObject->isHidden());
        QCOMPARE(dialog.lblObject->text(), QStringLiteral("Объект"));
        // Code and house, no building: the row without a building alone, chosen.
        QCOMPARE(dialog.cmbObject->count(), 1);
        QCOMPARE(dialog.cmbObject->currentCode(), QStringLiteral("1"));
        dialog.edBuilding->setText(QStringLiteral("1"));
        dialog.populateObject();
        QCOMPARE(dialog.cmbObject->currentCode(), QStringLiteral("2"));
        dialog.edCode->setText(QStringLiteral("3500_"));
        dialog.populateObject();
        QCOMPARE(dialog.cmbObject->count(), 0);
        dialog.edCode->setText(QStringLiteral("35001001000000"));
        dialog.edHouse->setText(QStringLiteral("1'2"));
        dialog.edBuilding->clear();
        DialogAnswerer answerer;
        dialog.populateObject();
        QCOMPARE(dialog.cmbObject->currentCode(), QStringLiteral("3"));
        QCOMPARE(answerer.titles, QStringList());
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(chosen, QStringLiteral("3"));
    }

    // A row that another user removed is no row to update: the save fails and says so.
    void removedRowIsAFailure()
    {
        QAddressLineEdit edit(&demo, nullptr, QAddressLineEdit::ButtonTakesFocus);
        edit.setAddressCodes(Demo::mira, QStringLiteral("27"), QString(), QString(), QString());
        QVERIFY(edit.saveAddress());
        TESTDB_EXEC(QStringLiteral("DELETE FROM Addresses"));
        DialogAnswerer answerer;
        QVERIFY(!edit.saveAddress());
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QVERIFY(answerer.texts.first().contains(QStringLiteral("другой пользователь")));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM Addresses")), QStringList{"0"});
    }
};

VELMORA_TEST_MAIN(TestKladrLineEdit)
#include "tst_db_kladrlineedit.moc"
