// bench_orderlist [orders] [rounds] [houses]
//
// Builds a database with the program's schema and `orders` requests of one month
// (default 20,000) on 50 houses, three status lines each (accepted, executor assigned,
// then in work or further, one or two workers), and times, each run in a process of its
// own:
//   panel  the order head's populate1 (the list through its model with the priority
//          names, the totals row and the column set-up), the head made and destroyed
//          inside the timer;
//   raw    the same listQuery text executed and stepped with QSqlQuery, every value of
//          every row read;
//   plain  a plain join of the orders to their houses with the same number of columns,
//          stepped the same way: what the list would cost without the current status;
//   lists  the list's own measuring of its texts: the head shown, then timed in turn
//          the fill (populate1), the list hidden and shown again, another font given
//          to it, and one amount written into a cell; the last three are printed as
//          shares of the fill (CPU and wall) of the same rounds.
// With `houses` other than 50, the next month gets as many requests on that many houses
// (the first 50 named as those of the first month), and the "lists" rounds run on both
// months in turn: the fill of the list with many houses against the fill with 50, the
// same rows, and the steps after the fill as shares of each.
// SQLite always; PostgreSQL too when VELMORA_PG_HOST/VELMORA_PG_PORT name a server.
// Prints the best wall and CPU time of `rounds` runs (default 5) and the ratios.
//
// bench_orderlist --make FILE [orders] [houses] only writes the SQLite database, for a
// single run under a profiler: bench_orderlist --run panel sqlite FILE (with BENCH_PARTS
// set, the panel run reports the list fill, the totals and the column set-up on their
// own), or --run lists sqlite FILE 6 for the list of the month with many houses.
#include "appglobals.h"
#include "benchsupport.h"
#include "database.h"
#include "dbconnection.h"
#include "desktopwidth.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelperiodedit.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "russianwords.h"
#include "sqltextbuilders.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const char *const benchYear = "2019";
const char *const benchMonth = "5";

const char *const manyHousesMonth = "6";

// `orders` requests of the month (1 to 9 of 2019) on the houses 1 to `houses`, their keys
// and those of their status lines starting after `firstKey`.
bool fillMonth(QSqlQuery &q, bool sqlite, const char *month, int orders, int houses, int firstKey)
{
    const QString day = sqlite ? QStringLiteral("substr('0' || (i % 28 + 1), -2, 2)")
                               : QStringLiteral("lpad(CAST(i % 28 + 1 AS text), 2, '0')");
    const QString date = sqlite ? QStringLiteral("'2019-0%1-' || %2").arg(QLatin1String(month), day)
                                : QStringLiteral("CAST('2019-0%1-' || %2 AS DATE)").arg(QLatin1String(month), day);
    const QString series =
        QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) ").arg(orders);
    const QString key = QStringLiteral("(%1 + i)").arg(firstKey);
    return benchExec(q, series + QStringLiteral(
                       "INSERT INTO ZV_Orders (order_key, order_date, order_number, UK_code, ServiseFirm_code, "
                       "house_code, object_info, entrance, call_reason, priority, execute_date_start, execute_date_end, "
                       "execute_time_start, sum_plan, sum_fact, client, order_time) SELECT %3, %1, CAST(i AS VARCHAR(20)), "
                       "1, 2, i % %2 + 1, CAST(i % 120 AS VARCHAR(10)), CAST(i % 6 AS VARCHAR(10)), i % 10 + 1, i % 3, "
                       "%1, %1, '09:00', ((i * 7919) % 1000000) / 100.0, ((i * 104729) % 1000000) / 100.0, "
                       "'Заявитель ' || i, '08:30' FROM g")
                       .arg(date).arg(houses).arg(key))
        && benchExec(q, series + QStringLiteral(
                       "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, worker_key) "
                       "SELECT %2, 3 * %2 - 2, 30022, %1, '08:30', NULL FROM g UNION ALL "
                       "SELECT %2, 3 * %2 - 1, 30023, %1, '09:00', 100 + i % 7 FROM g UNION ALL "
                       "SELECT %2, 3 * %2, 30024 + i % 3, %1, '10:00', 100 + i % 7 + CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END "
                       "FROM g")
                       .arg(date, key));
}

