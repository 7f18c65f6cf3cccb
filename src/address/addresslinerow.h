#pragma once
// The row shared by the address fields (KLADR and FIAS): the address as one line of
// text, "..." that opens the field's dialog and "X" that empties the field. Both fields
// take the same option bits.
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

struct AddressLineRow {
    // Option bits of both fields.
    enum Option {
        TextTakesFocus = 1,    // the text is the focus proxy (else it takes no focus)
        ButtonTakesFocus = 2,  // "..." can be tabbed to (the focus proxy without bit 1)
        FullText = 4           // region and area in the text (else from the city on)
    };

    // Builds the row into `field` (named `objectName`, which the panel framework
    // recognises) by the option bits; "..." calls the field's slot pbAddress_clicked(),
    // "X" its slot clearByButton().
    AddressLineRow(QWidget *field, const QString &objectName, int options);

    QHBoxLayout *layout = nullptr;
    QLineEdit *text = nullptr;
    QPushButton *chooseButton = nullptr;
    QPushButton *clearButton = nullptr;
};
