-- Demo jobs directory: the repair-and-construction works with two collections of norms
-- (roofs, painting), their norm tables and jobs with unit costs, norms, coefficients and
-- resource lines; the materials, machines, professions and employees the lines name; two
-- brigades; material prices (base prices of 01.01.2000 and prices of 2026) and rests.

-- Sections and jobs; hierarchy_code as the directory computes it from the number.
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (1, 'Ремонтно-строительные работы', 'ГЭСНр', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Ремонтно-строительные работы', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр-2020', 'ГЭСНр');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (2, 'Сборник 58. Крыши, кровли', '58', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Крыши, кровли', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр58');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (3, 'Сборник 62. Малярные работы', '62', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Малярные работы', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр62');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (4, 'Таблица 58-01-001. Разборка покрытий кровель', '58-01-001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Разборка покрытий кровель', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр580000000000000000000000000000000000000000000000005800000000000000000000000000000000000000000000000001');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (5, 'Таблица 58-04-001. Смена обделок из листовой стали', '58-04-001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Смена обделок из листовой стали', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр580000000000000000000000000000000000000000000000005800000000000000000000000000000000000000000000000004');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (6, 'Таблица 62-01-001. Окраска масляными составами ранее окрашенных поверхностей', '62-01-001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Окраска масляными составами', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'ГЭСНр620000000000000000000000000000000000000000000000006200000000000000000000000000000000000000000000000001');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (7, 'Разборка покрытий кровель из рулонных материалов', '58-01-001-01', 5, 1984.60, 1721.35, 263.25, 98.40, NULL, 22.4, NULL, 'Разборка рулонных кровель', 4, 8, 8, 6, 7, 0.61, 2.2, NULL, 'ГЭСНр58000000000000000000000000000000000000000000000000580000000000000000000000000000000000000000000000000100000000000000000000000000000000000000000000001-01');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (8, 'Разборка покрытий кровель из листовой стали', '58-01-001-02', 5, 2618.15, 2303.70, 314.45, 117.10, NULL, 30.1, NULL, 'Разборка кровель из листовой стали', 4, 8, 8, 6, 7, 0.73, 2.5, NULL, 'ГЭСНр58000000000000000000000000000000000000000000000000580000000000000000000000000000000000000000000000000100000000000000000000000000000000000000000000001-02');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (9, 'Смена обделок из листовой стали (брандмауэров и парапетов) без покрытия', '58-04-001-01', 6, 14830.55, 5102.10, 412.80, 150.25, 9315.65, 61.8, NULL, 'Смена обделок брандмауэров и парапетов', 5, 8, 8, 6, 7, 1.12, 3.1, NULL, 'ГЭСНр58000000000000000000000000000000000000000000000000580000000000000000000000000000000000000000000000000400000000000000000000000000000000000000000000001-01');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (10, 'Окраска масляными составами ранее окрашенных поверхностей стен', '62-01-001-01', 5, 3920.40, 2480.15, 35.20, 12.05, 1405.05, 28.5, 120.0000000, 'Окраска стен', 6, 8, 8, 6, 7, 0.05, 3.0, NULL, 'ГЭСНр62000000000000000000000000000000000000000000000000620000000000000000000000000000000000000000000000000100000000000000000000000000000000000000000000001-01');
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (11, 'Окраска масляными составами ранее окрашенных поверхностей потолков', '62-01-001-02', 5, 4410.90, 2911.60, 35.20, 12.05, 1464.10, 33.6, 100.0000000, 'Окраска потолков', 6, 8, 8, 6, 7, 0.05, 3.0, NULL, 'ГЭСНр62000000000000000000000000000000000000000000000000620000000000000000000000000000000000000000000000000100000000000000000000000000000000000000000000001-02');

