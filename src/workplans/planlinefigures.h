#pragma once
// The figures of a plan's job (a row of ZV_Work_Plans_Lines) made of its parts: one
// computation for the job's form and for every other writer of a stored job (a resource
// of it deleted, the upgrade of a database made by an earlier release).
//
// - The machines and the materials of a job are costs for its volume: what the job's
//   resources of that kind cost where it has such resources; else the figure the user
//   typed, where the user typed one; else the unit cost the job was priced at (the job's
//   unit cost at the plan's price index when it was chosen) times the volume; none
//   without a unit cost.
// - Its sum is its labour, its machines and its materials, each counted once, times its
//   number of works: ((pay + insurance + other) x time + machines + materials) x works,
//   of the figures as the form shows them and as they are stored and printed (four
//   places), the labour rounded to four places and the sum to kopecks.
#include <QHash>
#include <QString>

namespace PlanLineFigures {

// The element types of a job's resources whose costs are its materials and its machines.
// Personnel detail the labour, which the hours and the pay count.
extern const QString materialType;  // "1050"
extern const QString machineType;   // "1051"

// What the resources of a job cost, by element type.
class ResourceCosts
{
public:
    void add(const QString &type, const QString &cost);
    // The cost of the resources of the type, to four places; "" when the job has none of
    // that type.
    QString of(const QString &type) const;
    bool isEmpty() const { return sums.isEmpty(); }

private:
    QHash<QString, QString> sums;
};

// The kind that resources of a job whose element is gone from the directory (their kind
// went with it) were counted as when the job was stored: materials or machines where the
// job's stored cost of that kind is what its resources of known kind and the gone ones
// cost together; "" where neither is (they were counted as no cost, as personnel are).
QString goneKind(const ResourceCosts &known, const QString &goneCost, const QString &storedMachines,
                 const QString &storedMaterials);

// How the machines or the materials of a job come about.
struct Cost
{
    QString resources;     // what its resources of the kind cost; "" when it has none
    bool typed = false;    // the user typed the figure
    QString typedFigure;   // the figure typed ("" for none)
    QString unit;          // the unit cost the job was priced at; "" for none
};

// The machines or the materials for the volume, to four places ("" for none).
QString costForVolume(const Cost &cost, const QString &volume);

// A unit cost of the jobs directory at a price index, to kopecks ("" for none).
QString unitCostAtIndex(const QString &unitCost, const QString &priceIndex);

// The labour of the job: (pay + insurance + other) x time, to four places.
QString labour(const QString &pay, const QString &insurance, const QString &other, const QString &time);

// The job's sum to kopecks: (labour + machines + materials) x works; 0 without works.
QString sum(const QString &labour, const QString &machines, const QString &materials, const QString &works);

} // namespace PlanLineFigures
