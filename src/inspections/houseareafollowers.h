#pragma once
// Figures that other windows of the program keep at a house's total area (the tariffs of
// the house's work plans) follow a new area in the transaction that writes it. Whoever
// keeps such figures registers a follower once; the inspections know nothing of it.
#include <QString>

#include <functional>

class QWidget;

namespace HouseAreaFollowers {

// What a follower made of the new area.
enum class Outcome {
    Done,
    Failed,  // a statement failed; the follower told the user what failed
    Refused  // the figures cannot follow (the text says why, for the user)
};

// Called inside the transaction that has just written the house's area (the house's row
// locked), before it commits; `refusal` takes the user's text of a refusal.
using Follower = std::function<Outcome(QWidget *parent, const QString &houseCode, QString *refusal)>;

// Registers a follower for the whole run.
void add(const Follower &follower);

// Runs the followers in the order they were registered, up to the first that does not
// give Done, and gives its outcome.
Outcome run(QWidget *parent, const QString &houseCode, QString *refusal);

// Called once the house's new area and what followed it are committed, so that the
// windows showing such figures show them as stored now.
using Listener = std::function<void(const QString &houseCode)>;

// Registers a listener for the whole run.
void listen(const Listener &listener);

// Tells every listener that the house's area was committed.
void announce(const QString &houseCode);

} // namespace HouseAreaFollowers
