#pragma once
// The search of a house by a part of its address, shared by the forms that choose a house:
// a context-search window over the houses, sorted by house number, building and
// structure; the chosen house's code goes to the slot (a cancelled search sends nothing).
class QObject;

// Opens the window over the active window without waiting for it; `slot` takes a QString,
// written with Qt's SLOT() macro.
void openHouseSearch(QObject *receiver, const char *slot);
