-- Databases made before a price index was kept once per type and start date by the
-- database: the (type, date) index becomes unique. Safe to run again. While a type has
-- two rows of one start date, the SELECT below names them and nothing changes: delete
-- the row that does not hold first.
SELECT 'индекс цен типа ', koef_type, ' с даты ', start_date, ', записей: ', count(*)
    FROM zv_index_price WHERE koef_type IS NOT NULL AND start_date IS NOT NULL
    GROUP BY koef_type, start_date HAVING count(*) > 1 ORDER BY 4, 2;
DROP INDEX IF EXISTS zv_index_price_type;
CREATE UNIQUE INDEX zv_index_price_type ON zv_index_price (koef_type, start_date);
