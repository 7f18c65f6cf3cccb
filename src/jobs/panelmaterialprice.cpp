/*
 * Sets up the dated materials panel as the book of prices by handing the base its table, columns,
 * texts and scale.
 */
#include "panelmaterialprice.h"

// The braces fill Book by position, so they must keep its member order. Two decimals make
// valueForm group the thousands.
PanelMaterialPrice::PanelMaterialPrice(QWidget *parent, QString code, bool notifySaved)
    : PanelMaterialDated(parent, code, notifySaved,
                         {QStringLiteral("zv_element_prices"), QStringLiteral("price_key"), QStringLiteral("price_date"),
                          QStringLiteral("price"), tr("Список цен материалов работ"), QStringLiteral("Price"), tr("Цена"),
                          tr("Введите цену"), 12, 2,
                          tr("Цена материала «%1» на %2 уже есть в справочнике: %3. Чтобы изменить её, выберите её в списке."),
                          tr("Цена материала «%1» на %2 записана в справочнике дважды: %3 и %4. Удалите одну из них, "
                             "затем измените оставшуюся."),
                          tr("Удалить из справочника цену материала «%1» на %2: %3?"), &StoredLinks::priceElement})
{
}
