#pragma once
// Rows the work-plan tests start from: three houses, three organisations (the first the
// one management company), the companies of the houses (one, two and none), four
// inspection sheets and three plans, one of them made from a sheet.
//
//   house 1 "ул. Ленина д. 12"  firm 1              sheets 10 (20.11.2026), 13 (10.12.2026)
//   house 2 "ул. Ленина д. 14"  firms 1 and 3       sheet 11 (03.12.2026)
//   house 3 "пр. Мира д. 27"    none                sheet 12 (07.12.2026)
//   plan 1: 01.12.2026 №1, house 1, firm 1, tariff 2.5000, from sheet 13
//   plan 2: 05.12.2026 №2, house 2, firm 1
//   plan 3: 15.11.2026 №1, house 1, firm 2
#include "appglobals.h"
#include "database.h"
#include "russianwords.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QStringList>

namespace WorkPlanFixtures {

inline QString basicRows()
{
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
        "INSERT INTO houses (house_code, house_name, house) VALUES (2, 'ул. Ленина д. 14', '14');\n"
        "INSERT INTO houses (house_code, house_name, house) VALUES (3, 'пр. Мира д. 27', '27');\n"
        "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО «УК Жилищный стандарт»');\n"
        "INSERT INTO firms (firm_code, firm_name) VALUES (2, 'ООО «Управдом-Сервис»');\n"
        "INSERT INTO firms (firm_code, firm_name) VALUES (3, 'ТСЖ «Садовое»');\n"
        "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
        "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (2, 1);\n"
        "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);\n"
        "INSERT INTO house_firms (house_code, firm_code) VALUES (2, 1);\n"
        "INSERT INTO house_firms (house_code, firm_code) VALUES (2, 3);\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (10, '4', '2026-11-20', 1);\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (11, '5', '2026-12-03', 2);\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (12, '6', '2026-12-07', 3);\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (13, '7', '2026-12-10', 1);\n"
        "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, sheet_key) "
        "VALUES (1, '2026-12-01', '1', 1, 1, 2.5, 'Весенний осмотр', 13);\n"
        "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, sheet_key) "
        "VALUES (2, '2026-12-05', '2', 2, 1, 1.25, NULL, NULL);\n"
        "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, sheet_key) "
        "VALUES (3, '2026-11-15', '1', 1, 2, NULL, NULL, NULL);\n");
}

// The accounting period of the fixtures.
inline void setPeriod()
{
    initMonthNames();
    currentYear = QStringLiteral("2026");
    currentMonth = QStringLiteral("12");
}

// The first column of every row of a query, as display texts.
inline QStringList column(const QString &statement)
{
    QStringList values;
    QSqlQuery query(mainDatabase);
    if (!query.exec(statement))
        return {QStringLiteral("<failed: %1>").arg(statement)};
    while (query.next())
        values << variantText(query.value(0));
    return values;
}

inline QString single(const QString &statement)
{
    return column(statement).value(0);
}

} // namespace WorkPlanFixtures

// A fresh test database with the rows above and the accounting period December 2026.
#define WORKPLANS_OPEN()                                                                   \
    do {                                                                                   \
        TESTDB_OPEN();                                                                     \
        TESTDB_EXEC(WorkPlanFixtures::basicRows());                                        \
        WorkPlanFixtures::setPeriod();                                                     \
    } while (0)
