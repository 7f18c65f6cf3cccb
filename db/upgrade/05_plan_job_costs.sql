-- Databases made before the machines and materials of a plan's job were kept for its
-- volume: a job's machine cost (stored for a unit of its volume) and the material cost of
-- a job without resources (its unit cost from the jobs directory) become the costs for the
-- job's volume. A job with resources kept their cost for its volume already. The jobs'
-- sums stay as stored until their lines are saved again. Runs once: the mark in
-- zv_applied_upgrades keeps it from running again.
CREATE TABLE IF NOT EXISTS zv_applied_upgrades (
    upgrade_name VARCHAR(100) PRIMARY KEY
);
UPDATE ZV_Work_Plans_Lines SET sum_by_volume = round(sum_by_volume * volume, 4)
    WHERE sum_by_volume IS NOT NULL AND volume IS NOT NULL
    AND NOT EXISTS (SELECT 1 FROM zv_applied_upgrades WHERE upgrade_name = 'plan_job_costs_for_volume');
UPDATE ZV_Work_Plans_Lines SET cost_materials = round(cost_materials * volume, 4)
    WHERE cost_materials IS NOT NULL AND volume IS NOT NULL
    AND NOT EXISTS (SELECT 1 FROM ZV_Work_Plans_Job_Lines JL WHERE JL.line_key = ZV_Work_Plans_Lines.line_key)
    AND NOT EXISTS (SELECT 1 FROM zv_applied_upgrades WHERE upgrade_name = 'plan_job_costs_for_volume');
INSERT INTO zv_applied_upgrades (upgrade_name)
    SELECT 'plan_job_costs_for_volume'
    WHERE NOT EXISTS (SELECT 1 FROM zv_applied_upgrades WHERE upgrade_name = 'plan_job_costs_for_volume');
