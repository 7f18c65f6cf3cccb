/*
 * Holds the callbacks that tie other figures to a house's area, in two lists that live as long as
 * the program. Followers can stop the save by their outcome; listeners return nothing and are all
 * called.
 */
#include "houseareafollowers.h"

#include <QList>

namespace HouseAreaFollowers {

namespace {

QList<Follower> &followers()
{
    // Created at the first call, so registration works even during static initialisation.
    static QList<Follower> registered;
    return registered;
}

QList<Listener> &listeners()
{
    static QList<Listener> registered;
    return registered;
}

} // namespace

void add(const Follower &follower)
{
    followers().append(follower);
}

Outcome run(QWidget *parent, const QString &houseCode, QString *refusal)
{
    for (const Follower &follower : followers()) {
        const Outcome outcome = follower(parent, houseCode, refusal);
        if (outcome != Outcome::Done)
            return outcome;
    }
    return Outcome::Done;
}

void listen(const Listener &listener)
{
    listeners().append(listener);
}

void announce(const QString &houseCode)
{
    for (const Listener &listener : listeners())
        listener(houseCode);
}

} // namespace HouseAreaFollowers
