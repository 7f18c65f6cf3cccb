-- The path of a scanned document kept whole (see the portable file): the column takes a
-- text of any length; the stored paths stay as they are. Safe to run again.
ALTER TABLE zv_scanned_documents ALTER COLUMN File_Name TYPE TEXT;
