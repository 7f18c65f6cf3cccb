#pragma once
// The input of one postal address from the FIAS address register: the address as one
// line of text, "..." (or a double click in the text) opens the dialog "Адрес по ФИАС"
// on the field's record, "X" empties the field. A default address object presets the
// dialog while the field holds no code. The field can store its address in one row of
// the table Addresses and read it back. The panel framework recognises it by its object
// name "QFIASAddressLineEdit" (clearing, required-field check).
#include "addresslinefield.h"
#include "fiasaddressrecord.h"

class QFIASAddressLineEdit : public AddressLineField
{
    Q_OBJECT
public:
    QFIASAddressLineEdit(QWidget *parent, int options);

    // The default object: an AOGUID or a HouseGUID of the register.
    void setDefaultAddress(const QString &fiasGuid);
    void setDefaultCodes(const QString &region, const QString &area, const QString &city, const QString &settlement,
                         const QString &street, const QString &house);
    // Stored codes and house parts; the names, postal index and OKTMO are looked up.
    void setAddressCodes(const QString &regionCode, const QString &areaCode, const QString &cityCode,
                         const QString &settlementCode, const QString &streetCode, const QString &houseCode,
                         const QString &house, const QString &building, const QString &structure,
                         const QString &flat, const QString &room);
    // Borrowed lists of AOGUIDs that narrow the settlement and street lists of the dialog.
    void setFilters(QStringList *settlementFilter, QStringList *streetFilter);

    // Writes the address into its Addresses row (a new row under a new key when it has
    // none) inside the caller's transaction; true when nothing needed writing. A row
    // changed or removed by another user is not written (see AddressRows::write).
    bool saveAddress(QString *refusal = nullptr);
    // Reads the Addresses row of the key; an empty key (or one that is no number) only
    // clears the field. False when the row could not be read: the field then shows nothing
    // and keeps the key, and its owner tells the failure and offers nothing for saving.
    bool loadAddress(const QString &key);

    FiasAddressRecord address;
    QString defaultRegionCode;
    QString defaultAreaCode;
    QString defaultCityCode;
    QString defaultSettlementCode;
    QString defaultStreetCode;
    QString defaultHouseCode;

public slots:
    void pbAddress_clicked() override;
    void setAddress() override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void clearRecord() override;

private:
    bool hasDefaults() const;
};
