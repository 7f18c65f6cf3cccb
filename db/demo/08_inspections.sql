-- Demo inspections: the structural passports of four houses (пр. Мира д. 27 has none
-- yet), the years and total areas of the houses (ул. Ленина д. 12 with rows for 2025
-- and 2026) and three inspection sheets of November and December 2026 with their lines.
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (1, 1, 1, 1, 'Ленточный фундамент');
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (2, 1, 18, 4, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (3, 1, 20, 9, 'Два слоя, 2012 г.');
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (4, 1, 21, 12, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (5, 1, 26, 16, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (6, 1, 28, 19, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (7, 1, 31, 21, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (8, 1, 32, 22, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (9, 2, 1, 3, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (10, 2, 18, 5, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (11, 2, 20, 9, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (12, 2, 5, 13, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (13, 2, 35, 24, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (14, 2, 14, 26, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (15, 3, 1, 1, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (16, 3, 18, 6, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (17, 3, 20, 10, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (18, 3, 26, 17, 'Деревянные рамы на лестничных клетках');
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (19, 3, 32, 23, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (20, 5, 1, 2, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (21, 5, 18, 4, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (22, 5, 20, 11, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (23, 5, 27, 18, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (24, 5, 28, 20, NULL);
INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key, comment) VALUES (25, 5, 31, 21, NULL);

UPDATE house_additions SET current_year = 2025, area = 3250.40, habited_area = 2890.10, levels_max = 5, entrances = 4, flats = 60, land_area = 1820.00, common_meeting_protocol_date = '2025-03-14', common_meeting_protocol_number = '3-25' WHERE addition_code = 1;
UPDATE house_additions SET current_year = 2026, area = 2870.00, levels_max = 5, entrances = 3, flats = 45 WHERE addition_code = 2;
UPDATE house_additions SET current_year = 2026, area = 4105.75, levels_max = 9, entrances = 2, flats = 72, elevators = 2 WHERE addition_code = 3;
UPDATE house_additions SET current_year = 2025, area = 1980.30, levels_max = 3, entrances = 2, flats = 24 WHERE addition_code = 4;
UPDATE house_additions SET current_year = 2026, area = 1540.00, levels_max = 2, entrances = 1, flats = 16 WHERE addition_code = 5;
INSERT INTO house_additions (addition_code, house_code, walls_material, current_year, area, habited_area, levels_max, entrances, flats, land_area, common_meeting_protocol_date, common_meeting_protocol_number) VALUES (6, 1, NULL, 2026, 3262.10, 2901.80, 5, 4, 60, 1820.00, '2026-02-20', '1-26');

INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (1, '1', '2026-11-16', 1, 'Плановый осенний осмотр', 'Удовлетворительное');
INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (2, '1', '2026-12-03', 2, 'Внеплановый осмотр после протечек кровли', 'Требуется ремонт кровли');
INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (3, '2', '2026-12-08', 3, 'Подготовка к отопительному сезону', NULL);

INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (1, 1, 2, 15, 35, 5003, 52500.00, 'Восстановить швы у 2-го подъезда', 8);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (2, 1, 4, 30, 12, 5002, 18600.00, NULL, 5);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (3, 1, 7, 25, NULL, NULL, NULL, 'Наблюдать', NULL);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (4, 2, 11, 40, 120, 5003, 186000.00, 'Над 2-м и 3-м подъездами', 2);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (5, 2, 12, 20, 48.5, 5003, 33950.00, 'Следы намокания под карнизом', 3);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (6, 2, 13, 10, 6, 5001, 4200.00, NULL, 13);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (7, 3, 19, 35, 14, 5001, 98000.00, 'Заменить в квартирах верхнего этажа', 11);
INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (8, 3, 18, 45, 22, 5003, 61600.00, NULL, 6);
