-- Demo database: one user of the maintenance service, its settings, the default address
-- object and a few houses of one town.
INSERT INTO Ones (One_Key, First_Name, Second_Name, Ok_Code, Services, Firms) VALUES (1, 'admin', 'Смирнова Ольга Викторовна', '1', '1,2', '1');
INSERT INTO User_Settings (User_Settings_Key, User_Name, Report_Dir, GIS_JKH_Unload_Path, Style_File) VALUES (1, 'admin', 'Reports/', NULL, NULL);
INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value, Adjustment_Reference) VALUES (44, 'Адресный объект по умолчанию', '5c8b06f1-518e-496e-b683-7bf917e0d70b', NULL);
INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (1, 'ул. Ленина д. 12', '12', NULL, NULL, NULL);
INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (2, 'ул. Ленина д. 14', '14', NULL, NULL, NULL);
INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (3, 'ул. Советская д. 3 корп. 1', '3', '1', NULL, NULL);
INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (4, 'пр. Мира д. 27', '27', NULL, NULL, NULL);
INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (5, 'ул. Садовая д. 8а', '8а', NULL, NULL, NULL);
INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (1, 1, NULL);
INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (2, 2, NULL);
INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (3, 3, NULL);
INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (4, 4, NULL);
INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (5, 5, NULL);
