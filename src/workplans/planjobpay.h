#pragma once
// The hourly pay of a plan's job: the job's wages of one unit of its volume, at the price
// index of the plan's house, over the labour norm of that unit. The pay field shows the
// rate to its own decimals; the wages of the job's hours are counted at the exact rate,
// so that the hours of a volume cost the job's wages of that volume to the kopeck.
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
    // The wages of `hours` at the exact rate, not rounded: the quotient is cut far below
    // any decimal a sum keeps, so rounding it gives the exact value's rounding. "0" for
    // empty hours or without a rate.
    QString wagesOf(const QString &hours) const;

private:
    QString wages; // of a unit, at the index, to kopecks
    QString norm;  // labour hours of a unit
};
