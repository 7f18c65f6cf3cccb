#pragma once
// The question put when another job is chosen while a resource line (a material, machine
// or personnel line) typed for the job shown is not saved yet: the line belongs to that
// job and is never carried into the next one.
#include <QString>

class QWidget;

// Asks over `parent` whether the unsaved line of `element` (its name as its combo shows
// it; empty when none is chosen) typed for the job `jobKey` may be dropped; "Нет" is the
// default. True when the user answered "Да"; false, asking nothing, when the job's name
// could not be read (the failure is told).
bool unsavedResourceLineMayGo(QWidget *parent, const QString &element, const QString &jobKey);
