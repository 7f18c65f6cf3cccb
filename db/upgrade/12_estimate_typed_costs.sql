-- Databases made before an estimate line recorded which of its costs the user typed: the
-- marks of the wages, the machines and the materials. The earlier release kept no record
-- of it, so every stored cost is marked as the job's (0): a repricing of such a line
-- takes its costs from the jobs directory under the new index. Safe to run again: a
-- column the table has already is not added a second time.
ALTER TABLE zv_Smeta_Lines ADD COLUMN wage_typed SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE zv_Smeta_Lines ADD COLUMN mechanic_exp_typed SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE zv_Smeta_Lines ADD COLUMN material_exp_typed SMALLINT DEFAULT 0 NOT NULL;
