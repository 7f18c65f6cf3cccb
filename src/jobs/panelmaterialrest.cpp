/*
 * Sets up the dated materials panel as the book of stock rests, with the behaviour itself left to
 * the base.
 */
#include "panelmaterialrest.h"

// The braces fill Book by position, so they must keep its member order. Four decimals make
// valueForm drop closing zeros.
PanelMaterialRest::PanelMaterialRest(QWidget *parent, QString code, bool notifySaved)
    : PanelMaterialDated(parent, code, notifySaved,
                         {QStringLiteral("ZV_Element_Rest"), QStringLiteral("Rest_key"), QStringLiteral("Rest_date"),
                          QStringLiteral("Rest"), tr("Список остатков материалов работ"), QStringLiteral("Rest"),
                          tr("Остаток"), tr("Введите остаток"), 15, 4,
                          tr("Остаток материала «%1» на %2 уже есть в справочнике: %3. Чтобы изменить его, выберите его в списке."),
                          tr("Остаток материала «%1» на %2 записан в справочнике дважды: %3 и %4. Удалите один из них, "
                             "затем измените оставшийся."),
                          tr("Удалить из справочника остаток материала «%1» на %2: %3?"), &StoredLinks::restElement})
{
}
