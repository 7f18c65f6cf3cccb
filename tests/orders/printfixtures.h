/*
 * Builds one SQL script as text and runs none of it. The shared status fixture supplies the base
 * rows, literal inserts add the orders and their catalogue entries, and two small formatters
 * append order lines and the job lines hanging on them; status periods come last. Sums are typed
 * in, not calculated, so a changed volume or price needs its dependent figures changed by hand.
 */
#pragma once
// Fixture rows of the work-order print: order 5 with two jobs (plan and fact rows), a
// third job with a fact row only, four job lines (one of an element type without a name)
// and two "в работе" periods; order 6 with a work plan, a call reason and an expenditure
// item and no jobs.
#include "statusfixtures.h"

namespace PrintFixture {

// Plan 0 marks a planned row and 1 a fact row. The string carries the ten columns from volume to
// sum_full, comma-separated and in that order, as ready SQL.
inline QString orderLine(int line, int order, int job, int plan, const QString &values)
{
    // One arg call with all five strings fills the markers in a single pass, so a percent sign
    // inside the values would not be taken for a marker.
    return QStringLiteral("INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, temp_by, norm, "
                          "norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full) VALUES "
                          "(%1, %2, %3, %4, %5);\n")
        .arg(QString::number(line), QString::number(order), QString::number(job), QString::number(plan), values);
}

inline QString jobLine(int key, int line, int element, const QString &values)
{
    return QStringLiteral("INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, "
                          "norm_by_fact, measure_key, price_fact, sum_fact) VALUES (%1, %2, %3, %4);\n")
        .arg(QString::number(key), QString::number(line), QString::number(element), values);
}

inline QString rows()
{
    using StatusFixture::logLine;
    // The base rows already take orders 1 and 2 and elements 9 and 11 to 13, so new keys must
    // avoid these. House 1 and workers 11 and 12, used below, come from there.
    return StatusFixture::baseRows()
           + QStringLiteral(
               "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК Жилсервис');\n"
               "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group) VALUES (4, 'Течь', 0);\n"
               "INSERT INTO expenditures (expenditure_code, expenditure_name) VALUES (3, 'Текущий ремонт');\n"
               "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (2, '14', '2019-01-10', 1);\n"
               "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, object_info, client, "
               "order_time, comment, UK_code) VALUES (5, '2019-03-12', '7', 1, '5', 'Петров И. И.', '08:00', "
               "'Замена смесителя и прочистка стояка', 1);\n"
               "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, object_info, client, "
               "order_time, comment, UK_code, plan_key, call_reason, expenditure_code) VALUES (6, '2019-03-15', "
               "'8', 1, NULL, NULL, NULL, NULL, 1, 2, 4, 3);\n"
               "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (1, 'Смеситель', 'Смена смесителя');\n"
               "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (2, 'Канализация', 'Прочистка канализации');\n"
               "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (3, 'Прокладки', 'Замена прокладок');\n"
               "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (21, 'Смеситель', 1050);\n"
               "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (22, 'Машина илососная', 1051);\n"
               "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (23, 'Трос', 1099);\n")
           + orderLine(1, 5, 1, 0, "2, 1.5, 0.75, 1.5, 850.5, 255.15, 85.05, 1701, 1200, 3241.2")
           + orderLine(2, 5, 1, 1, "2, 1.5, 0.75, 1.5, 850.5, 255.15, 85.05, 1701, 1200, 3241.2")
           + orderLine(3, 5, 2, 0, "1, 2, 2, 2, 1000, 300, 100, 1000, 0, 1400")
           + orderLine(4, 5, 2, 1, "1, 2, 2, 2, 1000, 300, 100, 1000, 0, 1400")
           + orderLine(5, 5, 3, 1, "1, 1, 1, 1, 100, 30, 10, 100, 50, 190")
           + jobLine(1, 2, 21, "1, 2, 5001, 600, 1200")
           + jobLine(2, 2, 11, "0.75, 1.5, 5009, 400, 600")
           + jobLine(3, 4, 22, "1, 1, 5010, 2500, 2500")
           + jobLine(4, 5, 23, "2, 2, 5002, 75, 150")
           + logLine(5, 1, "30022", "2019-03-12", "08:00")
           + logLine(5, 2, "30024", "2019-03-12", "10:15", "2019-03-13", "18:00", "11")
           + logLine(5, 3, "30024", "2019-03-12", "09:40", "2019-03-14", "17:20", "12")
           + logLine(5, 4, "30026", "2019-03-14", "17:20", QString(), QString(), "12");
}

} // namespace PrintFixture
