#include "panelmaterialprice.h"

namespace {

PanelMaterialDated::Book priceBook()
{
    PanelMaterialDated::Book book;
    book.table = QStringLiteral("zv_element_prices");
    book.keyColumn = QStringLiteral("price_key");
    book.dateColumn = QStringLiteral("price_date");
    book.valueColumn = QStringLiteral("price");
    book.listCaption = QObject::tr("Список цен материалов работ");
    book.valueName = QStringLiteral("Price");
    book.valueLabel = QObject::tr("Цена");
    book.valueMessage = QObject::tr("Введите цену");
    book.digits = 12;
    book.decimals = 2;
    return book;
}

} // namespace

PanelMaterialPrice::PanelMaterialPrice(QWidget *parent, QString code, bool notifySaved)
    : PanelMaterialDated(parent, code, notifySaved, priceBook())
{
}
