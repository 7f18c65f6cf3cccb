#include "qaddresslineedit.h"

#include "qaddressdialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

QAddressLineEdit::QAddressLineEdit(KladrTables *tables, QWidget *parent, int options)
    : AddressLineField(parent, QStringLiteral("QAddressLineEdit"), options)
    , address(tables)
{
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

void QAddressLineEdit::clearRecord()
{
    address.clear();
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
