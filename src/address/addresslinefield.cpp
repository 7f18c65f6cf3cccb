#include "addresslinefield.h"

#include "compositeinput.h"
#include "textlimits.h"
#include "typedinput.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

AddressLineField::AddressLineField(QWidget *parent, const QString &objectName, int options)
    : QWidget(parent)
    , options(options)
{
    CompositeInput::initWidget(this, objectName, QSizePolicy::Expanding, QSizePolicy::Fixed);
    rowLayout = CompositeInput::rowLayout(this, 1, 0);

    edAddress = new QLineEdit(this);
    edAddress->setObjectName(QStringLiteral("edAddress"));
    // A text longer than the column holds (pasted, or built by the dialog) is refused
    // whole, naming the field, never cut.
    TextLimits::limitToColumn(edAddress, QStringLiteral("Addresses"), QStringLiteral("Address"));
    if (options & TextTakesFocus)
        setFocusProxy(edAddress);
    else
        edAddress->setFocusPolicy(Qt::NoFocus);
    rowLayout->addWidget(edAddress, 1);

    // The buttons are squares as high as the text field before any layout has run.
    const int side = edAddress->height();
    pbAddress = CompositeInput::smallButton(this, QStringLiteral("..."));
    pbAddress->setObjectName(QStringLiteral("pbAddress"));
    CompositeInput::makeSquare(pbAddress, side);
    if (options & ButtonTakesFocus) {
        pbAddress->setFocusPolicy(Qt::StrongFocus);
        if (!(options & TextTakesFocus))
            setFocusProxy(pbAddress);
    }
    pbAddress->setProperty("buttonNoClickByEnter", true);
    rowLayout->addWidget(pbAddress, 0);

    pbClear = CompositeInput::smallButton(this, QStringLiteral("X"));
    pbClear->setObjectName(QStringLiteral("pbClear"));
    CompositeInput::makeSquare(pbClear, side);
    pbClear->setProperty("buttonNoClickByEnter", true);
    rowLayout->addWidget(pbClear, 0);

    connect(pbAddress, SIGNAL(clicked()), this, SLOT(pbAddress_clicked()));
    connect(pbClear, SIGNAL(clicked()), this, SLOT(clearByButton()));
    // An address chosen in the field's dialog or emptied by "X" is the user's input.
    connect(this, &AddressLineField::addressChanged, this, [this] { TypedInput::mark(edAddress); });
}

void AddressLineField::setText(QString str)
{
    edAddress->setText(str);
}

void AddressLineField::clear()
{
    edAddress->clear();
    clearRecord();
    addressKey.clear();
    loadedRow.clear();
}

void AddressLineField::clearByButton()
{
    clear();
    emit addressChanged();
}
