/*
 * Creates the widgets the address dialogs share and asks before changed input is dropped. The
 * dialog gets its layouts from frame, and the other builders make widgets for that grid. Nothing
 * is remembered here: the caller keeps what watchUserEdits returns and hands it to mayCancel, so
 * watchUserEdits has to run after the inputs exist and show the address.
 */
#include "addressdialogform.h"

#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "textlimits.h"
#include "typedinput.h"
#include "windowmessage.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace AddressDialogForm {

namespace {

// The characters an address part takes at most.
const int partLength = 50;

} // namespace

Frame frame(QDialog *dialog)
{
    // With the dialog as parent this becomes its top layout; a widget holds only one, so frame is
    // for a dialog that has none yet.
    auto *outer = new QHBoxLayout(dialog);
    outer->setSpacing(3);
    outer->setContentsMargins(2, 2, 2, 2);
    Frame result;
    // Column and grid start without a parent; addLayout gives them to the layout above, so the
    // caller never deletes the returned pointers.
    result.column = new QVBoxLayout();
    result.column->setSpacing(2);
    result.column->setContentsMargins(1, 1, 1, 1);
    outer->addLayout(result.column);
    result.grid = new QGridLayout();
    result.grid->setSpacing(2);
    result.grid->setContentsMargins(1, 1, 1, 1);
    result.column->addLayout(result.grid);
    return result;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QSelLineEdit *partEdit(QWidget *parent, const QString &name, const QString &column)
{
    auto *edit = new QSelLineEdit(parent, 0);
    edit->setObjectName(name);
    TextLimits::limitToColumn(edit, QStringLiteral("Addresses"), column, partLength);
    return edit;
}

QPushButton *boldButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setWeight(QFont::Bold);
    button->setFont(font);
    return button;
}

void addObjectRow(QWidget *parent, QGridLayout *grid, int row, QLabel **label, QPopComboBox **combo)
{
    *label = caption(parent, QString());
    (*label)->setObjectName(QStringLiteral("lblObject"));
    *combo = new QPopComboBox(parent, true);
    (*combo)->setObjectName(QStringLiteral("cmbObject"));
    grid->addWidget(*label, row, 0);
    // The list spans columns 1 to 5, beside the caption in column 0.
    grid->addWidget(*combo, row, 1, 1, 5);
    (*label)->hide();
    (*combo)->hide();
}

void shadeAsReadOnly(QWidget *field)
{
    QPalette palette = field->palette();
    const QColor disabledBase = palette.color(QPalette::Disabled, QPalette::Base);
    // Active and inactive are both set, or the shade would change whenever the window gained or
    // lost focus.
    palette.setColor(QPalette::Active, QPalette::Base, disabledBase);
    palette.setColor(QPalette::Inactive, QPalette::Base, disabledBase);
    field->setPalette(palette);
}

FormInputs watchUserEdits(QDialog *dialog)
{
    // The search also descends into nested widgets, so edits inside composite fields are reached;
    // widgets created later are not.
    for (QWidget *input : dialog->findChildren<QWidget *>())
        TypedInput::watch(input);
    return FormInputs::read(dialog, {});
}

bool mayCancel(QDialog *dialog, const FormInputs &shown)
{
    if (!shown.changedIn(dialog))
        return true;
    return WindowMessage::question(dialog, QObject::tr("Внимание!"),
                                   QObject::tr("Изменения адреса не сохранены. Закрыть окно и отказаться от них?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace AddressDialogForm
