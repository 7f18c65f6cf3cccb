#pragma once
// The input of one postal address in the terms of the KLADR classifier: the address as
// one line of text, "..." opens the dialog "Адрес" on the field's record, "X" empties
// the field. The field stores its address in one row of the table Addresses (the KLADR
// code in Street_Code) and reads it back by the row's key. The panel framework
// recognises it by its object name "QAddressLineEdit" (clearing, required-field check).
#include "addresslinefield.h"
#include "addressrecord.h"

class KladrTables;

class QAddressLineEdit : public AddressLineField
{
    Q_OBJECT
public:
    QAddressLineEdit(KladrTables *tables, QWidget *parent, int options);

    // Stored code and house parts; the names and the postal index are looked up.
    void setAddressCodes(const QString &code, const QString &house, const QString &building, const QString &flat,
                         const QString &room);
    // Borrowed lists of codes that narrow the settlement and street lists of the dialog.
    void setFilters(QStringList *settlementFilter, QStringList *streetFilter);

    // Writes the address into its Addresses row (a new row under a new key when it has
    // none) inside the caller's transaction; true also when there was nothing to write.
    // An empty field (no code, no text) writes nothing and lets go of its row's key. A row
    // changed or removed by another user is not written (see AddressRows::write).
    bool saveAddress(QString *refusal = nullptr);
    // Reads the Addresses row of the key; an empty key only clears the field. False when the
    // row could not be read: the field then shows nothing and keeps the key, and its owner
    // tells the failure and offers nothing of the record for saving.
    bool loadAddress(const QString &key);

    AddressRecord address;

public slots:
    void pbAddress_clicked() override;
    void setAddress() override;

protected:
    bool event(QEvent *e) override;
    void clearRecord() override;

private:
    // Takes the row's text and the record's code and house parts as stored.
    void keepStored(const QString &text);
    // The text of an address whose object the classifier does not name (no longer listed,
    // or no classifier loaded) while its code is the stored one: the stored text, its
    // house parts those of the record; empty when the stored text cannot be followed.
    QString storedPlaceText() const;

    // The Address text of the field's row as loaded or last saved, and the code, house,
    // building, flat and room it was stored with.
    QString storedText;
    QStringList storedParts;
};
