#pragma once
// Stored jobs of plans (rows of ZV_Work_Plans_Lines) with the costs of their resources,
// read on a given connection, and the figures they come to (PlanLineFigures): what a
// writer of a stored job that is not its form stores for it (a resource of the job
// deleted, the upgrade of a database made by an earlier release).
#include "planlinefigures.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace StoredPlanLines {

struct Line
{
    QString key;        // line_key
    QString planKey;
    QString jobKey;
    QString volume, works, time, pay, insurance, other;
    QString machines, materials, sum;  // as stored
    // "1": the user typed the figure; "0": it follows its resources or its unit cost; ""
    // not recorded (a job stored by an earlier release).
    QString machinesTyped, materialsTyped;
    QString unitMachines, unitMaterials;  // the unit costs the job was priced at
    bool hasResources = false;             // resources of any kind, of an element of the directory
    PlanLineFigures::ResourceCosts resources;  // of an element of the directory
    // What its resources whose element is gone from the directory cost ("" for none), and
    // the kind they count as (PlanLineFigures::goneKind of the figures as stored).
    QString goneCost;
    QString goneKind;
};

struct Figures
{
    QString machines, materials, sum;
};

// The stored jobs that meet `condition` (a condition on ZV_Work_Plans_Lines aliased PL;
// "1 = 1" for all), in the order of their plan and key, with their resources. False when
// a statement failed (its error in `error`).
bool read(const QSqlDatabase &db, const QString &condition, QList<Line> *lines, QSqlError *error);

// What the job's machines, materials and sum come to, its typed figures as stored and its
// resources whose element is gone counted as their kind.
Figures figure(const Line &line);

// Whether the figures differ from those stored.
bool differ(const Line &line, const Figures &figures);

// The columns that hold the figures, in the order of figureValues().
QStringList figureColumns();
// The figures as SQL literals.
QStringList figureValues(const Figures &figures);

} // namespace StoredPlanLines
