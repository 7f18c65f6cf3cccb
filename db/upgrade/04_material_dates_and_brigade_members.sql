-- Databases made before a material had one price and one stock rest per day and an
-- employee was once in a brigade. A second row of an employee in a brigade holds nothing
-- the first does not: it is removed, and the upgrade says so. While a material has two
-- prices (or two rests) of one day, the SELECTs below name them and nothing changes:
-- delete the row that does not hold first.
SELECT 'Цены материалов («Справочники» → «Работы» → «Цены материалов»): у материала две цены на один день. Удалите ту, что не действует.',
       '«', COALESCE(E.element_name, ''), '»', COALESCE(' (номенклатурный номер ' || E.stuff_number || ')', ''),
       ' на ', P.price_date, ' — цен: ', count(*)
    FROM zv_element_prices P LEFT JOIN zv_job_ticket_elements E ON E.element_key = P.element_key
    WHERE P.price_date IS NOT NULL
    GROUP BY P.element_key, E.element_name, E.stuff_number, P.price_date HAVING count(*) > 1
    ORDER BY E.element_name, P.price_date;
SELECT 'Остатки материалов («Справочники» → «Работы» → «Остатки материалов»): у материала два остатка на один день. Удалите тот, что не верен.',
       '«', COALESCE(E.element_name, ''), '»', COALESCE(' (номенклатурный номер ' || E.stuff_number || ')', ''),
       ' на ', R.Rest_date, ' — остатков: ', count(*)
    FROM ZV_Element_Rest R LEFT JOIN zv_job_ticket_elements E ON E.element_key = R.element_key
    WHERE R.Rest_date IS NOT NULL
    GROUP BY R.element_key, E.element_name, E.stuff_number, R.Rest_date HAVING count(*) > 1
    ORDER BY E.element_name, R.Rest_date;
SELECT '' AS note, 'Из бригады «', COALESCE(B.Brigade_name, ''), '» убраны повторные записи работника «',
       COALESCE(E.element_name, ''), '» (записей было: ', count(*), ', осталась одна).'
    FROM zv_Brigade_lines L LEFT JOIN ZV_Brigades B ON B.Brigade_key = L.Brigade_key
    LEFT JOIN zv_job_ticket_elements E ON E.element_key = L.element_key
    GROUP BY L.Brigade_key, L.element_key, B.Brigade_name, E.element_name HAVING count(*) > 1
    ORDER BY B.Brigade_name, E.element_name;
DELETE FROM zv_Brigade_lines WHERE line_key NOT IN
    (SELECT MIN(line_key) FROM zv_Brigade_lines GROUP BY Brigade_key, element_key);
DROP INDEX IF EXISTS zv_element_prices_element;
CREATE UNIQUE INDEX zv_element_prices_element ON zv_element_prices (element_key, price_date);
DROP INDEX IF EXISTS zv_element_rest_element;
CREATE UNIQUE INDEX zv_element_rest_element ON ZV_Element_Rest (element_key, Rest_date);
DROP INDEX IF EXISTS zv_brigade_lines_member;
CREATE UNIQUE INDEX zv_brigade_lines_member ON zv_Brigade_lines (Brigade_key, element_key);
