-- Reference books of services, simple lists, coefficients, payment sources and units
-- of work volume, and the common code lists that the books and their readers use.
-- Keys are given by the program (largest key plus one). The price indexes live in
-- zv_index_price (created with the shared lookups that read it).

-- Units in which an element's quantity is counted (common code list 50).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5001, 'шт', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5002, 'м', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5003, 'м2', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5004, 'м3', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5005, 'кг', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5006, 'т', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5007, 'л', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5008, 'компл', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5009, 'чел.-ч', 50);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5010, 'маш.-ч', 50);

-- Types of price indexes (the building kinds the indexes are given for).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (20000, 'МКД, кирпичные', 200);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (20001, 'МКД, панельные', 200);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (20002, 'МКД, монолитные', 200);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (20003, 'МКД, прочие', 200);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (20004, 'Прочие объекты', 200);

-- Service types of work orders: a top-level service or a member of a top-level one.
CREATE TABLE zv_Services (
    service_code INTEGER PRIMARY KEY,
    service_name VARCHAR(250) NOT NULL,
    service_id VARCHAR(5),
    parent_code INTEGER,
    tax_sum NUMERIC(15,2),
    service_name_short VARCHAR(250)
);

CREATE INDEX zv_services_parent ON zv_Services (parent_code);

-- Types of the small lists (read only here) and their entries.
CREATE TABLE Simple_List_Types (
    Simple_List_Type_Key INTEGER PRIMARY KEY,
    Simple_List_Type_Name VARCHAR(250) NOT NULL,
    Need_External_Code INTEGER NOT NULL DEFAULT 0,
    Task_Key INTEGER
);

CREATE TABLE Simple_Lists (
    Simple_List_Key INTEGER PRIMARY KEY,
    Simple_List_Type_Key INTEGER NOT NULL,
    Simple_List_Name VARCHAR(250) NOT NULL,
    Simple_List_Code VARCHAR(50)
);

CREATE INDEX simple_lists_type ON Simple_Lists (Simple_List_Type_Key);

-- Coefficients with their periods of validity: valid at D when start_date <= D and
-- (end_date IS NULL or end_date > D).
CREATE TABLE ZV_Koeff (
    koef_key INTEGER PRIMARY KEY,
    koef_name VARCHAR(250) NOT NULL,
    koef_value NUMERIC(16,6) NOT NULL,
    start_date DATE NOT NULL,
    end_date DATE,
    koef_name_short VARCHAR(250)
);

CREATE INDEX zv_koeff_name ON ZV_Koeff (koef_name, start_date);

-- Sources from which works are paid.
CREATE TABLE zv_payment_sources (
    source_key INTEGER PRIMARY KEY,
    source_Name VARCHAR(250) NOT NULL
);

-- Units of work volume (a job's unit, the volume a norm refers to).
CREATE TABLE zv_Measures (
    Measure_key INTEGER PRIMARY KEY,
    Measure_Name VARCHAR(250) NOT NULL
);

CREATE INDEX zv_measures_name ON zv_Measures (Measure_Name);
