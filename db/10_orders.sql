-- Work orders and residents' requests: the head of an order, its jobs (a plan row and a
-- fact row each) with their materials, machines and personnel, the status log of a
-- request and the links to its scanned documents. Keys are given by the program
-- (largest key plus one). A row of ZV_Orders whose client is not NULL is a request.

-- Statuses of a request (common code list 3005).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30022, 'принята', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30023, 'назначен исполнитель', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30024, 'в работе', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30025, 'выполнение приостановлено', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30026, 'завершена', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30027, 'отказ в исполнении', 3005);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (30028, 'отказ заявителя', 3005);

-- One work order or request. Times are "hh:mm" texts; sums in roubles.
CREATE TABLE ZV_Orders (
    order_key INTEGER PRIMARY KEY,
    order_date DATE,
    order_number VARCHAR(50),
    UK_code INTEGER,
    ServiseFirm_code INTEGER,
    house_code INTEGER,
    object_info VARCHAR(100),
    entrance VARCHAR(10),
    level_num VARCHAR(10),
    enter_code VARCHAR(100),
    client VARCHAR(255),
    telefon VARCHAR(100),
    call_reason INTEGER,
    priority INTEGER,
    execute_date_start DATE,
    execute_date_end DATE,
    execute_time_start VARCHAR(8),
    execute_time_end VARCHAR(8),
    accepter_name VARCHAR(255),
    comment VARCHAR(500),
    plan_key INTEGER,
    sum_fact NUMERIC(17,4),
    sum_plan NUMERIC(17,4),
    service_code INTEGER,
    expenditure_code INTEGER,
    order_time VARCHAR(8),
    email VARCHAR(255)
);

-- A number is unique for its date (the save refuses a duplicate; the index keeps it).
CREATE UNIQUE INDEX zv_orders_date ON ZV_Orders (order_date, order_number);
CREATE INDEX zv_orders_plan ON ZV_Orders (plan_key);

-- The jobs of an order: two rows per job, plan 0 (plan) and plan 1 (fact).
CREATE TABLE ZV_Order_Lines (
    line_key INTEGER PRIMARY KEY,
    order_key INTEGER,
    job_key INTEGER,
    plan INTEGER,
    volume NUMERIC(17,4),
    norm NUMERIC,
    norm_by NUMERIC,
    price NUMERIC(17,4),
    insurance NUMERIC(17,4),
    other NUMERIC(17,4),
    sum_by_volume NUMERIC(17,4),
    cost_materials NUMERIC(17,4),
    sum_full NUMERIC(17,4),
    source_key INTEGER,
    temp_by NUMERIC
);

CREATE INDEX zv_order_lines_order ON ZV_Order_Lines (order_key);

-- Materials, machines and personnel of a job; line_key is the job's fact row.
CREATE TABLE ZV_Order_Job_Lines (
    order_job_line_key INTEGER PRIMARY KEY,
    line_key INTEGER,
    element_key INTEGER,
    norm NUMERIC,
    norm_by_plan NUMERIC,
    norm_by_fact NUMERIC,
    measure_key INTEGER,
    sum_plan NUMERIC(17,4),
    sum_fact NUMERIC(17,4),
    price_plan NUMERIC(17,4),
    price_fact NUMERIC(17,4),
    substantiation TEXT
);

CREATE INDEX zv_order_job_lines_line ON ZV_Order_Job_Lines (line_key);

-- Status periods of a request; the executor is an employee or a brigade.
CREATE TABLE ZV_Orders_log (
    order_key INTEGER,
    line_key INTEGER PRIMARY KEY,
    status_key INTEGER,
    date_start DATE,
    date_end DATE,
    time_start VARCHAR(8),
    time_end VARCHAR(8),
    worker_key INTEGER,
    brigade_key INTEGER,
    comment TEXT
);

CREATE INDEX zv_orders_log_order ON ZV_Orders_log (order_key);

-- Links of an order to document files kept outside the database; the path is kept whole,
-- however long.
CREATE TABLE zv_scanned_documents (
    document_key INTEGER PRIMARY KEY,
    Order_key INTEGER,
    Document_Type VARCHAR(250),
    File_Name TEXT,
    comment TEXT
);

CREATE INDEX zv_scanned_documents_order ON zv_scanned_documents (Order_key);
