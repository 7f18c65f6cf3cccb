#include "smetaupgrade.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "schemalevel.h"
#include "schemaupgradetexts.h"
#include "smetaamounts.h"
#include "smetajobs.h"
#include "smetalinecosts.h"
#include "sqlquerywithlog.h"
#include "unlistedreference.h"
#include "upgradedfigures.h"
#include "upgradeprogress.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// From this level on the lines record which of their costs the user typed.
const int levelOfRecordedMarks = 12;

QString tr(const char *text)
{
    return QCoreApplication::translate("SmetaUpgrade", text);
}

const int costCount = 3;
const char *const costTitles[costCount] = {"ФОТ", "Эксплуатация машин", "Стоимость материалов"};
const char *const markColumns[costCount] = {"wage_typed", "mechanic_exp_typed", "material_exp_typed"};

// A stored line of an estimate, with what names it in the notes.
struct StoredLine
{
    QString key;
    QString jobKey;
    QString costs[costCount];  // wages, machines, materials
    bool typed[costCount] = {false, false, false};
    int position = 0;  // its row in the estimate's lines tab, from 1
    QString job;       // "работа KR-1 «Ремонт кровли»"
};

// A stored estimate with its lines.
struct StoredEstimate
{
    QString key;
    QString houseCode;
    bool houseGone = false;  // it names a house that is not there
    QString priceIndex;  // as stored; "" when none is recorded
    QString caption;     // "Смета № 1 от 05.12.2026 (ул. Заречная д. 1)"
    QVector<StoredLine> lines;  // those of a job of the directory
    int rows = 0;               // the rows of its lines tab, a line of a job gone among them
};

// The directory's wages and machines as the earlier release figured them: the database's
// sum or difference of the two parts, empty when either part is.
QString formerPart(const QString &a, const QString &b, bool add)
{
    if (a.isEmpty() || b.isEmpty())
        return QString();
    return add ? addNumbers(a, b) : subtractNumbers(a, b);
}

QString moneyText(const QString &figure)
{
    return figure.isEmpty() ? tr("без суммы") : tr("%1 руб.").arg(SmetaAmounts::shown(figure, SmetaAmounts::money));
}

// The costs of a job of the directory at an index: as this release prices a line, and as
// the earlier release figured the wages and the machines of a job with one of their parts
// empty (SmetaLineCosts::atIndex; the materials alike).
struct DirectoryAtIndex
{
    QString now[costCount];
    QString former[costCount];
};

DirectoryAtIndex directoryAt(const SmetaLineCosts::DirectoryCosts &job, const QString &index)
{
    const SmetaLineCosts::UnitCosts costs = SmetaLineCosts::atIndex(job, index, SmetaLineCosts::UnitCosts());
    DirectoryAtIndex at;
    at.now[0] = costs.wages;
    at.now[1] = costs.machines;
    at.now[2] = costs.materials;
    at.former[0] = SmetaAmounts::product(formerPart(job.workers, job.machineOperators, true), index);
    at.former[1] = SmetaAmounts::product(formerPart(job.machines, job.machineOperators, false), index);
    at.former[2] = costs.materials;
    return at;
}

