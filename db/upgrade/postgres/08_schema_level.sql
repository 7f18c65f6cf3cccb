-- Every login of the database reads the level at its start: the table is readable by all
-- of them (the upgrade that makes it runs as the owner of the tables, whose grants to the
-- other logins a new table would not have).
GRANT SELECT ON zv_schema_level TO PUBLIC;
