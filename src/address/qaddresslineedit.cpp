#include "qaddresslineedit.h"

#include "kladrtables.h"
#include "qaddressdialog.h"
#include "windowmessage.h"

#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

QAddressLineEdit::QAddressLineEdit(KladrTables *tables, QWidget *parent, int options)
    : AddressLineField(parent, QStringLiteral("QAddressLineEdit"), options)
    , address(tables)
{
}

void QAddressLineEdit::setAddressCodes(const QString &code, const QString &house, const QString &building,
                                       const QString &flat, const QString &room)
{
    address.setAddress(code, house, building, flat, room);
    setAddress();
}

void QAddressLineEdit::setFilters(QStringList *settlementFilter, QStringList *streetFilter)
{
    address.setFilters(settlementFilter, streetFilter);
}

void QAddressLineEdit::setAddress()
{
    const QString kept = storedPlaceText();
    edAddress->setText(!kept.isEmpty() ? kept
                                       : address.addressText((options & FullText) ? 0 : AddressRecord::shortForm));
}

void QAddressLineEdit::clearRecord()
{
    address.clear();
    storedText.clear();
    storedParts.clear();
}

void QAddressLineEdit::keepStored(const QString &text)
{
    storedText = text;
    storedParts = QStringList{address.code, address.house, address.building, address.flat, address.room};
}

QString QAddressLineEdit::storedPlaceText() const
{
    // An object the classifier names is shown by its names; nothing of an address stored
    // without a text or under another code is kept.
    if (address.objectNamed() || storedText.isEmpty() || storedParts.value(0) != address.code)
        return QString();
    // An address emptied in the dialog keeps nothing.
    if (address.code.isEmpty() && address.houseText().isEmpty())
        return QString();
    const QStringList parts{address.code, address.house, address.building, address.flat, address.room};
    if (parts == storedParts)
        return storedText;
    // The house parts changed: the place as stored (the text before the stored house
    // parts), followed by the house parts now.
    AddressRecord stored;
    stored.house = storedParts.value(1);
    stored.building = storedParts.value(2);
    stored.flat = storedParts.value(3);
    stored.room = storedParts.value(4);
    const QString storedHouse = stored.houseText();
    const QString separator = QStringLiteral(", ");
    QString place;
    if (storedHouse.isEmpty())
        place = storedText;
    else if (storedText.endsWith(separator + storedHouse))
        place = storedText.left(storedText.size() - storedHouse.size() - separator.size());
    else if (storedText != storedHouse)
        return QString();
    const QString house = address.houseText();
    if (place.isEmpty() || house.isEmpty())
        return place + house;
    return place + separator + house;
}

void QAddressLineEdit::pbAddress_clicked()
{
    // A classifier that could not be read is told once, before its empty lists.
    const QString fault = address.tables ? address.tables->untoldFault() : QString();
    if (!fault.isEmpty())
        WindowMessage::warning(this, tr("Адрес"), fault, QMessageBox::Ok);
    // The dialog stays, hidden, a child of this field after it is closed.
    auto *dialog = new QAddressDialog(&address, this, QString(), 0);
    dialog->show();
}

bool QAddressLineEdit::event(QEvent *e)
{
    if (e->type() == QEvent::User && e->isAccepted()) {
        setAddress();
        emit addressChanged();
    }
    return QWidget::event(e);
}
