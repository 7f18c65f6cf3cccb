#include "elementkind.h"

#include <QObject>

namespace ElementKind {

bool isKnown(int type)
{
    return type >= Material && type <= Personnel;
}

QString windowTitle(int type)
{
    switch (type) {
    case Material:
        return QObject::tr("Справочник материалов работ");
    case Machine:
        return QObject::tr("Справочник механизмов и машин");
    case Profession:
        return QObject::tr("Справочник профессий");
    case Personnel:
        return QObject::tr("Справочник персонала");
    default:
        return QObject::tr("Справочник элементов работ");
    }
}

QString listCaption(int type)
{
    switch (type) {
    case Material:
        return QObject::tr("Список материалов работ");
    case Machine:
        return QObject::tr("Список механизмов и машин");
    case Profession:
        return QObject::tr("Список профессий");
    case Personnel:
        return QObject::tr("Список персонала");
    default:
        return QObject::tr("Список элементов работ");
    }
}

QString nameCaption(int type)
{
    switch (type) {
    case Material:
        return QObject::tr("Наименование материала");
    case Machine:
        return QObject::tr("Наименование механизма / машины");
    case Profession:
        return QObject::tr("Наименование профессии");
    case Personnel:
        return QObject::tr("Фамилия Имя Отчество");
    default:
        return QObject::tr("Наименование");
    }
}

QList<int> hiddenColumns(int type)
{
    switch (type) {
    case Material:
        return {1, 2, 5, 6};
    case Machine:
        return {1, 2, 3, 5, 6};
    case Profession:
        return {1, 2, 3, 4, 5, 6};
    case Personnel:
        return {1, 2, 3, 4};
    default:
        return {1};
    }
}

} // namespace ElementKind
