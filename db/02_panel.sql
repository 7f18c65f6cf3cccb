-- Identity documents of persons: the kinds of document (a common code list of the
-- suite) and the documents themselves, written by the identity-document frame.

CREATE TABLE Identity_Card_Types (
    Paper_Key INTEGER PRIMARY KEY,
    Paper_Code VARCHAR(10),
    Paper_Name VARCHAR(255)
);

CREATE TABLE Identity_Cards (
    Card_Key INTEGER PRIMARY KEY,
    Paper_Key INTEGER,
    Paper_Number VARCHAR(16),
    Paper_Place VARCHAR(255),
    Paper_Date DATE,
    Department_Code VARCHAR(20)
);
