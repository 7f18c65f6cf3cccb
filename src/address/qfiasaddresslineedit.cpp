/*
 * Keeps one address record behind a line of text and lends that record to the address dialog.
 * Codes come in through setAddressCodes(), or as defaults that wait until the dialog is opened on
 * a record without a code. The dialog changes the record in place, so the text is out of date
 * until its addressIsSet() signal leads back to setAddress(), which composes the line anew.
 */
#include "qfiasaddresslineedit.h"

#include "keyfilter.h"
#include "qfiasaddressdialog.h"
#include "windowmessage.h"

#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// The double click lands on edAddress, not on the field itself, so eventFilter() below depends on
// this filter to see it.
QFIASAddressLineEdit::QFIASAddressLineEdit(QWidget *parent, int options)
    : AddressLineField(parent, QStringLiteral("QFIASAddressLineEdit"), options)
{
    installFilterRecursive(this, this);
}

void QFIASAddressLineEdit::setDefaultAddress(const QString &fiasGuid)
{
    FiasAddressRecord found;
    // No default object (or no register): nothing to look up.
    if (!fiasGuid.isEmpty() && FiasAddressRecord::registerAvailable()) {
        // The GUID may belong to an address object or to a house: objects are asked first, and
        // whatever is not found there is looked up as a house.
        if (FiasAddressRecord::objectGuidExists(fiasGuid))
            found.setFromObjectGuid(fiasGuid);
        else
            found.setFromHouseGuid(fiasGuid, QString(), QString());
    }
    // This also runs when nothing was looked up, so the codes of an untouched record replace an
    // earlier default.
    setDefaultCodes(found.regionCode, found.areaCode, found.cityCode, found.settlementCode, found.streetCode,
                    found.houseCode);
}

void QFIASAddressLineEdit::setDefaultCodes(const QString &region, const QString &area, const QString &city,
                                           const QString &settlement, const QString &street, const QString &house)
{
    defaultRegionCode = region;
    defaultAreaCode = area;
    defaultCityCode = city;
    defaultSettlementCode = settlement;
    defaultStreetCode = street;
    defaultHouseCode = house;
}

// Replaces the record and then the shown text, in that order, because the text is composed from
// the record. It does not emit addressChanged(), which this class forwards only from the dialog.
void QFIASAddressLineEdit::setAddressCodes(const QString &regionCode, const QString &areaCode,
                                           const QString &cityCode, const QString &settlementCode,
                                           const QString &streetCode, const QString &houseCode, const QString &house,
                                           const QString &building, const QString &structure, const QString &flat,
                                           const QString &room)
{
    address.setFromCodes(regionCode, areaCode, cityCode, settlementCode, streetCode, houseCode, house, building,
                         structure, flat, room, false);
    setAddress();
}

// The pointers themselves are stored, not the lists, so the caller must keep both lists alive
// while the record can still use them.
void QFIASAddressLineEdit::setFilters(QStringList *settlementFilter, QStringList *streetFilter)
{
    address.settlementFilter = settlementFilter;
    address.streetFilter = streetFilter;
}

void QFIASAddressLineEdit::setAddress()
{
    edAddress->setText(FiasAddressRecord::composeAddressText(
        address, (options & FullText) ? 0 : int(FiasAddressRecord::ShortForm)));
}

void QFIASAddressLineEdit::clearRecord()
{
    address.clear();
}

bool QFIASAddressLineEdit::hasDefaults() const
{
    return !defaultRegionCode.isEmpty() || !defaultAreaCode.isEmpty() || !defaultCityCode.isEmpty()
           || !defaultSettlementCode.isEmpty() || !defaultStreetCode.isEmpty() || !defaultHouseCode.isEmpty();
}

void QFIASAddressLineEdit::pbAddress_clicked()
{
    // Without the register the dialog would have nothing to offer; the stored address stays.
    if (!FiasAddressRecord::registerAvailable()) {
        WindowMessage::warning(this, tr("Внимание!"), FiasAddressRecord::registerUnavailableText(), QMessageBox::Ok);
        return;
    }
    // The dialog edits the record in place, so the defaults must be in it before the dialog is
    // built. A record that already has a code is left as it is.
    if (hasDefaults() && !address.hasCode()) {
        address.setFromCodes(defaultRegionCode, defaultAreaCode, defaultCityCode, defaultSettlementCode,
                             defaultStreetCode, defaultHouseCode, QString(), QString(), QString(), QString(),
                             QString(), false);
    }
    // The dialog deletes itself when closed, so the pointer is not kept.
    auto *dialog = new QFIASAddressDialog(&address, this);
    if (options & NoRoomOrIndex)
        dialog->offerRoomAndIndex(false);
    // Qt calls slots in the order of connection: the text is renewed first, so receivers of
    // addressChanged() already read the new address.
    connect(dialog, SIGNAL(addressIsSet()), this, SLOT(setAddress()));
    connect(dialog, SIGNAL(addressIsSet()), this, SIGNAL(addressChanged()));
    dialog->show();
}

bool QFIASAddressLineEdit::event(QEvent *e)
{
    // An event counts as accepted from its construction, so sending a plain QEvent::User to the
    // field is enough to have its text composed anew.
    if (e->type() == QEvent::User && e->isAccepted())
        setAddress();
    return QWidget::event(e);
}

bool QFIASAddressLineEdit::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == edAddress && e->type() == QEvent::MouseButtonDblClick) {
        pbAddress_clicked();
        // Consuming the event keeps the line edit from also selecting the word under the pointer.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
