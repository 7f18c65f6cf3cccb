#pragma once
// The marks of the costs the user typed, decided once for the estimate lines that a
// database kept before lines recorded them (a database whose level was below 12 when its
// upgrade began: upgrade file 12 added the marks, each 0, "the job's").
//
// Such a line holds what the window priced or what its user typed, with no word of
// which: a cost of wages, machines or materials that is the jobs directory's at the
// price index of its estimate (SmetaJobs, SmetaLineCosts::atIndex; or as the earlier
// release figured it, which took wages or machines of a job with one part of them empty
// for none at all) stays the job's and follows the index when the estimate is repriced;
// any other cost (typed, taken from the materials calculator, or priced under an index or
// a directory that has changed since) is marked as the user's, so that a repricing keeps
// it, and is named in the upgrade's notes. No stored figure changes.
//
// A database that was at level 12 or above keeps its marks: its lines saved since carry
// the marks the program recorded, and nothing is guessed for them.
#include <QSqlDatabase>
#include <QStringList>

// Runs inside the upgrade's transaction on `db` (it neither begins nor commits) and needs no
// window; it reads the level the database had when the upgrade began, which the upgrade
// records anew only after its last step. Appends one Russian note for each line with a
// cost kept; false with the reason in Russian in `error` when a statement failed.
bool upgradeStoredEstimateLines(QSqlDatabase &db, QStringList *notes, QString *error);
