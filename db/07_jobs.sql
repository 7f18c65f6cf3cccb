-- Jobs directory and its resources: sections and jobs in one tree, the resource lines
-- of each job, the job-ticket elements (materials, machines, professions, personnel),
-- brigades of personnel and the dated stock rests of materials. The dated prices of
-- materials live in zv_element_prices (created with the shared lookups that read it).
-- Keys are given by the program (largest key plus one); the other columns stay
-- nullable, since the norm import fills a row in several steps.

-- Kinds of job-ticket elements (common code list 74).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (1050, 'Материал', 74);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (1051, 'Механизм', 74);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (1052, 'Профессия', 74);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (1053, 'Персонал', 74);

-- Sections and jobs: hierarchy_key is the parent's job_key (NULL at the top), at most
-- three levels of sections above a job; hierarchy_code is the sort code of the tree.
-- measure_key is a unit of zv_Measures, the koeff_* columns keys of ZV_Koeff. Sums are
-- per unit of the job's volume; norms in man-hours per unit.
CREATE TABLE zv_jobs (
    job_key INTEGER PRIMARY KEY,
    job_name_full TEXT,
    job_number TEXT,
    measure_key INTEGER,
    direct_exp_sum NUMERIC(15,2),
    worker_exp_sum NUMERIC(15,2),
    mechanism_exp_sum NUMERIC(15,2),
    mechanic_exp_sum NUMERIC(15,2),
    material_exp_sum NUMERIC(15,2),
    labor_norm NUMERIC(15,7),
    service_norm NUMERIC(15,7),
    job_name TEXT,
    hierarchy_key INTEGER,
    koeff_2 INTEGER,
    koeff_vyp INTEGER,
    koeff_overhead INTEGER,
    koeff_profit INTEGER,
    mechanic_norm NUMERIC(15,7),
    worker_category NUMERIC(5,2),
    Comment TEXT,
    hierarchy_code TEXT
);

CREATE INDEX zv_jobs_hierarchy ON zv_jobs (hierarchy_key);
CREATE INDEX zv_jobs_number ON zv_jobs (job_number);
CREATE INDEX zv_jobs_code ON zv_jobs (hierarchy_code);

-- Materials (1050), machines (1051), professions (1052) and employees (1053).
-- measure_key is a unit of common code list 50; profession_key the element_key of a
-- profession (employees only); stuff_number the nomenclature number of a material or
-- machine, by which the norm import finds it.
CREATE TABLE zv_job_ticket_elements (
    element_key INTEGER PRIMARY KEY,
    element_name TEXT,
    element_type INTEGER,
    measure_key INTEGER,
    qualification TEXT,
    profession_key INTEGER,
    stuff_number TEXT
);

CREATE INDEX zv_job_ticket_elements_type ON zv_job_ticket_elements (element_type);
CREATE INDEX zv_job_ticket_elements_stuff ON zv_job_ticket_elements (stuff_number);

-- Resources of a job: the norm of the element in the unit measure_key (code list 50)
-- per unit norm_by (zv_Measures) of the job's volume. The justification is another
-- job (reason_key, reason_name its number and name) or a free text (reason_key NULL).
CREATE TABLE zv_job_lines (
    job_line_key INTEGER PRIMARY KEY,
    job_key INTEGER NOT NULL,
    element_key INTEGER NOT NULL,
    norm NUMERIC(15,7),
    norm_by INTEGER,
    measure_key INTEGER,
    comment TEXT,
    reason_name TEXT,
    reason_key INTEGER
);

CREATE INDEX zv_job_lines_job_element ON zv_job_lines (job_key, element_key);
CREATE INDEX zv_job_lines_element ON zv_job_lines (element_key);
CREATE INDEX zv_job_lines_reason ON zv_job_lines (reason_key);

-- Brigades and their members (employees, element type 1053); line_key is unique over
-- the whole table.
CREATE TABLE ZV_Brigades (
    Brigade_key INTEGER PRIMARY KEY,
    Brigade_name TEXT,
    Comment TEXT
);

CREATE TABLE zv_Brigade_lines (
    line_key INTEGER PRIMARY KEY,
    Brigade_key INTEGER NOT NULL,
    element_key INTEGER NOT NULL
);

CREATE INDEX zv_brigade_lines_brigade ON zv_Brigade_lines (Brigade_key);
CREATE INDEX zv_brigade_lines_element ON zv_Brigade_lines (element_key);

-- Stock rests of materials, each stated for a day, in the material's unit.
CREATE TABLE ZV_Element_Rest (
    Rest_key INTEGER PRIMARY KEY,
    element_key INTEGER NOT NULL,
    Rest_date DATE,
    Rest NUMERIC(15,4)
);

CREATE INDEX zv_element_rest_element ON ZV_Element_Rest (element_key, Rest_date);
