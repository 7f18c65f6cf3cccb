-- A job number names one row of its section: the norm import finds a norm table or a
-- job again by its number below its section and updates it, and two users (or two
-- imports) can never store a number twice under one section. Rows without a number,
-- and the rows at the top, are not bound by it.
CREATE UNIQUE INDEX zv_jobs_section_number ON zv_jobs (hierarchy_key, job_number);
