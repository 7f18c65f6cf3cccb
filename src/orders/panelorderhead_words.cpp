// The words of the questions that name the order the head shows, and what of it would go.
#include "panelorderhead.h"

QString PanelOrderHead::unsavedOrderWords(bool lines)
{
    const bool head = holdsUnsavedInput();
    if (loadedOrderKey.isEmpty()) {
        if (!head)
            return QString();
        return typeOfList == QLatin1String("2") ? tr("новая заявка") : tr("новый наряд-заказ");
    }
    if (!head && !lines)
        return QString();
    const QString order = (loadedRequest ? tr("заявки №%1 от %2") : tr("наряд-заказа №%1 от %2"))
                              .arg(loadedNumber, loadedDate);
    if (!lines)
        return tr("изменения %1").arg(order);
    if (!head)
        return tr("изменения строк %1 на вкладке «Состав»").arg(order);
    return (loadedRequest ? tr("изменения %1 и её строк на вкладке «Состав»")
                          : tr("изменения %1 и его строк на вкладке «Состав»"))
        .arg(order);
}

QString PanelOrderHead::unsavedOrderText(bool lines)
{
    // A new order: the question speaks of the window's changes, as for a new estimate.
    const QString words = loadedOrderKey.isEmpty() ? QString() : unsavedOrderWords(lines);
    return words.isEmpty() ? QString() : tr("%1 не сохранены").arg(words.left(1).toUpper() + words.mid(1));
}
