/*
 * Picks a whole sentence by `deleted` and fills in the names: goneOnSave and goneOnDeletion take
 * the text lineName has already quoted, while shownLineFate takes the bare element and reads the
 * job's full name from the database.
 */
#include "jobresourcetexts.h"

#include "appglobals.h"
#include "database.h"

#include <QCoreApplication>

namespace JobResourceTexts {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("JobResourceTexts", text);
}

} // namespace

QString lineName(const QString &element, const QString &kind)
{
    // One arg call fills both places at once, so a "%2" inside an element's name stays as text;
    // chained calls would replace it with the kind.
    return tr("«%1» (%2)").arg(element, kind);
}

QString goneOnSave(const QString &lineName, bool deleted)
{
    return (deleted ? tr("Работа не сохранена: строку %1 удалил другой пользователь. Обновите список.")
                    : tr("Работа не сохранена: строку %1 изменил другой пользователь. Обновите список."))
        .arg(lineName);
}

QString goneOnDeletion(const QString &lineName, bool deleted)
{
    return (deleted ? tr("Строка не удалена: строку %1 уже удалил другой пользователь. Обновите список.")
                    : tr("Строка не удалена: строку %1 изменил другой пользователь. Обновите список."))
        .arg(lineName);
}

QString shownLineFate(const QString &element, const QString &jobKey, bool deleted)
{
    const QString job = selectText(QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                                       .arg(sqlValue(jobKey), tablePrefix));
    // With `deleted` false the cause is left open: the sentence names both a change and a
    // deletion.
    return (deleted ? tr("Ресурс «%1» работы «%2» удалил другой пользователь.")
                    : tr("Ресурса «%1» у работы «%2» больше нет: его изменил или удалил другой пользователь."))
        .arg(element, job);
}

} // namespace JobResourceTexts
