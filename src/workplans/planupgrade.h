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
// it is decided here, once, for each such job, by the rule of every upgrade
// (upgradedfigures.h). Its machines (or, without resources, its materials) follow its
// volume at the unit cost they were priced at when they are the directory's unit cost at
// one of the price indexes the plan's house has had (the plan's own first) times the
// volume: a figure left from an earlier index follows the volume at that index's unit
// cost, as a job priced before a newer index was entered does. The materials of a job
// with resources were its resources' cost and follow its material resources. Any other
// figure does not follow from the norms at the job's volume (typed by the user): it is
// kept, marked as typed, and named in the notes with what the norms give and where the
// user finds it. Every figure the step changes (a job's machines, materials and sum, an
// expense line's costs and tariff, a plan's tariff) is named in the notes with its old and
// new value. A job whose marks are recorded is figured as stored, so a second run changes
// nothing. The step reports how many jobs and plans it has done (upgradeprogress.h).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs inside the caller's transaction on `db` (it neither begins nor commits) and needs no
// window. Appends to `notes`, in Russian, a heading and one line for each job whose figures
// are kept, then a heading and one line for each job, expense line and plan whose figures
// it changed; false with the reason in Russian in `error` when a statement failed (a
// failure the whole upgrade knows told in its words, schemaupgradetexts.h) or a figure
// does not fit its column.
bool upgradeStoredPlanLines(QSqlDatabase &db, QStringList *notes, QString *error);

// The same rule for the jobs whose marks a database already holds: an earlier version of
// the step above took a unit cost in kopecks that gives a job's figure for its volume for
// a figure priced, so a figure the user typed was marked as following the volume. A job
// that follows a unit cost (machines or materials not typed, not those of its resources)
// which the directory gives at no index the plan's house has had is marked as typed: its
// figures stay as stored, and it is named in the notes. The figures of a job priced by the
// program stay as they are. Runs inside the caller's transaction, as above.
bool upgradeRecordedPlanMarks(QSqlDatabase &db, QStringList *notes, QString *error);
