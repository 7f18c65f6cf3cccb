#include "smetaupgrade.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "schemalevel.h"
#include "smetaamounts.h"
#include "smetajobs.h"
#include "smetalinecosts.h"
#include "sqlquerywithlog.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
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

// A stored line of an estimate, with what names it in the notes.
struct StoredLine
{
    QString key;
    QString smetaKey;
    QString jobKey;
    QString costs[3];  // wages, machines, materials
    int position = 0;  // its row in the estimate's lines tab, from 1
    QString estimate;  // "Смета № 1 от 05.12.2026 (ул. Заречная д. 1)"
    QString job;       // "работа KR-1 «Ремонт кровли»"
};

const char *const costTitles[3] = {"ФОТ", "Эксплуатация машин", "Стоимость материалов"};

// The directory's wages and machines as the earlier release figured them: the database's
// sum or difference of the two parts, empty when either part is.
QString formerPart(const QString &a, const QString &b, bool add)
{
    if (a.isEmpty() || b.isEmpty())
        return QString();
    return add ? addNumbers(a, b) : subtractNumbers(a, b);
}

bool sameCost(const QString &stored, const QString &directory)
{
    if (stored.isEmpty() || directory.isEmpty())
        return stored.isEmpty() && directory.isEmpty();
    return compareNumbers(stored, QStringLiteral("="), directory);
}

QString moneyText(const QString &figure)
{
    return figure.isEmpty() ? tr("без суммы") : tr("%1 руб.").arg(SmetaAmounts::shown(figure, SmetaAmounts::money));
}

bool readLines(const QSqlDatabase &db, QVector<StoredLine> *lines, QSqlError *error)
{
    // The lines as the estimate's lines tab shows them: those of a job of the directory,
    // in the order of their keys.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
                        "SELECT L.smeta_line_key, L.smeta_key, L.job_key, L.wage_sum, L.mechanic_exp_sum, "
                        "L.material_exp_sum, S.Smeta_number, S.Smeta_date, H.house_name, J.job_number, "
                        "J.job_name_full FROM %1zv_Smeta_Lines L JOIN %1zv_Smeta S ON S.Smeta_key = L.smeta_key "
                        "JOIN %1zv_jobs J ON J.job_key = L.job_key LEFT JOIN %1houses H ON H.house_code = "
                        "S.house_code ORDER BY L.smeta_key, L.smeta_line_key")
                        .arg(tablePrefix))) {
        *error = query.lastError();
        return false;
    }
    QString estimate;
    int position = 0;
    while (query.next()) {
        StoredLine line;
        line.key = variantText(query.value(0));
        line.smetaKey = variantText(query.value(1));
        line.jobKey = variantText(query.value(2));
        for (int i = 0; i < 3; ++i)
            line.costs[i] = numberColumnText(query.value(3 + i));
        position = line.smetaKey == estimate ? position + 1 : 1;
        estimate = line.smetaKey;
        line.position = position;
        const auto text = [&query](int column) { return variantText(query.value(column)).trimmed(); };
        line.estimate = tr("Смета № %1 от %2 (%3)")
                            .arg(text(6), query.value(7).toDate().toString(QStringLiteral("dd.MM.yyyy")), text(8));
        line.job = text(9).isEmpty() ? tr("работа «%1»").arg(text(10))
                                     : tr("работа %1 «%2»").arg(text(9), text(10));
        *lines << line;
    }
    return true;
}

} // namespace

bool upgradeStoredEstimateLines(QSqlDatabase &db, QStringList *notes, QString *error)
{
    // The level the database had when this upgrade began: it is recorded anew only after
    // the last step.
    int level = 0;
    QString levelError;
    if (!SchemaLevel::read(db, &level, &levelError)) {
        *error = levelError;
        return false;
    }
    if (level >= levelOfRecordedMarks)
        return true;

    const auto failed = [error](const QString &what, const QSqlError &reason) {
        *error = tr("Затраты строк смет не проверены: %1 (%2).").arg(what, failureText(reason));
        return false;
    };
    QVector<StoredLine> lines;
    QSqlError readError;
    if (!readLines(db, &lines, &readError))
        return failed(tr("строки смет не прочитаны"), readError);
    if (lines.isEmpty())
        return true;
    QHash<QString, SmetaJobs::Job> jobs;
    if (!SmetaJobs::read(db, SmetaJobs::ofAllEstimateLines(), &jobs, &readError))
        return failed(tr("справочник работ не прочитан"), readError);

    QHash<QString, QString> indexes;  // the price index of each estimate
    QSqlQueryWithLog write(db);
    for (const StoredLine &line : qAsConst(lines)) {
        if (!indexes.contains(line.smetaKey)) {
            QString index;
            if (!priceIndexCoefficient(db, QStringLiteral("smeta"), line.smetaKey, &index, &readError))
                return failed(tr("индекс цен сметы не прочитан"), readError);
            indexes.insert(line.smetaKey, index);
        }
        const QString index = indexes.value(line.smetaKey);
        const SmetaLineCosts::DirectoryCosts &job = jobs.value(line.jobKey).costs;
        const SmetaLineCosts::UnitCosts directory = SmetaLineCosts::atIndex(job, index, SmetaLineCosts::UnitCosts());
        const QString now[3] = {directory.wages, directory.machines, directory.materials};
        const QString former[3] = {
            SmetaAmounts::product(formerPart(job.workers, job.machineOperators, true), index),
            SmetaAmounts::product(formerPart(job.machines, job.machineOperators, false), index), now[2]};
        QString marks[3];
        QStringList kept;
        for (int i = 0; i < 3; ++i) {
            const bool fromJob = sameCost(line.costs[i], now[i]) || sameCost(line.costs[i], former[i]);
            marks[i] = fromJob ? QStringLiteral("0") : QStringLiteral("1");
            if (!fromJob)
                kept << tr("«%1» %2 (по справочнику %3)")
                            .arg(tr(costTitles[i]), moneyText(line.costs[i]), moneyText(now[i]));
        }
        if (kept.isEmpty())
            continue;
        if (!write.exec(QStringLiteral("UPDATE zv_Smeta_Lines SET wage_typed = %1, mechanic_exp_typed = %2, "
                                       "material_exp_typed = %3 WHERE smeta_line_key = %4")
                            .arg(marks[0], marks[1], marks[2], sqlValue(line.key))))
            return failed(tr("отметки строки сметы не записаны"), write.lastError());
        notes->append(tr("%1, строка %2, %3 («Операции» → «Сметы», вкладка «Состав»): затраты не совпадают со "
                         "справочником работ при индексе цен сметы %4: %5. Они сочтены введёнными вручную: при "
                         "пересчёте сметы по другому индексу останутся как есть.")
                          .arg(line.estimate, QString::number(line.position), line.job,
                               SmetaAmounts::shown(index, SmetaAmounts::share), kept.join(QStringLiteral("; "))));
    }
    return true;
}
