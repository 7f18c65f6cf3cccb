#pragma once
// What the address fields (KLADR and FIAS) share: the address as one line of text, "..."
// that opens the field's dialog, "X" that empties the field, the key of the field's row
// of the table Addresses with the values it holds as loaded, and the option bits. The
// panel framework recognises each field by its object name (clearing, required-field check).
#include "loadedrow.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

class AddressLineField : public QWidget
{
    Q_OBJECT
public:
    // Option bits.
    enum Option {
        TextTakesFocus = 1,    // the text is the focus proxy (else it takes no focus)
        ButtonTakesFocus = 2,  // "..." can be tabbed to (the focus proxy without bit 1)
        FullText = 4,          // region and area in the text (else from the city on)
        NoRoomOrIndex = 8      // the owner stores no room and no postal index of its own:
                               // the dialog offers no room and shows the house's index only
    };

    QString addressKey;
    // The stored values of the columns the field writes, as its row was loaded or last
    // saved: another user's change of them meanwhile refuses the field's next save.
    LoadedRow loadedRow;
    const int options;

    QHBoxLayout *rowLayout = nullptr;
    QLineEdit *edAddress = nullptr;
    QPushButton *pbAddress = nullptr;
    QPushButton *pbClear = nullptr;

signals:
    void addressChanged();

public slots:
    // "...": the field's dialog on its record.
    virtual void pbAddress_clicked() = 0;
    // Shows the record as the text.
    virtual void setAddress() = 0;
    void setText(QString str);
    // Empties the text, the record and the key.
    void clear();
    void clearByButton();

protected:
    // Builds the row into the field named `objectName` by the option bits.
    AddressLineField(QWidget *parent, const QString &objectName, int options);

    // Empties the field's address record.
    virtual void clearRecord() = 0;
};
