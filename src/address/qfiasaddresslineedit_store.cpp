// The FIAS address field's row of the table Addresses (main database). The KLADR
// column Street_Code of the same table is left alone.
#include "qfiasaddresslineedit.h"

#include "addressrows.h"
#include "database.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The order is shared with saveAddress(), which lists its values the same way, and with
// loadAddress(), which reads by position: 0 to 5 codes, 6 to 10 house parts, 11 postal index, 12
// text. Change all three together.
const char *const storedColumns = "FIAS_Region_Code, FIAS_Area_Code, FIAS_City_Code, FIAS_Town_Code, "
                                  "FIAS_Street_Code, FIAS_House_Code, House, Building, Structure, Flat, Room, "
                                  "Postal_Index, Address";

// A key counts only when the whole string is a 64-bit integer: "152" passes, "" and "12a" do not.
bool isKey(const QString &key)
{
    bool number = false;
    key.toLongLong(&number);
    return number;
}

} // namespace

bool QFIASAddressLineEdit::saveAddress(QString *refusal)
{
    // Both must be missing to skip the write; typed text without a street code is still stored.
    if (address.streetCode.isEmpty() && edAddress->text().isEmpty())
        return true;
    QStringList values;
    for (const QString &text :
         {address.regionCode, address.areaCode, address.cityCode, address.settlementCode, address.streetCode,
          address.houseCode, address.house, address.building, address.structure, address.flat, address.room,
          address.postalIndex, edAddress->text()})
        values << sqlValue(text);

    // A numeric key means the field already has its row, which is updated; otherwise a new key is
    // fetched and a row inserted.
    const bool update = isKey(addressKey);
    const QString key = update ? addressKey : AddressRows::nextKey();
    if (!isKey(key))
        return false;  // the failed key query has been reported
    if (!AddressRows::write(storedColumns, values, update, key, &loadedRow, refusal))
        return false;
    // The key is taken over only after a successful write, so after a failed insert the next save
    // inserts again.
    addressKey = key;
    return true;
}

bool QFIASAddressLineEdit::loadAddress(const QString &key)
{
    clear();
    if (!isKey(key))
        return true;
    // Set before reading, so that the key survives a failed read.
    addressKey = key;
    QSqlQuery query(mainDatabase);
    const AddressRows::ReadResult read = AddressRows::readShown(query, storedColumns, key, &loadedRow);
    // A missing row is no failure: the field stays empty and the result is true.
    if (read != AddressRows::ReadResult::Read)
        return read == AddressRows::ReadResult::NoRow;
    QStringList columns;
    bool anyCode = false;
    for (int i = 0; i < 13; ++i) {
        columns << variantText(query.value(i));
        // Tests for NULL, not for empty text: one code column that is not NULL is enough to treat
        // the row as coded.
        if (i < 6 && !query.isNull(i))
            anyCode = true;
    }
    if (anyCode) {
        address.setFromCodes(columns.at(0), columns.at(1), columns.at(2), columns.at(3), columns.at(4),
                             columns.at(5), columns.at(6), columns.at(7), columns.at(8), columns.at(9),
                             columns.at(10), false);
        // Must follow setFromCodes(), which looks up a postal index of its own; the stored one
        // takes precedence.
        address.postalIndex = columns.at(11);
        setAddress();
        return true;
    }
    // A row without codes (typed text alone): its parts are kept for the next save.
    address.house = columns.at(6);
    address.building = columns.at(7);
    address.structure = columns.at(8);
    address.flat = columns.at(9);
    address.room = columns.at(10);
    address.postalIndex = columns.at(11);
    // Without codes there is nothing to compose the line from, so the stored text is shown as it
    // is.
    edAddress->setText(columns.at(12));
    return true;
}
