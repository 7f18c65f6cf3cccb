-- Position of a text inside another (1-based, 0 when absent), as SQLite's instr().
CREATE OR REPLACE FUNCTION instr(haystack text, needle text) RETURNS integer AS $$
    SELECT strpos(haystack, needle);
$$ LANGUAGE sql IMMUTABLE;

-- Every login of the database reads the level of its schema at its start.
GRANT SELECT ON zv_schema_level TO PUBLIC;
