#pragma once
// The figures of an estimate line priced from its job under a price index, as decimal
// texts with a point: the unit costs of the jobs directory times the index (wages with
// the machine operators' wages, machines without them), each rounded to four places and
// then to two; a cost the user typed (or took from the materials calculator) stays as
// typed. The direct expenses are the directory's times the index while every cost comes
// from the directory, and the sum of the three costs once one of them was typed. The
// overhead and the profit are the wages times their shares, the cost per unit the direct
// expenses, overhead and profit together, the full cost the volume times the cost per
// unit. The window's recalculation (panelsmetalines_calc.cpp), the repricing of stored
// lines (smetarepricing.h) and the upgrade of lines of an earlier release (smetaupgrade.h)
// all price a line here.
#include <QString>

namespace SmetaLineCosts {

// A job's unit costs as the jobs directory keeps them.
struct DirectoryCosts
{
    QString direct;
    QString workers;
    QString machines;          // the operation of machines, the operators' wages within
    QString machineOperators;
    QString materials;
};

// The unit costs of a line: what the user typed is marked so.
struct UnitCosts
{
    QString direct;
    QString wages;
    QString machines;
    QString materials;
    bool wagesTyped = false;
    bool machinesTyped = false;
    bool materialsTyped = false;

    bool anyTyped() const { return wagesTyped || machinesTyped || materialsTyped; }
};

// The line's unit costs under `index`: its typed costs kept, the others the job's.
UnitCosts atIndex(const DirectoryCosts &job, const QString &index, const UnitCosts &line);

// The figures made of the unit costs.
struct Sums
{
    QString overhead;
    QString profit;
    QString unit;
    QString full;
};

Sums sums(const UnitCosts &costs, const QString &volume, const QString &overheadShare, const QString &profitShare);

// An estimate line priced from its job under an index.
struct Line
{
    UnitCosts costs;
    Sums sums;
};

// The line of `volume` with the shares (decimal texts with a point, as stored) priced from
// the job under `index`: the costs `typed` marks as the user's kept, the others the job's,
// and the figures made of them. The window that fills or reprices a line and the
// repricing of stored lines both price a line here.
Line priced(const DirectoryCosts &job, const QString &index, const UnitCosts &typed, const QString &volume,
            const QString &overheadShare, const QString &profitShare);

} // namespace SmetaLineCosts
