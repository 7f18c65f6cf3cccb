#pragma once
// The fixture of the order-journal and acts tests: three houses on two streets, call
// reasons with their groups (one of them without members), two jobs under a section,
// expenditure items, the customer and the contractor with their signatories, fact and
// plan lines of work orders from October 2012 to March 2013 for the acts, and requests
// of 2026 with their status logs for the journal; and small readers of the panels'
// tables.
#include "dialoganswerer.h"
#include "testdb.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "printoptions.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "workorderprint.h"

#include <QHash>
#include <QPointer>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTimer>
#include <QStringList>
#include <QtTest>

namespace JournalFixture {

// Houses, reasons, jobs, items and firms.
inline QString baseRows()
{
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house, building, structure, street_code) "
        "VALUES (1, 'ул. Ленина д. 2', '2', NULL, NULL, 10);\n"
        "INSERT INTO houses (house_code, house_name, house, building, structure, street_code) "
        "VALUES (2, 'ул. Ленина д. 10', '10', NULL, NULL, 10);\n"
        "INSERT INTO houses (house_code, house_name, house, building, structure, street_code) "
        "VALUES (3, 'пр. Мира д. 5', '5', NULL, NULL, 5);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
        "VALUES (1, 'Водоснабжение и канализация', 1, NULL);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (2, 'Отопление', 1, NULL);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
        "VALUES (3, 'Пустая группа', 1, NULL);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (4, 'Течь в квартире', 0, 1);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
        "VALUES (5, 'Засор канализации', 0, 1);\n"
        "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
        "VALUES (6, 'Холодные радиаторы', 0, 2);\n"
        "INSERT INTO expenditures (expenditure_code, expenditure_name) VALUES (1, 'Содержание общего имущества');\n"
        "INSERT INTO expenditures (expenditure_code, expenditure_name) VALUES (2, 'Текущий ремонт');\n"
        "INSERT INTO expenditures (expenditure_code, expenditure_name) VALUES (3, 'КАПИТАЛЬНЫЙ РЕМОНТ');\n"
        "INSERT INTO expenditures (expenditure_code, expenditure_name) VALUES (4, 'Ремонт кровли');\n"
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2');\n"
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (2, 'шт');\n"
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, measure_key) "
        "VALUES (1, 'Сантехника', 'Сантехнические работы', '1', NULL, NULL);\n"
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, measure_key) "
        "VALUES (2, 'Замена прокладки', 'Замена прокладки смесителя', '1.1', 1, 2);\n"
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, measure_key) "
        "VALUES (3, 'Прочистка', 'Прочистка канализации', '1.2', 1, 1);\n"
        "INSERT INTO firms (firm_code, firm_name, first_post, first_name, fourth_post, fourth_name) "
        "VALUES (1, 'ООО «УК Дом»', 'Директор', 'Иванов И. И.', 'Главный инженер', 'Петров П. П.');\n"
        "INSERT INTO firms (firm_code, firm_name, first_post, first_name) "
        "VALUES (2, 'ООО «Сервис»', 'Генеральный директор', 'Сидоров С. С.');\n"
        "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
        "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (2, 1);\n");
}

// The head of an order numbered 100 + its key, started on its date.
inline QString orderHead(int key, const char *date, int house, const char *reason, const char *item,
                         const char *flat = nullptr)
{
    return QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, "
                          "object_info, call_reason, expenditure_code, execute_date_start) "
                          "VALUES (%1, '%2', '%3', %4, %5, %6, %7, '%2');\n")
        .arg(QString::number(key), QLatin1String(date), QString::number(100 + key), QString::number(house),
             flat ? sqlValue(QString::fromUtf8(flat)) : QStringLiteral("NULL"), QLatin1String(reason),
             QLatin1String(item));
}

// One order with its fact line (plan 1) and, when `planSum` is given, a plan line of the
// same job that the acts must never count.
inline QString orderWithLine(int key, const char *date, int house, const char *reason, const char *item, int job,
                             const char *volume, const char *sum, const char *materials, const char *time,
                             const char *flat = nullptr, const char *planSum = nullptr)
{
    QString rows = orderHead(key, date, house, reason, item, flat);
    rows += QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                           "cost_materials, temp_by) VALUES (%1, %2, %3, 1, %4, %5, %6, %7);\n")
                .arg(QString::number(key * 10 + 1), QString::number(key), QString::number(job), QLatin1String(volume),
                     QLatin1String(sum), QLatin1String(materials), QLatin1String(time));
    if (planSum)
        rows += QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full, "
                               "cost_materials, temp_by) VALUES (%1, %2, %3, 0, 9, %4, 9, 9);\n")
                    .arg(QString::number(key * 10), QString::number(key), QString::number(job),
                         QLatin1String(planSum));
    return rows;
}

