// The KLADR address field's row of the table Addresses (main database). The FIAS
// columns of the same table are left alone.
#include "qaddresslineedit.h"

#include "addressrows.h"
#include "database.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace {

const char *const storedColumns = "Street_Code, House, Building, Flat, Postal_Index, Address, Room";

bool isKey(const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(key).hasMatch();
}

} // namespace

bool QAddressLineEdit::saveAddress(QString *refusal)
{
    if (address.code.isEmpty() && edAddress->text().isEmpty()) {
        // An emptied field (the dialog's OK with nothing chosen) holds no address: its
        // former row is no longer the owner's and stays as it is, as after "X".
        addressKey.clear();
        loadedRow.clear();
        return true;
    }
    QStringList values;
    for (const QString &text : {address.code, address.house, address.building, address.flat, address.postalIndex,
                                edAddress->text(), address.room})
        values << sqlValue(text);

    const bool update = !addressKey.isEmpty();
    const QString key = update ? addressKey : AddressRows::nextKey();
    if (!isKey(key))
        return false;  // a key that is no number, or a failed (reported) key query
    if (!AddressRows::write(storedColumns, values, update, key, &loadedRow, refusal))
        return false;
    // The key is the field's only once its row exists.
    addressKey = key;
    keepStored(edAddress->text());
    return true;
}

bool QAddressLineEdit::loadAddress(const QString &key)
{
    clear();
    if (key.isEmpty() || !isKey(key))
        return true;
    addressKey = key;
    QSqlQuery query(mainDatabase);
    const AddressRows::ReadResult read = AddressRows::readShown(query, storedColumns, key, &loadedRow);
    if (read != AddressRows::ReadResult::Read)
        return read == AddressRows::ReadResult::NoRow;
    const QString house = variantText(query.value(1));
    const QString building = variantText(query.value(2));
    const QString flat = variantText(query.value(3));
    const QString postalIndex = variantText(query.value(4));
    const QString room = variantText(query.value(6));
    if (query.isNull(0)) {
        // Typed text without a code: the text as stored, the parts kept for the next save.
        address.house = house;
        address.building = building;
        address.flat = flat;
        address.room = room;
        address.postalIndex = postalIndex;
        edAddress->setText(variantText(query.value(5)));
        keepStored(edAddress->text());
        return true;
    }
    address.setAddress(variantText(query.value(0)), house, building, flat, room);
    address.postalIndex = postalIndex;
    // An object the classifier does not list keeps the text it was stored with.
    keepStored(variantText(query.value(5)));
    setAddress();
    return true;
}
