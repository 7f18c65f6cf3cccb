#pragma once
// How an upgrade judges a figure that a record of an earlier release holds where that
// release kept no word (or no reliable word) of whether the user typed it: a job's
// machines or materials in a work plan, a line's wages, machines or materials in an
// estimate. One rule for every conversion:
//
// - A figure that the norms or the jobs directory give at one of the price indexes the
//   record's house has had (businesslookups.h, housePriceIndexes; the record's own index
//   tried first) is the directory's at that index: it is stored as this release stores a
//   figure priced at an index, not typed, so that it follows the volume at the unit cost
//   of that index, or the index of a repricing.
// - Any other figure was typed by the user (or taken from the materials calculator): it
//   is kept as it stands, marked as typed and named in the upgrade's notes.
// - Every figure an upgrade changes is named in its notes with its old and new value.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlError;

namespace UpgradedFigures {

// The price indexes that records of houses are judged at, each house's read once.
class HouseIndexes
{
public:
    explicit HouseIndexes(const QSqlDatabase &db);

    // The indexes the house has had, the record's own index (`own`, the one in force at
    // its date) first. False when a statement failed (the database's error in `error`).
    bool of(const QString &houseCode, const QString &own, QStringList *indexes, QSqlError *error);

private:
    QSqlDatabase m_db;
    QHash<QString, QStringList> m_read;
};

// Where a stored figure comes from.
struct Verdict
{
    bool typed = true;  // at no index does the directory give it
    QString index;      // the first of the indexes at which it does ("" when typed)
};

// Tells whether the norms or the directory give the stored figure at an index.
using GivesAt = std::function<bool(const QString &index)>;

// The verdict on a stored figure among `indexes` (in the order they are tried).
Verdict judge(const QStringList &indexes, const GivesAt &givesAt);

// The indexes, in their order, at which the figure is the directory's.
QStringList indexesGiving(const QStringList &indexes, const GivesAt &givesAt);

// An index as the notes name it: "8,55".
QString shownIndex(const QString &index);

// A change as the notes name it: "сумма 50 526,35 руб. → 36 358,11 руб." (`what` as
// given, the figures shown as the caller shows them, "без суммы" for an empty one, `unit`
// after each figure when it is not empty).
QString change(const QString &what, const QString &before, const QString &after, const QString &unit);

} // namespace UpgradedFigures
