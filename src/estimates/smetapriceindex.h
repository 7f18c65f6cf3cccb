#pragma once
// The price index an estimate's lines are priced at, as its head records it
// (zv_Smeta.price_index: the coefficient as priceIndexCoefficient gives it, a decimal text
// with "."; empty while the estimate records none). It is recorded when the estimate is
// first priced, moved only by a repricing the user chose, and emptied when the estimate has
// no lines left; every writer writes it in the transaction of the lines. The index in force
// for the estimate's date and house may differ from it (another index entered, a date or
// house changed with the lines kept): the windows then ask before they store.
#include <QString>

class QWidget;

namespace SmetaPriceIndex {

// The head of an estimate as stored: its recorded index, date ("dd.MM.yyyy") and house.
struct Head
{
    bool found = false;
    QString index;     // empty: none recorded
    QString date;
    QString house;     // house_code
    QString houseName; // "нет в списке" when the house is gone
    // The estimate names a house that is gone: no index is in force for it, and its lines
    // stay at the index they are priced at.
    bool houseGone = false;
};

// The head as stored now, on mainDatabase (in the caller's transaction, when one is open).
// A failed statement is reported over `parent` and gives a head not found.
Head read(QWidget *parent, const QString &smetaKey);

// The index in force for the estimate's date and house as stored now.
QString inForce(const QString &smetaKey);

// Two indexes the same (both empty, or the same number).
bool same(const QString &a, const QString &b);

// An index as the user reads it ("8,55").
QString shown(const QString &index);

// Records `index` (empty: none) as the estimate's, in the caller's transaction; false
// (reported) when the statement failed.
bool record(QWidget *parent, const QString &smetaKey, const QString &index);

// Empties the recorded index of an estimate that has no lines left, in the caller's
// transaction, which holds the estimate as every writer of its lines does (no other user's
// lines can come in before it commits); false (reported) when the statement failed.
bool forgetWithoutLines(QWidget *parent, const QString &smetaKey);

} // namespace SmetaPriceIndex
