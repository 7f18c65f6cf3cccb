#include "qaddresslineedit.h"

#include "compositeinput.h"
#include "qaddressdialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QAddressLineEdit::QAddressLineEdit(KladrTables *tables, QWidget *parent, int options)
    : QWidget(parent)
    , address(tables)
    , options(options)
{
    setupUi();
}

void QAddressLineEdit::setupUi()
{
    CompositeInput::initWidget(this, QStringLiteral("QAddressLineEdit"), QSizePolicy::Expanding, QSizePolicy::Fixed);
    rowLayout = CompositeInput::rowLayout(this, 1, 0);

    edAddress = new QLineEdit(this);
    edAddress->setObjectName(QStringLiteral("edAddress"));
    edAddress->setMaxLength(250);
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
    edAddress->setText(address.addressText((options & FullText) ? 0 : AddressRecord::shortForm));
}

void QAddressLineEdit::setText(QString str)
{
    edAddress->setText(str);
}

void QAddressLineEdit::clear()
{
    edAddress->clear();
    address.clear();
    addressKey.clear();
}

void QAddressLineEdit::clearByButton()
{
    clear();
    emit addressChanged();
}

void QAddressLineEdit::pbAddress_clicked()
{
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
