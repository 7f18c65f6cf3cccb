-- Cost estimates: the head of an estimate (date, number, house, note) and its lines,
-- one per job of the jobs directory, with the volume and the costs computed from the
-- job's unit costs under the house's price index. Keys are given by the program
-- (largest key plus one).

-- Default shares of an estimate line whose job names no coefficient of its own: the
-- overhead and the estimated profit, as fractions of the wages (decimal texts with ".").
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key, internal_list_char_code) VALUES (20051, 'Доля накладных расходов сметы по умолчанию', 2005, '0.95');
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key, internal_list_char_code) VALUES (20101, 'Доля сметной прибыли сметы по умолчанию', 2010, '0.5');

-- One estimate; the date is also the date of the material prices its lines use. Date and
-- number together name one estimate. price_index is the price index its lines are priced
-- at (the coefficient), recorded when the estimate is first priced and moved only by a
-- repricing the user chose; empty while the estimate has no lines.
CREATE TABLE zv_Smeta (
    Smeta_key INTEGER PRIMARY KEY,
    Smeta_date DATE,
    Smeta_number VARCHAR(50),
    house_code INTEGER,
    comment VARCHAR(500),
    price_index NUMERIC
);

CREATE UNIQUE INDEX zv_smeta_date_number ON zv_Smeta (Smeta_date, Smeta_number);
CREATE INDEX zv_smeta_house ON zv_Smeta (house_code);

-- The lines of an estimate. The amounts are per unit of the volume, full_sum is the
-- whole line (volume times unit_sum); the two shares multiply the wages. The amounts
-- keep the digits they were written with. A cost of wages, machines or materials is the
-- job's of the jobs directory times the estimate's price index (marked 0), or the
-- user's, typed or taken from the materials calculator (marked 1): when the estimate
-- moves to another index, the first follow it and the others stay.
CREATE TABLE zv_Smeta_Lines (
    smeta_line_key INTEGER PRIMARY KEY,
    smeta_key INTEGER NOT NULL,
    job_key INTEGER NOT NULL,
    volume NUMERIC,
    unit_sum NUMERIC,
    direct_exp_sum NUMERIC,
    wage_sum NUMERIC,
    mechanic_exp_sum NUMERIC,
    material_exp_sum NUMERIC,
    overhead_koef NUMERIC,
    overhead_sum NUMERIC,
    profit_koef NUMERIC,
    profit_sum NUMERIC,
    full_sum NUMERIC,
    wage_typed SMALLINT DEFAULT 0 NOT NULL,
    mechanic_exp_typed SMALLINT DEFAULT 0 NOT NULL,
    material_exp_typed SMALLINT DEFAULT 0 NOT NULL
);

CREATE INDEX zv_smeta_lines_smeta ON zv_Smeta_Lines (smeta_key);
CREATE INDEX zv_smeta_lines_job ON zv_Smeta_Lines (job_key);
