#pragma once
// The pieces the address dialogs (KLADR and FIAS) build their forms from: the layout of
// one grid over a row of buttons, right-aligned captions, the part edits, bold buttons,
// the object search row and read-only fields shaded like disabled ones.
#include "forminputs.h"

#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;
class QVBoxLayout;
class QWidget;

namespace AddressDialogForm {

// The dialog's column (the grid above, the buttons to be added below) and its grid.
struct Frame {
    QVBoxLayout *column = nullptr;
    QGridLayout *grid = nullptr;
};
Frame frame(QDialog *dialog);

QLabel *caption(QWidget *parent, const QString &text);
// An edit of one address part, stored in `column` of the table Addresses: it takes no
// more than the column holds (50 characters where the database declares no length).
QSelLineEdit *partEdit(QWidget *parent, const QString &name, const QString &column);
QPushButton *boldButton(QWidget *parent, const QString &name, const QString &text);
// The hidden row `row` of the object search: caption "lblObject" and list "cmbObject".
void addObjectRow(QWidget *parent, QGridLayout *grid, int row, QLabel **label, QPopComboBox **combo);
// A read-only field with the background of a disabled one.
void shadeAsReadOnly(QWidget *field);

// What the user changes in the dialog is known where it is changed (typedinput.h): its
// inputs are watched from the moment the address is shown, and what they show then is
// returned, for mayCancel.
FormInputs watchUserEdits(QDialog *dialog);
// Esc and the window's ✕ cancel the dialog as "Отмена" does, the caller's address left as it
// was: true when they may, asked first where the user changed an input and it shows something
// else than `shown` ("Нет" preselected, the dialog stays with every field).
bool mayCancel(QDialog *dialog, const FormInputs &shown);

} // namespace AddressDialogForm
