-- The demo plan's jobs with their machines and materials for their volumes, each counted
-- once: the painting's machines 197,93 a unit for 2,5 units and its two materials; the
-- roof's lorry for the machines (the roofer details the labour, which the hours and the
-- pay count) and no materials (the job has none). The lines costed from these jobs and
-- the plan's tariff follow: total / (2870 x months), and the sum of the lines' tariffs.
-- Neither line's figures were typed; each keeps the unit costs it was priced at (the
-- directory's at the index 8,55 of 2025): the painting's 197,93 of machines and 12 013,18
-- of materials a unit, the roof's 1 409,47 of machines.
UPDATE ZV_Work_Plans_Lines SET sum_by_volume = 494.8250, cost_materials = 14195.2500, sum_full = 100774.33,
    machines_typed = 0, materials_typed = 0, unit_machines = 197.93, unit_materials = 12013.18 WHERE line_key = 1;
UPDATE ZV_Work_Plans_Lines SET sum_by_volume = 1098.0000, cost_materials = NULL, sum_full = 36358.11,
    machines_typed = 0, materials_typed = 0, unit_machines = 1409.47, unit_materials = NULL WHERE line_key = 2;
UPDATE zv_work_plan_const_exps SET total_sum = 100774.33, tariff_sum = 2.9261 WHERE plan_const_line_key = 3;
UPDATE zv_work_plan_defect_exps SET work_sum = 36358.11, total_sum = 36358.11, tariff_sum = 1.0557 WHERE plan_defect_line_key = 1;
UPDATE zv_work_plans SET tariff_sum = 20.1533 WHERE plan_key = 1;