// The requests of the benchmark's month on 50 houses and, with `houses` other than 50,
// as many of the next month on that many.
bool fill(const QString &backend, int orders, int houses)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZV_BASE"));
    const bool sqlite = backend == QLatin1String("sqlite");
    if (!installBenchSchema(QStringLiteral(VELMORA_SOURCE_DIR "/db"), out, "schema: "))
        return false;
    QSqlQuery q(db);
    return benchExec(q, QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                                  "INSERT INTO houses (house_code, house_name, house, building) SELECT i, "
                                  "'ул. Садовая д. ' || (i / 2 + 1) || CASE WHEN i % 2 = 1 THEN ' корп. 1' ELSE '' END, "
                                  "CAST(i / 2 + 1 AS VARCHAR(10)), CASE WHEN i % 2 = 1 THEN '1' ELSE NULL END FROM g")
                            .arg(qMax(50, houses)))
        && benchExec(q, QStringLiteral("INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК'), (2, 'Сервис')"))
        && benchExec(q, QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 10) "
                                  "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) "
                                  "SELECT i, 'Причина вызова номер ' || i, 0 FROM g"))
        && fillMonth(q, sqlite, benchMonth, orders, 50, 0)
        && (houses == 50 || fillMonth(q, sqlite, manyHousesMonth, orders, houses, orders))
        && (sqlite || benchExec(q, QStringLiteral("ANALYZE")));
}

OrderListCriteria benchCriteria()
{
    OrderListCriteria criteria;
    criteria.year = QLatin1String(benchYear);
    criteria.month = QLatin1String(benchMonth);
    return criteria;
}

QString plainJoin()
{
    return QStringLiteral("SELECT %1 || ', №'|| order_number ||' / '|| H.house_name, ZVO.order_key, %1, order_number, "
                          "house_name, object_info, entrance, level_num, enter_code, call_reason, priority, "
                          "execute_date_start, execute_date_end, sum_plan, sum_fact, order_date, client, sum_plan, "
                          "sum_fact, H.house FROM ZV_Orders ZVO JOIN houses H ON H.house_code = ZVO.house_code "
                          "WHERE substr(cast(order_date as text), 1, 4) = '%2' AND substr(cast(order_date as text), 6, 2) = "
                          "'%3' ORDER BY 16, 4, 5")
        .arg(sqlDateText(QStringLiteral("order_date")), QLatin1String(benchYear),
             QString(QLatin1String(benchMonth)).rightJustified(2, QLatin1Char('0')));
}

// The steps of a "lists" round, in the order they run.
const QStringList listSteps{QStringLiteral("fill"), QStringLiteral("shown again"), QStringLiteral("another font"),
                            QStringLiteral("one cell written")};

// One "lists" round in this process on the month: per step "ms cpu", then the rows and
// the widths of the list's columns after the last step.
int runLists(const QString &month)
{
    initMonthNames();
    // The wide layout of the list, as on the desktop of the report (1920 pixels).
    setAvailableDesktopWidth(1920);
    auto *head = new PanelOrderHead(nullptr, QString(), false, QString(), QString());
    head->resize(1900, 1000);
    head->pnlPeriod->blockSignals(true);
    head->pnlPeriod->setPeriod(QLatin1String(benchYear), month);
    head->pnlPeriod->blockSignals(false);
    head->show();
    QApplication::processEvents();
    QPopTableView *list = head->tblReference;
    QAbstractItemModel *model = list->model();
    QFont font = list->font();
    font.setPointSize(font.pointSize() + 2);
    const QList<std::function<void()>> steps{
        [head]() { head->populate1(); },
        [list]() {
            list->hide();
            QApplication::processEvents();
            list->show();
        },
        [list, font]() { list->setFont(font); },
        [model]() {
            model->setData(model->index(model->rowCount() / 2, OrderListSumPlan), QStringLiteral("1234567,89"),
                           Qt::EditRole);
        },
    };
    for (const auto &step : steps) {
        QElapsedTimer timer;
        const double cpu = cpuMilliseconds();
        timer.start();
        step();
        // What the list does once the events of the step are handled is part of it.
        QApplication::processEvents();
        out << timer.elapsed() << ' ' << qRound(cpuMilliseconds() - cpu) << ' ';
    }
    QStringList widths;
    for (int column = 0; column < model->columnCount(); ++column)
        widths << QString::number(list->isColumnHidden(column) ? 0 : list->columnWidth(column));
    out << model->rowCount() << ' ' << widths.join(QLatin1Char(',')) << Qt::endl;
    delete head;
    return 0;
}

