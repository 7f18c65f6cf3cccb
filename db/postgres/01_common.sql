-- Position of a text inside another (1-based, 0 when absent), as SQLite's instr().
CREATE OR REPLACE FUNCTION instr(haystack text, needle text) RETURNS integer AS $$
    SELECT strpos(haystack, needle);
$$ LANGUAGE sql IMMUTABLE;
