-- Databases made before a job number named one row of its section: the (section,
-- number) index of the jobs directory becomes unique. While a section holds two rows of
-- one number (a norm table imported again with a corrected name made a second row; a
-- number typed with a space before or after it, which a later file of the upgrade
-- removes), the SELECT below names them and nothing changes: keep the row that holds the
-- norms and resource lines and give the other another number or delete it.
SELECT 'Справочник работ («Справочники» → «Работы» → «Справочник работ»): в разделе две работы с одним номером (пробелы в начале и в конце номера не в счёт). Оставьте ту, у которой нормы и строки ресурсов, другой дайте другой номер или удалите её.',
       'раздел «', COALESCE(S.job_name_full, S.job_number, ''), '»: № ', trim(J.job_number), ' — работ: ', count(*)
    FROM zv_jobs J LEFT JOIN zv_jobs S ON S.job_key = J.hierarchy_key
    WHERE J.job_number IS NOT NULL AND J.hierarchy_key IS NOT NULL
    GROUP BY J.hierarchy_key, trim(J.job_number), S.job_name_full, S.job_number HAVING count(*) > 1
    ORDER BY 3, 5;
DROP INDEX IF EXISTS zv_jobs_section_number;
CREATE UNIQUE INDEX zv_jobs_section_number ON zv_jobs (hierarchy_key, job_number);
