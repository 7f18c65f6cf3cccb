-- Demo persons of the town: their addresses (KLADR codes of the demo files of
-- tools/kladr) and passports.
INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Flat, Postal_Index, Address, Room) VALUES (101, '35001001000000100', '12', NULL, '5', '165300', 'Березовск г, Ленина ул, д. 12, кв. 5', NULL);
INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Flat, Postal_Index, Address, Room) VALUES (102, '35001001000000200', '3', '1', '14', '165301', 'Березовск г, Советская ул, д. 3, корп. 1, кв. 14', NULL);
INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Flat, Postal_Index, Address, Room) VALUES (103, '35001000001000100', '5', NULL, NULL, '165310', 'Сосновка д, Лесная ул, д. 5', NULL);
INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) VALUES (1, 1, '1905 123456', 'ОВД Березовского района Северной области', '2005-05-20', '350-012');
INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) VALUES (2, 1, '1917 654321', 'ОВД Березовского района Северной области', '2017-11-10', '350-012');
INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code) VALUES (3, 1, '1910 111222', 'ТП УФМС России по Северной области в Березовском районе', '2010-02-15', '350-015');
INSERT INTO Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, Card_Key) VALUES (1, 'Ковалёва', 'Мария', 'Игоревна', '1985-04-12', 0, 101, 1);
INSERT INTO Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, Card_Key) VALUES (2, 'Петров', 'Сергей', 'Николаевич', '1972-11-03', 1, 102, 2);
INSERT INTO Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, Card_Key) VALUES (3, 'Сидорова', 'Анна', NULL, '1990-01-25', 0, 103, 3);
