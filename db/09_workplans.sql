-- Work plans and tariffs. The organisations and their roles start here with the columns
-- the plans and orders read; the organisations book adds its further columns.

CREATE TABLE firms (
    firm_code INTEGER PRIMARY KEY,
    firm_name VARCHAR(255)
);

CREATE TABLE zv_contractors (
    firm_code INTEGER NOT NULL,
    contractor_type INTEGER
);

-- The organisations that manage a house; kept by other applications of the suite.
CREATE TABLE house_firms (
    house_code INTEGER NOT NULL,
    firm_code INTEGER NOT NULL
);

CREATE INDEX house_firms_house ON house_firms (house_code);
CREATE INDEX zv_contractors_type ON zv_contractors (contractor_type);

-- The head of a work plan: its management company, the planned tariff in roubles per
-- square metre and month, a comment and the inspection sheet it was made from.
ALTER TABLE zv_work_plans ADD COLUMN firm_code INTEGER;
ALTER TABLE zv_work_plans ADD COLUMN tariff_sum NUMERIC(15,4);
ALTER TABLE zv_work_plans ADD COLUMN comment VARCHAR(500);
ALTER TABLE zv_work_plans ADD COLUMN sheet_key INTEGER;

-- A number is unique for its date (the save refuses a duplicate; the index keeps it).
CREATE UNIQUE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number);
CREATE INDEX zv_work_plans_sheet ON zv_work_plans (sheet_key);
