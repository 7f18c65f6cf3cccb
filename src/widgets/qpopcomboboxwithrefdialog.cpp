/*
 * Joins a combo box with a button that hands the current code to the owner through selectFromList.
 * The widget opens no window itself: the owner does, and reports the saved record back to
 * savedAndSelected, which refreshes the list and selects it.
 */
#include "qpopcomboboxwithrefdialog.h"

#include "compositeinput.h"
#include "qpopcombobox.h"
#include "typedinput.h"

#include <QHBoxLayout>
#include <QPushButton>

QPopComboBoxWithRefDialog::QPopComboBoxWithRefDialog(QWidget *parent)
    : QWidget(parent)
{
    createWidgets();
}

void QPopComboBoxWithRefDialog::createWidgets()
{
    CompositeInput::initWidget(this, QStringLiteral("QPopComboBoxWithRefDialog"), QSizePolicy::Expanding,
                               QSizePolicy::Preferred);
    mainHLayout = CompositeInput::rowLayout(this, 1, 0);

    cmbComboBox = new QPopComboBox(this, true);
    cmbComboBox->setObjectName(QStringLiteral("cmbComboBox"));
    setFocusProxy(cmbComboBox);
    mainHLayout->addWidget(cmbComboBox, 1);

    pbSelect = CompositeInput::smallButton(this, tr("..."));
    pbSelect->setObjectName(QStringLiteral("pbSelect"));
    // The combo box sets the size: its height becomes the side of the square button.
    const int side = cmbComboBox->height();
    pbSelect->setMinimumSize(side, side);
    CompositeInput::makeSquare(pbSelect, side);
    mainHLayout->addWidget(pbSelect, 0);

    connect(pbSelect, &QPushButton::clicked, this, &QPopComboBoxWithRefDialog::selectClicked);
}

void QPopComboBoxWithRefDialog::setFocus()
{
    cmbComboBox->setFocus();
}

void QPopComboBoxWithRefDialog::selectClicked()
{
    emit selectFromList(this, cmbComboBox->currentCode());
}

void QPopComboBoxWithRefDialog::savedAndSelected(const QString &code)
{
    // Has to be read before the refill, because populate() ends with no entry selected. Comparing
    // with it afterwards keeps an unchanged choice unmarked: if 7 was selected and 7 comes back,
    // the input does not count as edited.
    const QString before = cmbComboBox->currentCode();
    cmbComboBox->populate(cmbComboBox->query);
    cmbComboBox->select(code);
    // What the user chose in the book's window is a choice of the user's, as one in the list.
    if (cmbComboBox->currentCode() != before)
        TypedInput::mark(cmbComboBox);
}
