#pragma once
// The hourly pay of a plan's job: the job's wages of one unit of its volume, at the price
// index of the plan's house, over the labour norm of that unit, to the decimals of the pay
// field. The job's labour is counted at that pay as the field shows it, is stored and
// printed (PlanLineFigures), so that its row adds up from what it prints.
#include <QString>

class PlanJobPay
{
public:
    // No rate: the user types the pay.
    PlanJobPay() = default;
    // The directory's wages of a unit (empty when it gives none) raised by the index and
    // taken to kopecks, as the estimates take them, over the labour norm. A job without
    // wages or without a labour norm (none, zero or below) has no rate.
    PlanJobPay(const QString &wagesPerUnit, const QString &priceIndex, const QString &labourNorm);

    bool isEmpty() const { return norm.isEmpty(); }
    // The rate rounded half away from zero to `decimals` places; empty without a rate.
    QString rounded(int decimals) const;

private:
    QString wages; // of a unit, at the index, to kopecks
    QString norm;  // labour hours of a unit
};
