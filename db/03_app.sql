-- Users of the suite and their personal settings, read by the start-up.

CREATE TABLE Ones (
    One_Key INTEGER PRIMARY KEY,
    First_Name VARCHAR(100) NOT NULL,
    Second_Name VARCHAR(255),
    Ok_Code VARCHAR(20),
    Services VARCHAR(255),
    Firms VARCHAR(255)
);

CREATE TABLE User_Settings (
    User_Settings_Key INTEGER PRIMARY KEY,
    User_Name VARCHAR(100) NOT NULL,
    Report_Dir VARCHAR(255),
    GIS_JKH_Unload_Path VARCHAR(255),
    Style_File VARCHAR(255)
);

CREATE INDEX ones_first_name ON Ones (First_Name);
CREATE INDEX user_settings_user_name ON User_Settings (User_Name);
