#pragma once
// The stored jobs of work plans of a database made by an earlier release brought to what
// this release stores for them: the machines and the materials of each job for its volume
// (the materials of its material resources alone: its machines and personnel are no
// materials), its sum made of them, the costs of the expense lines and the tariffs of the
// plans made of those sums. A job's figures are figured as its form figures them
// (PlanLineFigures, through StoredPlanLines), and the lines and plans as every save
// brings them along (PlanTariffs).
//
// An earlier release kept no word of whether the user typed a job's machines or materials:
// it is decided here, once, for each such job. Its machines (or, without resources, its
// materials) follow its volume at the unit cost they were priced at when they are the
// directory's unit cost at the plan's price index times the volume, or a cost in kopecks
// times the volume (the unit cost of a job priced before the index or the directory
// changed); the materials of a job with resources were its resources' cost and follow its
// material resources. Any other figure does not follow from the norms at the job's volume
// (typed, or left from earlier prices or an earlier volume: nothing tells which): it is
// kept, marked as typed, and named in the notes with what the norms give and where the
// user finds it. A job whose marks are recorded is figured as stored, so a second run
// changes nothing. The step reports how many jobs and plans it has done
// (upgradeprogress.h).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs inside the caller's transaction on `db` (it neither begins nor commits) and needs no
// window. Appends to `notes`, in Russian, a heading and one line for each job whose figures
// are kept; false with the reason in Russian in `error` when a statement failed (a failure
// the whole upgrade knows told in its words, schemaupgradetexts.h) or a figure does not fit
// its column.
bool upgradeStoredPlanLines(QSqlDatabase &db, QStringList *notes, QString *error);