-- Materials (with nomenclature numbers and units of code list 50), machines,
-- professions and employees.
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (1, 'Рубероид кровельный РКП-350', 1050, 5003, NULL, NULL, '12.1.02.06-0001');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (2, 'Мастика битумная кровельная горячая', 1050, 5006, NULL, NULL, '12.1.01.02-0001');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (3, 'Краска масляная МА-15', 1050, 5006, NULL, NULL, '14.4.04.09-0001');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (4, 'Олифа натуральная', 1050, 5006, NULL, NULL, '14.4.01.17-0001');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (5, 'Сталь листовая оцинкованная, толщина 0,5 мм', 1050, 5006, NULL, NULL, '08.3.06.01-0011');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (6, 'Гвозди строительные', 1050, 5005, NULL, NULL, '01.7.15.06-0111');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (7, 'Краны на автомобильном ходу, 10 т', 1051, 5010, NULL, NULL, '91.05.05-014');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (8, 'Автомобили бортовые, грузоподъемность до 5 т', 1051, 5010, NULL, NULL, '91.14.02-001');
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (9, 'Кровельщик', 1052, NULL, NULL, NULL, NULL);
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (10, 'Маляр', 1052, NULL, NULL, NULL, NULL);
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (11, 'Иванов Пётр Сергеевич', 1053, NULL, '4', 9, NULL);
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (12, 'Смирнов Алексей Викторович', 1053, NULL, '3', 9, NULL);
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (13, 'Кузнецова Мария Ивановна', 1053, NULL, '4', 10, NULL);
INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, qualification, profession_key, stuff_number) VALUES (14, 'Петрова Ольга Николаевна', 1053, NULL, '3', 10, NULL);

-- Resource lines: the norm of the element per unit of the job's volume.
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (1, 7, 9, 22.4000000, 5, 5009, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (2, 7, 8, 0.6100000, 5, 5010, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (3, 8, 9, 30.1000000, 5, 5009, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (4, 8, 8, 0.7300000, 5, 5010, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (5, 9, 5, 0.0530000, 6, 5006, NULL, 'Технологическая карта ТК-58', NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (6, 9, 6, 0.0003000, 6, 5006, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (7, 9, 9, 61.8000000, 6, 5009, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (8, 9, 7, 1.1200000, 6, 5010, 'Подача листов на кровлю', NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (9, 10, 3, 0.0220000, 5, 5006, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (10, 10, 4, 0.0080000, 5, 5006, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (11, 10, 10, 28.5000000, 5, 5009, NULL, NULL, NULL);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (12, 11, 3, 0.0240000, 5, 5006, NULL, '62-01-001-01 // Окраска масляными составами ранее окрашенных поверхностей стен', 10);
INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, reason_name, reason_key) VALUES (13, 11, 10, 33.6000000, 5, 5009, NULL, NULL, NULL);

-- Brigades and their members.
INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (1, 'Кровельная бригада', 'Ремонт и смена кровель жилых домов');
INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (2, 'Малярная бригада', NULL);
INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 11);
INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (2, 1, 12);
INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 2, 13);
INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (4, 2, 14);

-- Prices of materials: base prices of 01.01.2000 (indexed by the readers) and the
-- prices of 2026.
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 1, '2000-01-01', 9.45);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (2, 2, '2000-01-01', 1420.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (3, 3, '2000-01-01', 16780.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (4, 4, '2000-01-01', 21500.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (5, 5, '2000-01-01', 9580.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (6, 6, '2000-01-01', 11978.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (7, 1, '2026-01-15', 68.90);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (8, 3, '2026-01-15', 185400.00);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (9, 5, '2026-03-01', 112350.50);
INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (10, 3, '2026-06-01', 191250.00);

-- Stock rests of materials.
INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (1, 1, '2026-11-01', 420.0000);
INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (2, 3, '2026-11-01', 0.1250);
INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (3, 5, '2026-11-01', 1.7500);
INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (4, 1, '2026-12-01', 315.5000);
INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (5, 6, '2026-12-01', 12.4000);