// Fact lines from October 2012 to March 2013. From November 2012 to February 2013:
// house 1 (ул. Ленина д. 2) reasons 4, 5, 4 on 20.11, 05.12 and 20.12.2012; house 2
// (ул. Ленина д. 10) reason 6 and a line of a job missing from the directory; house 3
// (пр. Мира д. 5, the street that sorts first) a line without a reason. Their sum is
// 665.75; October and March lie outside.
inline QString actsRows()
{
    return orderWithLine(1, "2012-11-20", 1, "4", "2", 2, "1", "100.50", "20", "1.5", "15", "999")
           + orderWithLine(2, "2012-12-05", 1, "5", "2", 3, "2", "200", "0", "2")
           + orderWithLine(3, "2013-01-10", 2, "6", "1", 2, "1", "300.25", "50", "3")
           + orderWithLine(4, "2013-02-28", 3, "NULL", "1", 3, "3", "50", "0", "0.5")
           + orderWithLine(5, "2013-03-01", 1, "4", "2", 2, "1", "1000", "0", "1")
           + orderWithLine(6, "2012-10-31", 2, "4", "2", 2, "1", "7", "0", "1")
           + orderWithLine(7, "2012-12-20", 1, "4", "2", 2, "1", "10", "1", "0.25")
           + orderWithLine(8, "2013-01-15", 2, "6", "1", 99, "1", "5", "0", "0");
}

inline const QString actsTotal = QStringLiteral("665.75");

// Sixty fact lines of 10 roubles of house 1, reason 4 and item 2 on one date (orders 100
// to 159): more than a page of an act.
inline QString sixtyLines(const char *date)
{
    QString rows;
    for (int key = 100; key < 160; ++key)
        rows += orderWithLine(key, date, 1, "4", "2", 2, "1", "10", "0", "1");
    return rows;
}

// A plan line of the job in the order.
inline QString planLine(int lineKey, int order, int job)
{
    return QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full) "
                          "VALUES (%1, %2, %3, 0, 1, 1);\n")
        .arg(QString::number(lineKey), QString::number(order), QString::number(job));
}

// A fact line (and, with `planned`, the plan line of its job) of an order: sum for the
// volume, cost of materials, sum. Its volume is its key, so that each line of an order
// is known by its volume on every document.
inline QString jobLine(int lineKey, int order, int job, const char *byVolume, const char *materials, const char *sum,
                bool planned = true)
{
    QString rows = QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, "
                                  "sum_by_volume, cost_materials, sum_full, temp_by) "
                                  "VALUES (%1, %2, %3, 1, %1, %4, %5, %6, 1);\n")
                       .arg(QString::number(lineKey), QString::number(order), QString::number(job),
                            QLatin1String(byVolume), QLatin1String(materials), QLatin1String(sum));
    if (planned)
        rows += planLine(lineKey + 500, order, job);
    return rows;
}

// Orders of January 2013 whose amounts hold fractions of a kopeck. House 1: order 40
// with materials 1.505 (of a line whose parts round to a kopeck more than its sum) and
// 10.005, and a job with no plan line; order 41
// with two jobs whose halves tie, entered in the other order than their names; order 42
// with two jobs of one full name (of two collections of norms) whose halves tie, their
// plan lines entered in the other order than their fact lines; order 43 with two plan
// lines of its one job. House 3: orders 44 to 46, each with materials of half a kopeck.
inline QString kopeckOrders()
{
    return QStringLiteral("INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, "
                          "measure_key) VALUES (4, 'Герметизация', 'Герметизация швов', '1.3', 1, 1);\n"
                          "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, "
                          "measure_key) VALUES (5, 'Смена вентиля', 'Смена вентиля', '65-1-1', 1, 2);\n"
                          "INSERT INTO zv_jobs (job_key, job_name, job_name_full, job_number, hierarchy_key, "
                          "measure_key) VALUES (6, 'Смена вентиля', 'Смена вентиля', 'ФЕР65-1-1', 1, 2);\n")
           + orderWithLine(40, "2013-01-20", 1, "4", "2", 3, "1", "110.01", "10.005", "1")
           + QStringLiteral("UPDATE ZV_Order_Lines SET sum_by_volume = 100 WHERE line_key = 401;\n")
           + planLine(400, 40, 3)
           + jobLine(402, 40, 2, "20.006", "1.505", "21.51") + jobLine(403, 40, 4, "5", "0.005", "5.01", false)
           + orderWithLine(41, "2013-01-21", 1, "4", "2", 3, "1", "1932.06", "210.375", "1")
           + QStringLiteral("UPDATE ZV_Order_Lines SET sum_by_volume = 1721.685 WHERE line_key = 411;\n")
           + planLine(410, 41, 3)
           + jobLine(412, 41, 4, "1721.685", "210.375", "1932.06")
           + orderHead(42, "2013-01-22", 1, "4", "2") + planLine(418, 42, 6) + planLine(419, 42, 5)
           + jobLine(421, 42, 5, "5.005", "2.655", "7.66", false) + jobLine(422, 42, 6, "5.005", "2.655", "7.66", false)
           + orderHead(43, "2013-01-23", 1, "4", "2") + jobLine(432, 43, 3, "10.005", "2.505", "12.51")
           + planLine(433, 43, 3)
           + orderHead(44, "2013-01-24", 3, "4", "2") + jobLine(441, 44, 3, "1", "0.005", "1.005")
           + orderHead(45, "2013-01-25", 3, "4", "2") + jobLine(451, 45, 3, "1", "0.005", "1.005")
           + orderHead(46, "2013-01-26", 3, "4", "2") + jobLine(461, 46, 3, "1", "0.005", "1.005");
}

