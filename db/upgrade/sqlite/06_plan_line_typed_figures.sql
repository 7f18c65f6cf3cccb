-- The marks of typed figures and the unit costs of a plan's job (see the portable file).
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN machines_typed SMALLINT;
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN materials_typed SMALLINT;
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN unit_machines NUMERIC(17,4);
ALTER TABLE ZV_Work_Plans_Lines ADD COLUMN unit_materials NUMERIC(17,4);
