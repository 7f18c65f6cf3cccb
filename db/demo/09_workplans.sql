-- Demo organisations: the management company (the one customer), a maintenance
-- contractor and a homeowners' association; the companies that manage the demo houses.
INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО «УК Жилищный стандарт»');
INSERT INTO firms (firm_code, firm_name) VALUES (2, 'ООО «Управдом-Сервис»');
INSERT INTO firms (firm_code, firm_name) VALUES (3, 'ТСЖ «Садовое»');
INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);
INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (2, 1);
INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);
INSERT INTO house_firms (house_code, firm_code) VALUES (5, 1);
INSERT INTO house_firms (house_code, firm_code) VALUES (5, 3);

-- Two plans of December 2026: one made from the sheet of 03.12.2026 (ул. Ленина д. 14),
-- whose tariff is the sum of its expense lines' tariffs, and one made without a sheet.
INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, sheet_key) VALUES (1, '2026-12-04', '1', 2, 1, 21.1829, 'Ремонт кровли после протечек', 2);
INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, sheet_key) VALUES (2, '2026-12-10', '2', 4, 2, 1.2500, 'Текущее содержание', NULL);