// A line of kopeckOrders known by its volume, as a document prints it ("402.0000").
inline QString lineByVolume(const QString &volume)
{
    return volume.isEmpty() ? volume : roundNumber(volume, 0);
}

// The jobs list of the order's work order: each line's cost of materials and sum as
// printed, by its volume (lineByVolume); the totals of the two under "". `listed` gets
// the number of lines the list holds.
inline QHash<QString, QStringList> workOrderLines(int order, int *listed)
{
    QStandardItemModel jobs;
    workOrderPrintData(&jobs, QString::number(order), WorkOrderJobs);
    QHash<QString, QStringList> lines;
    *listed = jobs.rowCount() - 1;
    for (int row = 0; row < jobs.rowCount(); ++row) {
        const QString key = row + 1 < jobs.rowCount() ? lineByVolume(jobs.index(row, 2).data().toString()) : QString();
        lines.insert(key, {jobs.index(row, 10).data().toString(), jobs.index(row, 11).data().toString()});
    }
    return lines;
}

// A request of 2026 (number "R<key>") on a house, with its status lines: each line is
// "status worker date_start time_start date_end time_end" with "-" for a NULL.
inline QString request(int key, const char *date, int house, const QStringList &lines, const char *flat = nullptr,
                       const char *reason = "4")
{
    QString rows = QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_time, order_number, house_code, "
                                  "object_info, call_reason, client, execute_date_start, execute_time_start, "
                                  "execute_date_end, execute_time_end) VALUES (%1, '%2', '08:05', 'R%1', %3, %4, %5, "
                                  "'Жилец', '%2', '09:00', NULL, NULL);\n")
                       .arg(QString::number(key), QLatin1String(date), QString::number(house),
                            flat ? sqlValue(QString::fromUtf8(flat)) : QStringLiteral("NULL"), QLatin1String(reason));
    int line = key * 10;
    for (const QString &text : lines) {
        const QStringList f = text.split(QLatin1Char(' '));
        auto value = [&f](int i) { return f.value(i) == QLatin1String("-") ? QStringLiteral("NULL") : sqlValue(f.value(i)); };
        rows += QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, worker_key, date_start, "
                               "time_start, date_end, time_end) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);\n")
                    .arg(QString::number(key), QString::number(line++), f.value(0), value(1), value(2), value(3),
                         value(4), value(5));
    }
    return rows;
}

