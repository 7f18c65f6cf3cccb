-- The part of the PostgreSQL catalog that the start-up asks (does a table exist?),
-- answered from SQLite's own catalog; names folded to lower case as PostgreSQL keeps them.
CREATE VIEW PG_Class AS
    SELECT lower(name) AS RelName,
           CASE type WHEN 'table' THEN 'r' WHEN 'view' THEN 'v' WHEN 'index' THEN 'i' ELSE '' END AS RelKind
    FROM sqlite_master;
