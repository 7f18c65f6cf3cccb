-- Organisations, their customer or contractor mark and the addresses of the suite.
-- Keys are given by the program (largest key plus one).

-- The organisations: requisites, bank details, three signatories, contacts and the
-- postal address as codes of the FIAS address register (AOGUIDs of the five levels
-- and the HouseGUID of the house) with the house numbers and flat.
ALTER TABLE firms ADD COLUMN Firm_Name_Short VARCHAR(255);
ALTER TABLE firms ADD COLUMN INN VARCHAR(12);
ALTER TABLE firms ADD COLUMN KPP VARCHAR(9);
ALTER TABLE firms ADD COLUMN Phone VARCHAR(50);
ALTER TABLE firms ADD COLUMN OGRN VARCHAR(50);
ALTER TABLE firms ADD COLUMN Bank_Name VARCHAR(255);
ALTER TABLE firms ADD COLUMN Bank_Number VARCHAR(20);
ALTER TABLE firms ADD COLUMN Korr_Number VARCHAR(20);
ALTER TABLE firms ADD COLUMN BIK VARCHAR(9);
ALTER TABLE firms ADD COLUMN First_Post VARCHAR(50);
ALTER TABLE firms ADD COLUMN First_Name VARCHAR(50);
ALTER TABLE firms ADD COLUMN Second_Post VARCHAR(50);
ALTER TABLE firms ADD COLUMN Second_Name VARCHAR(50);
ALTER TABLE firms ADD COLUMN fourth_Post VARCHAR(50);
ALTER TABLE firms ADD COLUMN fourth_Name VARCHAR(50);
ALTER TABLE firms ADD COLUMN Okopf_Code INTEGER;
ALTER TABLE firms ADD COLUMN EMail VARCHAR(50);
ALTER TABLE firms ADD COLUMN Site VARCHAR(1000);
ALTER TABLE firms ADD COLUMN Fax VARCHAR(1000);
ALTER TABLE firms ADD COLUMN Archive INTEGER;
ALTER TABLE firms ADD COLUMN OKTMO VARCHAR(50);
ALTER TABLE firms ADD COLUMN KBK VARCHAR(50);
ALTER TABLE firms ADD COLUMN Firm_Comment VARCHAR(1000);
ALTER TABLE firms ADD COLUMN Fias_Region_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN Fias_Area_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN Fias_City_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN Fias_Town_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN Fias_Street_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN Fias_House_Code VARCHAR(36);
ALTER TABLE firms ADD COLUMN House VARCHAR(50);
ALTER TABLE firms ADD COLUMN Building VARCHAR(50);
ALTER TABLE firms ADD COLUMN Structure VARCHAR(50);
ALTER TABLE firms ADD COLUMN Flat VARCHAR(50);
ALTER TABLE firms ADD COLUMN firm_type INTEGER;

-- One mark per organisation: 0 customer (management company), 1 contractor.
CREATE UNIQUE INDEX zv_contractors_firm ON zv_contractors (firm_code);

-- The legal forms of the all-Russian classifier OKOPF.
CREATE TABLE Okopf (
    Okopf_Code INTEGER PRIMARY KEY,
    Okopf_Char_Code VARCHAR(10),
    Okopf_Name VARCHAR(255)
);

-- Types of organisations (common code list 57).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5701, 'Управляющая организация', 57);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5702, 'Подрядная организация', 57);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (5703, 'Товарищество собственников жилья', 57);

-- Postal addresses of the suite: either FIAS codes (the five levels and the house) or a
-- KLADR code (Street_Code, normally of a street), with the house numbers, flat, room,
-- postal index and the address as shown when it was stored.
CREATE TABLE Addresses (
    Address_Key INTEGER PRIMARY KEY,
    Street_Code VARCHAR(17),
    FIAS_Region_Code VARCHAR(36),
    FIAS_Area_Code VARCHAR(36),
    FIAS_City_Code VARCHAR(36),
    FIAS_Town_Code VARCHAR(36),
    FIAS_Street_Code VARCHAR(36),
    FIAS_House_Code VARCHAR(36),
    House VARCHAR(50),
    Building VARCHAR(50),
    Structure VARCHAR(50),
    Flat VARCHAR(50),
    Room VARCHAR(50),
    Postal_Index VARCHAR(50),
    Address VARCHAR(255)
);
