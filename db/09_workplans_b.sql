-- Work plans: the constant, management and defect expense lines of a plan, the jobs
-- of an expense line (work-plan lines) and the resources of a job. Keys are given by
-- the program (largest key plus one). Amounts keep the decimals of their inputs;
-- tariffs are money per square metre of the house's total area per month.

-- Constant expenses: an expenditure item, the total cost spread over its months, the
-- resulting tariff and, optionally, a call reason.
CREATE TABLE zv_work_plan_const_exps (
    plan_const_line_key INTEGER PRIMARY KEY,
    plan_key INTEGER,
    expenditure_code INTEGER,
    tariff_sum NUMERIC(15,4),
    total_sum NUMERIC(17,2),
    call_reason INTEGER,
    calc_monthes INTEGER
);

CREATE INDEX zv_work_plan_const_exps_plan ON zv_work_plan_const_exps (plan_key);

-- Management expenses: as the constant ones, with a percent kept for showing and
-- printing only, and without a call reason.
CREATE TABLE zv_work_plan_manage_exps (
    plan_manage_line_key INTEGER PRIMARY KEY,
    plan_key INTEGER,
    expenditure_code INTEGER,
    percent NUMERIC(10,2),
    tariff_sum NUMERIC(15,4),
    total_sum NUMERIC(17,2),
    calc_monthes INTEGER
);

CREATE INDEX zv_work_plan_manage_exps_plan ON zv_work_plan_manage_exps (plan_key);

-- Defect expenses: one line per defect line of the plan's inspection sheet.
CREATE TABLE zv_work_plan_defect_exps (
    plan_defect_line_key INTEGER PRIMARY KEY,
    plan_key INTEGER NOT NULL,
    sheet_line_key INTEGER,
    tariff_sum NUMERIC(15,4),
    work_sum NUMERIC(15,2),
    total_sum NUMERIC(15,2),
    calc_monthes INTEGER,
    comment VARCHAR(1000)
);

CREATE INDEX zv_work_plan_defect_exps_plan ON zv_work_plan_defect_exps (plan_key);
CREATE INDEX zv_work_plan_defect_exps_sheet_line ON zv_work_plan_defect_exps (sheet_line_key);

-- Jobs of an expense line: exactly one of the three expense-line keys is set, the one
-- of the line's kind. sum_full already holds the factor number_of_works.
CREATE TABLE ZV_Work_Plans_Lines (
    line_key INTEGER,
    Plan_key INTEGER,
    plan_const_line_key INTEGER,
    plan_defect_line_key INTEGER,
    plan_manage_line_key INTEGER,
    job_key INTEGER,
    volume NUMERIC(17,4),
    norm NUMERIC(17,7),
    norm_by NUMERIC(17,7),
    price NUMERIC(17,4),
    insurance NUMERIC(17,4),
    other NUMERIC(17,4),
    sum_by_volume NUMERIC(17,4),
    cost_materials NUMERIC(17,4),
    sum_full NUMERIC(17,2),
    number_of_works INTEGER,
    temp_by NUMERIC(17,4),
    koeff_norm INTEGER,
    koeff_insur INTEGER,
    koeff_other INTEGER,
    -- 1 where the user typed the job's machines (materials), 0 where they are what its
    -- resources of that kind cost, else its unit cost times its volume.
    machines_typed SMALLINT,
    materials_typed SMALLINT,
    -- The unit costs of machines and materials the job was priced at: its costs of the
    -- jobs directory at the plan's price index when the job was chosen.
    unit_machines NUMERIC(17,4),
    unit_materials NUMERIC(17,4)
);

CREATE UNIQUE INDEX zv_work_plans_lines_key ON ZV_Work_Plans_Lines (line_key);
CREATE INDEX zv_work_plans_lines_plan ON ZV_Work_Plans_Lines (Plan_key);

-- Resources of a job of a plan: materials, machines and personnel with their norm per
-- unit of the job's volume, the consumption for the volume, the price and the cost.
CREATE TABLE ZV_Work_Plans_Job_Lines (
    Work_Plans_job_line_key INTEGER PRIMARY KEY,
    line_key INTEGER NOT NULL,
    element_key INTEGER,
    norm NUMERIC(17,7),
    norm_by NUMERIC(17,7),
    measure_key INTEGER,
    sum_plan NUMERIC(17,4),
    price NUMERIC(17,4)
);

CREATE INDEX zv_work_plans_job_lines_line ON ZV_Work_Plans_Job_Lines (line_key);

-- Work orders made for the expense lines of a plan. Nothing in the system writes it:
-- the orders keep only the plan they belong to.
CREATE TABLE ZV_Plans_Orders (
    plan_const_line_key INTEGER,
    plan_defect_line_key INTEGER,
    plan_manage_line_key INTEGER,
    order_key INTEGER
);
