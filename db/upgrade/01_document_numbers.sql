-- Databases made before the numbers of documents were kept unique by the database: the
-- (date, number) indexes of inspection sheets, work plans and work orders become unique
-- (estimates had one from the start). While two documents of a kind share a date and a
-- number, the SELECTs below name them and nothing changes: give one of them another
-- number first.
SELECT 'Ведомости осмотров («Операции» → «Ведомости осмотров»): у ведомостей одна дата и один номер. Дайте одной из них другой номер.',
       '№ ', sheet_number, ' от ', sheet_date, ' — ведомостей: ', count(*)
    FROM zv_inspection_sheets WHERE sheet_date IS NOT NULL AND sheet_number IS NOT NULL
    GROUP BY sheet_date, sheet_number HAVING count(*) > 1 ORDER BY sheet_date, sheet_number;
SELECT 'Планы работ («Операции» → «Планы работ»): у планов одна дата и один номер. Дайте одному из них другой номер.',
       '№ ', plan_number, ' от ', plan_date, ' — планов: ', count(*)
    FROM zv_work_plans WHERE plan_date IS NOT NULL AND plan_number IS NOT NULL
    GROUP BY plan_date, plan_number HAVING count(*) > 1 ORDER BY plan_date, plan_number;
SELECT 'Наряд-заказы и заявки («Операции» → «Наряд-заказы»): у документов одна дата и один номер. Дайте одному из них другой номер.',
       '№ ', order_number, ' от ', order_date, ' — документов: ', count(*)
    FROM ZV_Orders WHERE order_date IS NOT NULL AND order_number IS NOT NULL
    GROUP BY order_date, order_number HAVING count(*) > 1 ORDER BY order_date, order_number;
DROP INDEX IF EXISTS zv_inspection_sheets_date;
CREATE UNIQUE INDEX zv_inspection_sheets_date ON zv_inspection_sheets (sheet_date, sheet_number);
DROP INDEX IF EXISTS zv_work_plans_date;
CREATE UNIQUE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number);
DROP INDEX IF EXISTS zv_orders_date;
CREATE UNIQUE INDEX zv_orders_date ON ZV_Orders (order_date, order_number);
