-- Common tables shared with the other applications of the suite, and the
-- system's own service tables of the database layer.

CREATE TABLE Adjustment (
    Adjustment_Key INTEGER PRIMARY KEY,
    Adjustment_Name VARCHAR(255),
    Adjustment_Value VARCHAR(255),
    Adjustment_Reference VARCHAR(255)
);

CREATE TABLE Period (
    Current_Year INTEGER NOT NULL,
    Current_Month INTEGER NOT NULL
);

CREATE TABLE Internal_Lists (
    Internal_List_Key INTEGER PRIMARY KEY,
    Internal_List_Name VARCHAR(255),
    Internal_List_Type_Key INTEGER,
    internal_list_char_code VARCHAR(50)
);

CREATE TABLE Operation_Log (
    Log_Code INTEGER PRIMARY KEY,
    Operation_Type INTEGER NOT NULL,
    Operation_Date DATE,
    Operation_Time VARCHAR(8),
    Host_Name VARCHAR(255),
    User_Name VARCHAR(255),
    Table_Name VARCHAR(255),
    Current_Year INTEGER,
    Current_Month INTEGER,
    Real_Current_Year INTEGER,
    Real_Current_Month INTEGER
);

CREATE TABLE Operation_Log_Lines (
    Log_Code INTEGER NOT NULL,
    Column_Name VARCHAR(255),
    Column_Old_Value TEXT,
    Column_New_Value TEXT
);

-- The level of the schema: the number of the highest file of db/upgrade that the database
-- was made with or brought to (one row). The program works only on a database of its own
-- level; a database of the previous release, without this table, is of level 0.
CREATE TABLE zv_schema_level (
    schema_level INTEGER NOT NULL
);
