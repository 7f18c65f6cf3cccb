/*
 * Keeps a list's criteria as a snapshot: value() gives what take() or followSaved() last copied
 * from the sources, not what the fields show now.
 */
#include "listcriteria.h"

void ListCriteria::add(const QString &name, Source source)
{
    sources.append({name, std::move(source)});
}

void ListCriteria::take()
{
    for (const auto &source : qAsConst(sources))
        values.insert(source.first, source.second());
}

QString ListCriteria::value(const QString &name) const
{
    return values.value(name);
}

void ListCriteria::followSaved()
{
    for (const auto &source : qAsConst(sources)) {
        // Empty also when take() has not run yet.
        const QString chosen = values.value(source.first);
        if (!chosen.isEmpty())
            values.insert(source.first, source.second());
    }
}
