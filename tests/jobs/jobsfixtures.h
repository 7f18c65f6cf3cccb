#pragma once
// Rows the jobs tests start from: units, coefficients, job-ticket elements of every
// kind, and a small tree of sections and jobs whose sort codes the directory's own
// rule computes.
#include "testdb.h"

#include "businesslookups.h"
#include "database.h"

#include <QStringList>

// Opens a fresh main database (TESTDB_OPEN) holding the units and coefficients, the
// job-ticket elements and the tree of jobs.
#define JOBS_FIXTURE_OPEN()                                                                \
    do {                                                                                   \
        TESTDB_OPEN();                                                                     \
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());                                \
        QVERIFY(JobsFixture::insertElements());                                            \
        QVERIFY(JobsFixture::insertTree());                                                \
    } while (0)

namespace JobsFixture {

// Units of work volume (1 "100 м2", 2 "м2") and coefficients (1 plan, 2 overhead).
inline bool insertUnitsAndCoefficients()
{
    return TestDb::exec(
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, '100 м2');\n"
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (2, 'м2');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES "
        "(1, 'Коэффициент к норме', 1, '2020-01-01', NULL, 'норма');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES "
        "(2, 'Накладные расходы', 0.94, '2020-01-01', NULL, 'НР');\n");
}

// Materials 1 "Рубероид" (м2), 2 "Краска МА-15" (т), 8 "Гвозди" (no unit); machine 3;
// professions 4 "Кровельщик", 5 "Маляр"; employees 6 and 7.
inline bool insertElements()
{
    return TestDb::exec(
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (1, 'Рубероид', 1050, 5003, NULL, NULL, '12.1.02-0001');\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (2, 'Краска МА-15', 1050, 5006, NULL, NULL, '14.4.04-ABC1');\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (3, 'Кран 10 т', 1051, 5010, NULL, NULL, '91.05-014');\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (4, 'Кровельщик', 1052, NULL, NULL, NULL, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (5, 'Маляр', 1052, NULL, NULL, NULL, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (6, 'Иванов Пётр', 1053, NULL, '4', 4, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (7, 'Петров Иван', 1053, NULL, '3', 5, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, "
        "profession_key, stuff_number) VALUES (8, 'Гвозди', 1050, NULL, NULL, NULL, '01.7-0111');\n");
}

// One row of the tree: key, parent ("" at the top), number, short name.
struct Row
{
    QString key;
    QString parent;
    QString number;
    QString name;
};

// The tree: 1 "Ремонт" > 2 "Кровли" > 3 "Разборка" > jobs 4 and 5; 1 > 6 "Малярные"
// (no children); 7 "Прочее" at the top without children. Units and coefficients of
// insertUnitsAndCoefficients are used by job 4.
inline QList<Row> treeRows()
{
    return {{"1", "", "Р", "Ремонт"},
            {"2", "1", "58", "Кровли"},
            {"3", "2", "58-01-001", "Разборка"},
            {"4", "3", "58-01-001-01", "Разборка рулонных"},
            {"5", "3", "58-01-001-02", "Разборка стальных"},
            {"6", "1", "62", "Малярные"},
            {"7", "", "П", "Прочее"}};
}

inline int depthIn(const QList<Row> &rows, const QString &key)
{
    for (const Row &row : rows) {
        if (row.key == key)
            return row.parent.isEmpty() ? 0 : depthIn(rows, row.parent) + 1;
    }
    return -1;
}

inline bool insertTree()
{
    const QList<Row> rows = treeRows();
    for (const Row &row : rows) {
        const QString code = jobHierarchyCode(row.parent, row.number, depthIn(rows, row.key));
        const QString sql =
            QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, "
                           "hierarchy_code) VALUES (%1, %2, %3, %4, %5, %6);\n")
                .arg(row.key, sqlQuoted(row.name + QStringLiteral(" (полное)")), sqlQuoted(row.number),
                     sqlQuoted(row.name), row.parent.isEmpty() ? QStringLiteral("NULL") : row.parent, sqlValue(code));
        if (!TestDb::exec(sql))
            return false;
    }
    return TestDb::exec("UPDATE zv_jobs SET measure_key = 1, direct_exp_sum = 1984.6, labor_norm = 22.4, "
                        "koeff_2 = 1, koeff_overhead = 2, Comment = 'ГЭСНр' WHERE job_key = 4;\n");
}

} // namespace JobsFixture
