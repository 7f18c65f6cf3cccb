-- Databases made before the numbers of documents were kept unique by the database: the
-- (date, number) indexes of inspection sheets, work plans and work orders become unique
-- (estimates had one from the start). Safe to run again. It fails, and changes nothing,
-- while two documents of a kind share a date and a number: give one of them another
-- number first.
DROP INDEX IF EXISTS zv_inspection_sheets_date;
CREATE UNIQUE INDEX zv_inspection_sheets_date ON zv_inspection_sheets (sheet_date, sheet_number);
DROP INDEX IF EXISTS zv_work_plans_date;
CREATE UNIQUE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number);
DROP INDEX IF EXISTS zv_orders_date;
CREATE UNIQUE INDEX zv_orders_date ON ZV_Orders (order_date, order_number);
