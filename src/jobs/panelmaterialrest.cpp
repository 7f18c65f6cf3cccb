#include "panelmaterialrest.h"

namespace {

PanelMaterialDated::Book restBook()
{
    PanelMaterialDated::Book book;
    book.table = QStringLiteral("ZV_Element_Rest");
    book.keyColumn = QStringLiteral("Rest_key");
    book.dateColumn = QStringLiteral("Rest_date");
    book.valueColumn = QStringLiteral("Rest");
    book.listCaption = QObject::tr("Список остатков материалов работ");
    book.valueName = QStringLiteral("Rest");
    book.valueLabel = QObject::tr("Остаток");
    book.valueMessage = QObject::tr("Введите остаток");
    book.digits = 15;
    book.decimals = 4;
    return book;
}

} // namespace

PanelMaterialRest::PanelMaterialRest(QWidget *parent, QString code, bool notifySaved)
    : PanelMaterialDated(parent, code, notifySaved, restBook())
{
}
