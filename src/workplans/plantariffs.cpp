/*
 * Recomputes a work plan's costs and tariffs from its jobs and the house's area, and updates the
 * stored ones that differ. The reading step puts stored and computed figures side by side in one
 * value; the writing step locks the plan, takes that value and updates the lines first, then the
 * plan. A pass over a house's plans is registered at program start for area changes. The pointer
 * `place` redirects connection and failure texts for figure and bringAlong while an OnConnection
 * lives. No transaction is opened here, so after Failed or Refused the lines already written are
 * the caller's to roll back.
 */
#include "plantariffs.h"

#include "appglobals.h"
#include "columnfigures.h"
#include "database.h"
#include "decimaltext.h"
#include "houseareafollowers.h"
#include "housearearows.h"
#include "maintransaction.h"
#include "planexpenses.h"
#include "rowlocks.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace PlanTariffs {

namespace {

// Free functions have no QObject context, so the context is named here; another name would detach
// the texts from their translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("PlanTariffs", text);
}

// These words are also the middle part of the table names, and their order is the order of the
// lines in Figures and in its stored() text.
const QStringList &kinds()
{
    static const QStringList words{QStringLiteral("const"), QStringLiteral("defect"), QStringLiteral("manage")};
    return words;
}

QString expenseTable(const QString &kind)
{
    return QStringLiteral("zv_work_plan_%1_exps").arg(kind);
}

// Digits before the decimal point that the columns hold: NUMERIC(17,2) of the constant and
// management totals, NUMERIC(15,2) of the defect sums, NUMERIC(15,4) of every tariff.
int totalDigits(const QString &kind)
{
    return kind == QLatin1String("defect") ? 13 : 15;
}
const int tariffDigits = 11;

QString kindWords(const QString &kind)
{
    if (kind == QLatin1String("defect"))
        return tr("затрат по дефектам");
    if (kind == QLatin1String("manage"))
        return tr("затрат на управление");
    return tr("постоянных затрат");
}

// The connection of a caller without windows (OnConnection), while there is one.
struct Place
{
    QSqlDatabase db;
    QString *failure = nullptr;
};
Place *place = nullptr;

QSqlDatabase connection()
{
    return place ? place->db : mainDatabase;
}

// A failed statement: its text for a caller without windows, else shown over `parent`.
void statementFailed(QWidget *parent, const QSqlQuery &query)
{
    if (place)
        *place->failure = failureText(query.lastError());
    else
        errorMessage(parent, query);
}

// Appends the lines of one kind, each with its stored figures and what they come to now. On false
// the list may already hold lines of kinds read before, which is why figure returns an empty
// Figures then.
bool readLines(const QString &planKey, const QString &kind, const QString &area, QList<Line> *lines)
{
    const QString key = PlanExpenses::keyLiteral(planKey);
    const QString column = PlanExpenses::lineKeyColumn(kind);
    const bool defect = kind == QLatin1String("defect");
    QSqlQuery query(connection());
    // The jobs are grouped by expense line in a subquery before the join, so each line gives one
    // row however many jobs it has. The LEFT JOIN keeps lines without jobs, whose job count is
    // then NULL.
    const QString statement =
        QStringLiteral("SELECT E.%3, E.calc_monthes, E.total_sum, E.tariff_sum, %4, J.jobs, J.cost "
                       "FROM %1%2 E LEFT JOIN (SELECT %3 AS expense_line, COUNT(*) AS jobs, SUM(sum_full) AS cost "
                       "FROM %1ZV_Work_Plans_Lines WHERE Plan_key = %5 AND %3 IS NOT NULL GROUP BY %3) J "
                       "ON J.expense_line = E.%3 WHERE E.plan_key = %5 ORDER BY E.%3")
            .arg(tablePrefix, expenseTable(kind), column,
                 defect ? QStringLiteral("E.work_sum") : QStringLiteral("NULL"), key);
    if (!query.exec(statement)) {
        statementFailed(nullptr, query);
        return false;
    }
    while (query.next()) {
        Line line;
        line.kind = kind;
        line.key = variantText(query.value(0));
        line.months = variantText(query.value(1));
        line.storedTotal = numberColumnText(query.value(2));
        line.storedTariff = numberColumnText(query.value(3));
        line.storedWork = numberColumnText(query.value(4));
        // A NULL count reads as 0, so a line without jobs keeps its stored total. Jobs whose sums
        // are all NULL still count as jobs, and the line then costs zero instead of keeping the
        // old total.
        line.hasJobs = query.value(5).toLongLong() > 0;
        line.total = line.hasJobs ? roundNumber(zeroIfEmpty(numberColumnText(query.value(6)), 2), 2) : line.storedTotal;
        // The tariff is figured from the new total, not the stored one, so it already agrees with
        // the cost that writeLine will store.
        line.tariff = lineTariff(kind, area, line.months, line.total, line.storedTariff);
        lines->append(line);
    }
    return true;
}

