-- Databases made before a price index was kept once per type and start date by the
-- database: the (type, date) index becomes unique. While a type has two rows of one start
-- date, the SELECT below names them and nothing changes: delete the row that does not
-- hold first.
SELECT 'Индексы изменения сметных цен («Справочники» → «Индексы изменения сметных цен»): у типа дома два индекса с одной даты. Удалите тот, что не действует.',
       '«', COALESCE(IL.Internal_List_Name, 'тип ' || P.koef_type), '» с ', P.start_date, ' — индексов: ', count(*)
    FROM zv_index_price P LEFT JOIN Internal_Lists IL ON IL.Internal_List_Key = P.koef_type
    WHERE P.koef_type IS NOT NULL AND P.start_date IS NOT NULL
    GROUP BY P.koef_type, IL.Internal_List_Name, P.start_date HAVING count(*) > 1 ORDER BY P.start_date, P.koef_type;
DROP INDEX IF EXISTS zv_index_price_type;
CREATE UNIQUE INDEX zv_index_price_type ON zv_index_price (koef_type, start_date);
