// The KLADR address field's row of the table Addresses (main database). The FIAS
// columns of the same table are left alone.
#include "qaddresslineedit.h"

#include "database.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

namespace {

const char *const storedColumns = "Street_Code, House, Building, Flat, Postal_Index, Address, Room";

bool isKey(const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(key).hasMatch();
}

} // namespace

bool QAddressLineEdit::saveAddress()
{
    if (address.code.isEmpty() && edAddress->text().isEmpty())
        return true;
    QStringList values;
    for (const QString &text : {address.code, address.house, address.building, address.flat, address.postalIndex,
                                edAddress->text(), address.room})
        values << sqlValue(text);

    const bool update = !addressKey.isEmpty();
    QString key = addressKey;
    QString statement;
    if (update) {
        if (!isKey(key))
            return false;
        statement = QStringLiteral("UPDATE Addresses SET (%1) = (%2) WHERE Address_Key = %3")
                        .arg(QLatin1String(storedColumns), values.join(QStringLiteral(", ")), key);
    } else {
        key = nextKeyValue(QStringLiteral("SELECT MAX(Address_Key) FROM Addresses"));
        if (!isKey(key))
            return false;  // the failed key query has been reported
        statement = QStringLiteral("INSERT INTO Addresses (Address_Key, %1) VALUES (%2, %3)")
                        .arg(QLatin1String(storedColumns), key, values.join(QStringLiteral(", ")));
    }
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        errorMessage(nullptr, query);
        return false;
    }
    if (update && query.numRowsAffected() == 0) {
        // Another user removed the row meanwhile: nothing was stored.
        reportStatementFailure(nullptr, statement,
                               QSqlError(QString(), tr("Адрес не сохранён: его строку удалил другой пользователь."),
                                         QSqlError::StatementError));
        return false;
    }
    // The key is the field's only once its row exists.
    addressKey = key;
    return true;
}

void QAddressLineEdit::loadAddress(const QString &key)
{
    clear();
    if (key.isEmpty() || !isKey(key))
        return;
    addressKey = key;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT %1 FROM Addresses WHERE Address_Key = %2")
                        .arg(QLatin1String(storedColumns), key))) {
        errorMessage(nullptr, query);
        return;
    }
    if (!query.next())
        return;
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
        return;
    }
    address.setAddress(variantText(query.value(0)), house, building, flat, room);
    address.postalIndex = postalIndex;
    setAddress();
}
