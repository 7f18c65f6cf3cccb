-- Databases made before a material had one price and one stock rest per day and an
-- employee was once in a brigade. Safe to run again. A second row of an employee in a
-- brigade holds nothing the first does not: it is removed. While a material has two
-- prices (or two rests) of one day, the SELECTs below name them and nothing changes:
-- delete the row that does not hold first.
SELECT 'цена материала «', COALESCE(E.element_name, ''), '» (ключ ', P.element_key, ') с даты ', P.price_date,
       ', записей: ', count(*)
    FROM zv_element_prices P LEFT JOIN zv_job_ticket_elements E ON E.element_key = P.element_key
    WHERE P.price_date IS NOT NULL
    GROUP BY P.element_key, E.element_name, P.price_date HAVING count(*) > 1 ORDER BY 2, 4, 6;
SELECT 'остаток материала «', COALESCE(E.element_name, ''), '» (ключ ', R.element_key, ') на ', R.Rest_date,
       ', записей: ', count(*)
    FROM ZV_Element_Rest R LEFT JOIN zv_job_ticket_elements E ON E.element_key = R.element_key
    WHERE R.Rest_date IS NOT NULL
    GROUP BY R.element_key, E.element_name, R.Rest_date HAVING count(*) > 1 ORDER BY 2, 4, 6;
DELETE FROM zv_Brigade_lines WHERE line_key NOT IN
    (SELECT MIN(line_key) FROM zv_Brigade_lines GROUP BY Brigade_key, element_key);
DROP INDEX IF EXISTS zv_element_prices_element;
CREATE UNIQUE INDEX zv_element_prices_element ON zv_element_prices (element_key, price_date);
DROP INDEX IF EXISTS zv_element_rest_element;
CREATE UNIQUE INDEX zv_element_rest_element ON ZV_Element_Rest (element_key, Rest_date);
DROP INDEX IF EXISTS zv_brigade_lines_member;
CREATE UNIQUE INDEX zv_brigade_lines_member ON zv_Brigade_lines (Brigade_key, element_key);