// Requests of March to May 2026 on the houses of baseRows: the current statuses of one
// and two executors, the durations of their closed periods, a flat with a quote and an
// order with three lines of two jobs.
inline QString journalRows()
{
    return request(201, "2026-03-02", 1, {"30022 - 2026-03-02 08:05 - -", "30024 11 2026-03-02 09:00 - -",
                                          "30023 12 2026-03-02 09:00 - -"})
           + request(202, "2026-03-03", 1, {"30022 11 2026-03-03 08:05 - -", "30024 12 2026-03-03 09:00 - -"})
           + request(203, "2026-03-04", 1, {"30022 11 2026-03-04 08:05 - -", "30022 12 2026-03-04 09:00 - -"})
           + request(204, "2026-03-05", 1, {"30022 - 2026-03-05 08:05 - -", "30025 13 2026-03-05 09:00 - -"})
           + request(205, "2026-03-06", 2, {"30024 11 2026-03-06 10:00 2026-03-06 11:30"})
           + request(206, "2026-03-01", 3,
                     {"30024 11 2026-03-01 08:00 2026-04-15 09:00", "30025 11 2026-04-15 09:00 2026-04-15 11:05"})
           + request(207, "2026-04-01", 2, {"30025 11 2026-01-01 00:00 2027-02-05 00:00"})
           + request(208, "2026-04-02", 2, {"30025 11 2026-03-01 10:00 2026-04-01 10:00"})
           + request(209, "2026-04-03", 2, {"30025 11 2026-03-01 10:00 2027-03-02 10:00"})
           + request(210, "2026-04-04", 2, {"30024 11 2026-04-04 10:00 2026-04-04 11:00", "30026 11 2026-04-04 11:00 - -"})
           + request(211, "2026-04-05", 2, {"30022 - 2026-04-05 08:05 - -"})
           + request(212, "2026-05-10", 3, {"30024 11 2026-05-10 08:00 2026-05-30 20:30",
                                            "30025 11 2026-05-30 20:30 2026-05-31 06:00"})
           + request(213, "2026-05-11", 1, {"30022 - 2026-05-11 08:05 - -"}, "5'")
           + request(214, "2026-05-12", 1, {"30022 - 2026-05-12 08:05 - -"}, "7")
           + QStringLiteral(
               "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan) VALUES (2141, 214, 2, 0);\n"
               "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan) VALUES (2142, 214, 2, 1);\n"
               "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan) VALUES (2143, 214, 3, 1);\n"
               "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan) VALUES (2131, 213, 3, 1);\n");
}

// All rows of the texts of a statement's first column.
inline QStringList columnTexts(const QString &statement)
{
    QStringList texts;
    QSqlQuery query(mainDatabase);
    if (query.exec(statement))
        while (query.next())
            texts << variantText(query.value(0));
    return texts;
}

// The texts of one column of a table widget, row by row.
inline QStringList tableColumn(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *cell = table->item(row, column);
        texts << (cell ? cell->text() : QString());
    }
    return texts;
}

// A report panel of the journal (the order journal or the acts summary) as its dock
// shows it: the periods typed in, "Ok" pressed, the table and its totals row read.
template <class Panel>
struct ShownReport
{
    ShownReport()
    {
        panel.resize(1400, 700);
        panel.show();
    }
    void setPeriods(const QString &fromYear, const QString &fromMonth, const QString &toYear, const QString &toMonth)
    {
        panel.pnlStartPeriod->setPeriod(fromYear, fromMonth);
        panel.pnlEndPeriod->setPeriod(toYear, toMonth);
    }
    void load() { QTest::mouseClick(panel.pbOk, Qt::LeftButton); }
    QStringList column(int c) const { return tableColumn(panel.table, c); }
    QStringList totals(int c) const { return tableColumn(panel.table->totalTable, c); }
    Panel panel{nullptr};
};

// The same amount, whatever number of trailing zeros its database writes.
inline bool sameAmount(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && compareNumbers(a, QStringLiteral("="), b);
}

// Another user's statements (one per line), on a connection of its own.
inline void asOtherUser(const QString &statements)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    QSqlQuery query(peer);
    for (const QString &statement : statements.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(query.exec(statement), qPrintable(statement));
}

// The accounting period of the run.
inline void setAccountingPeriod(const QString &year, const QString &month)
{
    currentYear = year;
    currentMonth = month;
}

// Answers the next print dialog while it lives: notes its title and the options marked
// when it opened, marks the options of `check` (and unmarks the others when asked) and
// presses the button of the action (0 cancels).
class PrintDialogDriver : public QObject
{
public:
    PrintDialogDriver(int action, int check = 0, bool onlyThese = false)
    {
        connect(&timer, &QTimer::timeout, this, [this, action, check, onlyThese] {
            auto *dialog = qobject_cast<QPrnDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            title = dialog->windowTitle();
            markedAtStart = dialog->lstOptions->checkedFlags();
            copiesShown = dialog->edCopies->isVisibleTo(dialog);
            for (int row = 0; row < dialog->lstOptions->count(); ++row) {
                QListWidgetItem *item = dialog->lstOptions->item(row);
                const int key = item->data(Qt::UserRole).toInt();
                if (key & check)
                    item->setCheckState(Qt::Checked);
                else if (onlyThese)
                    item->setCheckState(Qt::Unchecked);
            }
            QPushButton *button = action == ActionPrint         ? dialog->pbPrint
                                  : action == ActionPreview      ? dialog->pbPreview
                                  : action == ActionExcelPrint   ? dialog->pbXlPrint
                                  : action == ActionExcelShow    ? dialog->pbXlPreview
                                                                 : dialog->pbCancel;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        timer.start(10);
    }

    QString title;
    int markedAtStart = -1;
    bool copiesShown = false;

private:
    QTimer timer;
};

} // namespace JournalFixture
