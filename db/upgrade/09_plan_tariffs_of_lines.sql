-- Databases made while a plan's tariff was typed in its head: a plan's tariff is the sum
-- of its expense lines' tariffs, so a plan without expense lines has the tariff 0 (one
-- typed for it, or none, is not kept). The tariffs of plans with lines are brought along
-- by the program (the plan's "Состав" tells when they are out of date). Running it again
-- changes nothing.
UPDATE zv_work_plans SET tariff_sum = 0
    WHERE (tariff_sum IS NULL OR tariff_sum <> 0)
    AND NOT EXISTS (SELECT 1 FROM zv_work_plan_const_exps L WHERE L.plan_key = zv_work_plans.plan_key)
    AND NOT EXISTS (SELECT 1 FROM zv_work_plan_defect_exps L WHERE L.plan_key = zv_work_plans.plan_key)
    AND NOT EXISTS (SELECT 1 FROM zv_work_plan_manage_exps L WHERE L.plan_key = zv_work_plans.plan_key);
