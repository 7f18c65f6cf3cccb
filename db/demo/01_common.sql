-- Demo database: the accounting period and the numbered settings.
INSERT INTO Period (Current_Year, Current_Month) VALUES (2026, 12);
INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value, Adjustment_Reference) VALUES (78, 'Шаблон номера документа', 'N', NULL);
INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value, Adjustment_Reference) VALUES (500, 'Тип заказа по умолчанию', '1', NULL);
