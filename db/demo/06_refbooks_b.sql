-- Demo rows of the books of services, coefficients, price indexes, payment sources
-- and units of work volume of a housing-maintenance service.
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (1, 'Содержание общего имущества', '100', NULL, NULL, 'Содержание');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (2, 'Текущий ремонт общего имущества', '200', NULL, NULL, 'Тек. ремонт');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (3, 'Платные услуги населению', '300', NULL, NULL, 'Платные');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (4, 'Уборка лестничных клеток', '101', 1, NULL, 'Уборка');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (5, 'Обслуживание внутридомовых инженерных систем', '102', 1, NULL, 'ВДИС');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (6, 'Ремонт кровли', '201', 2, NULL, 'Кровля');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (7, 'Ремонт подъездов', '202', 2, NULL, 'Подъезды');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (8, 'Замена смесителя в квартире', '301', 3, 150.00, 'Смеситель');
INSERT INTO zv_Services (service_code, service_name, service_id, parent_code, tax_sum, service_name_short) VALUES (9, 'Прочистка канализации в квартире', '302', 3, 90.00, 'Прочистка');

INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (1, 'Страховые взносы', 1.302000, '2020-01-01', '2023-01-01', 'страх');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (2, 'Страховые взносы', 1.302000, '2023-01-01', NULL, 'страх');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (3, 'Страховые взносы по выполнению', 1.302000, '2023-01-01', NULL, 'страх вып');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (4, 'Прочие расходы', 1.150000, '2023-01-01', NULL, 'проч');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (5, 'Прочие расходы по выполнению', 1.150000, '2023-01-01', NULL, 'проч вып');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (6, 'Накладные расходы', 0.940000, '2020-01-01', NULL, 'НР');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (7, 'Сметная прибыль', 0.500000, '2020-01-01', NULL, 'СП');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (8, 'Коэффициент к норме', 1.000000, '2020-01-01', NULL, 'норма');
INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (9, 'Стесненные условия', 1.150000, '2020-01-01', NULL, 'стесн');

INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20000, '2024-01-01', 8.4100000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (2, 20001, '2024-01-01', 8.1700000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (3, 20002, '2024-01-01', 8.0500000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (4, 20003, '2024-01-01', 8.2900000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (5, 20004, '2024-01-01', 7.9800000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (6, 20000, '2025-01-01', 9.0200000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (7, 20001, '2025-01-01', 8.7600000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (8, 20002, '2025-01-01', 8.6300000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (9, 20003, '2025-01-01', 8.8800000);
INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (10, 20004, '2025-01-01', 8.5500000);

INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (1, 'Плата за содержание и ремонт жилья');
INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (2, 'Фонд капитального ремонта');
INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (3, 'Средства собственников (платные услуги)');
INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (4, 'Бюджетные средства');

INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (2, 'м3');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (3, 'шт');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (4, 'п.м');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (5, '100 м2');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (6, '100 п.м');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (7, 'т');
INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (8, 'компл');
