-- The natural persons of the suite: names, birth date, sex (0 female, 1 male), the
-- postal address (a row of Addresses, its KLADR code in Street_Code) and the identity
-- document (a row of Identity_Cards). Keys are given by the program (largest plus one).
CREATE TABLE Persons (
    Person_Key INTEGER PRIMARY KEY,
    Second_Name VARCHAR(50),
    First_Name VARCHAR(50),
    Middle_Name VARCHAR(50),
    Birth_Date DATE,
    Sex_Key INTEGER,
    Address_Key INTEGER,
    Card_Key INTEGER
);
