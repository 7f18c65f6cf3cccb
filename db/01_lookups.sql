-- Common tables of the suite and the columns of the system's documents that the
-- shared lookups read: houses and their additions, price indexes, element prices
-- and the numbered documents. The subsystems that write these tables add their
-- further columns; the jobs directory, the work orders and the estimates are created
-- whole by their own files (07_jobs.sql, 10_orders.sql, 11_estimates.sql).

CREATE TABLE houses (
    house_code INTEGER PRIMARY KEY,
    house_name VARCHAR(255),
    house VARCHAR(50),
    building VARCHAR(50),
    structure VARCHAR(50),
    house_type INTEGER
);

CREATE TABLE house_additions (
    addition_code INTEGER PRIMARY KEY,
    house_code INTEGER NOT NULL,
    walls_material INTEGER
);

CREATE TABLE zv_index_price (
    koef_key INTEGER PRIMARY KEY,
    koef_type INTEGER,
    start_date DATE,
    koef_value NUMERIC(15,7)
);

CREATE TABLE zv_element_prices (
    price_key INTEGER PRIMARY KEY,
    element_key INTEGER NOT NULL,
    price_date DATE,
    price NUMERIC(15,2)
);

CREATE TABLE zv_work_plans (
    plan_key INTEGER PRIMARY KEY,
    plan_number VARCHAR(50),
    plan_date DATE,
    house_code INTEGER
);

CREATE TABLE zv_inspection_sheets (
    sheet_key INTEGER PRIMARY KEY,
    sheet_number VARCHAR(50),
    sheet_date DATE,
    house_code INTEGER
);

CREATE INDEX zv_element_prices_element ON zv_element_prices (element_key, price_date);
-- At most one price index per type and start date (the savers look the pair up first).
CREATE UNIQUE INDEX zv_index_price_type ON zv_index_price (koef_type, start_date);
