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
