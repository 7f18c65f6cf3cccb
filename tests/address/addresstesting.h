#pragma once
// Shared pieces of the address tests: the codes of the demo address register
// (db/fias/demo), fixture objects of the register, and the user's hands on the FIAS
// address dialog that a line edit opens.
#include "refbookharness.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "fiasaddressrecord.h"
#include "qfiasaddressdialog.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace AddressTest {

// The demo register: "Северная обл" / "Березовский р-н" / "Березовск г" (setting 44).
namespace Demo {
const QString region = QStringLiteral("4c1e3f7a-2b90-4d5e-8a61-3f0b9c2d7e11");
const QString area = QStringLiteral("9a7d2c14-6e3b-4f08-b5a2-71c8d0e4f622");
const QString town = QStringLiteral("5c8b06f1-518e-496e-b683-7bf917e0d70b");
const QString village = QStringLiteral("e2f40b9d-3c71-4a86-9d15-a6b2c8e0f433");
const QString lenina = QStringLiteral("0d6c9e2a-8b14-4f7d-a3c5-12e9b7f0a144");
const QString sovetskaya = QStringLiteral("7b3a1f0e-5d29-4c6b-8e47-b4d1a9c2e355");
const QString mira = QStringLiteral("c9e5d7b1-0a46-4e2f-9b83-5f7a2d1c0466");
const QString sadovaya = QStringLiteral("2f8b4d6c-9e13-4a57-b0d2-c3e6f8a1b577");
const QString lesnaya = QStringLiteral("a4d0c2e8-7f35-4b19-8c6e-d9f1b3a5c688");
inline QString house(int number)  // 1 Ленина 12, 2 Ленина 14, 3 Ленина 16 (ended), 4/5 Ленина 20
{                                  // (building, house), 6 Советская 3 корп. 1, 7 Мира 27,
    return QStringLiteral("6a1f3c5e-7b92-4d04-a6e8-1c3b5d7f91%1").arg(number, 2, 10, QLatin1Char('0'));
}                                  // 8 Садовая 8а, 9 Лесная 5 (village)
} // namespace Demo

// `count` empty texts.
inline QStringList emptyTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString();
    return texts;
}

// Opens a fresh main database (with the demo rows when asked) and the demo address
// register, or skips the test when its backend is not configured.
#define ADDRESS_TESTDB_OPEN(withDemo)                                                      \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QString addressDbError_;                                                           \
        QVERIFY2(TestDb::openMain(&addressDbError_, withDemo), qPrintable(addressDbError_)); \
        QVERIFY2(TestDb::openFias(&addressDbError_), qPrintable(addressDbError_));         \
    } while (0)

// Opens the demo (ADDRESS_TESTDB_OPEN) with the demo register's region as the setting new
// addresses start from.
#define ADDRESS_DEMO_OPEN()                                                                \
    do {                                                                                   \
        ADDRESS_TESTDB_OPEN(true);                                                         \
        defaultAddressGuid = adjustmentValue(QStringLiteral("44"));                        \
    } while (0)

// The record of the address text examples: a region, an area, a city, a street, house
// «12а», building «1», flat «5», no codes.
inline FiasAddressRecord exampleRecord()
{
    FiasAddressRecord record;
    record.regionName = QStringLiteral("Московская обл");
    record.areaName = QStringLiteral("Одинцовский р-н");
    record.cityName = QStringLiteral("Одинцово г");
    record.streetName = QStringLiteral("Молодежная ул");
    record.house = QStringLiteral("12а");
    record.building = QStringLiteral("1");
    record.flat = QStringLiteral("5");
    return record;
}

// An object row of the register (AOID made from the AOGUID and the version).
inline QString objectRow(const QString &aoguid, int level, const QString &parent, const QString &name,
                         const QString &shortName, int actStatus = 1, int centStatus = 0,
                         const QString &postalCode = QString(), const QString &plainCode = QString())
{
    static int version = 0;
    return QStringLiteral("INSERT INTO AddrOb (AOID, AOGUID, AOLevel, ParentGUID, PlainCode, OffName, ShortName, "
                          "ActStatus, CentStatus, PostalCode, OKTMO) VALUES ('fixture-%1', %2, %3, %4, %5, %6, %7, "
                          "%8, %9, %10, NULL);\n")
        .arg(QString::number(++version), sqlQuoted(aoguid), QString::number(level), sqlValue(parent),
             sqlValue(plainCode), sqlQuoted(name), sqlValue(shortName), QString::number(actStatus),
             QString::number(centStatus))
        .arg(sqlValue(postalCode));
}

// A house row of the register, valid until `endDate` ("2079-06-06" by default).
inline QString houseRow(const QString &houseGuid, const QString &aoguid, const QString &number,
                        const QString &building = QString(), const QString &structure = QString(), int estStatus = 2,
                        const QString &endDate = QStringLiteral("2079-06-06"),
                        const QString &postalCode = QString())
{
    static int version = 0;
    return QStringLiteral("INSERT INTO House (HouseID, HouseGUID, AOGUID, HouseNum, BuildNum, StrucNum, EstStatus, "
                          "EndDate, PostalCode, OKTMO) VALUES ('fixture-%1', %2, %3, %4, %5, %6, %7, %8, %9, NULL);\n")
        .arg(QString::number(++version), sqlQuoted(houseGuid), sqlQuoted(aoguid), sqlValue(number),
             sqlValue(building), sqlValue(structure), QString::number(estStatus), sqlQuoted(endDate))
        .arg(sqlValue(postalCode));
}

#define FIAS_EXEC(sql)                                                                     \
    do {                                                                                   \
        QString fiasError_;                                                                \
        QVERIFY2(TestDb::execFias(sql, &fiasError_), qPrintable(fiasError_));              \
    } while (0)

// The open address dialog of a line edit (its child), null when none is open.
inline QFIASAddressDialog *openDialog(QWidget *owner)
{
    const QList<QFIASAddressDialog *> dialogs = owner->findChildren<QFIASAddressDialog *>();
    for (QFIASAddressDialog *dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Deletes the dialogs that a test left open.
inline void closeDialogs()
{
    // A dialog that holds a change asks first: what the test changed goes.
    DialogAnswerer dropping({QMessageBox::Yes});
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFIASAddressDialog *>(widget))
            dialog->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A test's end: the dialogs it left closed, the main database closed.
inline void closeDialogsAndDatabase()
{
    closeDialogs();
    TestDb::closeMain();
}

// The shown texts of a list.
inline QStringList items(const QComboBox *combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

// Opens the list and clicks the row shown as `text`; the combo then still has the focus.
inline bool pick(QComboBox *combo, const QString &text)
{
    return RefBookTest::RefBook::pick(combo, text);
}

// Types into a combo's text as a user does after selecting it all, then leaves it by Tab.
inline void typeAndLeave(QComboBox *combo, const QString &text)
{
    combo->setFocus(Qt::OtherFocusReason);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    typeText(combo->lineEdit(), text);
    QTest::keyClick(combo, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace AddressTest
