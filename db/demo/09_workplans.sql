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
