// bench_regularworks [orders] [rounds]
//
// Builds a database with the program's schema and `orders` work orders (default
// 100,000) over the twenty years 2010 to 2029 on 50 houses, each with a plan line and a
// fact line (200,000 lines), a section of jobs with one job under an execution
// coefficient and the coefficients of insurance and other expenses. Then times, each
// run in a process of its own:
//   panel  "Ok" of the regular-works panel (`operateSaving`) for January to December
//          2030 of house 1 with the job: the checks, twelve orders with their plan and
//          fact lines, the list filled again; the panel is made and its inputs chosen
//          before the timer;
//   raw    the same SELECTs and INSERTs executed with QSqlQuery, one transaction a month,
//          and the same list statement stepped, every value of every row read.
// Both timers also cover taking the twelve orders away again (the next round starts
// from the same database). Each process runs its side once untimed before, so that both
// sides are timed warm. SQLite always; PostgreSQL too when VELMORA_PG_HOST and
// VELMORA_PG_PORT name a server. Prints the best wall and CPU time of `rounds` runs
// (default 5) and the ratio.
#include "appglobals.h"
#include "benchsupport.h"
#include "calendardays.h"
#include "database.h"
#include "dbconnection.h"
#include "documentnumbers.h"
#include "orderstore.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "qdoubleedit.h"
#include "regularworklist.h"
#include "russianwords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const int seriesYear = 2030;
const char *const jobKey = "2";

QString numbered(int count, const QString &insert)
{
    return QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) %2")
        .arg(QString::number(count), insert);
}

bool fill(const QString &backend, int orders)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZV_BASE"));
    const bool sqlite = backend == QLatin1String("sqlite");
    if (!installBenchSchema(QStringLiteral(VELMORA_SOURCE_DIR "/db"), out, "schema: "))
        return false;
    // Order i falls on day i % 28 + 1 of month i % 240 counted from January 2010.
    const QString date = sqlite
        ? QStringLiteral("printf('%04d-%02d-%02d', 2010 + (i % 240) / 12, (i % 240) % 12 + 1, i % 28 + 1)")
        : QStringLiteral("make_date(2010 + (i % 240) / 12, (i % 240) % 12 + 1, i % 28 + 1)");
    QSqlQuery q(db);
    return benchExec(q, numbered(50, QStringLiteral("INSERT INTO houses (house_code, house_name, house) SELECT i, "
                                               "'ул. Садовая д. ' || i, CAST(i AS VARCHAR(10)) FROM g")))
        && benchExec(q, QStringLiteral("INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК'), (2, 'Сервис')"))
        && benchExec(q, QStringLiteral("INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0), (2, 1)"))
        && benchExec(q, QStringLiteral("INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value) "
                                  "VALUES (78, 'Шаблон номера документа', 'N')"))
        && benchExec(q, numbered(10, QStringLiteral("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) "
                                               "SELECT i, 'Причина вызова номер ' || i, 0 FROM g")))
        && benchExec(q, QStringLiteral("INSERT INTO zv_jobs (job_key, job_name, hierarchy_key, labor_norm, koeff_vyp) VALUES "
                                  "(1, 'Санитарное содержание', NULL, NULL, NULL), "
                                  "(2, 'Уборка лестничных клеток', 1, 0.04, 9)"))
        && benchExec(q, QStringLiteral(
                       "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES "
                       "(1, 'Страховые взносы', 1.302, '2010-01-01', '2023-01-01', 'страх'), "
                       "(2, 'Страховые взносы', 1.302, '2023-01-01', NULL, 'страх'), "
                       "(3, 'Страховые взносы по выполнению', 1.302, '2010-01-01', NULL, 'страх вып'), "
                       "(4, 'Прочие расходы', 1.15, '2010-01-01', NULL, 'проч'), "
                       "(5, 'Прочие расходы по выполнению', 1.15, '2010-01-01', NULL, 'проч вып'), "
                       "(9, 'Стесненные условия', 1.15, '2010-01-01', NULL, 'стесн')"))
        && benchExec(q, numbered(orders, QStringLiteral(
                                        "INSERT INTO ZV_Orders (order_key, order_date, order_number, UK_code, "
                                        "ServiseFirm_code, house_code, call_reason, execute_date_start, "
                                        "execute_date_end, sum_plan, sum_fact, service_code, expenditure_code) "
                                        "SELECT i, %1, CAST(i AS VARCHAR(20)), 1, 2, i % 50 + 1, i % 10 + 1, %1, %1, "
                                        "((i * 7919) % 1000000) / 100.0, ((CAST(i AS BIGINT) * 104729) % 1000000) / 100.0, NULL, NULL "
                                        "FROM g")
                                        .arg(date)))
        && benchExec(q, numbered(orders, QStringLiteral(
                                        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, norm, "
                                        "norm_by, price, insurance, other, sum_by_volume, sum_full, temp_by) "
                                        "SELECT 2 * i - 1, i, 2, 0, 250, 0.046, 11.5, 12.5, 16.3, 14.4, 500, 500, 11.5 "
                                        "FROM g UNION ALL "
                                        "SELECT 2 * i, i, 2, 1, 250, 0.046, 11.5, 12.5, 16.3, 14.4, 500, 500, 11.5 FROM g")))
        && (sqlite || benchExec(q, QStringLiteral("ANALYZE")));
}

