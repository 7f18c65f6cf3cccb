-- Databases made before the level of their schema was kept: the table of the level. The
-- upgrade records the level it brings the database to once all its files have run.
CREATE TABLE IF NOT EXISTS zv_schema_level (
    schema_level INTEGER NOT NULL
);
