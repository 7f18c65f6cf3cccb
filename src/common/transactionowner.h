#pragma once
// The window whose writer began the current transaction on mainDatabase
// (MainTransaction::begin's `parent`), and the mark of a new key that could not be taken in
// it: the shared steps a writer takes inside its transaction (a new key, nextKeyValue) tell
// their failures over that window, once, and the writer sends nothing after them.
class QWidget;

namespace MainTransaction {

// Null for a transaction begun by beginOn, or when the window is gone.
QWidget *owner();
// Set when a new key of the current transaction could not be taken (its lock or its read
// failed and was told); cleared by begin, and by a writer before it takes its key.
bool &newKeyFailure();

} // namespace MainTransaction