// "" when the column keeps the figure; else the refusal of the one rule, with the way out.
QString tooLargeText(const QString &what, const QString &figure, int integerDigits, int decimals)
{
    const QString refusal = ColumnFigures::refusal(what, figure, {integerDigits, decimals});
    return refusal.isEmpty() ? refusal : refusal + tr(" Уменьшите объемы или цены работ.");
}

// Both figures are checked before the UPDATE, so a refused line is left as it was. The total is
// checked first, and its refusal is the one reported when neither figure fits.
Outcome writeLine(QWidget *parent, const Line &line, QString *refusal)
{
    const bool defect = line.kind == QLatin1String("defect");
    QString beyond = tooLargeText(tr("Сумма строки %1").arg(kindWords(line.kind)), line.total, totalDigits(line.kind), 2);
    if (beyond.isEmpty())
        beyond = tooLargeText(tr("Тариф строки %1").arg(kindWords(line.kind)), line.tariff, tariffDigits, 4);
    if (!beyond.isEmpty()) {
        *refusal = beyond;
        return Outcome::Refused;
    }
    QString assignments = QStringLiteral("total_sum = %1, tariff_sum = %2").arg(sqlValue(line.total), sqlValue(line.tariff));
    // With jobs, a defect line's cost of works equals its total. Without jobs work_sum is left out
    // of the statement and stays as stored.
    if (defect && line.hasJobs)
        assignments += QStringLiteral(", work_sum = %1").arg(sqlValue(line.total));
    QSqlQueryWithLog query(connection());
    if (!query.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                        .arg(expenseTable(line.kind), assignments, PlanExpenses::lineKeyColumn(line.kind),
                             PlanExpenses::keyLiteral(line.key)))) {
        statementFailed(parent, query);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// The house's new area reaches the tariffs of its plans in the transaction that writes it.
const bool followsHouseAreas = [] {
    HouseAreaFollowers::add([](QWidget *parent, const QString &houseCode, QString *refusal) {
        switch (bringHouseAlong(parent, houseCode, refusal)) {
        case Outcome::Done:
            return HouseAreaFollowers::Outcome::Done;
        case Outcome::Failed:
            return HouseAreaFollowers::Outcome::Failed;
        case Outcome::Refused:
            break;
        }
        return HouseAreaFollowers::Outcome::Refused;
    });
    return true;
}();

} // namespace

bool Line::upToDate() const
{
    // The same condition as in writeLine: work_sum counts only where it would be written.
    // Otherwise a defect line without jobs could look out of date with nothing to write for it.
    const bool defect = kind == QLatin1String("defect");
    return sameFigure(storedTotal, total) && sameFigure(storedTariff, tariff)
           && (!defect || !hasJobs || sameFigure(storedWork, total));
}

bool Figures::upToDate() const
{
    for (const Line &line : lines) {
        if (!line.upToDate())
            return false;
    }
    return sameFigure(storedTariff, tariff);
}

QList<Line> Figures::ofKind(const QString &kind) const
{
    QList<Line> found;
    for (const Line &line : lines) {
        if (line.kind == kind)
            found << line;
    }
    return found;
}

// Only stored values, line months and the area go in, not the computed figures. Two texts can be
// compared because readLines orders lines by key within a fixed order of kinds.
QString Figures::stored() const
{
    QStringList parts{area, storedTariff};
    for (const Line &line : lines)
        parts << QStringList{line.kind, line.key, line.months, line.storedTotal, line.storedWork, line.storedTariff}.join(
            QLatin1Char(':'));
    return parts.join(QLatin1Char('|'));
}

QString houseArea(const QString &houseCode)
{
    QSqlError error;
    // A failed read is passed on only through the failure text of an OnConnection; figure's
    // `failed` flag stays false for it. Such a caller has to look at both.
    const QString area = HouseAreaRows::newestRow(houseCode, connection(), &error).area;
    if (error.isValid() && place)
        *place->failure = failureText(error);
    return area;
}

QString lineTariff(const QString &kind, const QString &area, const QString &months, const QString &total,
                   const QString &storedTariff)
{
    // An empty result means no tariff could be figured from the area, months and total, and then
    // the kind decides: 0 for a defect line, the stored tariff for the others.
    const QString tariff = PlanExpenses::lineTariff(area, months, total);
    if (!tariff.isEmpty())
        return tariff;
    return kind == QLatin1String("defect") ? QStringLiteral("0") : storedTariff;
}

