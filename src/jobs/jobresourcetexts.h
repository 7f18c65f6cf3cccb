#pragma once
// The words for a material, machine or worker line of a job in a plan's or an order's job
// (its "Состав" below the job): the line named by its element and kind, and what another
// user did to it, told on each road that finds it gone (Ok, Alt+D, Alt+R).
#include <QString>

namespace JobResourceTexts {

// «Рубероид кровельный РКП-350» (Материал)
QString lineName(const QString &element, const QString &kind);

// "Работа не сохранена: строку … удалил другой пользователь. …" (or "изменил"), and for a
// deletion "Строка не удалена: строку … уже удалил …".
QString goneOnSave(const QString &lineName, bool deleted);
QString goneOnDeletion(const QString &lineName, bool deleted);

// What Alt+R tells of the line shown, naming its element and the job `jobKey`.
QString shownLineFate(const QString &element, const QString &jobKey, bool deleted);

} // namespace JobResourceTexts
