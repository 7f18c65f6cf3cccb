#pragma once
// The estimates of a database made by an earlier release, judged by what their lines
// hold: which costs of a line the user typed, and at which price index the lines are
// priced. An earlier release kept no word of the first (or, at levels 12 and 13, marks
// carried from one estimate's lines into the next one's, and the marks of older lines all
// taken for the job's) and none of the second.
//
// The rule of every upgrade (upgradedfigures.h): a cost of wages, machines or materials
// that the jobs directory gives at one of the price indexes the estimate's house has had
// (SmetaJobs, SmetaLineCosts::atIndex; or as the earlier release figured it, which took
// wages or machines of a job with one part of them empty for none at all) is the job's
// and follows the index when the estimate is repriced; any other cost (typed, or taken
// from the materials calculator) is marked as the user's, so that a repricing keeps it.
// Each line whose marks change is named in the upgrade's notes. No stored figure changes.
#include <QSqlDatabase>
#include <QStringList>

// Upgrade step 13: the marks of the lines a database kept before lines recorded them (a
// database whose level was below 12 when its upgrade began: upgrade file 12 added the
// marks, each 0, "the job's"). Runs inside the upgrade's transaction on `db` (it neither
// begins nor commits) and needs no window; it reads the level the database had when the
// upgrade began, which the upgrade records anew only after its last step. Appends one
// Russian note for each line whose marks it sets; false with the reason in Russian in
// `error` when a statement failed.
bool upgradeStoredEstimateLines(QSqlDatabase &db, QStringList *notes, QString *error);

// Upgrade step 14, after the column zv_Smeta.price_index is added: every estimate with
// lines and no index recorded gets the index its lines are priced at, the one at which
// their costs of the directory are the directory's (of the house's, the one in force at
// the estimate's date preferred), as priceIndexCoefficient gives the coefficient. Where
// the lines do not tell it (all their costs typed) the index in force at the estimate's
// date is recorded, and where they tell several the one of its first line (the index the
// estimate was first priced at); the notes name such an estimate. The marks of every line
// are judged again by the rule above (a mark carried from another line goes, a cost the
// directory does not give is marked typed), each line changed named. As above otherwise.
bool upgradeEstimatePriceIndexes(QSqlDatabase &db, QStringList *notes, QString *error);
