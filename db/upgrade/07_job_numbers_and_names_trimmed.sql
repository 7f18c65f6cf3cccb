-- Databases made before the jobs directory stored a number without the spaces typed
-- around it and a name without those and without doubled spaces inside ("58-01-001-02 "
-- typed in the directory, " в один слой" and "места ремонта:  до 1 м2" written by the
-- norm import): the numbers and names of the jobs, and the names and nomenclature numbers
-- of the job-ticket elements, become what the program now stores for them. A job whose
-- number loses its spaces gets the sort code its number gives, as the directory's save
-- makes it: at the top the number, below it the code of its section followed by the
-- number (depth 1), by the number's first two segments (depth 2, each left-padded with
-- zeros to 50 characters; a segment is the text up to a "-", or the whole text where it
-- holds none or begins with one) or by the part after the number's second "-" (depth 3,
-- padded); a section before the rows below it, so that a row under a section whose number
-- loses its spaces too takes the section's new code. Safe to run again: what is tidied
-- stays so. Two numbers of one section that differ only by such spaces are named by the
-- twin check of 03_job_numbers.sql, which stops the upgrade before this file; were it not
-- so, the section's unique index refuses the trim and the upgrade stops, changing nothing.
DROP TABLE IF EXISTS trimmed_job_numbers;
CREATE TEMP TABLE trimmed_job_numbers AS
    SELECT job_key, number_text, first_part,
           CASE WHEN instr(rest, '-') <= 1 THEN rest ELSE substr(rest, 1, instr(rest, '-') - 1) END AS second_part,
           CASE WHEN dash = 0 OR instr(rest, '-') = 0 THEN number_text
                ELSE substr(rest, instr(rest, '-') + 1) END AS last_part
    FROM (SELECT job_key, number_text, dash,
                 CASE WHEN dash <= 1 THEN number_text ELSE substr(number_text, 1, dash - 1) END AS first_part,
                 CASE WHEN dash = 0 THEN number_text ELSE substr(number_text, dash + 1) END AS rest
          FROM (SELECT job_key, trim(job_number) AS number_text, instr(trim(job_number), '-') AS dash
                FROM zv_jobs WHERE job_number <> trim(job_number)) N) R;
UPDATE zv_jobs SET hierarchy_code = NULLIF(trim(job_number), '')
    WHERE job_key IN (SELECT job_key FROM trimmed_job_numbers) AND hierarchy_key IS NULL;
UPDATE zv_jobs SET hierarchy_code = NULLIF(COALESCE((SELECT P.hierarchy_code FROM zv_jobs P
                                                     WHERE P.job_key = zv_jobs.hierarchy_key), '')
                                           || trim(job_number), '')
    WHERE job_key IN (SELECT job_key FROM trimmed_job_numbers)
      AND hierarchy_key IN (SELECT job_key FROM zv_jobs WHERE hierarchy_key IS NULL);
UPDATE zv_jobs SET hierarchy_code =
        COALESCE((SELECT P.hierarchy_code FROM zv_jobs P WHERE P.job_key = zv_jobs.hierarchy_key), '')
        || (SELECT CASE WHEN length(T.first_part) >= 50 THEN T.first_part
                        ELSE substr('00000000000000000000000000000000000000000000000000', 1, 50 - length(T.first_part))
                             || T.first_part END
                   || CASE WHEN length(T.second_part) >= 50 THEN T.second_part
                        ELSE substr('00000000000000000000000000000000000000000000000000', 1, 50 - length(T.second_part))
                             || T.second_part END
            FROM trimmed_job_numbers T WHERE T.job_key = zv_jobs.job_key)
    WHERE job_key IN (SELECT job_key FROM trimmed_job_numbers)
      AND hierarchy_key IN (SELECT J.job_key FROM zv_jobs J JOIN zv_jobs P ON P.job_key = J.hierarchy_key
                            WHERE P.hierarchy_key IS NULL);
UPDATE zv_jobs SET hierarchy_code =
        COALESCE((SELECT P.hierarchy_code FROM zv_jobs P WHERE P.job_key = zv_jobs.hierarchy_key), '')
        || (SELECT CASE WHEN length(T.last_part) >= 50 THEN T.last_part
                        ELSE substr('00000000000000000000000000000000000000000000000000', 1, 50 - length(T.last_part))
                             || T.last_part END
            FROM trimmed_job_numbers T WHERE T.job_key = zv_jobs.job_key)
    WHERE job_key IN (SELECT job_key FROM trimmed_job_numbers)
      AND hierarchy_key IN (SELECT J.job_key FROM zv_jobs J JOIN zv_jobs P ON P.job_key = J.hierarchy_key
                            JOIN zv_jobs G ON G.job_key = P.hierarchy_key WHERE G.hierarchy_key IS NULL);
DROP TABLE trimmed_job_numbers;
UPDATE zv_jobs SET job_number = NULLIF(trim(job_number), '')
    WHERE job_number <> trim(job_number) OR job_number = '';
-- Names: every run of spaces made one space (a run halves at each step), then the ends
-- trimmed; 1 the full name and 2 the short name of a job, 3 the name of an element.
DROP TABLE IF EXISTS tidied_names;
CREATE TEMP TABLE tidied_names AS
    WITH RECURSIVE tidy(kind, row_key, name) AS (
        SELECT 1, job_key, job_name_full FROM zv_jobs
            WHERE job_name_full LIKE '%  %' OR job_name_full <> trim(job_name_full)
        UNION ALL
        SELECT 2, job_key, job_name FROM zv_jobs WHERE job_name LIKE '%  %' OR job_name <> trim(job_name)
        UNION ALL
        SELECT 3, element_key, element_name FROM zv_job_ticket_elements
            WHERE element_name LIKE '%  %' OR element_name <> trim(element_name)
        UNION ALL
        SELECT kind, row_key, replace(name, '  ', ' ') FROM tidy WHERE name LIKE '%  %')
    SELECT kind, row_key, trim(name) AS name FROM tidy WHERE name NOT LIKE '%  %';
UPDATE zv_jobs SET job_name_full = (SELECT NULLIF(T.name, '') FROM tidied_names T
                                    WHERE T.kind = 1 AND T.row_key = zv_jobs.job_key)
    WHERE job_key IN (SELECT row_key FROM tidied_names WHERE kind = 1);
UPDATE zv_jobs SET job_name = (SELECT T.name FROM tidied_names T WHERE T.kind = 2 AND T.row_key = zv_jobs.job_key)
    WHERE job_key IN (SELECT row_key FROM tidied_names WHERE kind = 2);
UPDATE zv_job_ticket_elements SET element_name = (SELECT NULLIF(T.name, '') FROM tidied_names T
                                                  WHERE T.kind = 3 AND T.row_key = zv_job_ticket_elements.element_key)
    WHERE element_key IN (SELECT row_key FROM tidied_names WHERE kind = 3);
DROP TABLE tidied_names;
UPDATE zv_job_ticket_elements SET stuff_number = NULLIF(trim(stuff_number), '')
    WHERE stuff_number <> trim(stuff_number) OR stuff_number = '';
