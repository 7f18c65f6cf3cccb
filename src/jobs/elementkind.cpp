/*
 * Maps an element type to the texts and hidden columns of its window. The four public getters each
 * take one field of the entry textsOf builds anew per call, so a kind's settings stand in one
 * place and no state is kept.
 */
#include "elementkind.h"

#include <QObject>

namespace ElementKind {

namespace {

// The entries in textsOf are filled by position, so a field moved here must move in all five of
// them.
struct Texts
{
    QString windowTitle;
    QString listCaption;
    QString nameCaption;
    QList<int> hiddenColumns;
};

// The texts of a kind; a type of no known kind gets those of all elements together.
Texts textsOf(int type)
{
    switch (type) {
    case Material:
        return {QObject::tr("Справочник материалов работ"), QObject::tr("Список материалов работ"),
                QObject::tr("Наименование материала"), {1, 2, 5, 6}};
    case Machine:
        return {QObject::tr("Справочник механизмов и машин"), QObject::tr("Список механизмов и машин"),
                QObject::tr("Наименование механизма / машины"), {1, 2, 3, 5, 6}};
    case Profession:
        return {QObject::tr("Справочник профессий"), QObject::tr("Список профессий"),
                QObject::tr("Наименование профессии"), {1, 2, 3, 4, 5, 6}};
    case Personnel:
        return {QObject::tr("Справочник персонала"), QObject::tr("Список персонала"),
                QObject::tr("Фамилия Имя Отчество"), {1, 2, 3, 4}};
    // Hides the key alone, so the kind column tells mixed elements apart.
    default:
        return {QObject::tr("Справочник элементов работ"), QObject::tr("Список элементов работ"),
                QObject::tr("Наименование"), {1}};
    }
}

} // namespace

bool isKnown(int type)
{
    // Holds only while the enumerators stay consecutive: 1053 is known, 1054 is not.
    return type >= Material && type <= Personnel;
}

QString windowTitle(int type)
{
    return textsOf(type).windowTitle;
}

QString listCaption(int type)
{
    return textsOf(type).listCaption;
}

QString nameCaption(int type)
{
    return textsOf(type).nameCaption;
}

QList<int> hiddenColumns(int type)
{
    return textsOf(type).hiddenColumns;
}

} // namespace ElementKind