bool readEstimates(const QSqlDatabase &db, bool withIndex, QVector<StoredEstimate> *estimates, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // An estimate whose house is gone is named with its house marked, as its window lists it.
    if (!query.exec(QStringLiteral("SELECT S.Smeta_key, S.house_code, S.Smeta_number, S.Smeta_date, %3, %2, "
                                   "H.house_code FROM %1zv_Smeta S LEFT JOIN %1houses H ON H.house_code = S.house_code "
                                   "ORDER BY S.Smeta_key")
                        .arg(tablePrefix, withIndex ? QStringLiteral("S.price_index") : QStringLiteral("NULL"),
                             UnlistedReference::shownHouseName(QStringLiteral("S.house_code"))))) {
        *error = query.lastError();
        return false;
    }
    QHash<QString, int> byKey;
    while (query.next()) {
        StoredEstimate estimate;
        estimate.key = variantText(query.value(0));
        estimate.houseCode = variantText(query.value(1));
        estimate.houseGone = !estimate.houseCode.isEmpty() && query.value(6).isNull();
        estimate.priceIndex = numberColumnText(query.value(5));
        const auto text = [&query](int column) { return variantText(query.value(column)).trimmed(); };
        estimate.caption = tr("Смета № %1 от %2 (%3)")
                               .arg(text(2), query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")), text(4));
        byKey.insert(estimate.key, estimates->size());
        estimates->append(estimate);
    }
    // The lines as the estimate's lines tab shows them, in the order of their keys; those of
    // a job of the directory are judged (a line whose job is gone keeps its figures and marks,
    // and is numbered as the tab shows it).
    QSqlQuery lines(db);
    lines.setForwardOnly(true);
    if (!lines.exec(QStringLiteral("SELECT L.smeta_line_key, L.smeta_key, L.job_key, L.wage_sum, L.mechanic_exp_sum, "
                                   "L.material_exp_sum, L.wage_typed, L.mechanic_exp_typed, L.material_exp_typed, "
                                   "J.job_number, J.job_name_full, J.job_key FROM %1zv_Smeta_Lines L LEFT JOIN "
                                   "%1zv_jobs J ON J.job_key = L.job_key ORDER BY L.smeta_key, L.smeta_line_key")
                        .arg(tablePrefix))) {
        *error = lines.lastError();
        return false;
    }
    while (lines.next()) {
        const auto found = byKey.constFind(variantText(lines.value(1)));
        if (found == byKey.cend())
            continue;
        StoredEstimate &estimate = (*estimates)[*found];
        ++estimate.rows;
        if (lines.isNull(11))
            continue;
        StoredLine line;
        line.key = variantText(lines.value(0));
        line.jobKey = variantText(lines.value(2));
        for (int i = 0; i < costCount; ++i) {
            line.costs[i] = numberColumnText(lines.value(3 + i));
            line.typed[i] = lines.value(6 + i).toInt() != 0;
        }
        line.position = estimate.rows;
        const auto text = [&lines](int column) { return variantText(lines.value(column)).trimmed(); };
        line.job = text(9).isEmpty() ? tr("работа «%1»").arg(text(10)) : tr("работа %1 «%2»").arg(text(9), text(10));
        estimate.lines << line;
    }
    return true;
}

// "строки 1, 2, 4"
QString linePositions(const QList<int> &positions)
{
    QStringList numbers;
    for (const int position : positions)
        numbers << QString::number(position);
    return positions.size() == 1 ? tr("строка %1").arg(numbers.first()) : tr("строки %1").arg(numbers.join(QStringLiteral(", ")));
}

// The judgement of an estimate's lines: for each cost of each line the indexes of the
// house at which the directory gives it, in the order they were tried.
class EstimateJudgement
{
public:
    EstimateJudgement(const StoredEstimate &estimate, const QHash<QString, SmetaJobs::Job> &jobs,
                      const QStringList &indexes)
        : m_estimate(estimate)
        , m_indexes(indexes)
    {
        for (const StoredLine &line : estimate.lines) {
            const SmetaLineCosts::DirectoryCosts &job = jobs.value(line.jobKey).costs;
            QHash<QString, DirectoryAtIndex> at;
            for (const QString &index : indexes)
                at.insert(index, directoryAt(job, index));
            QVector<QStringList> giving(costCount);
            for (int i = 0; i < costCount; ++i)
                giving[i] = UpgradedFigures::indexesGiving(indexes, [&](const QString &index) {
                    return sameFigure(line.costs[i], at.value(index).now[i])
                           || sameFigure(line.costs[i], at.value(index).former[i]);
                });
            m_giving << giving;
            m_directory << at;
        }
    }

    // Whether the line's cost is typed: the directory gives it at no index of the house.
    bool typed(int line, int cost) const { return m_giving.at(line).at(cost).isEmpty(); }

    // The directory's cost at an index.
    QString directory(int line, int cost, const QString &index) const
    {
        return m_directory.at(line).value(index).now[cost];
    }

    // The first index at which the directory gives the cost.
    QString indexOf(int line, int cost) const { return m_giving.at(line).at(cost).value(0); }

    // The indexes at which every cost of the line that tells an index (one the directory
    // gives at some of the house's indexes but not at all of them) is the directory's;
    // all of the house's when none tells one.
    QStringList lineIndexes(int line) const
    {
        QStringList common = m_indexes;
        for (const QStringList &giving : m_giving.at(line)) {
            if (giving.isEmpty() || giving.size() == m_indexes.size())
                continue;
            QStringList both;
            for (const QString &index : qAsConst(common)) {
                if (giving.contains(index))
                    both << index;
            }
            common = both;
        }
        return common;
    }

    bool tellsIndex(int line) const
    {
        for (const QStringList &giving : m_giving.at(line)) {
            if (!giving.isEmpty() && giving.size() < m_indexes.size())
                return true;
        }
        return false;
    }

    bool anyTyped() const
    {
        for (int line = 0; line < m_giving.size(); ++line) {
            for (int cost = 0; cost < costCount; ++cost) {
                if (typed(line, cost))
                    return true;
            }
        }
        return false;
    }

    // The index the estimate's lines are priced at, with a note when the lines do not tell
    // it: their costs the directory's at one index (the own one preferred); for lines of
    // several indexes the one of its first line, which priced the estimate first; for
    // lines that tell none the own one (in force at the estimate's date).
    QString index(QString *note) const
    {
        QStringList common = m_indexes;
        QMap<QString, QList<int>> byIndex;  // lines by the index they tell
        QStringList order;
        for (int line = 0; line < m_giving.size(); ++line) {
            if (!tellsIndex(line))
                continue;
            const QStringList indexes = lineIndexes(line);
            QStringList both;
            for (const QString &index : qAsConst(common)) {
                if (indexes.contains(index))
                    both << index;
            }
            common = both;
            const QString told = indexes.isEmpty() ? QString() : indexes.first();
            if (!order.contains(told))
                order << told;
            byIndex[told] << m_estimate.lines.at(line).position;
        }
        const QString own = m_indexes.value(0);
        if (order.isEmpty()) {
            if (anyTyped())
                *note = tr("%1 («Операции» → «Сметы»): по её строкам не определить, по какому индексу цен они "
                           "посчитаны (их затраты справочник работ не даёт ни при одном индексе цен дома): записан "
                           "индекс %2, действующий на дату сметы.")
                            .arg(m_estimate.caption, UpgradedFigures::shownIndex(own));
            return own;
        }
        if (!common.isEmpty())
            return common.first();
        const QString first = !order.first().isEmpty() ? order.first() : order.value(1, own);
        QStringList groups;
        for (const QString &told : qAsConst(order)) {
            groups << (told.isEmpty() ? tr("%1 — по разным индексам в одной строке").arg(linePositions(byIndex.value(told)))
                                      : tr("%1 — по индексу %2")
                                            .arg(linePositions(byIndex.value(told)), UpgradedFigures::shownIndex(told)));
        }
        *note = tr("%1 («Операции» → «Сметы»): её строки посчитаны по разным индексам цен (%2), индекс сметы по ним не "
                   "определить: записан индекс %3, по которому посчитана её первая строка. Проверьте смету: при её "
                   "пересчёте по индексу цен затраты справочника работ во всех её строках будут посчитаны по нему.")
                    .arg(m_estimate.caption, groups.join(QStringLiteral("; ")), UpgradedFigures::shownIndex(first));
        return first;
    }

private:
    const StoredEstimate &m_estimate;
    QStringList m_indexes;
    QVector<QVector<QStringList>> m_giving;
    QVector<QHash<QString, DirectoryAtIndex>> m_directory;
};

// The indexes an estimate whose house is gone may have been priced at: its own (the one in
// force for no house) first, then every index stored, the newest first, each once.
bool indexesOfAnyHouse(const QSqlDatabase &db, const QString &own, QStringList *indexes, QSqlError *error)
{
    indexes->clear();
    QSqlQuery values(db);
    values.setForwardOnly(true);
    if (!values.exec(QStringLiteral("SELECT koef_value FROM %1zv_index_price ORDER BY start_date DESC, koef_key DESC")
                         .arg(tablePrefix))) {
        *error = values.lastError();
        return false;
    }
    QStringList read{own};
    while (values.next())
        read << variantText(values.value(0));
    for (const QString &index : qAsConst(read)) {
        bool seen = index.isEmpty();
        for (const QString &kept : qAsConst(*indexes))
            seen = seen || compareNumbers(kept, QStringLiteral("="), index);
        if (!seen)
            indexes->append(index);
    }
    return true;
}

// Which of the steps the lines are judged for.
enum class Judged {
    Marks,              // the marks of lines stored before lines recorded them
    MarksAndPriceIndex  // the marks every line holds and the index of every estimate
};

bool judgeEstimates(QSqlDatabase &db, Judged judged, QStringList *notes, QString *error)
{
    const bool withIndex = judged == Judged::MarksAndPriceIndex;
    const auto failed = [error](const QString &what, const QSqlError &reason) {
        *error = SchemaUpgradeTexts::failure(reason, tr("проверка строк смет: %1").arg(what));
        return false;
    };
    const QString work = tr("проверка строк смет");
    UpgradeProgress::workDone(work, 0, 0);  // while the estimates are read
    QVector<StoredEstimate> estimates;
    QSqlError readError;
    if (!readEstimates(db, withIndex, &estimates, &readError))
        return failed(tr("сметы не прочитаны"), readError);
    QHash<QString, SmetaJobs::Job> jobs;
    if (!SmetaJobs::read(db, SmetaJobs::ofAllEstimateLines(), &jobs, &readError))
        return failed(tr("справочник работ не прочитан"), readError);
    UpgradedFigures::HouseIndexes houses(db);
    QSqlQueryWithLog write(db);
    qint64 done = 0;
    for (const StoredEstimate &estimate : qAsConst(estimates)) {
        if (UpgradeProgress::isReported(done, estimates.size()))
            UpgradeProgress::workDone(work, done, estimates.size());
        ++done;
        if (estimate.lines.isEmpty())
            continue;
        QString own;
        QStringList indexes;
        // The lines of an estimate whose house is gone were priced at an index of a house
        // that cannot be told now: any index stored may be theirs.
        if (!priceIndexCoefficient(db, QStringLiteral("smeta"), estimate.key, &own, &readError)
            || !(estimate.houseGone ? indexesOfAnyHouse(db, own, &indexes, &readError)
                                    : houses.of(estimate.houseCode, own, &indexes, &readError)))
            return failed(tr("индексы цен сметы не прочитаны"), readError);
        const EstimateJudgement judgement(estimate, jobs, indexes);
        QString index = own;
        if (withIndex) {
            QString note;
            index = estimate.priceIndex.isEmpty() ? judgement.index(&note) : estimate.priceIndex;
            if (!note.isEmpty())
                notes->append(note);
            if (estimate.priceIndex.isEmpty()
                && !write.exec(QStringLiteral("UPDATE zv_Smeta SET price_index = %1 WHERE Smeta_key = %2")
                                   .arg(sqlValue(index), estimate.key)))
                return failed(tr("индекс цен сметы не записан"), write.lastError());
        }
        for (int row = 0; row < estimate.lines.size(); ++row) {
            const StoredLine &line = estimate.lines.at(row);
            QStringList assignments;
            QStringList changes;
            for (int i = 0; i < costCount; ++i) {
                const bool typed = judgement.typed(row, i);
                if (typed == line.typed[i])
                    continue;
                assignments << QStringLiteral("%1 = %2").arg(QLatin1String(markColumns[i]), typed ? QStringLiteral("1") : QStringLiteral("0"));
                if (typed)
                    changes << tr("«%1» %2 — затраты, которые справочник работ не даёт ни при одном индексе цен дома "
                                  "(при индексе %3 он даёт %4): они сочтены введёнными вручную и при пересчёте сметы "
                                  "по другому индексу останутся как есть")
                                   .arg(tr(costTitles[i]), moneyText(line.costs[i]), UpgradedFigures::shownIndex(index),
                                        moneyText(judgement.directory(row, i, index)));
                else
                    changes << tr("«%1» %2 — затраты справочника работ при индексе цен %3, а не введённые вручную: "
                                  "отметка об этом снята, при пересчёте сметы по другому индексу они будут посчитаны "
                                  "по справочнику")
                                   .arg(tr(costTitles[i]), moneyText(line.costs[i]),
                                        UpgradedFigures::shownIndex(judgement.indexOf(row, i)));
            }
            if (assignments.isEmpty())
                continue;
            if (!write.exec(QStringLiteral("UPDATE zv_Smeta_Lines SET %1 WHERE smeta_line_key = %2")
                                .arg(assignments.join(QStringLiteral(", ")), sqlValue(line.key))))
                return failed(tr("отметки строки сметы не записаны"), write.lastError());
            notes->append(tr("%1, строка %2, %3 («Операции» → «Сметы», вкладка «Состав»): %4.")
                              .arg(estimate.caption, QString::number(line.position), line.job,
                                   changes.join(QStringLiteral("; "))));
        }
    }
    UpgradeProgress::workDone(work, estimates.size(), estimates.size());
    return true;
}

// The level the database had when this upgrade began: it is recorded anew only after the
// last step.
bool levelBefore(const QSqlDatabase &db, int *level, QString *error)
{
    return SchemaLevel::read(db, level, error);
}

} // namespace

bool upgradeStoredEstimateLines(QSqlDatabase &db, QStringList *notes, QString *error)
{
    int level = 0;
    if (!levelBefore(db, &level, error))
        return false;
    if (level >= levelOfRecordedMarks)
        return true;
    return judgeEstimates(db, Judged::Marks, notes, error);
}

bool upgradeEstimatePriceIndexes(QSqlDatabase &db, QStringList *notes, QString *error)
{
    return judgeEstimates(db, Judged::MarksAndPriceIndex, notes, error);
}
