-- An estimate records the price index its lines are priced at (the coefficient, a decimal
-- text with "."): set when the estimate is first priced, moved only by a repricing the user
-- chose. Empty for an estimate not yet priced. The program's step of this number decides the
-- index of the estimates stored before from what their lines hold. Safe to run again: a
-- column the table has already is not added a second time.
ALTER TABLE zv_Smeta ADD COLUMN price_index NUMERIC;
