-- Demo status periods of the requests with their executors (the demo brigades and
-- employees), taking them through the transitions of the status window: request 6
-- assigned, in work and completed, with the scanned act of its work; request 10 suspended
-- and taken back into work; request 12 refused in execution; request 4 assigned after its
-- suspension and completed. The document file is put into "Documents" of the program
-- folder by scripts/run.
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (6, 101, 30023, '2026-12-07', NULL, '12:35', NULL, NULL, 1, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (6, 102, 30024, '2026-12-07', '2026-12-07', '13:00', '14:45', NULL, 1, 'Прочистка стояка через вентиляционный выход на кровле');
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (6, 103, 30026, '2026-12-07', NULL, '14:45', NULL, NULL, 1, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (10, 104, 30023, '2026-12-11', NULL, '17:00', NULL, NULL, 2, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (10, 105, 30024, '2026-12-12', '2026-12-12', '09:00', '11:00', NULL, 2, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (10, 106, 30025, '2026-12-12', NULL, '11:00', NULL, NULL, 2, 'Ждем поставки доводчика');
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (10, 107, 30024, '2026-12-14', NULL, '10:00', NULL, NULL, 2, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (12, 108, 30023, '2026-12-16', NULL, '08:30', NULL, 13, NULL, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (12, 109, 30027, '2026-12-16', NULL, '10:00', NULL, 13, NULL, 'Нужна замена стояка отопления: включено в план текущего ремонта');
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (4, 110, 30023, '2026-12-05', NULL, '09:00', NULL, 11, NULL, NULL);
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (4, 111, 30024, '2026-12-05', '2026-12-05', '10:00', '12:30', 11, NULL, 'Заменены светильники на 3-5 этажах');
INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, date_end, time_start, time_end, worker_key, brigade_key, comment) VALUES (4, 112, 30026, '2026-12-05', NULL, '12:30', NULL, 11, NULL, NULL);

INSERT INTO zv_scanned_documents (document_key, Order_key, Document_Type, File_Name, comment) VALUES (1, 6, 'Акт выполненных работ', 'Documents/act_6.pdf', 'Подписан заявителем');