// Takes the series away again: the orders above the filled ones and their lines.
bool removeSeries(int orders)
{
    QSqlQuery q(mainDatabase);
    return benchExec(q, QStringLiteral("DELETE FROM ZV_Order_Lines WHERE order_key > %1").arg(orders))
        && benchExec(q, QStringLiteral("DELETE FROM ZV_Orders WHERE order_key > %1").arg(orders));
}

RegularWorkListCriteria seriesCriteria()
{
    RegularWorkListCriteria c;
    c.houseCode = QStringLiteral("1");
    c.ukCode = QStringLiteral("1");
    c.serviceFirmCode = QStringLiteral("2");
    c.callReason = QStringLiteral("1");
    c.startYear = QString::number(seriesYear);
    c.startMonth = QStringLiteral("1");
    c.endYear = QString::number(seriesYear);
    c.endMonth = QStringLiteral("12");
    return c;
}


QString firstValue(QSqlQuery &query, const QString &sql)
{
    return query.exec(sql) && query.next() ? variantText(query.value(0)) : QString();
}

QString coefficientSql(const QDate &date, const QString &condition)
{
    return QStringLiteral("SELECT koef_value FROM zv_koeff WHERE (start_date<=%1) AND (end_date IS NULL OR end_date>%1)%2 "
                          "ORDER BY start_date DESC, koef_key DESC")
        .arg(DbDialect::dateLiteral(date), condition);
}

