#pragma once
// The deletion of a line a window loaded (a job's resource line, a plan job's resource, a
// member of a brigade), as those windows run it: in a transaction of its own, only while the
// line still holds the values it was loaded with. Another user may have deleted or changed
// it meanwhile; the window's own words say which, naming the line.
#include "loadedrow.h"

#include <QString>

#include <functional>

class QWidget;

namespace LoadedLineDeletion {

// Begins the transaction, locks the row of `table` meeting `keyCondition` while it holds
// the `loaded` values (nothing to compare when `loaded` is empty) and runs `steps`, the
// deletion and what goes with it (false when one failed: reported, or the words in its
// argument); commits, or rolls back and then tells the refusal over `parent`: `deletedText`
// or `changedText` when another user deleted or changed the line.
bool run(QWidget *parent, const QString &table, const QString &keyCondition, const LoadedRow &loaded,
         const QString &changedText, const QString &deletedText, const std::function<bool(QString *refusal)> &steps);

} // namespace LoadedLineDeletion
