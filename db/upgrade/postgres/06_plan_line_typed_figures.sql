-- The marks of typed figures and the unit costs of a plan's job (see the portable file).
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN IF NOT EXISTS machines_typed SMALLINT;
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN IF NOT EXISTS materials_typed SMALLINT;
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN IF NOT EXISTS unit_machines NUMERIC(17,4);
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN IF NOT EXISTS unit_materials NUMERIC(17,4);
