/*
 * Keeps one shared State and hands it whole to the current listener at each report; workDone
 * leaves the step numbers that stepBegins set.
 */
#include "upgradeprogress.h"

namespace UpgradeProgress {

namespace {

Listener listener;
State state;

void tell()
{
    if (listener)
        listener(state);
}

} // namespace

Listening::Listening(Listener newListener)
    : m_previous(std::move(listener))
{
    listener = std::move(newListener);
}

Listening::~Listening()
{
    // Nested listenings must end in reverse order, as each restores the listener it displaced.
    listener = std::move(m_previous);
}

void waits(const QString &what)
{
    state = State();
    state.waiting = what;
    tell();
}

void stepBegins(int step, int steps)
{
    state = State();
    state.step = step;
    state.steps = steps;
    tell();
}

void workDone(const QString &work, qint64 done, qint64 total)
{
    state.work = work;
    state.done = done;
    state.total = total;
    tell();
}

bool isReported(qint64 done, qint64 total)
{
    // Of 600 parts, 0, 250, 500 and 600 are reported.
    return done == 0 || done >= total || done % reportEvery == 0;
}

} // namespace UpgradeProgress
