#pragma once
// What the upgrade of a database's schema tells while it works: which of its steps runs
// and, inside a long step, how much of its work is done. The upgrade runs in the one GUI
// thread; whoever shows its progress (the program's progress window) listens while it
// runs, and a listener may let the application paint. Without a listener the reports go
// nowhere (the schema tool).
#include <QString>

#include <functional>

namespace UpgradeProgress {

struct State
{
    int step = 0;    // the step that runs, from 1
    int steps = 0;   // the steps of this upgrade
    QString work;    // what the step does now, in Russian; empty before it says
    qint64 done = 0; // of its `total` parts (0 of 0 when it counts none)
    qint64 total = 0;
    QString waiting; // before its first step: what it waits for, in Russian; empty when it waits for nothing
};

using Listener = std::function<void(const State &state)>;

// While it lives, `listener` hears every report (the one listening before it, if any,
// hears them again once it is gone).
class Listening
{
public:
    explicit Listening(Listener listener);
    ~Listening();
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;

private:
    Listener m_previous;
};

// Before its first step the upgrade waits for `what` (in Russian), which ends when its first
// step begins.
void waits(const QString &what);

// A step of the upgrade begins (its work not said yet).
void stepBegins(int step, int steps);

// The running step is at `done` of the `total` parts of its work.
void workDone(const QString &work, qint64 done, qint64 total);

// How often a long step reports: every this many parts, and at its first and last one.
constexpr qint64 reportEvery = 250;

// Whether the part `done` of `total` is one to report (the first, the last, every
// reportEvery-th).
bool isReported(qint64 done, qint64 total);

} // namespace UpgradeProgress
