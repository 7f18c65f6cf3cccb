-- Demo expense lines of the plans of December 2026. Plan 1 (ул. Ленина д. 14, area 2870.00,
-- from the sheet of 03.12.2026): constant lines, among them current repair costed from a
-- painting job, the management of the house at 10 %, and the sheet's defects, the roof
-- costed from a job of the jobs directory; plan 2 (пр. Мира д. 27, area 1980.30): the
-- cleaning of its staircases. Tariffs are total / (area x months) to 4 places.

INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) VALUES (1, 1, 5, 10.0000, 344400.00, NULL, 12);
INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) VALUES (2, 1, 8, 1.2000, 41328.00, NULL, 12);
INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) VALUES (3, 1, 2, 3.5443, 122067.20, 18, 12);
INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) VALUES (4, 2, 5, 1.2500, 29704.50, NULL, 12);

INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, total_sum, calc_monthes) VALUES (1, 1, 10, 10.00, 3.0000, 103320.00, 12);

-- The roof over the 2nd and 3rd entrances (sheet line 4) costed from its job, the eaves
-- (sheet line 5) by the sheet's estimate; the third defect of the sheet has no line yet.
INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, total_sum, calc_monthes, comment) VALUES (1, 1, 4, 1.4671, 50526.35, 50526.35, 12, 'Разборка кровли над 2-м и 3-м подъездами');
INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, total_sum, calc_monthes, comment) VALUES (2, 1, 5, 1.9715, 33950.00, 33950.00, 6, 'По ведомости осмотра');

-- Jobs: painting of walls for the current repair (250 m2, pay 350 руб/час) and the removal
-- of the rolled roofing (120 m2, pay 380 руб/час), with the coefficients valid at the plan
-- date (norm 1.0, insurance 1.302, other 1.15) and the price index of the house (8.55).
INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, plan_defect_line_key, plan_manage_line_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, koeff_other) VALUES (1, 1, 3, NULL, NULL, 10, 2.5000, 28.5000000, 71.2500000, 350.0000, 455.7000, 402.5000, 197.9300, 14195.2500, 122067.20, 1, 71.2500, 8, 2, 4);
INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, plan_defect_line_key, plan_manage_line_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, koeff_other) VALUES (2, 1, NULL, 1, NULL, 7, 1.2000, 22.4000000, 26.8800000, 380.0000, 494.7600, 437.0000, 1409.4700, 11312.4000, 50526.35, 1, 26.8800, 8, 2, 4);

-- Their resources: paint at its price of June 2026, linseed oil at its base price times the
-- index; the lorry and the roofer by the hour.
INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, sum_plan, price) VALUES (1, 1, 3, 0.0220000, 0.0550000, 5006, 10518.7500, 191250.0000);
INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, sum_plan, price) VALUES (2, 1, 4, 0.0080000, 0.0200000, 5006, 3676.5000, 183825.0000);
INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, sum_plan, price) VALUES (3, 2, 8, 0.6100000, 0.7320000, 5010, 1098.0000, 1500.0000);
INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, sum_plan, price) VALUES (4, 2, 11, NULL, 26.8800000, 5009, 10214.4000, 380.0000);

-- The plans' tariffs: the sum of the tariffs of their lines.
UPDATE zv_work_plans SET tariff_sum = 21.1829 WHERE plan_key = 1;
UPDATE zv_work_plans SET tariff_sum = 1.2500 WHERE plan_key = 2;