// One measured run in this process: "ms cpu rows checksum".
int run(const QString &mode)
{
    if (mode == QLatin1String("lists"))
        return runLists(QCoreApplication::arguments().value(5, QLatin1String(benchMonth)));
    initMonthNames();
    QString checksum;
    int rows = 0;
    QElapsedTimer timer;
    const double cpu = cpuMilliseconds();
    timer.start();
    if (mode == QLatin1String("panel")) {
        auto *head = new PanelOrderHead(nullptr, QString(), false, QString(), QString());
        head->resize(1600, 900);
        head->pnlPeriod->blockSignals(true);
        head->pnlPeriod->setPeriod(QLatin1String(benchYear), QLatin1String(benchMonth));
        head->pnlPeriod->blockSignals(false);
        if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
            QElapsedTimer part;
            part.start();
            head->populateList();
            qWarning() << "populateList" << part.restart();
            head->GetTableSumAdd();
            qWarning() << "totals" << part.restart();
            head->operateColumnsInfo();
            qWarning() << "columns" << part.restart();
        } else {
            head->populate1();
        }
        rows = head->tblReference->model()->rowCount();
        checksum = head->tblSumAdd->item(0, 1)->text() + QLatin1Char('/') + head->tblSumAdd->item(0, 2)->text();
        delete head;
    } else {
        rows = stepBenchQuery(mode == QLatin1String("raw") ? orderListQuery(benchCriteria()) : plainJoin(), &checksum, out);
    }
    const qint64 ms = timer.elapsed();
    out << ms << ' ' << qRound(cpuMilliseconds() - cpu) << ' ' << rows << ' ' << checksum << Qt::endl;
    return rows < 0 ? 1 : 0;
}

struct Figures : BenchBest
{
    QString rows;
    QString checksum;
};

Figures runChild(const QString &mode, const QString &backend, const QString &database)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), mode, backend, database});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    Figures f;
    if (parts.size() >= 4) {
        f.ms = parts.at(0).toLongLong();
        f.cpu = parts.at(1).toLongLong();
        f.rows = parts.at(2);
        f.checksum = parts.mid(3).join(QLatin1Char(' '));
    }
    return f;
}

// a as a percentage of b, with one decimal.
QString percentOf(qint64 a, qint64 b)
{
    return QString::number(100.0 * double(a) / double(qMax<qint64>(1, b)), 'f', 1) + QStringLiteral(" %");
}

// The best time of each step of the "lists" rounds on one month, and what every round
// ended with (rows and column widths).
struct ListFigures
{
    QList<BenchBest> best = QList<BenchBest>{BenchBest(), BenchBest(), BenchBest(), BenchBest()};
    QString outcome;
};

// One "lists" round of the month in a fresh process; false (and why) when it failed or
// ended otherwise than the rounds before it.
bool runListsRound(const QString &backend, const QString &database, const char *month, ListFigures &figures)
{
    const QStringList words = runBenchChild(
        {QStringLiteral("--run"), QStringLiteral("lists"), backend, database, QLatin1String(month)});
    if (words.size() != 2 * listSteps.size() + 2) {
        out << "lists run failed" << Qt::endl;
        return false;
    }
    const QString outcome = words.mid(2 * listSteps.size()).join(QLatin1Char(' '));
    if (!figures.outcome.isEmpty() && outcome != figures.outcome) {
        out << "lists rounds differ: " << figures.outcome << " / " << outcome << Qt::endl;
        return false;
    }
    figures.outcome = outcome;
    for (int i = 0; i < listSteps.size(); ++i)
        figures.best[i].take(words.at(2 * i).toLongLong(), words.at(2 * i + 1).toLongLong());
    return true;
}

void printListFigures(const QString &title, const ListFigures &figures)
{
    out << "-- " << title << " (rows and column widths: " << figures.outcome << ")" << Qt::endl;
    const QList<BenchBest> &best = figures.best;
    for (int i = 0; i < listSteps.size(); ++i) {
        out << QString(listSteps.at(i) + QLatin1Char(':')).leftJustified(18) << best[i].ms << " ms wall, " << best[i].cpu
            << " ms CPU";
        if (i > 0)
            out << "; of the fill " << percentOf(best[i].cpu, best[0].cpu) << " CPU, " << percentOf(best[i].ms, best[0].ms)
                << " wall";
        out << Qt::endl;
    }
}

