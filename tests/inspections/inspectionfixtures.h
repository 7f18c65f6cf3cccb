/*
 * Supplies a script of seed rows as text and sets the accounting period that the application keeps
 * in globals. baseRows() touches no database itself: the caller opens one first and then executes
 * the script, as the init() of TestHouseArea does before each test. Keys are written out as
 * numbers, so tests can address a row directly, for example house 3 for «пр. Мира д. 27».
 * setPeriod() changes state that outlives the call, so a test that depends on the period sets it
 * before opening a window.
 */
#pragma once
// Fixture rows of the inspection tests: three houses, structural elements with their
// materials (own, a parent's, none), two defects, passports of two houses and two sheets,
// the first with one line. The units of measure come with the schema (code list 50).
#include "testdb.h"

#include "appglobals.h"
#include "russianwords.h"

#include <QString>

namespace InspectionFixture {

// Rows come after the rows whose keys they name: element 2 before its child 3, a house's elements
// before the sheet line that points to one. Keep that order when adding rows, so that the script
// also runs where foreign keys are enforced.
inline QString baseRows()
{
    // Element 7 has no material of its own but its parent 2 has one, elements 5 and 6 have none at
    // either level, and material 5 belongs to no element. Both sheets carry the number 1, in
    // different months and houses. The sheet line uses house element 2, which belongs to house 1
    // like its sheet. House 3 has no elements or sheets.
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
        "INSERT INTO houses (house_code, house_name, house) VALUES (2, 'ул. Ленина д. 14', '14');\n"
        "INSERT INTO houses (house_code, house_name, house) VALUES (3, 'пр. Мира д. 27', '27');\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (1, 'Фундамент', 7301, NULL);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Кровля', 7301, NULL);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (3, 'Кровельное покрытие', 7301, 2);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (4, 'Стены', 7301, NULL);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (5, 'Окна', 7301, NULL);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (6, 'Оконные блоки', 7301, 5);\n"
        "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (7, 'Водосточные трубы', 7301, 2);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Бетон', 1);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Рулонная наплавляемая', 3);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (3, 'Металлочерепица', 3);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (4, 'Шифер', 2);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (5, 'Песок', NULL);\n"
        "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (6, 'Кирпич', 4);\n"
        "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Трещины');\n"
        "INSERT INTO zv_defects (defect_key, defect_name) VALUES (2, 'Протечки');\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (1, 1, 1, 1, 'Ленточный');\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (2, 1, 3, 2, NULL);\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (3, 1, 4, 6, NULL);\n"
        "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (4, 2, 1, 1, NULL);\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (1, '1', '2026-11-16', 1, 'Плановый осмотр', 'Удовлетворительное');\n"
        "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (2, '1', '2026-12-03', 2, NULL, NULL);\n"
        "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (1, 1, 2, 40, 120, 5003, 186000.00, 'Над 2-м подъездом', 2);\n");
}

// The accounting period the panels start in, and the month names the start-up reads.
inline void setPeriod(const QString &year = QStringLiteral("2026"), const QString &month = QStringLiteral("12"))
{
    // With the defaults the period is December 2026, the month of sheet 2; sheet 1 is dated in
    // November.
    initMonthNames();
    currentYear = year;
    currentMonth = month;
}

} // namespace InspectionFixture
