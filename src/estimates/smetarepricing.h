#pragma once
// An estimate whose date or house changes moves to the price index of its house at its
// date: its stored lines are brought to that index (their costs of the jobs directory
// times the index, the costs the user typed kept, the overhead, profit and sums made of
// them again; the jobs read by SmetaJobs, each line priced by SmetaLineCosts::priced as the
// window prices one), in the transaction that saves the estimate's head.
#include <QString>
#include <QStringList>

class QWidget;

namespace SmetaRepricing {

// The columns of a stored line that a repricing writes: its unit costs (a cost the user
// typed written as it was) and the figures made of them. Its job, volume, shares and the
// marks of its typed costs a repricing leaves as they are.
QStringList pricedColumns();

// The number of stored lines of the estimate; -1 when the count failed (reported).
int lineCount(QWidget *parent, const QString &smetaKey);

// Brings every line of the estimate to the index its head, as stored now in the caller's
// transaction, takes, and records that index as the one the estimate is priced at. False
// (reported) when a statement failed.
bool repriceLines(QWidget *parent, const QString &smetaKey);

} // namespace SmetaRepricing