// The statements of the twelve orders and the list, each month in a transaction.
int raw()
{
    QSqlQuery q(mainDatabase);
    q.setForwardOnly(true);
    firstValue(q, QStringLiteral("SELECT count(zv_jobs.job_key) FROM zv_jobs WHERE hierarchy_key = %1").arg(jobKey));
    const QString planInsurance = QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%' AND NOT "
                                                 "(lower(koef_name_short) LIKE '%страх%вып%')");
    const QString planOther = QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%' AND NOT "
                                             "(lower(koef_name_short) LIKE '%проч%вып%')");
    for (int month = 1; month <= 12; ++month) {
        const QDate date(seriesYear, month, firstWorkingDay(month, seriesYear));
        if (!mainDatabase.transaction())
            return -1;
        const QString key = QString::number(
            firstValue(q, QStringLiteral("SELECT MAX(order_key) FROM ZV_Orders")).toLongLong() + 1);
        firstValue(q, QStringLiteral("SELECT Adjustment_Value, Adjustment_Reference FROM Adjustment WHERE Adjustment_Key = 78"));
        q.exec(QStringLiteral("SELECT substr(cast(order_number as text), 1, length(cast(order_number as text)) - 0) "
                              "FROM zv_orders WHERE %1 AND length(cast(order_number as text)) > 0")
                   .arg(documentPeriodCondition(QStringLiteral("order_date"), QStringLiteral("month"), date)));
        while (q.next())
            q.value(0).toString();
        OrderHeadRecord head;
        head.orderDate = date;
        head.orderNumber = QStringLiteral("1");
        head.ukCode = QStringLiteral("1");
        head.serviceFirmCode = QStringLiteral("2");
        head.houseCode = QStringLiteral("1");
        head.callReason = QStringLiteral("1");
        head.sumPlan = head.sumFact = QStringLiteral("2500.0000");
        head.executeDateStart = head.executeDateEnd = date;
        if (!benchExec(q, OrderStore::insertStatement(key, head)))
            return -1;
        firstValue(q, QStringLiteral("SELECT labor_norm FROM zv_jobs WHERE job_key = '%1' ").arg(jobKey));
        const QString execution =
            firstValue(q, QStringLiteral("SELECT koeff_vyp FROM zv_jobs WHERE job_key = '%1' ").arg(jobKey));
        firstValue(q, coefficientSql(date, QStringLiteral(" AND koef_key = %1").arg(execution)));
        for (const char *plan : {"0", "1"}) {
            const QString line = QString::number(
                firstValue(q, QStringLiteral("SELECT MAX(line_key) FROM ZV_Order_Lines")).toLongLong() + 1);
            const bool isPlan = plan == QLatin1String("0");
            firstValue(q, coefficientSql(date, isPlan ? planInsurance
                                                      : QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%вып%'")));
            firstValue(q, coefficientSql(date, isPlan ? planOther
                                                      : QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%вып%'")));
            if (!benchExec(q, QStringLiteral("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, "
                                        "norm_by, price, insurance, other, sum_by_volume, sum_full, temp_by) VALUES "
                                        "('%1', '%2', '%3', '%4', '250.0000', '0.046000', '11.500000', '62.8624', "
                                        "'81.8468', '72.2918', '2500.0000', '2500.0000', '11.500000')")
                                 .arg(QLatin1String(plan), line, key, QLatin1String(jobKey))))
                return -1;
        }
        if (!mainDatabase.commit())
            return -1;
    }
    if (!benchExec(q, regularWorkListQuery(seriesCriteria())))
        return -1;
    qint64 length = 0;
    return stepBenchRows(q, &length);
}

// "Ok" of the panel with its inputs chosen; the list's row count.
int panel(PanelRegularWork *work)
{
    work->operateSaving();
    return work->tblReference->model()->rowCount();
}

PanelRegularWork *preparedPanel()
{
    currentYear = QString::number(seriesYear - 1);
    currentMonth = QStringLiteral("12");
    auto *work = new PanelRegularWork(nullptr, QString(), false);
    work->resize(1600, 900);
    work->cmbHouse->select(QStringLiteral("1"));
    work->cmbCallReason->select(QStringLiteral("1"));
    work->pnlJob->setKey(QLatin1String(jobKey));
    work->edVolume->setText(QStringLiteral("250"));
    work->edSumPlan->setText(QStringLiteral("30000"));
    return work;
}

// One measured run in this process: "ms cpu rows". The same side runs once before its
// timer (and its series is taken away again), so that the panel, whose making already
// reads the lists and the jobs, and the raw statements both find the database's caches
// and the connection as warm.
int run(const QString &mode, int orders)
{
    initMonthNames();
    const bool isPanel = mode == QLatin1String("panel");
    {
        PanelRegularWork *warm = isPanel ? preparedPanel() : nullptr;
        const int warmRows = warm ? panel(warm) : raw();
        delete warm;
        if (warmRows != 12 || !removeSeries(orders))
            return 1;
    }
    PanelRegularWork *work = isPanel ? preparedPanel() : nullptr;
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    const int rows = work ? panel(work) : raw();
    const bool removed = removeSeries(orders);
    const qint64 ms = timer.elapsed();
    const long cpuMs = qRound(cpuMilliseconds() - cpu);
    delete work;
    out << ms << ' ' << cpuMs << ' ' << rows << Qt::endl;
    return rows == 12 && removed ? 0 : 1;
}

struct Figures : BenchBest
{
    QString rows;
};

bool measure(const QString &backend, const QString &database, int orders, int rounds)
{
    const QStringList modes{QStringLiteral("panel"), QStringLiteral("raw")};
    QList<Figures> best{Figures(), Figures()};
    for (int round = 0; round < rounds; ++round) {
        for (int m = 0; m < modes.size(); ++m) {
            const QStringList printed =
                runBenchChild({QStringLiteral("--run"), modes.at(m), backend, database, QString::number(orders)});
            if (printed.size() < 3) {
                out << modes.at(m) << " run failed" << Qt::endl;
                return false;
            }
            Figures &b = best[m];
            b.take(printed.at(0).toLongLong(), printed.at(1).toLongLong());
            b.rows = printed.at(2);
        }
    }
    out << "== " << backend << ", " << orders << " orders, " << orders * 2 << " lines" << Qt::endl;
    out << "Ok of the panel, 12 months with a job:  " << best[0].ms << " ms wall, " << best[0].cpu << " ms CPU, "
        << best[0].rows << " listed" << Qt::endl;
    out << "same statements raw:                    " << best[1].ms << " ms wall, " << best[1].cpu << " ms CPU, "
        << best[1].rows << " listed" << Qt::endl;
    out << "panel / raw: " << benchRatios(best[0], best[1]) << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run"))
        return runBenchRound(args, out, [&args] { return run(args.value(2), args.value(5).toInt()); });
    const int orders = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 5;

    const bool ok = measureOnBothDatabases(
        QStringLiteral("velmora_bench_regularworks"), out, [orders](const QString &backend) { return fill(backend, orders); },
        [orders, rounds](const QString &backend, const QString &database) {
            return measure(backend, database, orders, rounds);
        });
    return ok ? 0 : 1;
}
