// The words of the questions that name the order the head shows, and what of it would go.
#include "panelorderhead.h"

#include "panelorderlines.h"
#include "unsavedwords.h"

QString PanelOrderHead::loadedOrderName() const
{
    return (loadedRequest ? tr("заявки №%1 от %2") : tr("наряд-заказа №%1 от %2")).arg(loadedNumber, loadedDate);
}

bool PanelOrderHead::linesHoldInput()
{
    QAbstractBasePanel *dock = outermostPanel();
    auto *lines = dock == this ? nullptr : dock->findChild<PanelOrderLines *>();
    return lines && partsHoldInput(lines, true);
}

QString PanelOrderHead::unsavedOrderWords()
{
    const bool head = holdsUnsavedInput();
    if (loadedOrderKey.isEmpty()) {
        if (!head)
            return QString();
        return typeOfList == QLatin1String("2") ? tr("новая заявка") : tr("новый наряд-заказ");
    }
    const bool lines = linesHoldInput();
    if (!head && !lines)
        return QString();
    return UnsavedWords::ofDocument(loadedOrderName(), loadedRequest ? tr("её") : tr("его"), head, lines);
}

QString PanelOrderHead::unsavedOrderText()
{
    // A new order: the question speaks of the window's changes, as for a new estimate.
    return loadedOrderKey.isEmpty() ? QString() : UnsavedWords::sentence(unsavedOrderWords());
}
