-- Demo estimates of December 2026 for three demo houses: roof repair, painting of the
-- walls and ceilings of staircases, roof dismantling. Their lines were computed as the
-- estimates dock computes them (unit costs of the jobs × the price index 8.55 of the
-- houses, index type 20004 from 01.01.2025, the shares of the jobs' coefficients or, for a
-- job without them, the default shares); each estimate records that index as the one its
-- lines are priced at, as the index book gives it. One job of the directory has no
-- overhead and profit coefficients of its own.
INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (101, 'Разборка покрытий кровель из асбестоцементных листов', '58-01-001-03', 5, 2240.30, 1960.15, 280.15, 105.20, NULL, 25.7, NULL, 'Разборка асбестоцементных кровель', 4, 8, 8, NULL, NULL, 0.68, 2.4, NULL, 'ГЭСНр5800000000000000000000000000000000000000000000000058000000000000000000000000000000000000000000000000010000000000000000000000000000000000000000000000000100000000000000000000000000000000000000000000001-03');


INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment, price_index) VALUES (1, '2026-12-03', '1', 1, 'Ремонт кровли над вторым подъездом', 8.550000);
INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment, price_index) VALUES (2, '2026-12-10', '2', 2, NULL, 8.550000);
INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment, price_index) VALUES (3, '2026-12-15', '3', 4, 'Покраска лестничных клеток и разборка старой кровли', 8.550000);

INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (1, 1, 7, 2.5, 39373.09, 16968.33, 15558.86, 1409.47, 0.00, 0.94, 14625.33, 0.5, 7779.43, 98432.73);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (2, 1, 9, 0.35, 191468.13, 126801.20, 44907.59, 2244.80, 79648.81, 0.94, 42213.13, 0.5, 22453.80, 67013.85);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (3, 1, 101, 1.2, 44759.74, 19154.57, 17658.74, 1495.82, 0.00, 0.95, 16775.80, 0.5, 8829.37, 53711.69);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (4, 2, 10, 3.2, 64203.39, 33519.42, 21308.31, 197.93, 12013.18, 0.94, 20029.81, 0.5, 10654.16, 205450.85);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (5, 2, 11, 1.8, 73709.19, 37713.20, 24997.21, 197.93, 12518.06, 0.94, 23497.38, 0.5, 12498.61, 132676.54);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (6, 3, 10, 4.6, 64203.39, 33519.42, 21308.31, 197.93, 12013.18, 0.94, 20029.81, 0.5, 10654.16, 295335.59);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (7, 3, 8, 1, 52190.07, 22385.18, 20697.84, 1687.34, 0.00, 0.94, 19455.97, 0.5, 10348.92, 52190.07);
INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (8, 3, 101, 0.75, 44759.74, 19154.57, 17658.74, 1495.82, 0.00, 0.95, 16775.80, 0.5, 8829.37, 33569.81);