// The "lists" rounds: the best time of each step over the rounds, and the ratio of each
// step after the fill to the fill. Every round must end with the same rows and widths.
// With many houses, the rounds of both months take turns (each first in every other
// round), and the fills with many houses and with 50 are compared; both lists must hold
// the same number of rows.
bool measureLists(const QString &backend, const QString &database, int rounds, int houses)
{
    ListFigures fifty;
    ListFigures many;
    for (int round = 0; round < rounds; ++round) {
        const bool manyFirst = houses != 50 && round % 2 == 1;
        if (manyFirst && !runListsRound(backend, database, manyHousesMonth, many))
            return false;
        if (!runListsRound(backend, database, benchMonth, fifty))
            return false;
        if (houses != 50 && !manyFirst && !runListsRound(backend, database, manyHousesMonth, many))
            return false;
    }
    printListFigures(backend + QStringLiteral(", the list's measuring, 50 houses"), fifty);
    if (houses == 50)
        return true;
    printListFigures(backend + QStringLiteral(", the list's measuring, %1 houses").arg(houses), many);
    const QString rows = fifty.outcome.section(QLatin1Char(' '), 0, 0);
    if (many.outcome.section(QLatin1Char(' '), 0, 0) != rows) {
        out << "the two lists hold different rows: " << fifty.outcome << " / " << many.outcome << Qt::endl;
        return false;
    }
    out << "fill, " << houses << " houses / 50 houses (" << rows << " rows each): " << benchRatios(many.best[0], fifty.best[0])
        << Qt::endl;
    return true;
}

bool measure(const QString &backend, const QString &database, int orders, int rounds, int houses)
{
    const QStringList modes{QStringLiteral("panel"), QStringLiteral("raw"), QStringLiteral("plain")};
    QList<Figures> best{Figures(), Figures(), Figures()};
    for (int round = 0; round < rounds; ++round) {
        for (int m = 0; m < modes.size(); ++m) {
            const Figures f = runChild(modes.at(m), backend, database);
            if (f.ms < 0) {
                out << modes.at(m) << " run failed" << Qt::endl;
                return false;
            }
            Figures &b = best[m];
            b.take(f.ms, f.cpu);
            b.rows = f.rows;
            b.checksum = f.checksum;
        }
    }
    out << "== " << backend << ", " << orders << " orders of one month, " << orders * 3 << " status lines" << Qt::endl;
    out << "populate1 (list, priorities, totals, columns): " << best[0].ms << " ms wall, " << best[0].cpu
        << " ms CPU, " << best[0].rows << " rows, totals " << best[0].checksum << Qt::endl;
    out << "listQuery stepped raw:                         " << best[1].ms << " ms wall, " << best[1].cpu
        << " ms CPU, " << best[1].rows << " rows" << Qt::endl;
    out << "plain join of orders and houses:               " << best[2].ms << " ms wall, " << best[2].cpu
        << " ms CPU, " << best[2].rows << " rows" << Qt::endl;
    out << "populate1 / raw list query: " << benchRatios(best[0], best[1]) << Qt::endl;
    out << "list query / plain join:    " << benchRatios(best[1], best[2]) << Qt::endl;
    return measureLists(backend, database, rounds, houses);
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--run"))
        return runBenchRound(args, out, [&args] { return run(args.value(2)); });
    if (args.value(1) == QLatin1String("--make")) {
        // A database to look at or to profile a single run on ("--run panel sqlite FILE").
        const int count = args.size() > 3 ? args.at(3).toInt() : 20000;
        const int houses = args.size() > 4 ? args.at(4).toInt() : 50;
        return openBenchMain(QStringLiteral("sqlite"), args.value(2), out) && fill(QStringLiteral("sqlite"), count, houses)
            ? 0
            : 1;
    }
    const int orders = args.size() > 1 ? args.at(1).toInt() : 20000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 5;
    const int houses = args.size() > 3 ? qMax(1, args.at(3).toInt()) : 50;

    const bool ok = measureOnBothDatabases(
        QStringLiteral("velmora_bench_orders"), out,
        [orders, houses](const QString &backend) { return fill(backend, orders, houses); },
        [orders, rounds, houses](const QString &backend, const QString &database) {
            return measure(backend, database, orders, rounds, houses);
        });
    return ok ? 0 : 1;
}
