-- Databases made before a job number named one row of its section: the (section,
-- number) index of the jobs directory becomes unique. Safe to run again. While a section
-- holds two rows of one number (a norm table imported again with a corrected name made
-- a second row), the SELECT below names them and nothing changes: keep the row that
-- holds the norms and resource lines and give the other another number or delete it.
SELECT 'работа № ', J.job_number, ' в разделе «', COALESCE(S.job_name_full, S.job_number, ''), '», записей: ', count(*)
    FROM zv_jobs J LEFT JOIN zv_jobs S ON S.job_key = J.hierarchy_key
    WHERE J.job_number IS NOT NULL AND J.hierarchy_key IS NOT NULL
    GROUP BY J.hierarchy_key, J.job_number, S.job_name_full, S.job_number HAVING count(*) > 1 ORDER BY 2, 4;
DROP INDEX IF EXISTS zv_jobs_section_number;
CREATE UNIQUE INDEX zv_jobs_section_number ON zv_jobs (hierarchy_key, job_number);
