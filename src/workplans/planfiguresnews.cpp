/*
 * Passes on news of a house's stored area as a Qt signal, through one shared object.
 */
#include "planfiguresnews.h"

#include "houseareafollowers.h"

PlanFiguresNews *PlanFiguresNews::instance()
{
    // Created on the first call and never deleted, so the listener is registered once and its
    // captured pointer stays valid.
    static PlanFiguresNews *news = [] {
        auto *created = new PlanFiguresNews;
        HouseAreaFollowers::listen([created](const QString &houseCode) { emit created->houseAreaStored(houseCode); });
        return created;
    }();
    return news;
}
