#pragma once
// The figures a work plan is made of, kept as one figure each in every window, in the
// database and on paper:
// - an expense line's cost is the sum of its jobs' sums where it has jobs (a defect line's
//   cost of works and its total both), else the total stored for it;
// - a line's tariff is its cost over the house's area times its months (PlanExpenses::
//   lineTariff); without an area a defect line's tariff is 0 and a constant or management
//   line keeps its stored one;
// - the plan's tariff is the sum of its lines' tariffs, 0 for a plan without lines: it is
//   never typed.
// Whatever changes a part (a job saved or deleted, a line saved or deleted, the house's
// area) brings the stored figures along in its own transaction through bringAlong.
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace PlanTariffs {

struct Line
{
    QString kind;  // "const", "defect" or "manage"
    QString key;
    QString months;
    bool hasJobs = false;
    QString storedTotal;   // total_sum as stored ("."; "" for NULL)
    QString storedWork;    // work_sum of a defect line as stored
    QString storedTariff;  // tariff_sum as stored
    QString total;         // what the line's cost comes to
    QString tariff;        // what its tariff comes to

    bool upToDate() const;
};

struct Figures
{
    bool found = false;  // the plan was read
    QString houseCode;
    QString area;           // the house's area ("."), "" when it has none
    QString storedTariff;   // the plan's tariff_sum as stored
    QString tariff;         // the sum of its lines' tariffs
    QList<Line> lines;

    // Every stored figure is what its parts make it.
    bool upToDate() const;
    // The lines of one kind.
    QList<Line> ofKind(const QString &kind) const;
    // The stored figures as one text (the area, the plan's tariff, each line's months,
    // totals and tariff), to see whether they changed.
    QString stored() const;
};

// The house's area at which a plan's tariffs are figured: the area of the house's newest
// yearly row ("." as decimal point), "" when it has none.
QString houseArea(const QString &houseCode);

// The tariff of a line of `kind` with that cost and months at the area, as the windows
// and bringAlong figure it; `storedTariff` is what a constant or management line keeps
// without an area.
QString lineTariff(const QString &kind, const QString &area, const QString &months, const QString &total,
                   const QString &storedTariff);

// Reads the plan's stored figures and what its parts make them; found is false when the
// plan is not there or a statement failed (`failed` tells which).
Figures figure(const QString &planKey, bool *failed = nullptr);

enum class Outcome {
    Done,
    Failed,  // a statement failed; shown to the user over `parent`
    Refused  // a figure would not fit its column; `refusal` says which
};

// Inside the caller's transaction, with the plan's row locked: writes every figure of the
// plan that is not what its parts make it (nothing when all are).
Outcome bringAlong(QWidget *parent, const QString &planKey, QString *refusal);

// bringAlong for every plan of the house (after its area changed).
Outcome bringHouseAlong(QWidget *parent, const QString &houseCode, QString *refusal);

// While it lives, the figures are read and written on `db` and a failed statement's text
// goes to `failure` in place of a window: for a caller without windows (the upgrade of a
// database), which looks at `failure` after each call. One at a time.
class OnConnection
{
public:
    OnConnection(const QSqlDatabase &db, QString *failure);
    ~OnConnection();
    OnConnection(const OnConnection &) = delete;
    OnConnection &operator=(const OnConnection &) = delete;
};

} // namespace PlanTariffs
