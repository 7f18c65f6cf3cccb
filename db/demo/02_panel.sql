-- Demo database: the usual kinds of identity document.
INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (1, '21', 'Паспорт гражданина Российской Федерации');
INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (2, '03', 'Свидетельство о рождении');
INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (3, '07', 'Военный билет');
INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (4, '10', 'Паспорт иностранного гражданина');
INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES (5, '12', 'Вид на жительство в Российской Федерации');
