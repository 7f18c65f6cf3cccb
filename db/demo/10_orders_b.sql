-- Demo jobs of the demo orders: the soft-roof repair of order 5 (disassembly of the
-- rolled covering and the change of the steel flashings) and the wall painting after the
-- glass change of order 7, each job a plan row and a fact row with the values the
-- recalculation gives them (coefficients of the order date, hour price 350.00), with the
-- materials and machines of its fact row at their prices of the order date; the orders'
-- sums are rewritten to match their jobs.
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 1, 5, 7, 1.2000, 22.4, 26.88, 350.00, 455.7, 402.5, 32476.4160, 878.4000, 33354.82, 1, 26.880000);
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 2, 5, 7, 1.2500, 22.4, 28, 350.00, 455.7, 402.5, 33829.6000, 915.0000, 34744.60, 1, 28.000000);
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 3, 5, 9, 0.3000, 61.8, 18.54, 350.00, 455.7, 402.5, 22400.0280, 2626.3730, 25026.40, 1, 18.540000);
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 4, 5, 9, 0.3000, 61.8, 18.54, 350.00, 455.7, 402.5, 22400.0280, 2626.3730, 25026.40, 1, 18.540000);
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 5, 7, 10, 0.0500, 28.5, 1.425, 350.00, 455.7, 402.5, 1721.6850, 210.3750, 1932.06, 1, 1.425000);
INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 6, 7, 10, 0.0500, 28.5, 1.425, 350.00, 455.7, 402.5, 1721.6850, 210.3750, 1932.06, 1, 1.425000);

-- Materials and machines of the jobs, under each job's fact row.
INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (1, 2, 8, 0.61, 0.7320000, 0.7625000, 5010, 878.4000, 915.0000, 1200.0000, 1200.0000, '58-01-001-01 // Разборка покрытий кровель из рулонных материалов');
INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (2, 4, 5, 0.053, 0.0159000, 0.0159000, 5006, 1786.3730, 1786.3730, 112350.5000, 112350.5000, NULL);
INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (3, 4, 7, 1.12, 0.3360000, 0.3360000, 5010, 840.0000, 840.0000, 2500.0000, 2500.0000, 'Подача листов на кровлю');
INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (4, 6, 3, 0.022, 0.0011000, 0.0011000, 5006, 210.3750, 210.3750, 191250.0000, 191250.0000, NULL);

-- The orders' sums are those of their jobs' plan and fact rows.
UPDATE ZV_Orders SET sum_plan = 58381.22, sum_fact = 59771.00 WHERE order_key = 5;
UPDATE ZV_Orders SET sum_plan = 1932.06, sum_fact = 1932.06 WHERE order_key = 7;