Figures figure(const QString &planKey, bool *failed)
{
    if (failed)
        *failed = false;
    Figures figures;
    if (planKey.isEmpty())
        return figures;
    QSqlQuery plan(connection());
    if (!plan.exec(QStringLiteral("SELECT house_code, tariff_sum FROM %1zv_work_plans WHERE plan_key = %2")
                       .arg(tablePrefix, PlanExpenses::keyLiteral(planKey)))) {
        statementFailed(nullptr, plan);
        if (failed)
            *failed = true;
        return figures;
    }
    // A plan that is not there is no failure: found stays false and so does `failed`.
    if (!plan.next())
        return figures;
    figures.houseCode = variantText(plan.value(0));
    figures.storedTariff = numberColumnText(plan.value(1));
    // The area must be known before the lines are read, since readLines figures each tariff at it.
    figures.area = houseArea(figures.houseCode);
    QString sum = QStringLiteral("0");
    for (const QString &kind : kinds()) {
        if (!readLines(planKey, kind, figures.area, &figures.lines)) {
            if (failed)
                *failed = true;
            return Figures();
        }
    }
    // The line tariffs are added first and the sum is rounded once to the column's four places.
    // Lines of 1.25 and 0.5 give 1.75, whatever tariff the plan has stored.
    for (const Line &line : qAsConst(figures.lines))
        sum = addNumbers(sum, line.tariff);
    figures.tariff = roundNumber(sum, 4);
    figures.found = true;
    return figures;
}

Outcome bringAlong(QWidget *parent, const QString &planKey, QString *refusal)
{
    QSqlError error;
    // The lock comes before the figures are read, so that two transactions bringing the same plan
    // along take turns and the second reads what the first left.
    switch (lockHeadRow(tablePrefix + QStringLiteral("zv_work_plans"),
                        QStringLiteral("plan_key = ") + PlanExpenses::keyLiteral(planKey), connection(), &error)) {
    case HeadRowState::Present:
        break;
    case HeadRowState::Missing:
        // Nothing of the plan is left to bring along.
        return Outcome::Done;
    case HeadRowState::Failed:
        if (place)
            *place->failure = failureText(error);
        else
            reportStatementFailure(parent, QStringLiteral("SELECT ... FROM zv_work_plans"), error);
        return Outcome::Failed;
    }
    bool failed = false;
    Figures figures = figure(planKey, &failed);
    if (failed)
        return Outcome::Failed;
    if (!figures.found)
        return Outcome::Done;
    // Lines that already agree are skipped, so a plan with nothing changed costs no UPDATE. The
    // first line that fails or is refused ends the work.
    for (const Line &line : qAsConst(figures.lines)) {
        if (line.upToDate())
            continue;
        const Outcome written = writeLine(parent, line, refusal);
        if (written != Outcome::Done)
            return written;
    }
    // This sum was made from the computed line tariffs, so it needs no second reading after the
    // lines are written.
    const QString &tariff = figures.tariff;
    if (sameFigure(tariff, figures.storedTariff))
        return Outcome::Done;
    const QString beyond = tooLargeText(tr("Тариф плана работ"), tariff, tariffDigits, 4);
    if (!beyond.isEmpty()) {
        *refusal = beyond;
        return Outcome::Refused;
    }
    QSqlQueryWithLog query(connection());
    if (!query.exec(QStringLiteral("UPDATE zv_work_plans SET tariff_sum = %1 WHERE plan_key = %2")
                        .arg(sqlValue(tariff), PlanExpenses::keyLiteral(planKey)))) {
        statementFailed(parent, query);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

Outcome bringHouseAlong(QWidget *parent, const QString &houseCode, QString *refusal)
{
    QSqlQuery plans(mainDatabase);
    if (!plans.exec(QStringLiteral("SELECT plan_key FROM %1zv_work_plans WHERE house_code = %2 ORDER BY plan_key")
                        .arg(tablePrefix, sqlValue(houseCode)))) {
        errorMessage(parent, plans);
        return Outcome::Failed;
    }
    // The keys are collected before any plan is written, so no update runs while the list is still
    // being fetched. Their order also fixes the order in which the plans are locked.
    QStringList keys;
    while (plans.next())
        keys << variantText(plans.value(0));
    for (const QString &key : qAsConst(keys)) {
        // One plan that fails or is refused stops the rest, and its outcome becomes that of the
        // whole house.
        const Outcome outcome = bringAlong(parent, key, refusal);
        if (outcome != Outcome::Done)
            return outcome;
    }
    return Outcome::Done;
}

OnConnection::OnConnection(const QSqlDatabase &db, QString *failure)
{
    // There is one pointer and no stack: a second object alive at the same time would replace the
    // first's connection, and the end of either would clear it for both.
    place = new Place{db, failure};
}

OnConnection::~OnConnection()
{
    delete place;
    // With the pointer null again, connection() returns to mainDatabase and failures are shown in
    // windows.
    place = nullptr;
}

} // namespace PlanTariffs
