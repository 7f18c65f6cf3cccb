-- Upgrades of stored figures that change what a column holds, run once: the upgrade files
-- mark them here when they have run. A database made with this schema holds the figures
-- as they are meant already.
CREATE TABLE zv_applied_upgrades (
    upgrade_name VARCHAR(100) PRIMARY KEY
);

-- The machines and materials of a plan's job are kept for its volume.
INSERT INTO zv_applied_upgrades (upgrade_name) VALUES ('plan_job_costs_for_volume');
