#pragma once
// The busy cursor over every window of the program while the user waits for a long
// step (a conversion, the fill of a report or a list): set when the guard is made and
// taken back when it goes, on every way out. Guards nest. A modal dialog that opens
// meanwhile (a message over a failure) shows the ordinary cursor while it is open.
#include <utility>

class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Runs a long step under the busy cursor and gives back what it gives.
template <class Step> auto whileBusy(Step &&step)
{
    const BusyCursor busy;
    return std::forward<Step>(step)();
}
